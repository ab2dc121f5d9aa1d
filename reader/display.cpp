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

}  // namespace

void TMainForm::SetUpDisplay() {
  if (Schriftart1 != nullptr) return;
  Schriftart1 = PopupEntry(this, PopupMenu1, "Schriftart1", "Schriftart", "Strg+S", QKeySequence(Qt::CTRL | Qt::Key_S));
  Hintergrund1 = PopupEntry(this, PopupMenu1, "Hintergrund1", "Hintergrund", "Strg+H", QKeySequence(Qt::CTRL | Qt::Key_H));
  Originfarbe1 = PopupEntry(this, PopupMenu1, "Originfarbe1", "Originfarbe", "Strg+O", QKeySequence(Qt::CTRL | Qt::Key_O));
  Tearlinefarbe1 =
      PopupEntry(this, PopupMenu1, "Tearlinefarbe1", "Tearlinefarbe", "Strg+T", QKeySequence(Qt::CTRL | Qt::Key_T));
  Quotingfarbe1 =
      PopupEntry(this, PopupMenu1, "Quotingfarbe1", "Quotingfarbe", "Strg+Q", QKeySequence(Qt::CTRL | Qt::Key_Q));
  Sonstige1 = PopupEntry(this, PopupMenu1, "Sonstige1", "Sonstige", "Strg+A", QKeySequence(Qt::CTRL | Qt::Key_A));
  // The design's two invisible entries for End and Home have no action;
  // they are left out, so the keys reach the scrolling of the display.
  connect(Schriftart1, &QAction::triggered, this, [this] { Schriftart1Click(); });
  connect(Hintergrund1, &QAction::triggered, this, [this] { Hintergrund1Click(); });
  connect(Originfarbe1, &QAction::triggered, this, [this] { Originfarbe1Click(); });
  connect(Tearlinefarbe1, &QAction::triggered, this, [this] { Tearlinefarbe1Click(); });
  connect(Quotingfarbe1, &QAction::triggered, this, [this] { Quotingfarbe1Click(); });
  connect(Sonstige1, &QAction::triggered, this, [this] { Sonstige1Click(); });
  // The editor keeps the lines as typed; long ones are shown wrapped.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

int32_t LineColor(const TMainForm& form, LineClass lineClass) {
  switch (lineClass) {
    case LineClass::Tear: return form.ColorTear;
    case LineClass::Control:
    case LineClass::SeenBy: return form.ColorMsgId;
    case LineClass::Origin: return form.ColorOrigin;
    case LineClass::Quote: return form.ColorQuote;
    case LineClass::Plain: break;
  }
  return form.FontDialog1.Color;
}

void FillDisplay(TMainForm& form, TMsgBase& base, int32_t n) {
  TProgram& program = form.Program;
  form.VonNameLabel->setText(FromCp1252(base.GetFromName()));
  form.AnNameLabel->setText(FromCp1252(base.GetToName()));
  form.SubjektLabel->setText(FromCp1252(base.GetSubject()));
  FidoAddress address;
  base.GetOrigAddr(address);
  form.VonAdressLabel->setText(FromCp1252(AddressToText(address)));
  base.GetDestAddr(address);
  form.AnAdressLabel->setText(program.ActiveAreaKind == 1 ? FromCp1252(AddressToText(address)) : QString());

  base.RewindText();
  QStringList lines;
  lines.push_back(FromCp1252(base.NextTextLine(kLineWidth)));
  while (!base.TextEnded() && lines.size() < kMaxLines) lines.push_back(FromCp1252(base.NextTextLine(kLineWidth)));
  form.ScrollBox1->SetPosition(0);

  // The origin of a MSGID line names the sender with zone and point, which
  // the header of an echomail lacks; the last such line wins.
  for (const QString& line : lines) {
    if (IsMsgIdLine(line)) form.VonAdressLabel->setText(MsgIdOrigin(line));
  }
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

void TMainForm::ShowSelectedMessage() {
  std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Other, this);
  if (!base) return;
  const int p = Program.MessageForm != nullptr ? Program.MessageForm->SelectedPosition() : 0;
  const int32_t n = Program.MsgNumberTable[static_cast<size_t>(p)];
  CurrentMsgNumber = n;
  base->PutLastRead(0, n);
  base->SeekFrom(n);
  base->ReadHeader();
  FillDisplay(*this, *base, n);
}

void TMainForm::ShowLastReadMessage() {
  if (!HasActiveArea(Program)) return;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Other, this);
  if (!base) return;
  const int32_t n = base->GetLastRead(0);
  CurrentMsgNumber = n;
  base->SeekFrom(n);
  base->ReadHeader();
  FillDisplay(*this, *base, n);
}

void TMainForm::LastMsg() {
  TMessageForm* list = Program.MessageForm;
  if (list == nullptr) return;
  int p = list->SelectedPosition();
  if (p > 0) p = p - 1;
  if (!list->SelectPosition(p)) return;
  ShowSelectedMessage();
}

void TMainForm::NextMsg() {
  TMessageForm* list = Program.MessageForm;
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

void TMainForm::PaintBox1Paint(Canvas& canvas) {
  Program.Painting = true;
  const QStringList lines = BufferLines(Memo1);
  const int m = static_cast<int>(lines.size());
  int y = 2;
  canvas.SetFont(FontDialog1);
  const int c = canvas.TextHeight();
  DisplayCharHeight = c;
  const int lh = LinePitch(c);
  ScrollBox1->SetRange(lh * m);
  ScrollBox1->SetIncrement(lh);
  canvas.FillRect(canvas.ClipRect(), ColorHintergrund);
  // One step past the last line, as the buffer reads an empty line there.
  for (int i = 0; i <= m; ++i) {
    const QString line = i < m ? lines.at(i) : QString();
    canvas.SetFont(FontDialog1);
    canvas.SetFontColor(LineColor(*this, ClassifyLine(line)));
    canvas.TextOut(3, y, line);
    y += lh;
  }
  Program.Painting = false;
}

void TMainForm::Schriftart1Click() {
  MainIni ini = Program.Ini();
  TakeLook(FontDialog1, ini.EditorFont(LookOf(FontDialog1)));
  FontDialogOptions options;
  options.Effects = true;
  Program.Ui.ChooseFont(this, &FontDialog1, options);
  Program.Check(ini.SetEditorFont(LookOf(FontDialog1)), this);
  // Printing measures the new font until the display has drawn with it.
  DisplayCharHeight = 0;
  PaintBox1->update();
}

namespace {

// A colour setting of the display: read into the dialog, chosen, written
// back (also after Cancel), drawn.
void ColorCommand(TMainForm& form, int32_t& colour, int32_t (MainIni::*get)(int32_t) const,
                  IniResult (MainIni::*set)(int32_t)) {
  MainIni ini = form.Program.Ini();
  colour = (ini.*get)(colour);
  int32_t chosen = colour;
  if (form.Program.Ui.ChooseColor(&form, &chosen)) colour = chosen;
  form.Program.Check((ini.*set)(colour), &form);
  form.PaintBox1->update();
}

}  // namespace

void TMainForm::Hintergrund1Click() {
  ColorCommand(*this, ColorHintergrund, &MainIni::EditorHintergrund, &MainIni::SetEditorHintergrund);
}

void TMainForm::Tearlinefarbe1Click() {
  ColorCommand(*this, ColorTear, &MainIni::EditorTearline, &MainIni::SetEditorTearline);
}

void TMainForm::Quotingfarbe1Click() {
  ColorCommand(*this, ColorQuote, &MainIni::EditorQuoting, &MainIni::SetEditorQuoting);
}

void TMainForm::Originfarbe1Click() {
  ColorCommand(*this, ColorOrigin, &MainIni::EditorOrigin, &MainIni::SetEditorOrigin);
}

void TMainForm::Sonstige1Click() {
  ColorCommand(*this, ColorMsgId, &MainIni::EditorSonstige, &MainIni::SetEditorSonstige);
}
