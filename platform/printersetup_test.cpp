/*
 * Runs the real dialog with made-up printer names and presses its buttons by timer, checking what
 * Run returns and what is chosen.
 */
#include "platform/printersetup.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace {

// Presses a button of the dialog once it runs.
void PressWhenShown(TPrinterSetupDialog& dialog, QPushButton* button) {
  // Run blocks in its own event loop, so the click must be queued before it. A zero timer fires
  // once that loop turns; with the dialog as context it is dropped if the dialog is gone first.
  QTimer::singleShot(0, &dialog, [button] { button->click(); });
}

}  // namespace

TEST(PrinterSetupTest, OffersThePrintersOfTheSystemAndKeepsTheChoiceOnlyOnOk) {
  QPrinter printer;
  const QStringList printers = {"Laser", "Tinte"};
  {
    TPrinterSetupDialog dialog(printer, printers);
    EXPECT_EQ(dialog.windowTitle(), "Drucker einstellen");
    ASSERT_EQ(dialog.Printers->count(), 2);
    EXPECT_EQ(dialog.Printers->itemText(1), "Tinte");
    EXPECT_TRUE(dialog.PageSetup->isEnabled());
    dialog.Printers->setCurrentIndex(1);
    EXPECT_EQ(dialog.ChosenPrinter(), "Tinte");
    // The name is read after the choice in the combo box and before Run: Cancel must leave it
    // unchanged although "Tinte" is selected.
    const QString before = printer.printerName();
    PressWhenShown(dialog, dialog.CancelButton);
    EXPECT_FALSE(dialog.Run());
    EXPECT_EQ(printer.printerName(), before);
  }
  {
    // A fresh dialog on the same printer, so the choice is made again before OK.
    TPrinterSetupDialog dialog(printer, printers);
    dialog.Printers->setCurrentIndex(1);
    PressWhenShown(dialog, dialog.OkButton);
    EXPECT_TRUE(dialog.Run());
    // (A printer the system lacks does not stick to the QPrinter itself.)
    EXPECT_EQ(dialog.ChosenPrinter(), "Tinte");
  }
}

TEST(PrinterSetupTest, WithoutPrintersItSaysSo) {
  QPrinter printer;
  TPrinterSetupDialog dialog(printer, {});
  EXPECT_EQ(dialog.Printers->currentText(), "(kein Drucker eingerichtet)");
  EXPECT_FALSE(dialog.Printers->isEnabled());
  EXPECT_FALSE(dialog.PageSetup->isEnabled());
  // The notice is the combo box's current text, yet the chosen printer stays empty.
  EXPECT_EQ(dialog.ChosenPrinter(), "");
}
