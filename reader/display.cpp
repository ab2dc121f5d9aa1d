// The message display: header, text buffer, drawing, stepping, the display
// settings of the paint box's context menu.
#include "reader/display.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

#include "config/catalogue.h"
#include "msgbase/core/address.h"
#include "msgbase/core/delivery.h"
#include "msgbase/core/editorkludges.h"
#include "msgbase/core/messagetext.h"
#include "msgbase/core/msgbase.h"
#include "msgbase/core/senderaddress.h"
#include "nodelist/nodeentry.h"
#include "platform/canvas.h"
#include "platform/menus.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/attributform.h"
#include "reader/charsets.h"
#include "reader/fontlook.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"
#include "reader/textbuffer.h"
#include "reader/unreadcounter.h"

namespace {

// Lines are read at this width; the formats wrap longer ones.
constexpr uint16_t kLineWidth = 90;
// A guard against a base whose text never ends: far more lines than any
// message has.
constexpr int kMaxLines = 1000000;

// The value of the first MSGID line, which a reply refers to.
std::string MsgIdValue(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (std::optional<std::string> value = KludgeValue(line, "MSGID")) return *value;
  }
  return std::string();
}

bool IsHiddenAddition(const QString& line) {
  return line.startsWith("SEEN-BY") || (!line.isEmpty() && line.at(0) == QChar(0x01));
}

// The paint box's context menu, one row per entry.
struct PopupRow {
  QAction* TMainForm::*Member;
  const char* Name;
  const char* Caption;
  const char* ShortcutText;
  QKeyCombination Keys;
  void (TMainForm::*OnTrigger)();
};

const PopupRow kPopup[] = {
    {&TMainForm::Schriftart1, "Schriftart1", "Schriftart", "Strg+S", Qt::CTRL | Qt::Key_S,
     &TMainForm::Schriftart1Click},
    {&TMainForm::Hintergrund1, "Hintergrund1", "Hintergrund", "Strg+H", Qt::CTRL | Qt::Key_H,
     &TMainForm::Hintergrund1Click},
    {&TMainForm::Originfarbe1, "Originfarbe1", "Originfarbe", "Strg+O", Qt::CTRL | Qt::Key_O,
     &TMainForm::Originfarbe1Click},
    {&TMainForm::Tearlinefarbe1, "Tearlinefarbe1", "Tearlinefarbe", "Strg+T", Qt::CTRL | Qt::Key_T,
     &TMainForm::Tearlinefarbe1Click},
    {&TMainForm::Quotingfarbe1, "Quotingfarbe1", "Quotingfarbe", "Strg+Q", Qt::CTRL | Qt::Key_Q,
     &TMainForm::Quotingfarbe1Click},
    {&TMainForm::Sonstige1, "Sonstige1", "Sonstige", "Strg+A", Qt::CTRL | Qt::Key_A,
     &TMainForm::Sonstige1Click},
};

// The attribute boxes a shown message ticks, in this order, each from its
// getter; f/reqaud and rücksch are the user's alone.
struct TickRow {
  QCheckBox* TAttributForm::*Box;
  bool (TMsgBase::*Getter)();
};

const TickRow kTicks[] = {
    {&TAttributForm::msg_local, &TMsgBase::GetLocalFlag},
    {&TAttributForm::msg_crash, &TMsgBase::GetCrashFlag},
    {&TAttributForm::msg_killsent, &TMsgBase::GetKillSentFlag},
    {&TAttributForm::msg_sent, &TMsgBase::GetSentFlag},
    {&TAttributForm::msg_fattach, &TMsgBase::GetFileAttachFlag},
    {&TAttributForm::msg_reqrct, &TMsgBase::GetReceiptReqFlag},
    {&TAttributForm::msg_filereq, &TMsgBase::GetFileRequestFlag},
    {&TAttributForm::msg_rcvd, &TMsgBase::GetReceivedFlag},
    {&TAttributForm::msg_priv, &TMsgBase::GetPrivateFlag},
    {&TAttributForm::msg_deleted, &TMsgBase::GetDeletedFlag},
    {&TAttributForm::msg_echoed, &TMsgBase::GetEchoedFlag},
};

}  // namespace

TDisplay::TDisplay(TMainForm& form) : form_(form), program_(form.Program) {}

void TDisplay::SetUp() {
  if (form_.Schriftart1 != nullptr) return;
  for (const PopupRow& row : kPopup) {
    QAction* entry = PopupEntry(&form_, form_.PopupMenu1, row.Name, row.Caption, row.ShortcutText,
                                QKeySequence(row.Keys));
    QObject::connect(entry, &QAction::triggered, &form_,
                     [this, h = row.OnTrigger] { (form_.*h)(); });
    form_.*row.Member = entry;
  }
  AddFindEntries();
  // The design's two invisible entries for End and Home have no action;
  // they are left out, so the keys reach the scrolling of the display.
  // The editor keeps the lines as typed; long ones are shown wrapped.
  form_.Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Connected after the message list, so an opened area is listed before
  // its last-read message is shown.
  QObject::connect(&program_, &TProgram::activeAreaChanged, &form_, [this] { FollowActiveArea(); });
  if (TUnreadCounter* counts = program_.Unread.get()) {
    QObject::connect(counts, &TUnreadCounter::filesChanged, &form_,
                     [this](const std::string& areaId) {
                       if (areaId == program_.ActiveAreaId()) RefreshNumber();
                     });
  }
}

void TDisplay::RefreshNumber() {
  if (anchor_ == 0 || form_.InEditMode()) return;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program_, AreaBaseUse::Other, &form_);
  if (!base) return;
  form_.ShowMsgNumber(QString::number(anchor_) + " von " +
                      QString::number(base->GetHighMsgNumber()));
  base->CloseBase();
}

void TDisplay::FollowActiveArea() {
  // Closed, or a number that names no area: nothing of another area stays.
  if (!HasActiveArea(program_)) {
    Clear();
  } else {
    ShowLastReadMessage();
  }
}

int32_t TDisplay::LineColor(LineClass lineClass) const {
  switch (lineClass) {
    case LineClass::Tear:
      return form_.ColorTear;
    case LineClass::Control:
    case LineClass::SeenBy:
      return form_.ColorMsgId;
    case LineClass::Origin:
      return form_.ColorOrigin;
    case LineClass::Quote:
      return form_.ColorQuote;
    case LineClass::Plain: break;
  }
  return form_.FontDialog1.Color;
}

void TDisplay::Fill(TMsgBase& base, int32_t n) {
  TMainForm& form = form_;
  TProgram& program = program_;
  // The header's fields are decoded with the text's charset, which the
  // text's control lines settle.
  const std::string from = base.GetFromName();
  const std::string to = base.GetToName();
  const std::string subject = base.GetSubject();
  FidoAddress orig;
  base.GetOrigAddr(orig);
  FidoAddress address;
  base.GetDestAddr(address);
  const bool netmail = program.ActiveAreaKind() == AreaKind::Netmail;
  form.AnAdressLabel->setText(netmail ? FromCp1252(AddressToText(address)) : QString());

  const MessageLines text =
      ReadMessageLines(base, kLineWidth, ActiveAreaCharsets(program), kMaxLines);
  form.VonNameLabel->setText(FromCharset(text.Chrs, from));
  form.AnNameLabel->setText(FromCharset(text.Chrs, to));
  form.SubjektLabel->setText(FromCharset(text.Chrs, subject));
  QStringList lines;
  for (const std::string& line : text.Lines) lines.push_back(FromCharset(text.Chrs, line));
  shownMsgId_ = MsgIdValue(text.Lines);
  form.ScrollBox1->SetPosition(0);

  // The sender's address by the rule of varnel-mb export: a MSGID line, a
  // complete header, the origin line (echomail headers often lack zone or
  // net). Only ASCII counts in those lines.
  form.VonAdressLabel->setText(
      QString::fromStdString(AddressToText(FindSenderAddress(orig, text.Lines).Address)));
  ShowNodeInfo();
  TickDelivery(base, lines);
  const bool additions = program.MessageForm != nullptr && program.MessageForm->ShowsZusaetze();
  if (!additions) lines.removeIf(IsHiddenAddition);
  SetBufferLines(form.Memo1, lines);
  form.PaintBox1->update();

  // One call after the other, in this order.
  const QString date = FromCp1252(base.GetDateText());
  const QString time = FromCp1252(base.GetTimeText());
  form.VonZeitLabel->setText(date + "   " + time);
  form.ShowMsgNumber(QString::number(n) + " von " + QString::number(base.GetHighMsgNumber()));

  if (TAttributForm* boxes = program.AttributForm) {
    for (const TickRow& row : kTicks) (boxes->*row.Box)->setChecked((base.*row.Getter)());
  }
  form.ZeigeAttribute();
  base.CloseBase();
  // Reply and its entry follow from there being a message, in view mode.
  form.SetHasMessage(true);
}

void TDisplay::TickDelivery(TMsgBase& base, const QStringList& lines) {
  TAttributForm* boxes = program_.AttributForm;
  if (boxes == nullptr) return;
  DeliveryRequest request = base.GetDeliveryRequest();
  for (const QString& line : lines) {
    if (line.isEmpty() || line.at(0) != QChar(0x01)) continue;
    const DeliveryRequest named = DeliveryFromFlagsLine(ToCp1252(line));
    request.Hold |= named.Hold;
    request.Direct |= named.Direct;
    request.Immediate |= named.Immediate;
  }
  boxes->msg_hold->setChecked(request.Hold);
  boxes->msg_direct->setChecked(request.Direct);
  boxes->msg_immediate->setChecked(request.Immediate);
}

void TDisplay::ShowNodeInfo() {
  QLabel* label = form_.VonSystemLabel;
  label->clear();
  form_.VonAdressLabel->setToolTip(QString());
  if (form_.InEditMode() || program_.ActiveAreaKind() != AreaKind::Netmail) return;
  std::shared_ptr<const NodelistIndex> index = program_.Nodelist->Index();
  FidoAddress address;
  if (!index || !TryParseNetAddress(ToCp1252(form_.VonAdressLabel->text()), &address) ||
      address.IsZero()) {
    return;
  }
  const std::optional<NodeEntry> found = index->FindAddress(address);
  if (!found) {
    form_.VonAdressLabel->setToolTip(QString::fromUtf8("Nicht in der Nodeliste"));
    return;
  }
  const NodeEntry e = EntryInUtf8(*found);
  const QString system = FromUtf8(e.System);
  const QString location = FromUtf8(e.Location);
  label->setText(location.isEmpty() ? system : system + ", " + location);
  QString tip = system + "\n" + location + "\n" + QString::fromUtf8("Sysop: ") + FromUtf8(e.Sysop);
  if (!e.Flags.empty()) tip += "\n" + QString::fromUtf8("Flags: ") + FromUtf8(e.Flags);
  if (e.Status != NodeStatus::Node && e.Status != NodeStatus::Point) {
    tip += "\n" + QString::fromUtf8("Status: ") + NodeStatusName(e.Status);
  }
  form_.VonAdressLabel->setToolTip(tip);
}

bool TDisplay::Seek(TMsgBase& base, Step step, int32_t n) {
  switch (step) {
    case Step::From:
      base.SeekFrom(n);
      break;
    case Step::First:
      base.SeekFrom(1);
      break;
    case Step::Last:
      base.SeekLast();
      break;
    case Step::FromOrLast:
      base.SeekFrom(n);
      if (!base.Found()) base.SeekLast();
      break;
    case Step::Next:
      // The first message at n or after it; when that is n itself, the one
      // after it.
      base.SeekFrom(n);
      if (base.Found()) {
        base.ReadHeader();
        if (base.GetMsgNumber() <= n) base.SeekNext();
      }
      break;
    case Step::Previous:
      // The one before the first message at n or after it; with none there,
      // every message comes before n.
      base.SeekFrom(n);
      if (base.Found()) {
        base.SeekPrevious();
      } else {
        base.SeekLast();
      }
      break;
  }
  return base.Found();
}

void TDisplay::Show(TMsgBase& base, bool storeLastRead) {
  base.ReadHeader();
  // The number of the message found: a number asked for that no longer
  // exists names the message shown in its place.
  const int32_t n = base.GetMsgNumber();
  form_.SetCurrentMsgNumber(n);
  anchor_ = n;
  if (storeLastRead) base.PutLastRead(0, n);
  Fill(base, n);
}

void TDisplay::ShowFound(std::unique_ptr<TMsgBase> base, Step step, int32_t n, bool storeLastRead,
                         WhenEmpty whenEmpty) {
  if (Seek(*base, step, n)) {
    Show(*base, storeLastRead);
    return;
  }
  base->CloseBase();
  base.reset();
  if (whenEmpty == WhenEmpty::Keep) return;
  Clear();
  anchor_ = n;
}

void TDisplay::ShowStep(Step step, int32_t n, bool storeLastRead, WhenEmpty whenEmpty) {
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program_, AreaBaseUse::Other, &form_);
  if (!base) return;
  ShowFound(std::move(base), step, n, storeLastRead, whenEmpty);
}

void TDisplay::ShowSelectedMessage() {
  TMessageForm* list = program_.MessageForm;
  const int32_t n = list != nullptr ? list->SelectedNumber() : program_.MsgNumberTable[0];
  ShowStep(Step::From, n, true, WhenEmpty::Clear);
}

void TDisplay::ShowLastReadMessage() {
  if (!HasActiveArea(program_)) return;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program_, AreaBaseUse::Other, &form_);
  // Nothing of the area shown before stays over an area that does not open.
  if (!base) {
    Clear();
    return;
  }
  const int32_t n = base->GetLastRead(0);
  ShowFound(std::move(base), Step::From, n, false, WhenEmpty::Clear);
}

void TDisplay::ShowAgain() { ShowStep(Step::From, anchor_, false, WhenEmpty::Clear); }

std::array<QLabel*, 7> TDisplay::HeaderLabels() const {
  return {form_.VonNameLabel,  form_.AnNameLabel,  form_.SubjektLabel,  form_.VonAdressLabel,
          form_.AnAdressLabel, form_.VonZeitLabel, form_.VonSystemLabel};
}

void TDisplay::Clear() {
  for (QLabel* label : HeaderLabels()) label->clear();
  form_.VonAdressLabel->setToolTip(QString());
  form_.ShowMsgNumber(QString());
  form_.SetCurrentMsgNumber(0);
  anchor_ = 0;
  shownMsgId_.clear();
  SetBufferLines(form_.Memo1, {});
  form_.ScrollBox1->SetPosition(0);
  form_.PaintBox1->update();
  // No message, no attributes; the two boxes only the user ticks stay.
  if (TAttributForm* boxes = program_.AttributForm) {
    for (const TickRow& row : kTicks) (boxes->*row.Box)->setChecked(false);
    for (QCheckBox* box : {boxes->msg_hold, boxes->msg_direct, boxes->msg_immediate}) {
      box->setChecked(false);
    }
  }
  form_.ZeigeAttribute();
  form_.SetHasMessage(false);
}

void TDisplay::LastMsg() { ShowStep(Step::Previous, anchor_, true, WhenEmpty::Keep); }

void TDisplay::NextMsg() { ShowStep(Step::Next, anchor_, true, WhenEmpty::Keep); }

void TDisplay::ShowFirstMessage() { ShowStep(Step::First, anchor_, true, WhenEmpty::Keep); }

void TDisplay::ShowLastMessage() { ShowStep(Step::Last, anchor_, true, WhenEmpty::Keep); }

void TDisplay::ShowAfterDeletion(int32_t deleted) {
  // The next message, or the last one when the deleted one was the last.
  if (deleted != 0) ShowStep(Step::FromOrLast, deleted, true, WhenEmpty::Clear);
}

TDisplay::View TDisplay::Shown() const {
  View view;
  const std::array<QLabel*, 7> labels = HeaderLabels();
  for (size_t i = 0; i < labels.size(); ++i) view.Labels[i] = labels[i]->text();
  view.SenderTip = form_.VonAdressLabel->toolTip();
  view.Number = form_.NumPanel->Caption();
  view.Lines = BufferLines(form_.Memo1);
  view.Ticks = form_.AttributeTicks();
  view.Current = form_.CurrentMsgNumber();
  view.Anchor = anchor_;
  view.HasMessage = form_.HasMessage();
  view.MsgId = shownMsgId_;
  return view;
}

void TDisplay::Restore(const View& view) {
  const std::array<QLabel*, 7> labels = HeaderLabels();
  for (size_t i = 0; i < labels.size(); ++i) labels[i]->setText(view.Labels[i]);
  form_.VonAdressLabel->setToolTip(view.SenderTip);
  form_.ShowMsgNumber(view.Number);
  SetBufferLines(form_.Memo1, view.Lines);
  form_.ScrollBox1->SetPosition(0);
  form_.PaintBox1->update();
  form_.SetAttributeTicks(view.Ticks);
  form_.SetCurrentMsgNumber(view.Current);
  anchor_ = view.Anchor;
  form_.SetHasMessage(view.HasMessage);
  shownMsgId_ = view.MsgId;
}

void TDisplay::Paint(Canvas& canvas) {
  program_.Painting = true;
  const QStringList lines = BufferLines(form_.Memo1);
  const int m = static_cast<int>(lines.size());
  int y = 2;
  canvas.SetFont(form_.FontDialog1);
  const int c = canvas.TextHeight();
  charHeight_ = c;
  const int lh = LinePitch(c);
  form_.ScrollBox1->SetRange(lh * m);
  form_.ScrollBox1->SetIncrement(lh);
  const QRect clip = canvas.ClipRect();
  canvas.FillRect(clip, form_.ColorHintergrund);
  const TextMatch match = ShownMatch(lines);
  // One step past the last line, as the buffer reads an empty line there;
  // only the lines in the part to paint are drawn.
  for (int i = 0; i <= m; ++i, y += lh) {
    if (y + lh <= clip.top() || y > clip.bottom()) continue;
    const QString line = i < m ? lines.at(i) : QString();
    if (i == match.Line) MarkMatch(canvas, VisibleLine(line), y, c);
    canvas.SetFont(form_.FontDialog1);
    canvas.SetFontColor(LineColor(ClassifyLine(line)));
    canvas.TextOut(3, y, VisibleLine(line));
  }
  program_.Painting = false;
}

void TDisplay::ChooseFont() {
  MainIni ini = program_.Ini();
  FontSpec& font = form_.FontDialog1;
  TakeLook(font, ini.EditorFont(LookOf(font)));
  FontDialogOptions options;
  options.Effects = true;
  program_.Ui.ChooseFont(&form_, &font, options);
  program_.Check(ini.SetEditorFont(LookOf(font)), &form_);
  // Printing measures the new font until the display has drawn with it.
  charHeight_ = 0;
  form_.PaintBox1->update();
}

void TDisplay::ChooseColor(int32_t& colour, int32_t (MainIni::*get)(int32_t) const,
                           IniResult (MainIni::*set)(int32_t)) {
  MainIni ini = program_.Ini();
  colour = (ini.*get)(colour);
  int32_t chosen = colour;
  if (program_.Ui.ChooseColor(&form_, &chosen)) colour = chosen;
  program_.Check((ini.*set)(colour), &form_);
  form_.PaintBox1->update();
}

void TDisplay::ChooseBackground() {
  ChooseColor(form_.ColorHintergrund, &MainIni::EditorHintergrund, &MainIni::SetEditorHintergrund);
}

void TDisplay::ChooseTearlineColor() {
  ChooseColor(form_.ColorTear, &MainIni::EditorTearline, &MainIni::SetEditorTearline);
}

void TDisplay::ChooseQuotingColor() {
  ChooseColor(form_.ColorQuote, &MainIni::EditorQuoting, &MainIni::SetEditorQuoting);
}

void TDisplay::ChooseOriginColor() {
  ChooseColor(form_.ColorOrigin, &MainIni::EditorOrigin, &MainIni::SetEditorOrigin);
}

void TDisplay::ChooseOtherColor() {
  ChooseColor(form_.ColorMsgId, &MainIni::EditorSonstige, &MainIni::SetEditorSonstige);
}
