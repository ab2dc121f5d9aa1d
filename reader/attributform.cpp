/*
 * Builds the attribute dialog in code and switches it between two heights. The constructor creates
 * the label, two panels of check boxes and the OK button, then calls ShowNetmailBoxes, which
 * places the button and sets the dialog's size. The ticks live in the check boxes alone: the main
 * form reads and sets them through the public pointers, and it calls ShowNetmailBoxes before it
 * runs the dialog. A tick therefore counts at once, and OK only closes.
 */
#include "reader/attributform.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/program.h"

namespace {

// Makes one check box with the given panel as its parent, so the panel deletes it and x and y
// count from the panel's corner. The caption is read as UTF-8 because of umlauts, as in "rücksch".
QCheckBox* Box(QWidget* panel, const char* name, const char* caption, int x, int y, const char* hint) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), panel);
  box->setObjectName(name);
  // The left column's boxes are 97 wide, the right column's 100.
  box->setGeometry(x, y, x < 100 ? 97 : 100, 17);
  // The hint has the form "short|long"; the two parts end up as tool tip and status tip.
  SetHint(box, QString::fromUtf8(hint));
  return box;
}

// A panel of boxes, raised inside and lowered outside.
TPanel* BoxPanel(QWidget* dialog, const char* name, const QRect& geometry) {
  auto* panel = new TPanel(dialog);
  panel->setObjectName(name);
  panel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered);
  panel->setGeometry(geometry);
  return panel;
}

}  // namespace

TAttributForm::TAttributForm(TProgram& program) : Program(program) {
  setObjectName("AttributForm");
  setWindowTitle("Attribute");
  // A fixed single border without system buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  move(268, 127);

  Label1 = new QLabel(QString::fromUtf8("Attribut-Auswahl zur aktuellen Nachricht:"), this);
  Label1->setObjectName("Label1");
  Label1->setFont(PixelFont("MS Sans Serif", 13, true));
  SetTextColorValue(Label1, ColorNavy);
  Label1->setGeometry(36, 8, 300, 18);

  Panel1 = BoxPanel(this, "Panel1", QRect(15, 30, 311, 195));

  // Rows are 25 apart, from y 10 down to 160. The left column stands at x 24, the right one at
  // 192, and Box derives the width from x.
  msg_local = Box(Panel1, "msg_local", "local", 24, 10,
                  "Lokale Nachricht|Die Nachricht ist eine lokale Nachricht der Messagebase");
  msg_crash = Box(Panel1, "msg_crash", "crash", 24, 35,
                  "Crash-Mail|Die Nachricht wird direkt an den Empfänger gesendet (schließt \"Hold\" aus)");
  msg_killsent = Box(Panel1, "msg_killsent", "kill/s", 24, 60,
                     "Löschen nach senden|Nach dem Absenden der Nachricht wird diese aus der Messagebase gelöscht");
  msg_sent = Box(Panel1, "msg_sent", "sent", 24, 85, "Gesendet|Nachricht wurde abgesendet");
  msg_fattach = Box(Panel1, "msg_fattach", "f/att", 24, 110,
                    "File-Attach|An die Nachricht wird ein File angehängt");
  msg_reqrct = Box(Panel1, "msg_reqrct", "f/reqrct", 24, 135,
                   "Bestätigung FRequest|Bestätigung auf einen File-Request");
  msg_reqaud = Box(Panel1, "msg_reqaud", "f/reqaud", 24, 160,
                   "Einschrieben FReq|Zusammen mit dem File-Request wird eine Bestätigung angefordert");
  msg_retrct = Box(Panel1, "msg_retrct", "rücksch", 192, 10,
                   "Ist Rückschein|Die Nachricht ist eine Empfangsbestätigung auf ein Einschreiben");
  msg_filereq = Box(Panel1, "msg_filereq", "f/req", 192, 35,
                    "File-Request|Zusammen mit der Nachricht wird ein File angefordert");
  msg_rcvd = Box(Panel1, "msg_rcvd", "rcvd", 192, 60, "Gelesen|Nachricht wurde gelesen");
  msg_priv = Box(Panel1, "msg_priv", "privat", 192, 85,
                 "Privat-Mail|Nachricht ist als private Nachricht gekennzeichnet");
  msg_deleted = Box(Panel1, "msg_deleted", "deleted", 192, 110,
                    "Gelöscht|Nachricht wird bei der nächsten Reorganisation gelöscht");
  msg_echoed = Box(Panel1, "msg_echoed", "echoed", 192, 135,
                   "Ungesendet|Nachricht wird beim nächsten Packen abgesendet");

  Panel2 = BoxPanel(this, "Panel2", QRect(15, 230, 311, 30));
  msg_hold = Box(Panel2, "msg_hold", "hold", 24, 6,
                 "Hold|Die Nachricht wartet, bis der Empfänger sie abholt (Netmail)");
  msg_direct = Box(Panel2, "msg_direct", "direkt", 115, 6,
                   "Direkt|Die Nachricht geht ohne Umweg an den Empfänger, ohne Crash (Netmail)");
  msg_immediate =
      Box(Panel2, "msg_immediate", "sofort", 206, 6,
          "Sofort|Die Nachricht wird sofort gesendet, auch außerhalb der Sendezeiten (Netmail)");
  // Box made these two 100 wide. From x 115 that would reach 215, into the box at 206; with 90 it
  // ends at 205.
  for (QCheckBox* box : {msg_direct, msg_immediate}) box->resize(90, 17);

  BitBtn1 = new QPushButton("OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  SetHint(BitBtn1, "Attribut-Auswahl beenden");
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  // Has to come last, since it uses Panel2 and BitBtn1, and the button has had no geometry up to
  // here.
  ShowNetmailBoxes(false);
}

void TAttributForm::ShowNetmailBoxes(bool shown) {
  // The design's dialog, or the dialog with the netmail strip between the
  // boxes and the button.
  const int extra = shown ? 40 : 0;
  // Hiding the strip does not clear its ticks. The attribute line leaves them out by asking for
  // netmail itself.
  Panel2->setVisible(shown);
  // The strip covers y 230 to 260, where the button normally stands. Shown, it pushes the button
  // from 235 to 275 and the height grows from 276 to 316.
  BitBtn1->setGeometry(15, 235 + extra, 311, 30);
  // A fixed size keeps the user from resizing the dialog; calling it again replaces the old size.
  setFixedSize(341, 276 + extra);
}

void TAttributForm::FormCreate() {}

void TAttributForm::FormDestroy() {}
