#include "reader/areaform.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>
#include <limits>

#include "config/catalogue.h"
#include "reader/areakonfigform.h"
#include "platform/colors.h"
#include "platform/menus.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/fontlook.h"
#include "reader/program.h"
#include "reader/screenfit.h"

namespace {

constexpr int kItemHeight = 18;

}  // namespace

TAreaForm::TAreaForm(TProgram& program) : Program(program) {
  setObjectName("AreaForm");
  setWindowTitle("Area-Liste");
  setAttribute(Qt::WA_QuitOnClose, false);
  setFont(PixelFont("System", 14));
  move(446, 0);
  resize(361, 452);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  AreaOutline = new QListWidget(this);
  AreaOutline->setObjectName("AreaOutline");
  AreaOutline->setSelectionMode(QAbstractItemView::SingleSelection);
  AreaOutline->setUniformItemSizes(true);
  AreaOutline->setMinimumSize(0, 0);
  AreaOutline->installEventFilter(this);
  layout->addWidget(AreaOutline, 1);
  // Over the empty list: how to begin.
  EmptyHint = new QLabel(QString::fromUtf8("Noch keine Areas – Neue Area oder Areas importieren …"),
                         AreaOutline->viewport());
  EmptyHint->setObjectName("EmptyHint");
  EmptyHint->setWordWrap(true);
  EmptyHint->setAlignment(Qt::AlignCenter);
  EmptyHint->setMargin(12);
  EmptyHint->setAttribute(Qt::WA_TransparentForMouseEvents);
  AreaOutline->viewport()->installEventFilter(this);
  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  Panel2->setFixedHeight(17);
  layout->addWidget(Panel2);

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

  setContextMenuPolicy(Qt::CustomContextMenu);
  AreaOutline->setContextMenuPolicy(Qt::CustomContextMenu);
  auto popup = [this](QWidget* from, const QPoint& at) { AreaPopup->popup(from->mapToGlobal(at)); };
  connect(this, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) { popup(this, at); });
  connect(AreaOutline, &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup(AreaOutline->viewport(), at); });

  connect(AreaOutline, &QListWidget::itemDoubleClicked, this, [this] { AreaOutlineDblClick(); });
  connect(AreaEinstell, &QAction::triggered, this, [this] { AreaEinstellClick(); });
  connect(NeueArea, &QAction::triggered, this, [this] { NeueAreaClick(); });
  connect(AreaErase, &QAction::triggered, this, [this] { AreaEraseClick(); });
  connect(Hintergrund1, &QAction::triggered, this, [this] { Hintergrund1Click(); });
  connect(Schriftart1, &QAction::triggered, this, [this] { Schriftart1Click(); });
  connect(AreaVordergrund, &QAction::triggered, this, [this] {
    // Undo Qt's own toggle: the handler decides the mark from the style.
    AreaVordergrund->setChecked(!AreaVordergrund->isChecked());
    AreaVordergrundClick();
  });

  AreaSchrift = DesignFont("System", 13, ColorWindowText);
  outlineColor_ = ColorWindow;
  outlineFont_ = DesignFont("System", 14, ColorWindowText);
  SetOutlineColor(outlineColor_);
  SetOutlineFont(outlineFont_);
}

void TAreaForm::SetOutlineColor(int32_t colour) {
  outlineColor_ = colour;
  SetBackgroundValue(AreaOutline, colour);
}

void TAreaForm::SetOutlineFont(const FontSpec& font) {
  outlineFont_ = font;
  AreaOutline->setFont(ToQFont(font));
  SetTextColorValue(AreaOutline, font.Color);
  const int height = std::max(kItemHeight, AreaOutline->fontMetrics().height() + 2);
  for (int i = 0; i < AreaOutline->count(); ++i) AreaOutline->item(i)->setSizeHint(QSize(0, height));
}

int TAreaForm::Count() const { return AreaOutline->count(); }

int TAreaForm::SelectedPosition() const {
  if (AreaOutline->count() == 0 || AreaOutline->currentRow() < 0) return 0;
  return AreaOutline->currentRow() + 1;
}

bool TAreaForm::SelectPosition(int p) {
  if (AreaOutline->count() == 0 || p < 0 || p > AreaOutline->count()) return false;
  AreaOutline->setCurrentRow(p == 0 ? 0 : p - 1);
  return true;
}

bool TAreaForm::StaysInFront() const { return (windowFlags() & Qt::WindowStaysOnTopHint) != 0; }

void TAreaForm::SetStaysInFront(bool inFront) {
  if (StaysInFront() == inFront) return;
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, inFront);
  // Changing the style hides a window; it comes back where it was.
  if (visible) show();
}

void TAreaForm::FormCreate() {
  MainIni ini = Program.Ini();
  const WindowGeometry design{x(), y(), width(), height()};
  SetStoredGeometry(this, design, ini.AreaGeometry(design));
  if (ini.AreaVisible()) show();
  FillAreaOutline();
  SelectActiveArea();
}

void TAreaForm::SelectActiveArea() {
  // A number beyond the list (the file was changed by hand) selects nothing
  // new.
  if (Program.ActiveAreaNumber() > 0) SelectPosition(Program.ActiveAreaNumber());
}

void TAreaForm::FillAreaOutline() {
  AreaOutline->clear();
  AreaFile areas = Program.Areas();
  const int height = std::max(kItemHeight, AreaOutline->fontMetrics().height() + 2);
  for (const std::string& name : areas.AreaNames()) {
    auto* item = new QListWidgetItem(FromUtf8(name), AreaOutline);
    item->setSizeHint(QSize(0, height));
  }
  if (AreaOutline->count() > 0) AreaOutline->setCurrentRow(0);
  EmptyHint->setVisible(AreaOutline->count() == 0);
}

void TAreaForm::OpenSelected() {
  const int k = SelectedPosition();
  // The windows follow the program's announcement of the new area.
  if (k != 0) Program.OpenArea(k, this);
}

void TAreaForm::AreaOutlineDblClick() { OpenSelected(); }

void TAreaForm::AreaOutlineKeyPress(int character) {
  if (character == 13) AreaOutlineDblClick();
}

void TAreaForm::FormActivate() {
  MainIni ini = Program.Ini();
  SetOutlineColor(ini.AreasHintergrund(outlineColor_));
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
  Program.Remember(ini.SetAktiveArea(SelectedPosition()));
}

void TAreaForm::NeueAreaClick() {
  if (Program.AreaKonfigForm == nullptr) return;
  const int32_t count = Program.Areas().AnzahlAreas();
  // A count typed by hand at the top of the number range leaves no number.
  if (count == std::numeric_limits<int32_t>::max()) return;
  int32_t n = count + 1;
  if (Program.AreaKonfigForm->Run(n, AreaEditMode::New) == mrCancel) n = n - 1;
  if (!Program.Check(Program.Areas().SetAnzahlAreas(n), this)) return;
  ShowInFront();
  FillAreaOutline();
  // Errors while selecting and opening are not reported.
  if (SelectPosition(n)) OpenSelected();
}

void TAreaForm::AreaEinstellClick() {
  const int k = SelectedPosition();
  if (k == 0 || Program.AreaKonfigForm == nullptr) return;
  Program.AreaKonfigForm->Run(k, AreaEditMode::Existing);
  FillAreaOutline();
  if (SelectPosition(k)) OpenSelected();
}

void TAreaForm::AreaEraseClick() {
  if (Program.Ui.Confirm(this, QString::fromUtf8("Area wirklich löschen ?")) != mrYes) return;
  const int k = SelectedPosition();
  if (k == 0) return;
  if (!Program.DeleteArea(k, this)) return;
  FillAreaOutline();
  // The open area keeps its entry selected under its new number, so the
  // end of the program stores that number.
  SelectActiveArea();
}

void TAreaForm::Hintergrund1Click() {
  MainIni ini = Program.Ini();
  SetOutlineColor(ini.AreasHintergrund(outlineColor_));
  int32_t colour = outlineColor_;
  if (Program.Ui.ChooseColor(this, &colour)) SetOutlineColor(colour);
  Program.Check(ini.SetAreasHintergrund(outlineColor_), this);
}

void TAreaForm::Schriftart1Click() {
  MainIni ini = Program.Ini();
  TakeLook(AreaSchrift, ini.AreasFont(LookOf(outlineFont_)));
  FontDialogOptions options;
  options.FixedPitchOnly = true;
  options.Effects = true;
  if (Program.Ui.ChooseFont(this, &AreaSchrift, options)) SetOutlineFont(AreaSchrift);
  Program.Check(ini.SetAreasFont(LookOf(outlineFont_)), this);
}

void TAreaForm::AreaVordergrundClick() {
  const bool inFront = !StaysInFront();
  SetStaysInFront(inFront);
  AreaVordergrund->setChecked(inFront);
  Program.Check(Program.Ini().SetAreasVordergrund(inFront), this);
}

bool TAreaForm::eventFilter(QObject* watched, QEvent* event) {
  // The hint fills the list's visible part.
  if (watched == AreaOutline->viewport() && event->type() == QEvent::Resize) {
    EmptyHint->setGeometry(AreaOutline->viewport()->rect());
  }
  if (watched == AreaOutline && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      AreaOutlineKeyPress(13);
      return true;
    }
  }
  return TWindowForm::eventFilter(watched, event);
}
