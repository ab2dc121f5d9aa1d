/*
 * Lets the user pick a printer and set up its page, working directly on the caller's QPrinter,
 * which must outlive the dialog. The choice lives in the combo box until the page set-up is opened
 * or Run ends with OK; only then does it reach the printer. Run remembers the printer's name
 * beforehand so that Cancel can put it back.
 */
#include "platform/printersetup.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

TPrinterSetupDialog::TPrinterSetupDialog(QPrinter& printer, const QStringList& printers,
                                         QWidget* owner)
    : QDialog(owner), printer_(printer), hasPrinters_(!printers.isEmpty()) {
  setObjectName("PrinterSetup");
  setWindowTitle("Drucker einstellen");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Printers = new QComboBox(this);
  Printers->setObjectName("Printers");
  if (hasPrinters_) {
    Printers->addItems(printers);
    const int current = printers.indexOf(printer.printerName());
    // indexOf gives -1 for a printer that is not in the list; the first entry, the default
    // printer, is then chosen.
    Printers->setCurrentIndex(current >= 0 ? current : 0);
  } else {
    Printers->addItem("(kein Drucker eingerichtet)");
    // The entry is only a notice, so it cannot be chosen and the page button below is off as well.
    Printers->setEnabled(false);
  }
  form->addRow("Drucker:", Printers);
  layout->addLayout(form);
  PageSetup = new QPushButton("Seite einrichten ...", this);
  PageSetup->setObjectName("PageSetup");
  PageSetup->setEnabled(hasPrinters_);
  layout->addWidget(PageSetup, 0, Qt::AlignLeft);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  CancelButton = buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  OkButton->setDefault(true);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(PageSetup, &QPushButton::clicked, this, [this] { ChoosePage(); });
}

QString TPrinterSetupDialog::ChosenPrinter() const {
  // Without this check the notice in the combo box would be returned as a printer name.
  return hasPrinters_ ? Printers->currentText() : QString();
}

void TPrinterSetupDialog::ChoosePage() {
  // The page of the printer chosen now, not of the one before.
  printer_.setPrinterName(ChosenPrinter());
  QPageSetupDialog page(&printer_, this);
  page.exec();
}

bool TPrinterSetupDialog::Run() {
  // ChoosePage may already have switched the printer to another name while the dialog ran, so the
  // old name is kept for the Cancel branch.
  const QString before = printer_.printerName();
  if (exec() != QDialog::Accepted) {
    printer_.setPrinterName(before);
    return false;
  }
  // With no printers OK is still accepted, but the printer's name is left as it was.
  if (hasPrinters_) printer_.setPrinterName(ChosenPrinter());
  return true;
}
