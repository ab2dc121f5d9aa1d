/*
 * Shows the areas of the area file as a list and turns clicks, keys and menu entries into changes
 * of the program, the area file and the settings. FillAreaOutline rebuilds the rows together with
 * names_ and ids_, whose index k-1 belongs to entry k; it also hands the identifiers to the unread
 * counter, whose signals later refresh single rows. Opening goes through Program.OpenArea, and the
 * activeAreaChanged signal brings the selection back in line. A refill moves the selection to the
 * first entry, so handlers that refill select the entry they want afterwards. The selection
 * matters beyond the screen: FormDestroy stores it as the active area.
 */
#include "reader/areaform.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "config/catalogue.h"
#include "reader/areakonfigform.h"
#include "platform/colors.h"
#include "platform/menus.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/bolddelegate.h"
#include "reader/fontlook.h"
#include "reader/importform.h"
#include "reader/program.h"
#include "reader/screenfit.h"
#include "reader/unreadcounter.h"
#include "reader/unreadsteps.h"

namespace {

// The least height of a row in pixels; a larger font makes the rows higher.
constexpr int kItemHeight = 18;

}  // namespace

TAreaForm::TAreaForm(TProgram& program) : Program(program) {
  setObjectName("AreaForm");
  setWindowTitle("Area-Liste");
  // This window does not keep the application running, nor does closing it end the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(PixelFont("System", 14));
  move(446, 0);
  resize(361, 452);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Without this the layout would impose its own minimum size on the window, and a small stored
  // geometry could not be restored.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  AreaOutline = new QListWidget(this);
  AreaOutline->setObjectName("AreaOutline");
  AreaOutline->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view measures one row and uses its height for the others, so the code that sets size hints
  // must give every row the same one.
  AreaOutline->setUniformItemSizes(true);
  AreaOutline->setMinimumSize(0, 0);
  // The list gets the key presses and its viewport the resizes, so eventFilter is installed on
  // both.
  AreaOutline->installEventFilter(this);
  // Areas with unread mail stand out.
  AreaOutline->setItemDelegate(new TBoldDelegate(UnreadRole, AreaOutline));
  layout->addWidget(AreaOutline, 1);
  // Over the empty list: how to begin.
  EmptyHint = new QLabel(QString::fromUtf8("Noch keine Areas – Neue Area oder Areas importieren …"),
                         AreaOutline->viewport());
  EmptyHint->setObjectName("EmptyHint");
  EmptyHint->setWordWrap(true);
  EmptyHint->setAlignment(Qt::AlignCenter);
  EmptyHint->setMargin(12);
  // Clicks pass through the hint to the list below, so the context menu with "Neue Area" can be
  // opened on an empty list.
  EmptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
  AreaOutline->viewport()->installEventFilter(this);
  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(17);
  layout->addWidget(Panel2);
  auto* strip = new QHBoxLayout(Panel2);
  strip->setContentsMargins(3, 0, 0, 0);
  strip->setSpacing(4);
  CountProgress = new QLabel(Panel2);
  CountProgress->setObjectName("CountProgress");
  CountProgress->setFont(PixelFont("MS Sans Serif", 11));
  strip->addWidget(CountProgress, 1);
  CountCancel = new QToolButton(Panel2);
  CountCancel->setObjectName("CountCancel");
  CountCancel->setText("Abbrechen");
  CountCancel->setFont(PixelFont("MS Sans Serif", 11));
  CountCancel->setAutoRaise(true);
  CountCancel->setFixedHeight(17);
  CountCancel->setToolTip(QString::fromUtf8("Das Zählen der ungelesenen Nachrichten abbrechen"));
  strip->addWidget(CountCancel);
  // With 0 of 0 nothing is being counted, so the strip starts empty and without its button.
  ShowProgress(0, 0);

  AreaPopup = new QMenu(this);
  AreaPopup->setObjectName("AreaPopup");
  AreaEinstell = PopupEntry(this, AreaPopup, "AreaEinstell", "Einstellungen der Area", "Strg+E",
                            QKeySequence(Qt::CTRL | Qt::Key_E));
  NeueArea = PopupEntry(this, AreaPopup, "NeueArea", "Neue Area", "Einfg", QKeySequence(Qt::Key_Insert));
  AreaErase = PopupEntry(this, AreaPopup, "AreaErase", QString::fromUtf8("Area löschen"), "Entf",
                         QKeySequence(Qt::Key_Delete));
  Hintergrund1 = PopupEntry(this, AreaPopup, "Hintergrund1", "Hintergrund ...", "Strg+H",
                            QKeySequence(Qt::CTRL | Qt::Key_H));
  Schriftart1 = PopupEntry(this, AreaPopup, "Schriftart1", "Schriftart ...", "Strg+S",
                           QKeySequence(Qt::CTRL | Qt::Key_S));
  AreaVordergrund = PopupEntry(this, AreaPopup, "AreaVordergrund", "Immer im Vordergrund", "Strg+V",
                               QKeySequence(Qt::CTRL | Qt::Key_V));
  AreaVordergrund->setCheckable(true);
  // The check mark changes only through the handler.
  AreaVordergrund->setChecked(false);
  AreaPopup->addSeparator();
  AreaImport = AreaPopup->addAction(QString::fromUtf8("Areas importieren …"));
  AreaImport->setObjectName("AreaImport");
  AreaAufholen = AreaPopup->addAction("Aufholen");
  AreaAufholen->setObjectName("AreaAufholen");
  // F5 works in every window of the program (the main window's key hook).
  AreaNeuEinlesen =
      PopupEntry(this, AreaPopup, "AreaNeuEinlesen", "Neu einlesen", "F5", QKeySequence());

  setContextMenuPolicy(Qt::CustomContextMenu);
  AreaOutline->setContextMenuPolicy(Qt::CustomContextMenu);
  auto popup = [this](QWidget* from, const QPoint& at) { AreaPopup->popup(from->mapToGlobal(at)); };
  connect(this, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) { popup(this, at); });
  // A scroll area reports this position in the coordinates of its viewport, so the viewport has to
  // map it to the screen.
  connect(AreaOutline, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup(AreaOutline->viewport(), at); });

  connect(AreaOutline, &QListWidget::itemDoubleClicked, this, [this] { AreaOutlineDblClick(); });
  connect(AreaEinstell, &QAction::triggered, this, [this] { AreaEinstellClick(); });
  connect(NeueArea, &QAction::triggered, this, [this] { NeueAreaClick(); });
  connect(AreaErase, &QAction::triggered, this, [this] { AreaEraseClick(); });
  connect(Hintergrund1, &QAction::triggered, this, [this] { Hintergrund1Click(); });
  connect(Schriftart1, &QAction::triggered, this, [this] { Schriftart1Click(); });
  connect(AreaImport, &QAction::triggered, this, [this] { AreaImportClick(); });
  connect(AreaAufholen, &QAction::triggered, this, [this] { AreaAufholenClick(); });
  connect(AreaNeuEinlesen, &QAction::triggered, this, [this] { AreaNeuEinlesenClick(); });
  // The open area stays selected, also when another window opened it (a
  // search result, the personal mail, the next unread).
  connect(&Program, &TProgram::activeAreaChanged, this, [this] { SelectActiveArea(); });
  // The counter is looked up at each click, as the program may have none.
  connect(CountCancel, &QToolButton::clicked, this, [this] {
    if (Program.Unread) Program.Unread->Cancel();
  });
  // The signals are connected only here, so the counter must exist before this form is built for
  // counts to reach the list.
  if (TUnreadCounter* counts = Program.Unread.get()) {
    connect(counts, &TUnreadCounter::counted, this,
            [this](const std::string& areaId) { ShowCount(areaId); });
    connect(counts, &TUnreadCounter::progress, this,
            [this](int done, int asked) { ShowProgress(done, asked); });
  }
  connect(AreaVordergrund, &QAction::triggered, this, [this] {
    // Undo Qt's own toggle: the handler decides the mark from the style.
    AreaVordergrund->setChecked(!AreaVordergrund->isChecked());
    AreaVordergrundClick();
  });

  AreaSchrift = DesignFont("System", 13, ColorWindowText);
  outlineColor_ = ColorWindow;
  outlineFont_ = DesignFont("System", 14, ColorWindowText);
  // The setters need the finished list, so they come last. These are the design values;
  // FormActivate puts the stored look over them.
  SetOutlineColor(outlineColor_);
  SetOutlineFont(outlineFont_);
}

void TAreaForm::SetOutlineColor(int32_t colour) {
  // The stored encoding is kept beside the widget's colour, so the settings can be written back
  // without converting a Qt colour.
  outlineColor_ = colour;
  SetBackgroundValue(AreaOutline, colour);
}

void TAreaForm::SetOutlineFont(const FontSpec& font) {
  outlineFont_ = font;
  AreaOutline->setFont(ToQFont(font));
  SetTextColorValue(AreaOutline, font.Color);
  // Measured after the new font is set, with 2 pixels of air: a font 14 high gives max(18, 16) =
  // 18, one 20 high gives 22.
  const int height = std::max(kItemHeight, AreaOutline->fontMetrics().height() + 2);
  for (int i = 0; i < AreaOutline->count(); ++i) AreaOutline->item(i)->setSizeHint(QSize(0, height));
}

int TAreaForm::Count() const { return AreaOutline->count(); }

int TAreaForm::SelectedPosition() const {
  // Qt reports row -1 when nothing is current; that and an empty list both become 0.
  if (AreaOutline->count() == 0 || AreaOutline->currentRow() < 0) return 0;
  return AreaOutline->currentRow() + 1;
}

bool TAreaForm::SelectPosition(int p) {
  // With three entries, 0 and 1 select the first row, 3 selects row 2, and 4 is refused and leaves
  // the selection as it was. An empty list refuses 0 as well.
  if (AreaOutline->count() == 0 || p < 0 || p > AreaOutline->count()) return false;
  AreaOutline->setCurrentRow(p == 0 ? 0 : p - 1);
  return true;
}

bool TAreaForm::StaysInFront() const { return (windowFlags() & Qt::WindowStaysOnTopHint) != 0; }

void TAreaForm::SetStaysInFront(bool inFront) {
  // Setting the flag hides a visible window, so an unchanged style must not get that far.
  if (StaysInFront() == inFront) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, inFront);
  // Changing the style hides a window; it comes back where it was.
  if (visible) show();
}

void TAreaForm::FormCreate() {
  MainIni ini = Program.Ini();
  // The position and size set by the constructor serve as the default when no geometry is stored.
  const WindowGeometry design{x(), y(), width(), height()};
  SetStoredGeometry(this, design, ini.AreaGeometry(design));
  if (ini.AreaVisible()) show();
  // The list must be filled before an entry can be selected. Filling selects the first entry,
  // which stays selected when the stored number lies beyond the list.
  FillAreaOutline();
  SelectActiveArea();
}

// Number 0 means that no area is open and must not reach SelectPosition, which would take it as
// the first entry.
void TAreaForm::SelectActiveArea() {
  // A number beyond the list (the file was changed by hand) selects nothing
  // new.
  if (Program.ActiveAreaNumber() > 0) SelectPosition(Program.ActiveAreaNumber());
}

void TAreaForm::FillAreaOutline() {
  AreaOutline->clear();
  names_.clear();
  ids_.clear();
  const int height = std::max(kItemHeight, AreaOutline->fontMetrics().height() + 2);
  for (const AreaRecord& area : Program.Areas().ReadAreas()) {
    // Name and identifier go in before ShowEntry runs, because it reads both by the position of
    // the new row.
    names_.push_back(FromUtf8(area.Name));
    ids_.push_back(area.Full);
    // An item built with the list as its parent appends itself, so count() is then its position
    // counted from 1.
    auto* item = new QListWidgetItem(AreaOutline);
    item->setSizeHint(QSize(0, height));
    ShowEntry(AreaOutline->count());
  }
  // A first choice only; callers that refill the list select their own entry afterwards.
  if (AreaOutline->count() > 0) AreaOutline->setCurrentRow(0);
  EmptyHint->setVisible(AreaOutline->count() == 0);
  // What is not counted yet is counted now.
  if (Program.Unread) {
    Program.Unread->SetUserName(BaseUserName(Program));
    Program.Unread->SetAreas(ids_);
  }
}

QString TAreaForm::EntryText(int k) const {
  // Position 0 and positions past the end give an empty text; entry 3 reads index 2.
  if (k < 1 || static_cast<size_t>(k) > names_.size()) return QString();
  const size_t i = static_cast<size_t>(k - 1);
  // Without a counter, or before this area's count has arrived, the entry is the bare name.
  const AreaCount* count = Program.Unread ? Program.Unread->Find(ids_[i]) : nullptr;
  if (count == nullptr) return names_[i];
  return names_[i] + "   " + QString::number(count->Unread) + "/" + QString::number(count->Total);
}

void TAreaForm::ShowEntry(int k) {
  // Qt returns null for a row outside the list, so k = 0 ends here. As rows and ids_ grow
  // together, the index into ids_ below is then valid too.
  QListWidgetItem* item = AreaOutline->item(k - 1);
  if (item == nullptr) return;
  item->setText(EntryText(k));
  const AreaCount* count =
      Program.Unread ? Program.Unread->Find(ids_[static_cast<size_t>(k - 1)]) : nullptr;
  // Written also when nothing is unread, so an entry loses its bold type once its mail is read.
  item->setData(UnreadRole, count != nullptr && count->Unread > 0);
}

void TAreaForm::ShowCount(const std::string& areaId) {
  // The search goes on after a hit, because several entries may carry the same identifier and each
  // must show the count.
  for (size_t i = 0; i < ids_.size(); ++i) {
    if (ids_[i] == areaId) ShowEntry(static_cast<int>(i + 1));
  }
}

void TAreaForm::ShowProgress(int done, int asked) {
  // 3 of 10 shows text and button; 10 of 10 is finished and clears both.
  const bool counting = done < asked;
  CountProgress->setText(
      counting ? QString::fromUtf8("Ungelesene werden gezählt … %1 von %2").arg(done).arg(asked)
               : QString());
  CountCancel->setVisible(counting);
}

void TAreaForm::OpenSelected() {
  const int k = SelectedPosition();
  // The windows follow the program's announcement of the new area.
  if (k != 0) Program.OpenArea(k, this);
}

void TAreaForm::AreaOutlineDblClick() { OpenSelected(); }

void TAreaForm::AreaOutlineKeyPress(int character) {
  // 13 is the carriage return; eventFilter sends it for the Return key and the keypad's Enter
  // alike.
  if (character == 13) AreaOutlineDblClick();
}

void TAreaForm::FormActivate() {
  MainIni ini = Program.Ini();
  // Each setting is read with the current value as its default, so a setting that is not stored
  // leaves the window as it is.
  SetOutlineColor(ini.AreasHintergrund(outlineColor_));
  // The stored look is laid over a copy of the present font, and SetOutlineFont then applies it
  // together with the row height.
  FontSpec font = outlineFont_;
  TakeLook(font, ini.AreasFont(LookOf(outlineFont_)));
  SetOutlineFont(font);
  const bool inFront = ini.AreasVordergrund(AreaVordergrund->isChecked());
  AreaVordergrund->setChecked(inFront);
  // The window follows the stored setting, so check mark and behaviour agree.
  SetStaysInFront(inFront);
  Program.Remember(ini.SetAreaVisible(true), this);
}

void TAreaForm::FormClose() { Program.Remember(Program.Ini().SetAreaVisible(false), this); }

void TAreaForm::FormDestroy() {
  MainIni ini = Program.Ini();
  Program.Remember(ini.SetAreaGeometry({x(), y(), width(), height()}));
  // The selected entry is stored, even when another area is open: with area 2 open and entry 3
  // merely selected, 3 is stored and opened at the next start. An empty list stores 0.
  Program.Remember(ini.SetAktiveArea(SelectedPosition()));
}

void TAreaForm::NeueAreaClick() {
  if (Program.AreaKonfigForm == nullptr) return;
  const int32_t count = Program.Areas().AnzahlAreas();
  // A count typed by hand at the top of the number range leaves no number.
  if (count == std::numeric_limits<int32_t>::max()) return;
  int32_t n = count + 1;
  // With three areas the dialog edits number 4. OK keeps n = 4; Cancel takes it back to 3, so the
  // old count is written and the last old area is opened.
  if (Program.AreaKonfigForm->Run(n, AreaEditMode::New) == mrCancel) n = n - 1;
  if (!Program.Check(Program.Areas().SetAnzahlAreas(n), this)) return;
  ShowInFront();
  // The refill must follow the write of the count and precede SelectPosition, which refuses a
  // number the list does not hold yet.
  FillAreaOutline();
  // Errors while selecting and opening are not reported.
  if (SelectPosition(n)) OpenSelected();
}

void TAreaForm::AreaEinstellClick() {
  const int k = SelectedPosition();
  if (k == 0 || Program.AreaKonfigForm == nullptr) return;
  // The dialog's result is not asked for: after Cancel too, the list is filled again and the area
  // opened, so that its settings are read afresh.
  Program.AreaKonfigForm->Run(k, AreaEditMode::Existing);
  FillAreaOutline();
  // The refill moved the selection to the first entry, so k is selected again before OpenSelected
  // reads the selection.
  if (SelectPosition(k)) OpenSelected();
}

void TAreaForm::AreaEraseClick() {
  // The question comes before the look at the selection, so it is asked with an empty list as
  // well.
  if (Program.Ui.Confirm(this, QString::fromUtf8("Area wirklich löschen ?")) != mrYes) return;
  const int k = SelectedPosition();
  if (k == 0) return;
  // When the deletion fails, the list is not refilled and keeps its entries and selection.
  if (!Program.DeleteArea(k, this)) return;
  FillAreaOutline();
  // The open area keeps its entry selected under its new number, so the
  // end of the program stores that number.
  SelectActiveArea();
}

void TAreaForm::Hintergrund1Click() {
  MainIni ini = Program.Ini();
  // The stored colour is applied first, so the dialog starts from it and a cancelled dialog writes
  // that same colour back.
  SetOutlineColor(ini.AreasHintergrund(outlineColor_));
  int32_t colour = outlineColor_;
  if (Program.Ui.ChooseColor(this, &colour)) SetOutlineColor(colour);
  Program.Check(ini.SetAreasHintergrund(outlineColor_), this);
}

void TAreaForm::Schriftart1Click() {
  MainIni ini = Program.Ini();
  // The dialog works on AreaSchrift, which takes over the stored look or, when none is stored,
  // that of the outline.
  TakeLook(AreaSchrift, ini.AreasFont(LookOf(outlineFont_)));
  FontDialogOptions options;
  options.FixedPitchOnly = true;
  options.Effects = true;
  if (Program.Ui.ChooseFont(this, &AreaSchrift, options)) SetOutlineFont(AreaSchrift);
  // What is written is the outline's font, not the dialog's: after Cancel, AreaSchrift is left
  // aside and the look in use is stored.
  Program.Check(ini.SetAreasFont(LookOf(outlineFont_)), this);
}

void TAreaForm::AreaVordergrundClick() {
  // The new state comes from the window's style and not from the check mark, so a mark changed by
  // Qt cannot turn the result round.
  const bool inFront = !StaysInFront();
  SetStaysInFront(inFront);
  AreaVordergrund->setChecked(inFront);
  Program.Check(Program.Ini().SetAreasVordergrund(inFront), this);
}

void TAreaForm::AreaImportClick() {
  int32_t first = 0;
  if (!RunAreaImport(Program.Ui, this, Program.ProgramDir, &first)) return;
  FillAreaOutline();
  // A program without an open area begins with the first new one; the
  // open one stays selected, as the end of the program stores it.
  if (!HasActiveArea(Program)) {
    // The import gives first as a number counted from 1, which is what SelectPosition expects.
    if (SelectPosition(first)) OpenSelected();
    return;
  }
  SelectActiveArea();
  // Brings the first new entry into view without selecting it; rows count from 0, hence first - 1.
  AreaOutline->scrollToItem(AreaOutline->item(first - 1));
}

void TAreaForm::AreaAufholenClick() {
  const int k = SelectedPosition();
  if (k != 0) CatchUpArea(Program, k, this);
}

void TAreaForm::AreaNeuEinlesenClick() { Program.Reread(); }

bool TAreaForm::eventFilter(QObject* watched, QEvent* event) {
  // The hint fills the list's visible part.
  if (watched == AreaOutline->viewport() && event->type() == QEvent::Resize) {
    // The hint is a child of the viewport and lies in no layout, so it has to be resized by hand.
    EmptyHint->setGeometry(AreaOutline->viewport()->rect());
  }
  if (watched == AreaOutline && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      AreaOutlineKeyPress(13);
      // The key is used up here, so the list does not act on it as well.
      return true;
    }
  }
  return TWindowForm::eventFilter(watched, event);
}
