/*
 * Shows the messages of the open area in a window of their own, as a plain list or as a tree of
 * threads, and deletes the message shown in the main window. Load opens the base, fills both views
 * and closes it again; the plain list's model can reopen the base later, for rows that come into
 * view. The two views have different indexes, so selections pass between them by message number.
 * Changes arrive from the area, the main window, the unread counter and the focus, and a changed
 * base leads to Refresh, which reloads and restores the selection. Positions count from 1, with 0
 * for none, while model rows count from 0.
 */
#include "reader/messageform.h"

#include <QAction>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include "config/catalogue.h"
#include "msgbase/core/msgbase.h"
#include "platform/colors.h"
#include "platform/menus.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/basefailures.h"
#include "reader/bolddelegate.h"
#include "reader/charsets.h"
#include "reader/fontlook.h"
#include "reader/mainform.h"
#include "reader/messagelistmodel.h"
#include "reader/program.h"
#include "reader/screenfit.h"
#include "reader/threadbuild.h"
#include "reader/threadlistmodel.h"
#include "reader/unreadcounter.h"

namespace {

// The longest line: three blanks, a number of ten digits and its blank,
// two names of 36 and a subject of 72 characters.
constexpr int kLineChars = 3 + 11 + 36 + 36 + 72;

QString CaptionFor(const QString& areaName) { return "Nachrichten-Liste (" + areaName + ")"; }

}  // namespace

// Only builds the window with its design look. The stored geometry is applied in FormCreate and
// the stored colours and font in FormActivate, both of which use the values set here as defaults.
TMessageForm::TMessageForm(TProgram& program) : Program(program) {
  setObjectName("MessageForm");
  setWindowTitle("Nachrichten-Liste");
  // Qt's rule of quitting when the last window closes does not count this window, so leaving it
  // open does not keep the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
  move(111, 278);
  resize(536, 452);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Lets the user make the window smaller than its content would ask for.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  // The model gets the shared number table and a way to open the base by itself, which it needs
  // because rows are read after Load has closed the base.
  model_ = new TMessageListModel(
      Program.MsgNumberTable, [this] { return OpenAreaBaseQuietly(Program); }, this);
  MsgOutline = new QTreeView(this);
  MsgOutline->setObjectName("MsgOutline");
  MsgOutline->setModel(model_);
  // Unread messages stand out.
  MsgOutline->setItemDelegate(new TBoldDelegate(TMessageListModel::UnreadRole, MsgOutline));
  MsgOutline->setHeaderHidden(true);
  MsgOutline->setRootIsDecorated(true);
  // Lets the view take the height of one row for all. Otherwise it would have to measure the rows
  // one by one, which defeats reading them only when seen.
  MsgOutline->setUniformRowHeights(true);
  MsgOutline->setSelectionMode(QAbstractItemView::SingleSelection);
  MsgOutline->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MsgOutline->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // One wide column: its width comes from the font, not from the rows,
  // which are read only when seen.
  MsgOutline->header()->setSectionResizeMode(QHeaderView::Fixed);
  // A stretched last section would follow the window's width and override the one SetListFont
  // works out.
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
  // An item view reports the position in its viewport's coordinates, so the viewport has to map
  // it.
  connect(MsgOutline, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { MsgPopup->popup(MsgOutline->viewport()->mapToGlobal(at)); });

  connect(MsgOutline, &QTreeView::clicked, this, [this] { MsgOutlineClick(); });
  // Displaying may show a box; that happens after the view is done with
  // the double click.
  connect(
      MsgOutline, &QTreeView::doubleClicked, this, [this] { MsgOutlineDblClick(); },
      Qt::QueuedConnection);
  // Another program changed the base while its headers were read.
  connect(
      model_, &TMessageListModel::baseChanged, this, [this] { Refresh(); }, Qt::QueuedConnection);
  connect(Schriftart1, &QAction::triggered, this, [this] { Schriftart1Click(); });
  connect(Farbe1, &QAction::triggered, this, [this] { Farbe1Click(); });
  // The check marks change only through their handlers.
  connect(Zusaetze, &QAction::triggered, this, [this] {
    // Qt has already flipped the mark of a checkable action when triggered arrives. This flips it
    // back and the handler flips it once more: from unchecked, Qt checks it, this line unchecks
    // it, ZusaetzeClick checks it and stores true. Without this line a click would change nothing.
    Zusaetze->setChecked(!Zusaetze->isChecked());
    ZusaetzeClick();
  });
  connect(MsgVordergrund, &QAction::triggered, this, [this] {
    // The same undoing as for Zusaetze, because MsgVordergrundClick flips the mark itself.
    MsgVordergrund->setChecked(!MsgVordergrund->isChecked());
    MsgVordergrundClick();
  });

  BuildThreadView();

  listColor_ = ColorWhite;
  listFont_ = DesignFont("Terminal", 12, ColorBlack);
  // MsgOutlineEnter applies FontDialog1 whenever the list gets the focus, so it must agree with
  // listFont_ or the font would change then.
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
  if (threadModel_ != nullptr) threadModel_->SetFont(MsgOutline->font());
  SetTextColorValue(MsgOutline, font.Color);
  // Reserves room for 158 characters (3 + 11 + 36 + 36 + 72), measured with W. At 8 pixels each
  // that is 1264. It must follow setFont, since the metrics come from the view's font.
  MsgOutline->header()->resizeSection(
      0, MsgOutline->fontMetrics().horizontalAdvance(QString(kLineChars, 'W')));
}

// Counts messages only; child lines are not included.
int TMessageForm::Count() const { return model_->rowCount(); }

// The position in the plain list, from 1, or 0 without a selection. Among threads it is found
// through the message number; in the plain list a child line counts as its message, so a child
// under row 4 gives 5.
int TMessageForm::SelectedPosition() const {
  QModelIndex current = MsgOutline->currentIndex();
  if (!current.isValid()) return 0;
  if (ThreadsShown()) return model_->RowFrom(NumberOf(current)) + 1;
  if (current.parent().isValid()) current = current.parent();
  return current.row() + 1;
}

// Position 0 stands for the first message, like 1. With 10 messages, 10 selects row 9, while 11, a
// negative position or an empty list gives false and leaves the selection alone.
bool TMessageForm::SelectPosition(int p) {
  if (Count() == 0 || p < 0 || p > Count()) return false;
  Select(model_->index(p == 0 ? 0 : p - 1, 0));
  return true;
}

// Gives false, with the selection unchanged, when p is out of range or the message has no child
// line.
bool TMessageForm::SelectChildLine(int p) {
  if (p < 1 || p > Count() || ChildLineAt(p).isEmpty()) return false;
  const QModelIndex message = model_->index(p - 1, 0);
  MsgOutline->expand(message);
  Select(model_->index(0, 0, message));
  return true;
}

// Takes an index of either model. One from the plain list is translated while threads are shown,
// because the view accepts only indexes of the model it displays.
void TMessageForm::Select(const QModelIndex& given) {
  // A line of the list stands for its message among the threads.
  const QModelIndex index = ThreadsShown() && given.model() == model_
                                ? threadModel_->IndexFrom(model_->NumberAt(given))
                                : given;
  if (!index.isValid()) {
    // clear() drops the current index as well as the highlight. That matters because the other
    // methods test currentIndex() to learn whether something is selected.
    MsgOutline->selectionModel()->clear();
    return;
  }
  MsgOutline->setCurrentIndex(index);
  MsgOutline->scrollTo(index, QAbstractItemView::EnsureVisible);
}

int TMessageForm::LevelAt(int p) const { return p >= 1 && p <= Count() ? 1 : 0; }

QString TMessageForm::LineAt(int p) { return model_->Line(p - 1); }

QString TMessageForm::ChildLineAt(int p) { return model_->ChildLine(p - 1); }

// Without a selection this returns slot 0 of the number table, which is no message's position.
// Refresh and FollowShownMessage therefore also test whether the current index is valid.
int32_t TMessageForm::SelectedNumber() const {
  const QModelIndex current = MsgOutline->currentIndex();
  return current.isValid() ? NumberOf(current) : Program.MsgNumberTable[0];
}

// The point one pixel inside the viewport's corner hits whichever line is scrolled to the top.
int32_t TMessageForm::TopNumber() const { return NumberOf(MsgOutline->indexAt(QPoint(1, 1))); }

bool TMessageForm::ShowsZusaetze() const { return Zusaetze->isChecked(); }

bool TMessageForm::StaysInFront() const { return (windowFlags() & Qt::WindowStaysOnTopHint) != 0; }

void TMessageForm::SetStaysInFront(bool inFront) {
  if (StaysInFront() == inFront) return;
  // Has to be read before the flag changes, because afterwards the window is hidden in either
  // case.
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, inFront);
  // Changing the style hides a window; it comes back where it was.
  if (visible) show();
}

void TMessageForm::FormCreate() {
  MainIni ini = Program.Ini();
  // The place and size from the constructor serve as the default for the stored geometry.
  const WindowGeometry design{x(), y(), width(), height()};
  SetStoredGeometry(this, design, ini.NachrichtGeometry(design));
  if (ini.NachrichtVisible()) show();
  // The caption names the open area, whose messages are listed at once,
  // now and whenever another area is opened.
  setWindowTitle(CaptionFor(Program.ActiveAreaName()));
  BuildMessageList(1);
  connect(&Program, &TProgram::activeAreaChanged, this, [this] {
    setWindowTitle(CaptionFor(Program.ActiveAreaName()));
    BuildMessageList(1);
  });
  // The connection is made only here, so the main form must exist before FormCreate runs for the
  // list to follow it.
  if (Program.MainForm != nullptr) {
    connect(Program.MainForm, &TMainForm::currentMessageChanged, this,
            [this](int32_t n) { FollowShownMessage(n); });
  }
  // The list follows what another program writes into the open area, and
  // its last-read pointer as counted.
  if (TUnreadCounter* counts = Program.Unread.get()) {
    // The counter names the area each time; news of areas other than the open one is ignored.
    connect(counts, &TUnreadCounter::filesChanged, this, [this](const std::string& areaId) {
      if (areaId == Program.ActiveAreaId()) CheckForChanges();
    });
    connect(counts, &TUnreadCounter::counted, this, [this, counts](const std::string& areaId) {
      const AreaCount* count = counts->Find(areaId);
      if (count != nullptr && areaId == Program.ActiveAreaId()) SetLastRead(count->LastRead);
    });
  }
}

// Applies the stored look, with the present one as default, and remembers the window as visible.
// FontDialog1 is brought in line at the end.
void TMessageForm::FormActivate() {
  MainIni ini = Program.Ini();
  SetListColor(ini.NachrichtenHintergrund(listColor_));
  FontSpec font = listFont_;
  TakeLook(font, ini.NachrichtenFont(LookOf(listFont_)));
  SetListFont(font);
  FontDialog1 = listFont_;
  Zusaetze->setChecked(ini.NachrichtenZusaetze());
  Program.Remember(ini.SetNachrichtVisible(true), this);
}

void TMessageForm::FormClose() { Program.Remember(Program.Ini().SetNachrichtVisible(false), this); }

void TMessageForm::FormDestroy() {
  Program.Remember(Program.Ini().SetNachrichtGeometry({x(), y(), width(), height()}));
}

// Runs when the list gets the focus, through eventFilter, and may reload the list.
void TMessageForm::MsgOutlineEnter() {
  SetListFont(FontDialog1);
  CheckForChanges();
}

// A single click only selects.
void TMessageForm::MsgOutlineClick() {}

void TMessageForm::MsgOutlineDblClick() {
  if (Program.MainForm != nullptr) Program.MainForm->ShowSelectedMessage();
}

// Only 13, the carriage return, opens the message; eventFilter sends it for both Enter keys.
void TMessageForm::MsgOutlineKeyPress(int character) {
  if (character == 13) MsgOutlineDblClick();
}

// Returns true only when the base was read. With no open area, or a base that cannot be opened,
// both views are emptied so that no lines of an earlier area remain.
bool TMessageForm::Load() {
  if (!HasActiveArea(Program)) {
    model_->Clear();
    LoadThreads(nullptr);
    return false;
  }
  std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Listing, this);
  if (!base) {
    model_->Clear();
    LoadThreads(nullptr);
    return false;
  }
  model_->SetCharsets(ActiveAreaCharsets(Program));
  model_->Load(*base);
  model_->SetLastRead(base->GetLastRead(0));
  // Needs the base still open, so it comes before CloseBase.
  LoadThreads(base.get());
  base->CloseBase();
  return true;
}

void TMessageForm::BuildMessageList(int32_t start) {
  if (!Load()) return;
  ShowAtTop(start);
}

// Takes a message number, not a row, and only scrolls; the selection stays as it is.
void TMessageForm::ShowAtTop(int32_t number) {
  if (ThreadsShown()) {
    MsgOutline->scrollTo(threadModel_->IndexFrom(number), QAbstractItemView::PositionAtTop);
    return;
  }
  const int row = model_->RowFrom(number);
  if (row >= 0) MsgOutline->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
}

// Reloads the list and restores the top line and the selection by message number, since rows shift
// when messages come or go. If a child line under message 7 was selected and 7 is gone, RowFrom
// gives the row of the next message, say 8; the numbers differ, so the line of 8 itself is
// selected. All that is to be restored must be collected before Load replaces the rows.
void TMessageForm::Refresh() {
  const int32_t selected = MsgOutline->currentIndex().isValid() ? SelectedNumber() : 0;
  // A child line of the plain list (a reply's line under its message), not
  // an answer in a thread's tree: the tree is built anew after the load.
  const bool childSelected = !ThreadsShown() && MsgOutline->currentIndex().parent().isValid();
  const int selectedParent = SelectedPosition();
  // The value counts only for a selected child line, where the position is at least 1; otherwise
  // it may come from slot 0 and is not used.
  const int32_t parentNumber = Program.MsgNumberTable[static_cast<size_t>(selectedParent)];
  const int32_t top = TopNumber();
  if (!Load()) return;
  ShowAtTop(top);
  if (selected == 0) return;
  if (ThreadsShown()) {
    Select(threadModel_->IndexFrom(selected));
    return;
  }
  // The selected line again: a child line under the same message, or the
  // message itself (the next one when it is gone).
  const int row = model_->RowFrom(childSelected ? parentNumber : selected);
  if (row < 0) return;
  const QModelIndex message = model_->index(row, 0);
  if (childSelected && model_->NumberAt(message) == parentNumber) {
    // Reads this one row at once so that its child line can be found below, without waiting for
    // the view to show it.
    model_->ReadRows(row, row);
    const QModelIndex child = model_->index(0, 0, message);
    if (child.isValid()) {
      MsgOutline->expand(message);
      MsgOutline->setCurrentIndex(child);
      return;
    }
  }
  MsgOutline->setCurrentIndex(message);
}

// Opens the base quietly, as this runs on a mere change of focus; if that fails, the list stays as
// it is. The base is closed before Refresh, which opens it again through Load.
void TMessageForm::CheckForChanges() {
  if (!HasActiveArea(Program)) return;
  std::unique_ptr<TMsgBase> base = OpenAreaBaseQuietly(Program);
  if (!base) return;
  const bool changed = model_->Changed(*base);
  base->CloseBase();
  if (changed) Refresh();
}

// Moves the selection to the message shown in the main window; 0 clears it. If that message is
// already selected, it is only scrolled into view.
void TMessageForm::FollowShownMessage(int32_t n) {
  if (n == 0) {
    Select(QModelIndex());
    return;
  }
  if (SelectedNumber() == n && MsgOutline->currentIndex().isValid()) {
    MsgOutline->scrollTo(MsgOutline->currentIndex(), QAbstractItemView::EnsureVisible);
    return;
  }
  // A message the list does not know yet (just saved, or tossed in).
  if (Program.MsgNumberTable.PositionOf(n) == 0) CheckForChanges();
  if (ThreadsShown()) {
    Select(threadModel_->IndexFrom(n));
    return;
  }
  const int row = model_->RowFrom(n);
  Select(row < 0 ? QModelIndex() : model_->index(row, 0));
}

// True means that some line is current afterwards. In the plain list that may be the next message
// when n itself is gone.
bool TMessageForm::SelectMessage(int32_t n) {
  FollowShownMessage(n);
  return MsgOutline->currentIndex().isValid();
}

void TMessageForm::SetLastRead(int32_t lastRead) { model_->SetLastRead(lastRead); }

// Deletes the message shown in the main window, whatever line is selected here. The result is true
// only if the message was still there and DeleteMessage returned 0. The main window's current
// number is 0 afterwards in either case, so a caller that needs the old number must read it first.
bool TMessageForm::DeleteCurrentMessage() {
  TMainForm* main = Program.MainForm;
  const int32_t n = main != nullptr ? main->CurrentMsgNumber() : 0;
  bool reached = false;
  if (n != 0) {
    if (std::unique_ptr<TMsgBase> base = OpenAreaBase(Program, AreaBaseUse::Command, main)) {
      base->SeekFrom(n);
      base->ReadHeader();
      // Seeking a number that another program has removed lands on the next
      // message, which is not the one the user means.
      uint16_t code = 0;
      const bool there = base->Found() && base->GetMsgNumber() == n;
      if (there) code = base->DeleteMessage();
      // Closed before the error boxes and before Refresh, so the base is not held open while a box
      // waits for the user.
      base->CloseBase();
      // Both tests are needed: if 12 is gone and the seek lands on 13, nothing is deleted and code
      // is still 0.
      reached = there && code == 0;
      if (!there) {
        Program.Ui.ErrorDialog(main, "Die Nachricht gibt es nicht mehr.");
      } else if (code != 0) {
        Program.Ui.ErrorDialog(main, WithReason(QString::fromUtf8("Die Nachricht kann nicht "
                                                                  "gelöscht werden."),
                                                Program.ActiveAreaId(), code));
      }
    }
    // Also runs after a failure, so a message removed by another program disappears from the list.
    Refresh();
  }
  if (main != nullptr) main->SetCurrentMsgNumber(0);
  return reached;
}

// Starts the dialog from the stored look. The list changes only if a font was chosen, while the
// look in FontDialog1 is written back either way.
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
  // The dialog works on a copy, so listColor_ changes only when a colour was chosen.
  int32_t colour = listColor_;
  if (Program.Ui.ChooseColor(this, &colour)) SetListColor(colour);
  Program.Check(ini.SetNachrichtenHintergrund(listColor_), this);
}

void TMessageForm::ZusaetzeClick() {
  Zusaetze->setChecked(!Zusaetze->isChecked());
  // The message is shown again only once the new setting has been stored.
  if (!Program.Check(Program.Ini().SetNachrichtenZusaetze(Zusaetze->isChecked()), this)) return;
  if (Program.MainForm != nullptr) Program.MainForm->ShowSelectedMessage();
}

// Sets the mark and the window flag together; nothing is written to the settings here.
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
        // The key ends here, so the tree view does not act on it as well.
        return true;
      }
    } else if (event->type() == QEvent::FocusIn) {
      // Coming back to the list (not from its own context menu) looks for
      // what another program changed meanwhile.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // MsgOutlineEnter can reload the list, and the focus may leave and return meanwhile, for
      // instance through a box. The flag keeps such a nested FocusIn from starting it again.
      if (reason != Qt::PopupFocusReason && !entering_) {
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
                                           QString::fromUtf8("Wirklich löschen ?"),
                                           MsgButtons::YesNo, MsgIcon::Question);
  if (answer != mrYes || Program.MessageForm == nullptr) return;
  // Read before the deletion, because DeleteCurrentMessage sets the current number to 0.
  // ShowAfterDeletion needs the old number to know where to go on, and it runs only after a
  // successful deletion.
  const int32_t deleted = CurrentMsgNumber();
  if (Program.MessageForm->DeleteCurrentMessage()) ShowAfterDeletion(deleted);
}
