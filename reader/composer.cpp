// Composing, replying and saving.
#include "reader/composer.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTime>
#include <QToolButton>

#include "config/catalogue.h"
#include "msgbase/core/address.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/msgbase.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/areaform.h"
#include "reader/attributform.h"
#include "reader/basefailures.h"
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

}  // namespace

TComposer::TComposer(TMainForm& form) : form_(form), program_(form.Program) {}

// The editor takes the display's font and background.
void TComposer::PrepareEditor() {
  form_.Memo1->setFont(ToQFont(form_.FontDialog1));
  SetTextColorValue(form_.Memo1, form_.FontDialog1.Color);
  SetBackgroundValue(form_.Memo1, form_.ColorHintergrund);
}

// The sender of a new message or reply: the user and the area's own address.
void TComposer::TakeSender() {
  form_.VonAdressLabel->setText(FromUtf8(program_.Areas().Adresse(program_.ActiveAreaNumber())));
  form_.VonNameLabel->setText(FromUtf8(program_.Ini().UserName()));
}

void TComposer::StartNew() {
  if (program_.ActiveAreaKind() == AreaKind::ReadOnly) return;
  if (!CheckAreaForComposing(program_, &form_)) return;
  TMainForm& f = form_;
  f.AnNameEdit->clear();
  f.AnAdressEdit->clear();
  TakeSender();
  f.SubjektEdit->clear();
  PrepareEditor();
  SetBufferLines(f.Memo1, {});
  f.EnterEditMode();
  f.AnNameEdit->setFocus();
}

void TComposer::StartReply() {
  if (program_.ActiveAreaKind() == AreaKind::ReadOnly) return;
  if (!CheckAreaForComposing(program_, &form_)) return;
  TMainForm& f = form_;
  f.AnNameEdit->setText(f.VonNameLabel->text());
  f.AnAdressEdit->setText(f.VonAdressLabel->text());
  TakeSender();
  f.SubjektEdit->setText("Re: " + f.SubjektLabel->text());
  PrepareEditor();

  // Every line of the displayed text, and the empty one after it, gets the
  // quote prefix; the quote ends with a line of the bare prefix.
  const QString prefix = QuotePrefix(f.AnNameEdit->text());
  QStringList lines = BufferLines(f.Memo1);
  lines.push_back(QString());
  for (QString& line : lines) line = prefix + line;
  SetBufferLines(f.Memo1, lines);
  f.EnterEditMode();
  // The answer is written below the quote.
  f.Memo1->moveCursor(QTextCursor::End);
  f.Memo1->setFocus();
}

void TComposer::Ok() {
  TMainForm& f = form_;
  f.AnNameEdit->hide();
  f.AnNameLabel->setText(f.AnNameEdit->text());
  f.AnAdressEdit->hide();
  if (program_.ActiveAreaKind() == AreaKind::Netmail) {
    f.AnAdressLabel->setText(f.AnAdressEdit->text());
  }
  f.SubjektEdit->hide();
  f.SubjektLabel->setText(f.SubjektEdit->text());
  f.Memo1->hide();
  if (program_.MessageForm != nullptr) program_.MessageForm->setEnabled(true);
  if (program_.AreaForm != nullptr) program_.AreaForm->setEnabled(true);
  f.MailOK->setEnabled(false);
  f.MailAbort->setEnabled(false);
  if (Save()) {
    f.LeaveEditMode();
    return;
  }
  // Nothing was stored: the composition comes back as typed, to be
  // corrected and saved again, or cancelled.
  f.EnterEditMode();
  f.Memo1->setFocus();
}

void TComposer::Abort() { form_.LeaveEditMode(); }

bool TComposer::Save() {
  TMainForm& f = form_;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program_, AreaBaseUse::Command, &f);
  if (!base) return false;
  switch (program_.ActiveAreaKind()) {
    case AreaKind::Netmail:
      base->PutMailType(MailTypeNet);
      break;
    case AreaKind::Echomail:
      base->PutMailType(MailTypeEcho);
      break;
    case AreaKind::ReadOnly:
      base->PutMailType(MailTypeLocal);
      break;
    case AreaKind::None:
      break;  // no kind chosen
  }
  base->StartNewMessage();
  base->PutFromName(ToCp1252(f.VonNameLabel->text()));
  base->PutToName(ToCp1252(f.AnNameLabel->text()));
  base->PutSubject(ToCp1252(f.SubjektLabel->text()));
  // ParseNetAddress shows its own message box on a bad address.
  const FidoAddress orig = ParseNetAddress(ToCp1252(f.VonAdressLabel->text()));
  if (orig.IsZero()) return false;
  base->PutOrigAddr(orig);
  if (!f.AnAdressEdit->text().isEmpty()) {
    const FidoAddress dest = ParseNetAddress(ToCp1252(f.AnAdressEdit->text()));
    if (dest.IsZero()) return false;
    base->PutDestAddr(dest);
  }
  const QDate today = QDate::currentDate();
  base->PutDateText(DateToText(today.year(), today.month(), today.day()));
  base->PutTimeText(QTime::currentTime().toString("HH:mm:ss").toStdString());
  base->PutEcho(true);

  base->AppendLine(kPidLine);
  const QStringList lines = BufferLines(f.Memo1);
  for (const QString& line : lines) base->AppendLine(ToCp1252(line));
  // The line after the last, as the buffer reads it: empty.
  base->AppendLine(std::string());
  base->AppendLine(std::string());
  base->AppendLine(kTearLine);
  if (program_.ActiveAreaKind() != AreaKind::Netmail) {
    base->AppendLine(kOriginStart + ToCp1252(f.VonAdressLabel->text()) + ")");
  }
  if (TAttributForm* boxes = program_.AttributForm) {
    base->PutLocalFlag(boxes->msg_local->isChecked());
    base->PutIsReceiptFlag(boxes->msg_retrct->isChecked());
    base->PutReceiptReqFlag(boxes->msg_reqrct->isChecked());
    base->PutPrivateFlag(boxes->msg_priv->isChecked());
  }
  const uint16_t code = base->SaveMessage();
  const bool saved = code == 0;
  if (!saved) {
    program_.Ui.ErrorDialog(
        &f, WithReason("Fehler beim Schreiben der Nachricht.", program_.ActiveAreaId(), code),
        true);
  }
  f.ZeigeAttribute();
  base->CloseBase();
  base.reset();
  if (!saved) return false;
  f.ShowSelectedMessage();
  return true;
}
