/*
 * Checks the attribute line of the main form against the boxes of the attribute dialog. The boxes
 * hold the state, and ZeigeAttribute turns them into caption, mask, colour and alignment, so a
 * tick reaches the line only when that method runs. The mouse test calls press, click and release
 * in the order in which the panel gets them. The last test follows the ticks into a saved message,
 * using a store that records its calls.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/hints.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/readertest.h"

namespace {

class AttributeTest : public ReaderTest {
 protected:
  TAttributForm& Boxes() { return *Program().AttributForm; }
  QColor TextColor() { return Main().AttribPanel->palette().color(QPalette::WindowText); }
};

TEST_F(AttributeTest, TheLineListsTheTickedBoxesWithTheirWeights) {
  StartProgram();
  Main().ZeigeAttribute();
  EXPECT_EQ(Main().AttribPanel->Caption(), "Attribute");
  EXPECT_EQ(Main().AttributeMask(), 0);
  EXPECT_EQ(TextColor(), ColorFromValue(ColorGray));
  EXPECT_EQ(Main().AttribPanel->Alignment(), Qt::AlignCenter);

  Boxes().msg_local->setChecked(true);
  Boxes().msg_priv->setChecked(true);
  Boxes().msg_sent->setChecked(true);
  Main().ZeigeAttribute();
  // The order is that of the line, not of ticking: msg_priv was ticked before msg_sent but comes
  // after it. Each name brings two leading blanks, so the caption starts with them.
  EXPECT_EQ(Main().AttribPanel->Caption(), "  local  sent  privat");
  EXPECT_EQ(Main().AttributeMask(), 1 + 8 + 256);
  EXPECT_EQ(TextColor(), ColorFromValue(ColorNavy));
  EXPECT_EQ(Main().AttribPanel->Alignment(), Qt::AlignLeft);

  // Every box with a weight, in the order of the line; f/reqrct and
  // f/reqaud are not shown.
  for (QCheckBox* box : Boxes().findChildren<QCheckBox*>()) box->setChecked(true);
  // All sixteen boxes are ticked now, the three of the netmail strip included.
  Main().ZeigeAttribute();
  EXPECT_EQ(Main().AttribPanel->Caption(),
            QString::fromUtf8("  local  crash  kill/s  sent  f/att  rücksch  f/req  rcvd  privat  deleted  echoed"));
  // The sum of the eleven weights from 1 to 1024. Hold, direct and immediate are ticked too but
  // count in netmail only, where the mask would be 16383.
  EXPECT_EQ(Main().AttributeMask(), 2047);
  for (QCheckBox* box : Boxes().findChildren<QCheckBox*>()) box->setChecked(false);
  Boxes().msg_reqrct->setChecked(true);
  Boxes().msg_reqaud->setChecked(true);
  // With only these two ticked the mask stays 0, so the line falls back to its gray default
  // caption.
  Main().ZeigeAttribute();
  EXPECT_EQ(Main().AttribPanel->Caption(), "Attribute");
}

TEST_F(AttributeTest, PressingTheLineOpensTheDialogAndTheNewTicksShowAtRelease) {
  StartProgram();
  Main().AttribPanelMouseDown();
  EXPECT_EQ(Main().AttribPanel->BevelInner(), TPanel::Bevel::Lowered);
  EXPECT_EQ(Main().AttribPanel->BevelOuter(), TPanel::Bevel::None);
  // White because the mask is still 0; with attributes shown the pressed text is blue, as checked
  // at the end.
  EXPECT_EQ(TextColor(), ColorFromValue(ColorWhite));
  Ui.AnswerModal([this](QDialog&) {
    Boxes().msg_retrct->setChecked(true);
    Boxes().BitBtn1->click();
  });
  Main().AttribPanelClick();
  const ShownDialog* modal = Ui.Last(ShownDialog::Modal);
  ASSERT_NE(modal, nullptr);
  EXPECT_EQ(modal->Name, "AttributForm");
  EXPECT_EQ(modal->Result, mrOk);
  // Until release the line keeps its old caption.
  EXPECT_EQ(Main().AttribPanel->Caption(), "Attribute");
  // Release calls ZeigeAttribute, and only there does the tick made in the dialog reach the line.
  Main().AttribPanelMouseUp();
  EXPECT_EQ(Main().AttribPanel->BevelInner(), TPanel::Bevel::Raised);
  EXPECT_EQ(Main().AttribPanel->BevelOuter(), TPanel::Bevel::Lowered);
  EXPECT_EQ(Main().AttribPanel->Caption(), QString::fromUtf8("  rücksch"));
  EXPECT_EQ(TextColor(), ColorFromValue(ColorNavy));
  // Pressed with attributes shown, the text is blue.
  Main().AttribPanelMouseDown();
  EXPECT_EQ(TextColor(), ColorFromValue(ColorBlue));
  Main().AttribPanelMouseUp();
}

TEST_F(AttributeTest, TheDialogAsDesigned) {
  StartProgram();
  TAttributForm& f = Boxes();
  EXPECT_EQ(f.windowTitle(), "Attribute");
  // The height without the netmail strip, which would add 40.
  EXPECT_EQ(f.size(), QSize(341, 276));
  EXPECT_EQ(f.Label1->text(), "Attribut-Auswahl zur aktuellen Nachricht:");
  EXPECT_EQ(f.Panel1->geometry(), QRect(15, 30, 311, 195));
  EXPECT_EQ(f.BitBtn1->geometry(), QRect(15, 235, 311, 30));
  EXPECT_TRUE(f.BitBtn1->isDefault());
  EXPECT_EQ(f.BitBtn1->toolTip(), "Attribut-Auswahl beenden");
  EXPECT_EQ(f.BitBtn1->statusTip(), "Attribut-Auswahl beenden");
  struct Box {
    QCheckBox* box;
    const char* caption;
    int x, y;
    const char* tip;
  } boxes[] = {
      {f.msg_local, "local", 24, 10, "Lokale Nachricht"},       {f.msg_crash, "crash", 24, 35, "Crash-Mail"},
      {f.msg_killsent, "kill/s", 24, 60, "Löschen nach senden"}, {f.msg_sent, "sent", 24, 85, "Gesendet"},
      {f.msg_fattach, "f/att", 24, 110, "File-Attach"},
      {f.msg_reqrct, "f/reqrct", 24, 135, "Bestätigung FRequest"},
      {f.msg_reqaud, "f/reqaud", 24, 160, "Einschrieben FReq"},
      {f.msg_retrct, "rücksch", 192, 10, "Ist Rückschein"},      {f.msg_filereq, "f/req", 192, 35, "File-Request"},
      {f.msg_rcvd, "rcvd", 192, 60, "Gelesen"},                 {f.msg_priv, "privat", 192, 85, "Privat-Mail"},
      {f.msg_deleted, "deleted", 192, 110, "Gelöscht"},          {f.msg_echoed, "echoed", 192, 135, "Ungesendet"},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.caption);
    EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
    // Positions are relative to Panel1, not to the dialog.
    EXPECT_EQ(b.box->pos(), QPoint(b.x, b.y));
    EXPECT_EQ(b.box->height(), 17);
    EXPECT_EQ(b.box->parentWidget(), f.Panel1);
    EXPECT_EQ(b.box->toolTip(), QString::fromUtf8(b.tip));
    // A hint holds two texts separated by "|": the short one becomes the tool tip, the long one
    // the status tip.
    EXPECT_FALSE(b.box->statusTip().isEmpty());
    EXPECT_FALSE(b.box->isChecked());
  }
  EXPECT_EQ(f.msg_crash->statusTip(),
            QString::fromUtf8("Die Nachricht wird direkt an den Empfänger gesendet (schließt \"Hold\" aus)"));
}

TEST_F(AttributeTest, OnlyFourBoxesReachTheNextSavedMessage) {
  auto store = StartRecording(1);
  Main().WriteMailClick();
  // Ticked while composing (a composition starts with local alone).
  Boxes().msg_local->setChecked(false);
  Boxes().msg_crash->setChecked(true);
  Boxes().msg_reqrct->setChecked(true);
  Main().ZeigeAttribute();
  EXPECT_EQ(Main().AttribPanel->Caption(), "  crash");
  Main().AnNameEdit->setText("Erika");
  // Drops the calls recorded so far, so that the checks below see those of saving alone.
  store->Clear();
  Main().MailOKClick();
  // f/reqrct never shows on the line, yet its tick reaches the message.
  EXPECT_EQ(store->Args("PutReceiptReqFlag"), std::vector<std::string>{"1"});
  // A cleared box is written as 0, not skipped.
  EXPECT_EQ(store->Args("PutLocalFlag"), std::vector<std::string>{"0"});
  // Crash is ticked and shown but is not among the four boxes passed on here, so there is no call
  // at all, not even one with 0.
  EXPECT_EQ(store->Args("PutCrashFlag").size(), 0u);
}

}  // namespace
