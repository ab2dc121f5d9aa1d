// Composing, replying and saving.
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTime>
#include <QToolButton>

#include "config/catalogue.h"
#include "reader/areaform.h"
#include "msgbase/core/address.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/msgbase.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/attributform.h"
#include "reader/linerules.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "reader/textbuffer.h"

namespace {

// The fixed lines of every saved message.
const char* const kPidLine = "\x01PID: Varnel 0.35b";
const char* const kTearLine = "--- Varnel 0.35";
const char* const kOriginStart = " * Origin : Not implemented yet(";

// A kind of area that takes no new messages.
constexpr int32_t kReadOnlyKind = 3;

// The editor takes the display's font and background.
void PrepareEditor(TMainForm& form) {
  form.Memo1->setFont(ToQFont(form.FontDialog1));
  SetTextColorValue(form.Memo1, form.FontDialog1.Color);
  SetBackgroundValue(form.Memo1, form.ColorHintergrund);
}

// The sender of a new message or reply: the user and the area's own address.
void TakeSender(TMainForm& form) {
  TProgram& program = form.Program;
  form.VonAdressLabel->setText(FromUtf8(program.Areas().Adresse(program.ActiveAreaNumber)));
  form.VonNameLabel->setText(FromUtf8(program.Ini().UserName()));
}

}  // namespace

void TMainForm::WriteMailClick() {
  if (Program.ActiveAreaKind == kReadOnlyKind) return;
  AnNameEdit->clear();
  AnAdressEdit->clear();
  TakeSender(*this);
  SubjektEdit->clear();
  PrepareEditor(*this);
  SetBufferLines(Memo1, {});
  EnterEditMode();
  AnNameEdit->setFocus();
}

void TMainForm::Erstellen1Click() { WriteMailClick(); }

void TMainForm::ReplyMailClick() {
  if (Program.ActiveAreaKind == kReadOnlyKind) return;
  AnNameEdit->setText(VonNameLabel->text());
  AnAdressEdit->setText(VonAdressLabel->text());
  TakeSender(*this);
  SubjektEdit->setText("Re: " + SubjektLabel->text());
  PrepareEditor(*this);

  // Every line of the displayed text, and the empty one after it, gets the
  // quote prefix; the quote ends with a line of the bare prefix.
  const QString prefix = QuotePrefix(AnNameEdit->text());
  QStringList lines = BufferLines(Memo1);
  lines.push_back(QString());
  for (QString& line : lines) line = prefix + line;
  SetBufferLines(Memo1, lines);
  EnterEditMode();
  // The answer is written below the quote.
  Memo1->moveCursor(QTextCursor::End);
  Memo1->setFocus();
}

void TMainForm::Antworten1Click() { ReplyMailClick(); }

void TMainForm::MailOKClick() {
  AnNameEdit->hide();
  AnNameLabel->setText(AnNameEdit->text());
  AnAdressEdit->hide();
  if (Program.ActiveAreaKind == 1) AnAdressLabel->setText(AnAdressEdit->text());
  SubjektEdit->hide();
  SubjektLabel->setText(SubjektEdit->text());
  Memo1->hide();
  if (Program.MessageForm != nullptr) Program.MessageForm->setEnabled(true);
  if (Program.AreaForm != nullptr) Program.AreaForm->setEnabled(true);
  MailOK->setEnabled(false);
  MailAbort->setEnabled(false);
  if (SaveComposedMessage()) {
    LeaveEditMode();
    return;
  }
  // Nothing was stored: the composition comes back as typed, to be
  // corrected and saved again, or cancelled.
  EnterEditMode();
  Memo1->setFocus();
}

void TMainForm::MailAbortClick() { LeaveEditMode(); }

bool TMainForm::SaveComposedMessage() {
  std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Other, this);
  if (!base) return false;
  switch (Program.ActiveAreaKind) {
    case 1: base->PutMailType(MailTypeNet); break;
    case 2: base->PutMailType(MailTypeEcho); break;
    case kReadOnlyKind: base->PutMailType(MailTypeLocal); break;
    default: break;  // no kind chosen
  }
  base->StartNewMessage();
  base->PutFromName(ToCp1252(VonNameLabel->text()));
  base->PutToName(ToCp1252(AnNameLabel->text()));
  base->PutSubject(ToCp1252(SubjektLabel->text()));
  // ParseNetAddress shows its own message box on a bad address.
  const FidoAddress orig = ParseNetAddress(ToCp1252(VonAdressLabel->text()));
  if (orig.IsZero()) return false;
  base->PutOrigAddr(orig);
  if (!AnAdressEdit->text().isEmpty()) {
    const FidoAddress dest = ParseNetAddress(ToCp1252(AnAdressEdit->text()));
    if (dest.IsZero()) return false;
    base->PutDestAddr(dest);
  }
  const QDate today = QDate::currentDate();
  base->PutDateText(DateToText(today.year(), today.month(), today.day()));
  base->PutTimeText(QTime::currentTime().toString("HH:mm:ss").toStdString());
  base->PutEcho(true);

  base->AppendLine(kPidLine);
  const QStringList lines = BufferLines(Memo1);
  for (const QString& line : lines) base->AppendLine(ToCp1252(line));
  // The line after the last, as the buffer reads it: empty.
  base->AppendLine(std::string());
  base->AppendLine(std::string());
  base->AppendLine(kTearLine);
  if (Program.ActiveAreaKind != 1) {
    base->AppendLine(kOriginStart + ToCp1252(VonAdressLabel->text()) + ")");
  }
  if (TAttributForm* boxes = Program.AttributForm) {
    base->PutLocalFlag(boxes->msg_local->isChecked());
    base->PutIsReceiptFlag(boxes->msg_retrct->isChecked());
    base->PutReceiptReqFlag(boxes->msg_reqrct->isChecked());
    base->PutPrivateFlag(boxes->msg_priv->isChecked());
  }
  const bool saved = base->SaveMessage() == 0;
  if (!saved) Program.Ui.ErrorDialog(this, "Fehler beim Schreiben der Nachricht.", true);
  ZeigeAttribute();
  base->CloseBase();
  base.reset();
  if (!saved) return false;
  ShowSelectedMessage();
  return true;
}
