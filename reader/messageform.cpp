#include "reader/messageform.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "config/catalogue.h"
#include "msgbase/core/msgbase.h"
#include "platform/colors.h"
#include "platform/menus.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/fontlook.h"
#include "reader/linerules.h"
#include "reader/mainform.h"
#include "reader/program.h"

namespace {

// The list holds at most this many lines before a message's child line.
constexpr int kListLines = 100;

QString ListLine(TMsgBase& base, int32_t number) {
  const QString from = FromCp1252(base.GetFromName());
  const QString to = FromCp1252(base.GetToName());
  const QString subject = FromCp1252(base.GetSubject());
  return MessageListLine(number, from, to, subject);
}

QString CaptionFor(const QString& areaName) { return "Nachrichten-Liste (" + areaName + ")"; }

int Coordinate(int32_t value) { return std::clamp<int32_t>(value, -32768, 32767); }
int Extent(int32_t value) { return std::clamp<int32_t>(value, 1, 32767); }

}  // namespace

TMessageForm::TMessageForm(TProgram& program) : Program(program) {
  setObjectName("MessageForm");
  setWindowTitle("Nachrichten-Liste");
  setAttribute(Qt::WA_QuitOnClose, false);
  move(111, 278);
  resize(536, 452);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  MsgOutline = new QTreeWidget(this);
  MsgOutline->setObjectName("MsgOutline");
  MsgOutline->setColumnCount(1);
  MsgOutline->setHeaderHidden(true);
  MsgOutline->setRootIsDecorated(true);
  MsgOutline->setUniformRowHeights(true);
  MsgOutline->setSelectionMode(QAbstractItemView::SingleSelection);
  MsgOutline->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MsgOutline->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  MsgOutline->header()->setStretchLastSection(false);
  MsgOutline->setMinimumSize(0, 0);
  MsgOutline->installEventFilter(this);
  layout->addWidget(MsgOutline, 1);

  MsgPopup = new QMenu(this);
  MsgPopup->setObjectName("MsgPopup");
  Schriftart1 = PopupEntry(this, MsgPopup, "Schriftart1", "Schriftart ...", "Strg+S",
                           QKeySequence(Qt::CTRL | Qt::Key_S));
  Farbe1 = PopupEntry(this, MsgPopup, "Farbe1", "Hintergrund ...", "Strg+H",
                      QKeySequence(Qt::CTRL | Qt::Key_H));
  Zusaetze = PopupEntry(this, MsgPopup, "Zusaetze", QString::fromUtf8("Zusätze einlesen"), "Strg+Z",
                        QKeySequence(Qt::CTRL | Qt::Key_Z));
  Zusaetze->setCheckable(true);
  MsgVordergrund = PopupEntry(this, MsgPopup, "MsgVordergrund", "Immer im Vordergrund", "Strg+V",
                              QKeySequence(Qt::CTRL | Qt::Key_V));
  MsgVordergrund->setCheckable(true);

  setContextMenuPolicy(Qt::CustomContextMenu);
  MsgOutline->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { MsgPopup->popup(mapToGlobal(at)); });
  connect(MsgOutline, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { MsgPopup->popup(MsgOutline->viewport()->mapToGlobal(at)); });

  // A click may rebuild the list; that happens after the view is done with
  // the click's item.
  connect(MsgOutline, &QTreeWidget::itemClicked, this, [this] { MsgOutlineClick(); },
          Qt::QueuedConnection);
  connect(MsgOutline, &QTreeWidget::itemDoubleClicked, this, [this] { MsgOutlineDblClick(); },
          Qt::QueuedConnection);
  connect(Schriftart1, &QAction::triggered, this, [this] { Schriftart1Click(); });
  connect(Farbe1, &QAction::triggered, this, [this] { Farbe1Click(); });
  // The check marks change only through their handlers.
  connect(Zusaetze, &QAction::triggered, this, [this] {
    Zusaetze->setChecked(!Zusaetze->isChecked());
    ZusaetzeClick();
  });
  connect(MsgVordergrund, &QAction::triggered, this, [this] {
    MsgVordergrund->setChecked(!MsgVordergrund->isChecked());
    MsgVordergrundClick();
  });

  listColor_ = ColorWhite;
  listFont_ = DesignFont("Terminal", 12, ColorBlack);
  FontDialog1 = listFont_;
  SetListColor(listColor_);
  SetListFont(listFont_);
}

void TMessageForm::SetListColor(int32_t colour) {
  listColor_ = colour;
  SetBackgroundValue(MsgOutline, colour);
}

void TMessageForm::SetListFont(const FontSpec& font) {
  listFont_ = font;
  MsgOutline->setFont(ToQFont(font));
  SetTextColorValue(MsgOutline, font.Color);
}

int TMessageForm::SelectedPosition() const {
  QTreeWidgetItem* current = MsgOutline->currentItem();
  if (current == nullptr) return 0;
  const auto it = std::find(lines_.begin(), lines_.end(), current);
  return it == lines_.end() ? 0 : static_cast<int>(it - lines_.begin()) + 1;
}

bool TMessageForm::SelectPosition(int p) {
  if (lines_.empty() || p < 0 || p > Count()) return false;
  QTreeWidgetItem* item = lines_[p == 0 ? 0 : p - 1];
  if (item->parent() != nullptr) item->parent()->setExpanded(true);
  MsgOutline->setCurrentItem(item);
  return true;
}

int TMessageForm::LevelAt(int p) const {
  if (p < 1 || p > Count()) return 0;
  return lines_[p - 1]->parent() != nullptr ? 2 : 1;
}

QString TMessageForm::LineAt(int p) const {
  if (p < 1 || p > Count()) return QString();
  return lines_[p - 1]->text(0);
}

bool TMessageForm::ShowsZusaetze() const { return Zusaetze->isChecked(); }

bool TMessageForm::StaysInFront() const { return (windowFlags() & Qt::WindowStaysOnTopHint) != 0; }

void TMessageForm::SetStaysInFront(bool inFront) {
  if (StaysInFront() == inFront) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, inFront);
  // Changing the style hides a window; it comes back where it was.
  if (visible) show();
}

void TMessageForm::FormCreate() {
  MainIni ini = Program.Ini();
  const WindowGeometry stored = ini.NachrichtGeometry({x(), y(), width(), height()});
  move(Coordinate(stored.X), Coordinate(stored.Y));
  resize(Extent(stored.W), Extent(stored.H));
  if (ini.NachrichtVisible()) show();
  Program.MsgNumberTable[0] = 1;
  // The caption names the open area; another area is listed at once.
  setWindowTitle(CaptionFor(Program.ActiveAreaName()));
  connect(&Program, &TProgram::activeAreaChanged, this, [this] {
    setWindowTitle(CaptionFor(Program.ActiveAreaName()));
    BuildMessageList(1);
  });
}

void TMessageForm::FormShow() { enterOnFocus_ = true; }

void TMessageForm::FormActivate() {
  MainIni ini = Program.Ini();
  SetListColor(ini.NachrichtenHintergrund(listColor_));
  FontSpec font = listFont_;
  TakeLook(font, ini.NachrichtenFont(LookOf(listFont_)));
  SetListFont(font);
  FontDialog1 = listFont_;
  Zusaetze->setChecked(ini.NachrichtenZusaetze());
  Program.Check(ini.SetNachrichtVisible(true), this);
}

void TMessageForm::FormClose() { Program.Check(Program.Ini().SetNachrichtVisible(false), this); }

void TMessageForm::FormDestroy() {
  Program.Check(Program.Ini().SetNachrichtGeometry({x(), y(), width(), height()}));
}

void TMessageForm::MsgOutlineEnter() {
  SetListFont(FontDialog1);
  BuildMessageList(1);
}

void TMessageForm::MsgOutlineClick() {
  const int p = SelectedPosition();
  if (p < kListLines) return;
  // The clicked message heads the next page.
  BuildMessageList(Program.MsgNumberTable[static_cast<size_t>(p)]);
  SelectPosition(1);
}

void TMessageForm::MsgOutlineDblClick() {
  if (Program.MainForm != nullptr) Program.MainForm->ShowSelectedMessage();
}

void TMessageForm::MsgOutlineKeyPress(int character) {
  if (character == 13) MsgOutlineDblClick();
}

void TMessageForm::BuildMessageList(int32_t start) {
  MsgOutline->clear();
  lines_.clear();
  if (!HasActiveArea(Program)) return;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Listing, this);
  if (!base) return;
  MsgOutline->setUpdatesEnabled(false);
  auto& table = Program.MsgNumberTable;
  // i + 1 is the number of lines so far.
  int i = -1;
  base->LockBase();
  base->SeekFrom(start);
  while (base->Found() && i < kListLines - 1) {
    base->ReadHeader();
    const int32_t number = base->GetMsgNumber();
    auto* item = new QTreeWidgetItem(MsgOutline, QStringList{ListLine(*base, number)});
    i = i + 1;
    table[static_cast<size_t>(i + 1)] = number;
    lines_.push_back(item);
    // Reply links are full 32-bit numbers.
    const int32_t replyTo = base->GetReplyTo();
    if (replyTo != 0) {
      base->SeekFrom(replyTo);
      base->ReadHeader();
      const int32_t repliedTo = base->GetMsgNumber();
      auto* child = new QTreeWidgetItem(item, QStringList{ListLine(*base, repliedTo)});
      i = i + 1;
      table[static_cast<size_t>(i + 1)] = repliedTo;
      lines_.push_back(child);
      base->SeekFrom(table[static_cast<size_t>(i)]);
    }
    base->SeekNext();
  }
  base->UnlockBase();
  base->CloseBase();
  MsgOutline->setUpdatesEnabled(true);
}

bool TMessageForm::DeleteCurrentMessage() {
  TMainForm* main = Program.MainForm;
  const int32_t n = main != nullptr ? main->CurrentMsgNumber() : 0;
  bool reached = false;
  if (n != 0) {
    if (std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Other, main)) {
      base->SeekFrom(n);
      base->DeleteMessage();
      base->CloseBase();
      reached = true;
    }
    BuildMessageList(1);
  }
  if (main != nullptr) main->SetCurrentMsgNumber(0);
  return reached;
}

void TMessageForm::Schriftart1Click() {
  MainIni ini = Program.Ini();
  TakeLook(FontDialog1, ini.NachrichtenFont(LookOf(listFont_)));
  FontDialogOptions options;
  options.FixedPitchOnly = true;
  options.Effects = true;
  if (Program.Ui.ChooseFont(this, &FontDialog1, options)) SetListFont(FontDialog1);
  Program.Check(ini.SetNachrichtenFont(LookOf(FontDialog1)), this);
}

void TMessageForm::Farbe1Click() {
  MainIni ini = Program.Ini();
  SetListColor(ini.NachrichtenHintergrund(listColor_));
  int32_t colour = listColor_;
  if (Program.Ui.ChooseColor(this, &colour)) SetListColor(colour);
  Program.Check(ini.SetNachrichtenHintergrund(listColor_), this);
}

void TMessageForm::ZusaetzeClick() {
  Zusaetze->setChecked(!Zusaetze->isChecked());
  if (!Program.Check(Program.Ini().SetNachrichtenZusaetze(Zusaetze->isChecked()), this)) return;
  if (Program.MainForm != nullptr) Program.MainForm->ShowSelectedMessage();
}

void TMessageForm::MsgVordergrundClick() {
  const bool inFront = !MsgVordergrund->isChecked();
  MsgVordergrund->setChecked(inFront);
  SetStaysInFront(inFront);
}

bool TMessageForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MsgOutline) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MsgOutlineKeyPress(13);
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      const bool entered = enterOnFocus_ ||
                           (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason);
      enterOnFocus_ = false;
      // At once, so that the click that gave the focus already finds the
      // new lines (a double click then still shows its message).
      if (entered && !entering_) {
        entering_ = true;
        MsgOutlineEnter();
        entering_ = false;
      }
    }
  }
  return TWindowForm::eventFilter(watched, event);
}

void TMainForm::DeleteMailClick() {
  const int answer = Program.Ui.MessageBox(this, QString::fromUtf8("Nachricht löschen"),
                                           QString::fromUtf8("Wirklich löschen ?"), MsgButtons::YesNo,
                                           MsgIcon::Question);
  if (answer != mrYes || Program.MessageForm == nullptr) return;
  const int32_t deleted = CurrentMsgNumber();
  if (Program.MessageForm->DeleteCurrentMessage()) ShowAfterDeletion(deleted);
}
