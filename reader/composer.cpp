// Composing, replying and saving.
#include "reader/composer.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTime>
#include <QToolButton>
#include <ctime>

#include "config/catalogue.h"
#include "msgbase/core/address.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/editorkludges.h"
#include "msgbase/core/msgbase.h"
#include "msgbase/core/msgidserial.h"
#include "msgbase/fieldcapacity.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/areaform.h"
#include "reader/attributform.h"
#include "reader/basefailures.h"
#include "reader/charsets.h"
#include "reader/linerules.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "reader/textbuffer.h"

namespace {

// The fixed lines of every saved message.
const char* const kPidLine = "\x01PID: Varnel 0.35b";
const char* const kTearLine = "--- Varnel 0.35";

// The address of a header field. A text that is no address gets the
// message box of ParseNetAddress, an all-zero address (which names no node)
// one of its own; both give the all-zero address.
FidoAddress TakeAddress(TProgram& program, QWidget* owner, const QString& text) {
  const std::string bytes = ToCp1252(text);
  FidoAddress address;
  if (!TryParseNetAddress(bytes, &address)) return ParseNetAddress(bytes);
  if (address.IsZero()) {
    program.Ui.MessageBox(owner, "Falsche Netzadresse",
                          QString::fromUtf8("Die Adresse 0:0/0 ist keine gültige Netzadresse."),
                          MsgButtons::Ok, MsgIcon::None);
  }
  return address;
}

}  // namespace

TComposer::TComposer(TMainForm& form, TDisplay& display)
    : form_(form), display_(display), program_(form.Program) {}

TComposer::Typed TComposer::Now() const {
  return {form_.AnNameEdit->text(), form_.AnAdressEdit->text(), form_.SubjektEdit->text(),
          BufferLines(form_.Memo1), form_.AttributeTicks()};
}

// The editor takes the display's font and background.
void TComposer::PrepareEditor() {
  form_.Memo1->setFont(ToQFont(form_.FontDialog1));
  SetTextColorValue(form_.Memo1, form_.FontDialog1.Color);
  SetBackgroundValue(form_.Memo1, form_.ColorHintergrund);
}

// The sender of a new message or reply: the user and the area's own
// address. The composition has no date yet: the shown message's goes.
void TComposer::TakeSender() {
  form_.VonAdressLabel->setText(FromUtf8(program_.Areas().Adresse(program_.ActiveAreaNumber())));
  form_.VonNameLabel->setText(FromUtf8(program_.Ini().UserName()));
  form_.VonZeitLabel->clear();
}

// Nothing of the message shown before: local, and private in netmail.
void TComposer::ResetAttributes() {
  form_.SetAttributeTicks({});
  if (TAttributForm* boxes = program_.AttributForm) {
    boxes->msg_local->setChecked(true);
    boxes->msg_priv->setChecked(program_.ActiveAreaKind() == AreaKind::Netmail);
  }
  form_.ZeigeAttribute();
}

void TComposer::Begin() {
  form_.EnterEditMode();
  begun_ = Now();
}

void TComposer::StartNew() {
  if (program_.ActiveAreaKind() == AreaKind::ReadOnly) return;
  if (!CheckAreaForComposing(program_, &form_)) return;
  TMainForm& f = form_;
  before_ = display_.Shown();
  answered_ = Answered{};
  f.AnNameEdit->clear();
  f.AnAdressEdit->clear();
  TakeSender();
  f.SubjektEdit->clear();
  PrepareEditor();
  SetBufferLines(f.Memo1, {});
  ResetAttributes();
  Begin();
  f.AnNameEdit->setFocus();
}

void TComposer::StartReply() {
  if (program_.ActiveAreaKind() == AreaKind::ReadOnly) return;
  if (!CheckAreaForComposing(program_, &form_)) return;
  // A reply answers the shown message; without one there is nothing to
  // answer.
  if (!form_.HasMessage()) return;
  TMainForm& f = form_;
  before_ = display_.Shown();
  answered_ = {program_.ActiveAreaNumber(), f.CurrentMsgNumber(), display_.ShownMsgId()};
  f.AnNameEdit->setText(f.VonNameLabel->text());
  f.AnAdressEdit->setText(f.VonAdressLabel->text());
  TakeSender();
  f.SubjektEdit->setText("Re: " + f.SubjektLabel->text());
  PrepareEditor();

  // The writer's text with the quote prefix; the answer goes below it,
  // after an empty line.
  QStringList lines = QuoteText(BufferLines(f.Memo1), QuotePrefix(f.AnNameEdit->text()));
  if (!lines.isEmpty()) lines.push_back(QString());
  SetBufferLines(f.Memo1, lines);
  ResetAttributes();
  Begin();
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
  if (!Save()) {
    // Nothing was stored: the composition comes back as typed, to be
    // corrected and saved again, or cancelled.
    f.EnterEditMode();
    f.Memo1->setFocus();
    return;
  }
  f.LeaveEditMode();
  // The list takes the new message in; the display shows what it showed,
  // as it is stored now.
  display_.Restore(before_);
  if (program_.MessageForm != nullptr) program_.MessageForm->BuildMessageList(1);
  display_.ShowAgain();
  f.StatusHint("Nachricht gespeichert");
}

bool TComposer::MayDiscard() {
  const int answer = program_.Ui.MessageBox(&form_, "Nachricht verwerfen",
                                            "Die Nachricht wurde nicht gespeichert. Verwerfen?",
                                            MsgButtons::YesNo, MsgIcon::Question);
  if (answer == mrYes) return true;
  form_.Memo1->setFocus();
  return false;
}

void TComposer::Discard() {
  form_.LeaveEditMode();
  display_.Restore(before_);
}

void TComposer::Abort() {
  if (!form_.InEditMode()) return;
  if (Now() != begun_ && !MayDiscard()) return;
  Discard();
}

bool TComposer::MayClose() {
  if (!form_.InEditMode()) return true;
  if (!MayDiscard()) return false;
  Discard();
  return true;
}

QString TComposer::OriginText() const {
  const QString origin = FromUtf8(program_.Areas().Origin(program_.ActiveAreaNumber())).trimmed();
  return origin.isEmpty() ? FromUtf8(program_.Ini().UserName()) : origin;
}

bool TComposer::Save() {
  TMainForm& f = form_;
  Charset charset;
  if (!ChooseCharset(&charset)) return false;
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
  PutHeaderTexts(*base, charset);
  const FidoAddress orig = TakeAddress(program_, &f, f.VonAdressLabel->text());
  if (orig.IsZero()) return false;
  base->PutOrigAddr(orig);
  if (!f.AnAdressEdit->text().isEmpty()) {
    const FidoAddress dest = TakeAddress(program_, &f, f.AnAdressEdit->text());
    if (dest.IsZero()) return false;
    base->PutDestAddr(dest);
  }
  const QDate today = QDate::currentDate();
  base->PutDateText(DateToText(today.year(), today.month(), today.day()));
  base->PutTimeText(QTime::currentTime().toString("HH:mm:ss").toStdString());
  // A reply stored into the area of the message it answers links to it.
  if (answered_.Number > 0 && answered_.Area == program_.ActiveAreaNumber()) {
    base->PutReplyTo(answered_.Number);
  }
  base->PutEcho(true);

  base->AppendLine(kPidLine);
  AppendEditorKludges(*base, orig, charset);
  const QStringList lines = BufferLines(f.Memo1);
  for (const QString& line : lines) base->AppendLine(ToCharset(charset, line));
  // The line after the last, as the buffer reads it: empty.
  base->AppendLine(std::string());
  base->AppendLine(std::string());
  base->AppendLine(kTearLine);
  if (program_.ActiveAreaKind() != AreaKind::Netmail) {
    base->AppendLine(ToCharset(charset, OriginLine(OriginText(), FromCp1252(AddressToText(orig)))));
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
  return saved;
}

QStringList TComposer::StoredTexts() const {
  const TMainForm& f = form_;
  QStringList texts = {f.VonNameLabel->text(), f.AnNameLabel->text(), f.SubjektLabel->text()};
  if (program_.ActiveAreaKind() != AreaKind::Netmail) texts.push_back(OriginText());
  texts += BufferLines(f.Memo1);
  return texts;
}

bool TComposer::ChooseCharset(Charset* charset) const {
  *charset = ActiveAreaCharsets(program_).Default;
  std::u32string unfit;
  for (const QString& text : StoredTexts()) CollectUnfit(*charset, text.toStdString(), &unfit);
  if (unfit.empty()) return true;
  QStringList listed;
  for (char32_t c : unfit) listed.push_back(QString::fromUcs4(&c, 1));
  const QString text = QString::fromUtf8(
                           "Diese Zeichen passen nicht in den Zeichensatz %1: %2\n\n"
                           "Die Nachricht als UTF-8 speichern? (Nein: zurück zum Bearbeiten)")
                           .arg(QString::fromUtf8(CharsetName(*charset).data()), listed.join(' '));
  const int answer =
      program_.Ui.MessageBox(&form_, "Zeichensatz", text, MsgButtons::YesNo, MsgIcon::Question);
  if (answer != mrYes) {
    form_.Memo1->setFocus();
    return false;
  }
  *charset = Charset::Utf8;
  return true;
}

void TComposer::PutHeaderTexts(TMsgBase& base, Charset charset) const {
  const TMainForm& f = form_;
  const std::string& areaId = program_.ActiveAreaId();
  const FieldCapacity room = HeaderFieldCapacity(areaId.empty() ? '\0' : areaId[0]);
  auto field = [&](const QString& text, size_t capacity) {
    const std::string bytes = ToCharset(charset, text);
    return charset == Charset::Utf8 && capacity > 0 ? CutUtf8(bytes, capacity) : bytes;
  };
  base.PutFromName(field(f.VonNameLabel->text(), room.Name));
  base.PutToName(field(f.AnNameLabel->text(), room.Name));
  base.PutSubject(field(f.SubjektLabel->text(), room.Subject));
}

void TComposer::AppendEditorKludges(TMsgBase& base, const FidoAddress& orig,
                                    Charset charset) const {
  const std::time_t now = std::time(nullptr);
  uint32_t serial = 0;
  // A profile whose file cannot be written still gets a serial of the clock.
  NextMsgIdSerial(program_.ProgramDir + kMsgIdSerialFileName, static_cast<uint32_t>(now), &serial);
  base.AppendKludge(MsgIdKludge(orig, serial));
  if (!answered_.MsgId.empty()) base.AppendKludge(ReplyKludge(answered_.MsgId));
  base.AppendKludge(ChrsKludge(charset));
  base.AppendKludge(TzutcKludge(LocalUtcOffsetMinutes(now)));
}
