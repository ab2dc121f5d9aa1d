// The message display: header, text buffer, drawing, stepping, the display
// settings of the paint box's context menu.
#include "reader/display.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>

#include "config/catalogue.h"
#include "msgbase/core/address.h"
#include "msgbase/core/msgbase.h"
#include "msgbase/core/senderaddress.h"
#include "platform/canvas.h"
#include "platform/menus.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/attributform.h"
#include "reader/fontlook.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "reader/textbuffer.h"

namespace {

// Lines are read at this width; the formats wrap longer ones.
constexpr uint16_t kLineWidth = 90;
// A guard against a base whose text never ends: far more lines than any
// message has.
constexpr int kMaxLines = 1000000;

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
  // The design's two invisible entries for End and Home have no action;
  // they are left out, so the keys reach the scrolling of the display.
  // The editor keeps the lines as typed; long ones are shown wrapped.
  form_.Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Connected after the message list, so an opened area is listed before
  // its last-read message is shown.
  QObject::connect(&program_, &TProgram::activeAreaChanged, &form_, [this] { FollowActiveArea(); });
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
  form.VonNameLabel->setText(FromCp1252(base.GetFromName()));
  form.AnNameLabel->setText(FromCp1252(base.GetToName()));
  form.SubjektLabel->setText(FromCp1252(base.GetSubject()));
  FidoAddress orig;
  base.GetOrigAddr(orig);
  FidoAddress address;
  base.GetDestAddr(address);
  const bool netmail = program.ActiveAreaKind() == AreaKind::Netmail;
  form.AnAdressLabel->setText(netmail ? FromCp1252(AddressToText(address)) : QString());

  base.RewindText();
  QStringList lines;
  lines.push_back(FromCp1252(base.NextTextLine(kLineWidth)));
  while (!base.TextEnded() && lines.size() < kMaxLines) lines.push_back(FromCp1252(base.NextTextLine(kLineWidth)));
  form.ScrollBox1->SetPosition(0);

  // The sender's address by the rule of varnel-mb export: a MSGID line, a
  // complete header, the origin line (echomail headers often lack zone or
  // net). Only ASCII counts in those lines.
  std::vector<std::string> textLines;
  for (const QString& line : lines) textLines.push_back(line.toStdString());
  form.VonAdressLabel->setText(
      QString::fromStdString(AddressToText(FindSenderAddress(orig, textLines).Address)));
  const bool additions = program.MessageForm != nullptr && program.MessageForm->ShowsZusaetze();
  if (!additions) lines.removeIf(IsHiddenAddition);
  SetBufferLines(form.Memo1, lines);
  form.PaintBox1->update();

  // One call after the other, in this order.
  const QString date = FromCp1252(base.GetDateText());
  const QString time = FromCp1252(base.GetTimeText());
  form.VonZeitLabel->setText(date + "   " + time);
  form.NumPanel->SetCaption(QString::number(n) + " von " + QString::number(base.GetHighMsgNumber()));

  if (TAttributForm* boxes = program.AttributForm) {
    boxes->msg_local->setChecked(base.GetLocalFlag());
    boxes->msg_crash->setChecked(base.GetCrashFlag());
    boxes->msg_killsent->setChecked(base.GetKillSentFlag());
    boxes->msg_sent->setChecked(base.GetSentFlag());
    boxes->msg_fattach->setChecked(base.GetFileAttachFlag());
    boxes->msg_reqrct->setChecked(base.GetReceiptReqFlag());
    boxes->msg_filereq->setChecked(base.GetFileRequestFlag());
    boxes->msg_rcvd->setChecked(base.GetReceivedFlag());
    boxes->msg_priv->setChecked(base.GetPrivateFlag());
    boxes->msg_deleted->setChecked(base.GetDeletedFlag());
    boxes->msg_echoed->setChecked(base.GetEchoedFlag());
  }
  form.ZeigeAttribute();
  base.CloseBase();
}

void TDisplay::ShowSelectedMessage() {
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program_, AreaBaseUse::Other, &form_);
  if (!base) return;
  const int p = program_.MessageForm != nullptr ? program_.MessageForm->SelectedPosition() : 0;
  const int32_t n = program_.MsgNumberTable[static_cast<size_t>(p)];
  form_.SetCurrentMsgNumber(n);
  base->PutLastRead(0, n);
  base->SeekFrom(n);
  base->ReadHeader();
  Fill(*base, n);
}

void TDisplay::ShowLastReadMessage() {
  if (!HasActiveArea(program_)) return;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program_, AreaBaseUse::Other, &form_);
  if (!base) return;
  const int32_t n = base->GetLastRead(0);
  form_.SetCurrentMsgNumber(n);
  base->SeekFrom(n);
  base->ReadHeader();
  Fill(*base, n);
}

void TDisplay::Clear() {
  for (QLabel* label : {form_.VonNameLabel, form_.AnNameLabel, form_.SubjektLabel,
                        form_.VonAdressLabel, form_.AnAdressLabel, form_.VonZeitLabel}) {
    label->clear();
  }
  form_.NumPanel->SetCaption(QString());
  form_.SetCurrentMsgNumber(0);
  SetBufferLines(form_.Memo1, {});
  form_.ScrollBox1->SetPosition(0);
  form_.PaintBox1->update();
}

void TDisplay::LastMsg() {
  TMessageForm* list = program_.MessageForm;
  if (list == nullptr) return;
  int p = list->SelectedPosition();
  if (p > 0) p = p - 1;
  if (!list->SelectPosition(p)) return;
  ShowSelectedMessage();
}

void TDisplay::NextMsg() {
  TMessageForm* list = program_.MessageForm;
  if (list == nullptr) return;
  int p = list->SelectedPosition();
  if (p > 0) {
    // A replied-to child line is skipped going forward.
    const int level = list->LevelAt(p + 1);
    if (level == 0) return;
    p = p + level;
  }
  if (!list->SelectPosition(p)) return;
  ShowSelectedMessage();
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
  canvas.FillRect(canvas.ClipRect(), form_.ColorHintergrund);
  // One step past the last line, as the buffer reads an empty line there.
  for (int i = 0; i <= m; ++i) {
    const QString line = i < m ? lines.at(i) : QString();
    canvas.SetFont(form_.FontDialog1);
    canvas.SetFontColor(LineColor(ClassifyLine(line)));
    canvas.TextOut(3, y, line);
    y += lh;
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
