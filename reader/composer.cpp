// Composing, replying and saving.
#include "reader/composer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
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
#include "msgbase/factory.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/areaform.h"
#include "reader/attributform.h"
#include "reader/basefailures.h"
#include "reader/charsets.h"
#include "reader/fileattach.h"
#include "reader/linerules.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "reader/recipient.h"
#include "reader/textbuffer.h"

namespace {

// The fixed lines of every saved message.
const char* const kPidLine = "\x01PID: Varnel 0.35b";
const char* const kTearLine = "--- Varnel 0.35";

// The address of a header field. A text that is no address gets the
// message box of ParseNetAddress, an all-zero address (which names no node)
// one of its own; both give the all-zero address.
FidoAddress TakeAddress(TProgram& program, QWidget* owner, const QString& text) {
  // The address parsers take Windows-1252 bytes, so the Unicode text of the field is converted
  // once for both calls.
  const std::string bytes = ToCp1252(text);
  FidoAddress address;
  // The first parse only probes. On failure the same bytes go through ParseNetAddress, which is
  // called for its message box and its all-zero result; callers test that result with IsZero() and
  // stop saving.
  if (!TryParseNetAddress(bytes, &address)) return ParseNetAddress(bytes);
  if (address.IsZero()) {
    program.Ui.MessageBox(owner, "Falsche Netzadresse",
                          QString::fromUtf8("Die Adresse 0:0/0 ist keine gültige Netzadresse."),
                          MsgButtons::Ok, MsgIcon::None);
  }
  // A zero address is returned as it is after its message, so one IsZero() test in Save() covers
  // both kinds of refusal.
  return address;
}

// The attribute boxes a saved message takes: in echomail the four of the
// design; in netmail every box that stands for a request, not those that
// describe a stored message (sent, rcvd, deleted, echoed).
struct SavedBox {
  // Pointers to members let one constant table serve without a form at hand; a row is resolved
  // with boxes->*row.Box at the time of use.
  QCheckBox* TAttributForm::*Box;
  // Used by ConfirmUnstored() to ask whether the format of the target area has a place for this
  // attribute.
  MsgAttribute Attribute;
  // The slot PutAttributes() calls with the state of the box, ticked or not.
  void (TMsgBase::*Put)(bool);
  // True for rows that PutAttributes() skips when the target is not a netmail area.
  bool NetmailOnly;
};

// PutAttributes() walks the rows from top to bottom, so their order is the order of the calls on
// the base: an echomail gets Local, IsReceipt, ReceiptRequest and Private, a netmail all nine. A
// new row takes part in both the saving and the question of ConfirmUnstored().
const SavedBox kSavedBoxes[] = {
    {&TAttributForm::msg_local, MsgAttribute::Local, &TMsgBase::PutLocalFlag, false},
    {&TAttributForm::msg_retrct, MsgAttribute::IsReceipt, &TMsgBase::PutIsReceiptFlag, false},
    {&TAttributForm::msg_reqrct, MsgAttribute::ReceiptRequest, &TMsgBase::PutReceiptReqFlag, false},
    {&TAttributForm::msg_priv, MsgAttribute::Private, &TMsgBase::PutPrivateFlag, false},
    {&TAttributForm::msg_crash, MsgAttribute::Crash, &TMsgBase::PutCrashFlag, true},
    {&TAttributForm::msg_killsent, MsgAttribute::KillSent, &TMsgBase::PutKillSentFlag, true},
    {&TAttributForm::msg_fattach, MsgAttribute::FileAttach, &TMsgBase::PutFileAttachFlag, true},
    {&TAttributForm::msg_filereq, MsgAttribute::FileRequest, &TMsgBase::PutFileRequestFlag, true},
    {&TAttributForm::msg_reqaud, MsgAttribute::AuditRequest, &TMsgBase::PutAuditReqFlag, true},
};

// The local time now, as the address book keeps it.
UnixTime NowLocal() {
  // Date and time come from a single reading of the clock. Two readings around midnight could join
  // the old day with the new hour.
  const QDateTime now = QDateTime::currentDateTime();
  DateTimeFields f;
  f.Year = static_cast<uint16_t>(now.date().year());
  f.Month = static_cast<uint16_t>(now.date().month());
  f.Day = static_cast<uint16_t>(now.date().day());
  f.Hour = static_cast<uint16_t>(now.time().hour());
  f.Minute = static_cast<uint16_t>(now.time().minute());
  f.Second = static_cast<uint16_t>(now.time().second());
  return DateTimeToUnix(f);
}

// The first netmail area of the area file, 0 when there is none.
int32_t FirstNetmailArea(const AreaFile& areas) {
  // Area numbers count from 1 while the records are indexed from 0: a hit at records[2] returns 3.
  // That leaves 0 free to mean that there is no such area.
  const std::vector<AreaRecord> records = areas.ReadAreas();
  for (size_t i = 0; i < records.size(); ++i) {
    // A record without a base type is passed over, whatever kind it carries, but it still counts
    // in the numbering.
    if (!records[i].BaseType.empty() && AreaKindOf(records[i].Kind) == AreaKind::Netmail) {
      return static_cast<int32_t>(i + 1);
    }
  }
  return 0;
}

}  // namespace

// The reference to the program is taken from the form here, so the form must already have its
// Program and must outlive the composer.
TComposer::TComposer(TMainForm& form, TDisplay& display)
    : form_(form),
      display_(display),
      program_(form.Program),
      recipient_(std::make_unique<TRecipient>(form)) {}

// Defined here and not in the header, where TRecipient is only declared: unique_ptr needs the
// complete type to destroy it.
TComposer::~TComposer() = default;

void TComposer::SetUp() { recipient_->SetUp(); }

// A snapshot in the field order of Typed: recipient, address, own address, subject, text, ticks.
// Begin() keeps one and Abort() compares a later one with it, so a value the user can change must
// be part of it or its change would be dropped without a question.
TComposer::Typed TComposer::Now() const {
  return {form_.AnNameEdit->text(),  form_.AnAdressEdit->text(), form_.VonAdressLabel->text(),
          form_.SubjektEdit->text(), BufferLines(form_.Memo1),   form_.AttributeTicks()};
}

// The rule for every question about the target: a target_ other than 0 names an area besides the
// open one, and 0 falls back to the active area. TargetAreaId() and TargetKind() follow the same
// rule and must stay in step with it.
int32_t TComposer::TargetArea() const {
  return target_ != 0 ? target_ : program_.ActiveAreaNumber();
}

std::string TComposer::TargetAreaId() const {
  return target_ != 0 ? program_.Areas().Full(target_) : program_.ActiveAreaId();
}

size_t TComposer::TargetSubjectCapacity() const {
  const std::string id = TargetAreaId();
  // The first character of an area identifier tells the format of its base. Without an identifier
  // there is no format to ask, and 0 means that no limit is known.
  return id.empty() ? 0 : SubjectCapacity(id[0]);
}

AreaKind TComposer::TargetKind() const {
  return target_ != 0 ? AreaKindOf(program_.Areas().Kind(target_)) : program_.ActiveAreaKind();
}

void TComposer::ShowNetmailFields(bool shown) {
  form_.VonAdressBox->setVisible(shown);
  // Raised so that neighbouring widgets in the same place do not cover it.
  if (shown) form_.VonAdressBox->raise();
  form_.NodelistBtn->setVisible(shown);
}

void TComposer::LookUpRecipient() {
  // The lookup works on the edit fields, so it does nothing in view mode or for a composition that
  // goes into an echomail area.
  if (form_.InEditMode() && TargetKind() == AreaKind::Netmail) recipient_->LookUp();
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
  // Taken from the target area, not the open one: a netmail that answers an echomail carries the
  // own address of the netmail area. target_ must therefore be set before this runs. Save() later
  // reads the sender back from these labels.
  form_.VonAdressLabel->setText(FromUtf8(program_.Areas().Adresse(TargetArea())));
  form_.VonNameLabel->setText(FromUtf8(program_.Ini().UserName()));
  form_.VonZeitLabel->clear();
  form_.VonSystemLabel->clear();
  form_.VonAdressLabel->setToolTip(QString());
}

// Nothing of the message shown before: local, and private in netmail.
void TComposer::ResetAttributes() {
  // Every box is cleared first, since the boxes still hold the attributes of the message on
  // display.
  form_.SetAttributeTicks({});
  // The attribute dialog may not exist; composing then goes on without ticks.
  if (TAttributForm* boxes = program_.AttributForm) {
    boxes->msg_local->setChecked(true);
    boxes->msg_priv->setChecked(TargetKind() == AreaKind::Netmail);
  }
  // Comes last, so that the attribute line shows the ticks just set.
  form_.ZeigeAttribute();
}

// The last step of starting a composition. Everything the code itself puts into the fields must be
// there before it, because what differs from begun_ afterwards counts as typed by the user.
void TComposer::Begin() {
  recipient_->Begin(TargetArea(), TargetKind() == AreaKind::Netmail);
  form_.EnterEditMode();
  // Taken after recipient_->Begin() and EnterEditMode(), so that whatever these two set does not
  // look like a change.
  begun_ = Now();
}

// Both refusals come before the first field is touched, so a refused start leaves the displayed
// message as it was.
void TComposer::StartNew() {
  target_ = 0;
  if (program_.ActiveAreaKind() == AreaKind::ReadOnly) return;
  if (!CheckAreaForComposing(program_, &form_)) return;
  TMainForm& f = form_;
  // Remembered before the fields are overwritten; Ok() and Discard() restore the display from it.
  before_ = display_.Shown();
  // Forgets the message of an earlier reply. Otherwise Save() would write its REPLY line and link
  // into a message that answers nothing.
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

void TComposer::StartReply() { StartReplyInto(0); }

void TComposer::StartNetmailReply() {
  // Without the test for edit mode a second call would redirect target_ under a composition that
  // is still being written.
  if (!form_.HasMessage() || form_.InEditMode()) return;
  // An open netmail area takes the answer itself; the search through the area file is only for the
  // other kinds.
  const int32_t area = program_.ActiveAreaKind() == AreaKind::Netmail
                           ? program_.ActiveAreaNumber()
                           : FirstNetmailArea(program_.Areas());
  if (area == 0) {
    program_.Ui.ErrorDialog(&form_,
                            QString::fromUtf8("Es gibt keine Netmail-Area für die Antwort."));
    return;
  }
  // The open area is passed as 0, so target_ differs from 0 only when the answer really goes
  // elsewhere. A refused reply also comes back with target_ at 0, and the caption below then stays
  // unchanged.
  StartReplyInto(area == program_.ActiveAreaNumber() ? 0 : area);
  // The area field says where the answer goes while it is written.
  if (target_ != 0) {
    form_.Panel4->SetCaption(program_.ActiveAreaName() + QString::fromUtf8(" → ") +
                             FromUtf8(program_.Areas().Name(target_)));
  }
}

// Returns early when the open area is the target, since the caption was not changed for it.
// Callers that still need the name of the target must read it before.
void TComposer::EndTarget() {
  if (target_ == 0) return;
  target_ = 0;
  form_.Panel4->SetCaption(program_.ActiveAreaName());
}

// target_ is set before the checks because TargetKind(), TakeSender(), ResetAttributes() and
// Begin() all read it. When the reply is refused it goes back to 0, so no later question is
// answered for the wrong area.
void TComposer::StartReplyInto(int32_t area) {
  target_ = area;
  // A reply answers the shown message; without one there is nothing to
  // answer.
  if (TargetKind() == AreaKind::ReadOnly || !CheckAreaForComposing(program_, &form_) ||
      !form_.HasMessage()) {
    target_ = 0;
    return;
  }
  TMainForm& f = form_;
  before_ = display_.Shown();
  // The area noted is the one the message was read in, not the target. Save() compares the two and
  // links by number only when they are the same.
  answered_ = {program_.ActiveAreaNumber(), f.CurrentMsgNumber(), display_.ShownMsgId()};
  // Must come before TakeSender(): until then the sender labels still name the writer of the
  // displayed message, afterwards they name the user.
  f.AnNameEdit->setText(f.VonNameLabel->text());
  f.AnAdressEdit->setText(f.VonAdressLabel->text());
  TakeSender();
  // The prefix is put before the subject unconditionally: "Re: Test" becomes "Re: Re: Test".
  f.SubjektEdit->setText("Re: " + f.SubjektLabel->text());
  PrepareEditor();

  // The writer's text with the quote prefix; the answer goes below it,
  // after an empty line.
  QStringList lines = QuoteText(BufferLines(f.Memo1), QuotePrefix(f.AnNameEdit->text()));
  if (!lines.isEmpty()) lines.push_back(QString());
  SetBufferLines(f.Memo1, lines);
  ResetAttributes();
  Begin();
  // The cursor goes behind the quote, into the empty line where the answer is to start.
  f.Memo1->moveCursor(QTextCursor::End);
  f.Memo1->setFocus();
}

// Copies the edit fields into the labels and hides them, then saves. The copying must come first,
// because the sender, recipient and subject that Save() checks and stores are read from the
// labels. The window leaves edit mode only after a successful save.
void TComposer::Ok() {
  TMainForm& f = form_;
  f.AnNameEdit->hide();
  f.AnNameLabel->setText(f.AnNameEdit->text());
  f.AnAdressEdit->hide();
  // Only netmail shows the address in its label. Save() reads the address from the edit field, so
  // an echomail reply still passes on the one it took over.
  if (TargetKind() == AreaKind::Netmail) {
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
  // Whether the message went elsewhere, and into which area, is read before EndTarget() sets
  // target_ back to 0; the status hint below needs both.
  const bool elsewhere = target_ != 0;
  const QString areaName = elsewhere ? FromUtf8(program_.Areas().Name(target_)) : QString();
  EndTarget();
  f.LeaveEditMode();
  // The list takes the new message in; the display shows what it showed,
  // as it is stored now.
  display_.Restore(before_);
  // The list is built before ShowAgain(), so that it already contains the new message when the
  // display is refreshed.
  if (program_.MessageForm != nullptr) program_.MessageForm->BuildMessageList(1);
  display_.ShowAgain();
  f.StatusHint(elsewhere ? QString::fromUtf8("Nachricht gespeichert in „%1“").arg(areaName)
                         : QString("Nachricht gespeichert"));
}

bool TComposer::MayDiscard() {
  const int answer = program_.Ui.MessageBox(&form_, "Nachricht verwerfen",
                                            "Die Nachricht wurde nicht gespeichert. Verwerfen?",
                                            MsgButtons::YesNo, MsgIcon::Question);
  // Any answer but Yes, including a closed question, keeps the composition.
  if (answer == mrYes) return true;
  form_.Memo1->setFocus();
  return false;
}

void TComposer::Discard() {
  EndTarget();
  form_.LeaveEditMode();
  display_.Restore(before_);
}

void TComposer::Abort() {
  if (!form_.InEditMode()) return;
  // An unchanged composition is dropped without a question. The comparison covers the text, the
  // header fields and the ticks, so undoing a change by hand also counts as unchanged.
  if (Now() != begun_ && !MayDiscard()) return;
  Discard();
}

// Unlike Abort() this asks even when nothing was changed, since ending the program was not meant
// as cancelling.
bool TComposer::MayClose() {
  if (!form_.InEditMode()) return true;
  if (!MayDiscard()) return false;
  Discard();
  return true;
}

QString TComposer::DraftText() const {
  if (!form_.InEditMode()) return {};
  const Typed typed = Now();
  QString recipient = typed.To;
  // The address is added only when there is one: "Erika Muster (2:2448/300.7)", else the bare
  // name.
  if (!typed.Address.trimmed().isEmpty()) recipient += " (" + typed.Address.trimmed() + ")";
  // The four values go into one arg() call, which replaces the markers in a single pass. With
  // chained calls a "%4" typed into the subject would be taken for a marker.
  return QString::fromUtf8("Area: %1\nAn: %2\nBetreff: %3\n\n%4\n")
      .arg(FromUtf8(program_.Areas().Name(TargetArea())), recipient, typed.Subject,
           typed.Text.join('\n'));
}

QString TComposer::OriginText() const {
  // Trimmed, so an origin of blanks counts as none and the user's name takes its place.
  const QString origin = FromUtf8(program_.Areas().Origin(TargetArea())).trimmed();
  return origin.isEmpty() ? FromUtf8(program_.Ini().UserName()) : origin;
}

// The questions about files, attributes, charset and lengths come first, while no base is open, so
// going back to the editor costs nothing. Then the base is opened, header, text and attributes are
// filled in, and only SaveMessage() at the end stores the message.
bool TComposer::Save() {
  TMainForm& f = form_;
  const AreaKind kind = TargetKind();
  if (kind == AreaKind::Netmail) {
    // A short name typed without leaving the field counts as typed.
    recipient_->ExpandShortName();
    // Ok() filled the label before the short name was expanded. It is copied again, because the
    // stored recipient comes from the label.
    f.AnNameLabel->setText(f.AnNameEdit->text());
    // The order spares the user the question about lost attributes when the files are refused
    // anyway.
    if (!CheckFiles() || !ConfirmUnstored()) return false;
  }
  Charset charset;
  // The charset is settled first, since the lengths are measured in bytes of that charset.
  if (!ChooseCharset(&charset) || !ConfirmFieldsFit(charset)) return false;
  std::unique_ptr<TMsgBase> base =
      OpenAreaBaseOf(program_, TargetArea(), TargetAreaId(), AreaBaseUse::Command, &f);
  if (!base) return false;
  switch (kind) {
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
  FidoAddress dest;
  // An empty address is allowed and leaves the destination unset; only a text that yields no node
  // stops the save.
  if (!f.AnAdressEdit->text().isEmpty()) {
    dest = TakeAddress(program_, &f, f.AnAdressEdit->text());
    if (dest.IsZero()) return false;
    base->PutDestAddr(dest);
  }
  const QDate today = QDate::currentDate();
  base->PutDateText(DateToText(today.year(), today.month(), today.day()));
  base->PutTimeText(QTime::currentTime().toString("HH:mm:ss").toStdString());
  // A reply stored into the area of the message it answers links to it.
  if (answered_.Number > 0 && answered_.Area == TargetArea()) {
    // The number has a meaning only inside its own area. An answer stored elsewhere is tied to its
    // original by the REPLY line alone.
    base->PutReplyTo(answered_.Number);
  }
  base->PutEcho(true);

  base->AppendLine(kPidLine);
  AppendEditorKludges(*base, orig, charset);
  if (kind == AreaKind::Netmail) PutDelivery(*base);
  const QStringList lines = BufferLines(f.Memo1);
  for (const QString& line : lines) base->AppendLine(ToCharset(charset, line));
  // The line after the last, as the buffer reads it: empty.
  base->AppendLine(std::string());
  base->AppendLine(std::string());
  base->AppendLine(kTearLine);
  // Netmail ends with the tear line. The origin line carries the same sender address that went
  // into the header.
  if (kind != AreaKind::Netmail) {
    base->AppendLine(ToCharset(charset, OriginLine(OriginText(), FromCp1252(AddressToText(orig)))));
  }
  PutAttributes(*base);
  const uint16_t code = base->SaveMessage();
  const bool saved = code == 0;
  if (!saved) {
    program_.Ui.ErrorDialog(
        &f, WithReason("Fehler beim Schreiben der Nachricht.", TargetAreaId(), code), true);
  }
  f.ZeigeAttribute();
  base->CloseBase();
  // Only a stored netmail enters its recipient into the address book; a failed attempt leaves the
  // book alone.
  if (saved && kind == AreaKind::Netmail) RememberRecipient(dest);
  return saved;
}

// The texts ChooseCharset() examines. A text that Save() stores but this list lacks would lose
// characters without a question. The origin is included only where an origin line is written.
QStringList TComposer::StoredTexts() const {
  const TMainForm& f = form_;
  QStringList texts = {f.VonNameLabel->text(), f.AnNameLabel->text(), f.SubjektLabel->text()};
  if (TargetKind() != AreaKind::Netmail) texts.push_back(OriginText());
  texts += BufferLines(f.Memo1);
  return texts;
}

bool TComposer::ChooseCharset(Charset* charset) const {
  *charset = AreaCharsets(program_, TargetArea()).Default;
  std::u32string unfit;
  // The characters of all texts are gathered first, so the user is asked once and sees the full
  // list.
  for (const QString& text : StoredTexts()) CollectUnfit(*charset, text.toStdString(), &unfit);
  if (unfit.empty()) return true;
  QStringList listed;
  // One entry per code point, so characters beyond 16 bits are listed whole.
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

std::array<TComposer::HeaderField, 3> TComposer::HeaderFields() const {
  const TMainForm& f = form_;
  const std::string areaId = TargetAreaId();
  // Without an area identifier the letter is 0 and is handed to the capacity functions like any
  // other.
  const char letter = areaId.empty() ? '\0' : areaId[0];
  return {
      {{"Der Absender", f.VonNameLabel->text(), NameCapacity(letter), &TMsgBase::PutFromName},
       {"Der Empfänger", f.AnNameLabel->text(), NameCapacity(letter), &TMsgBase::PutToName},
       {"Der Betreff", f.SubjektLabel->text(), SubjectCapacity(letter), &TMsgBase::PutSubject}}};
}

bool TComposer::ConfirmFieldsFit(Charset charset) const {
  QStringList cut;
  for (const HeaderField& field : HeaderFields()) {
    const std::string bytes = ToCharset(charset, field.Text);
    // Capacity counts bytes, not characters, so the length is taken after the conversion. A
    // capacity of 0 sets no limit.
    if (field.Capacity == 0 || bytes.size() <= field.Capacity) continue;
    const std::string kept =
        charset == Charset::Utf8 ? CutUtf8(bytes, field.Capacity) : bytes.substr(0, field.Capacity);
    // The cut bytes are turned back into text, so the user sees exactly what will remain. With 71
    // bytes kept, 70 times x and "ä" fit in Windows-1252; in UTF-8 the "ä" needs two bytes and
    // falls away.
    cut << QString::fromUtf8("%1 ist länger, als diese Area speichert; es bleibt nur:\n„%2“")
               .arg(QString::fromUtf8(field.What), FromCharset(charset, kept));
  }
  if (cut.isEmpty()) return true;
  const int answer = program_.Ui.Confirm(
      &form_, cut.join("\n\n") + QString::fromUtf8("\n\nSo gekürzt speichern?"));
  if (answer == mrYes) return true;
  form_.SubjektEdit->setFocus();
  return false;
}

void TComposer::PutHeaderTexts(TMsgBase& base, Charset charset) const {
  // The 8-bit sets are cut by the format's own setters; UTF-8 here, at a
  // character.
  for (const HeaderField& field : HeaderFields()) {
    // UTF-8 is cut as in ConfirmFieldsFit(), so what is stored is what the user agreed to.
    const std::string bytes = ToCharset(charset, field.Text);
    (base.*field.Put)(
        charset == Charset::Utf8 && field.Capacity > 0 ? CutUtf8(bytes, field.Capacity) : bytes);
  }
}

void TComposer::AppendEditorKludges(TMsgBase& base, const FidoAddress& orig,
                                    Charset charset) const {
  // One reading of the clock feeds both the serial and the UTC offset.
  const std::time_t now = std::time(nullptr);
  uint32_t serial = 0;
  // A profile whose file cannot be written still gets a serial of the clock.
  NextMsgIdSerial(program_.ProgramDir + kMsgIdSerialFileName, static_cast<uint32_t>(now), &serial);
  base.AppendKludge(MsgIdKludge(orig, serial));
  // Depends on the MSGID of the answered message alone, not on the area: a netmail answer to an
  // echomail gets its REPLY line too.
  if (!answered_.MsgId.empty()) base.AppendKludge(ReplyKludge(answered_.MsgId));
  base.AppendKludge(ChrsKludge(charset));
  base.AppendKludge(TzutcKludge(LocalUtcOffsetMinutes(now)));
}

void TComposer::PutAttributes(TMsgBase& base) const {
  const TAttributForm* boxes = program_.AttributForm;
  if (boxes == nullptr) return;
  const bool netmail = TargetKind() == AreaKind::Netmail;
  for (const SavedBox& row : kSavedBoxes) {
    if (!row.NetmailOnly || netmail) (base.*row.Put)((boxes->*row.Box)->isChecked());
  }
}

void TComposer::PutDelivery(TMsgBase& base) const {
  const TAttributForm* boxes = program_.AttributForm;
  if (boxes == nullptr) return;
  base.PutDeliveryRequest({boxes->msg_hold->isChecked(), boxes->msg_direct->isChecked(),
                           boxes->msg_immediate->isChecked()});
}

void TComposer::RememberRecipient(const FidoAddress& dest) {
  // The name is read from the edit field after Save() expanded it, so the book gets the full name
  // and not the short one.
  recipient_->Remember(form_.AnNameEdit->text(), dest, NowLocal());
}

bool TComposer::CheckFiles() {
  const TAttributForm* boxes = program_.AttributForm;
  if (boxes == nullptr) return true;
  const QString subject = form_.SubjektEdit->text();
  QString error;
  if (boxes->msg_fattach->isChecked()) error = CheckAttachedFiles(subject);
  // The length is checked for attached and requested files alike, but only when the attached files
  // gave no error, so one error is shown at a time.
  if (error.isEmpty() && (boxes->msg_fattach->isChecked() || boxes->msg_filereq->isChecked())) {
    error = CheckSubjectFits(subject, TargetSubjectCapacity());
  }
  if (error.isEmpty()) return true;
  program_.Ui.ErrorDialog(&form_, error);
  return false;
}

bool TComposer::ConfirmUnstored() {
  const TAttributForm* boxes = program_.AttributForm;
  const std::string id = TargetAreaId();
  // Without the dialog there are no ticks, and without an identifier no format to ask; neither
  // case gives a reason to hold up the save.
  if (boxes == nullptr || id.empty()) return true;
  QStringList lost;
  for (const SavedBox& row : kSavedBoxes) {
    const QCheckBox* box = boxes->*row.Box;
    // The row's NetmailOnly is not looked at, because Save() calls this for netmail only. The
    // caption of the box names the attribute in the question.
    if (box->isChecked() && !StoresAttribute(id[0], row.Attribute)) lost.push_back(box->text());
  }
  if (lost.isEmpty()) return true;
  const int answer = program_.Ui.MessageBox(
      &form_, "Attribute",
      QString::fromUtf8("Diese Area kann nicht speichern: %1. Trotzdem speichern?")
          .arg(lost.join(", ")),
      MsgButtons::YesNo, MsgIcon::Question);
  return answer == mrYes;
}

void TComposer::ChooseFiles(Files what) {
  TAttributForm* boxes = program_.AttributForm;
  if (!form_.InEditMode() || TargetKind() != AreaKind::Netmail || boxes == nullptr) return;
  const bool attach = what == Files::Attach;
  OpenFileOptions options;
  options.Title = attach ? QString::fromUtf8("Datei anhängen") : QString("Datei requesten");
  options.MultiSelect = true;
  QStringList chosen;
  if (!program_.Ui.ChooseOpenFiles(&form_, options, &chosen)) return;
  // Attached files travel by their paths; requested ones are asked for by
  // their names.
  QStringList files;
  // For a request, "/files/list.zip" becomes "list.zip"; an attachment keeps the whole path.
  for (const QString& path : chosen) files.push_back(attach ? path : QFileInfo(path).fileName());
  QCheckBox* box = attach ? boxes->msg_fattach : boxes->msg_filereq;
  QString subject = form_.SubjektEdit->text();
  QString error;
  // Works on a copy of the subject, so a refusal leaves field and box untouched. The tick is
  // passed as it was before, which is why the box is set only afterwards.
  if (!AddFilesToSubject(&subject, files, box->isChecked(), TargetSubjectCapacity(), &error)) {
    program_.Ui.ErrorDialog(&form_, error);
    return;
  }
  form_.SubjektEdit->setText(subject);
  box->setChecked(true);
  form_.ZeigeAttribute();
}
