/*
 * Lets the user pick areas from another program's configuration file and adds the ticked ones to
 * the area file. RunAreaImport asks for the file, has the form read it through Open and then shows
 * the form; Read fills areas_ and FillList turns it into rows. Row i always belongs to areas_[i],
 * so the list must not be sorted. The ticks live in the rows alone, and ListedAreas merges them
 * into a copy whenever they are counted or imported. The filling_ flag keeps changes made by the
 * code from being handled as clicks of the user.
 */
#include "reader/importform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/catalogue.h"
#include "config/importtext.h"
#include "platform/colors.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"

namespace {

// The kinds of KindBox after its first entry, in its order.
constexpr AreaSourceKind kKinds[] = {AreaSourceKind::Fidoconfig, AreaSourceKind::AreasBbs,
                                     AreaSourceKind::Golded};

QString KindText(int32_t kind) {
  switch (kind) {
    case kAreaKindNetmail:
      return "Netmail";
    case kAreaKindEchomail:
      return "Echomail";
    case kAreaKindReadOnly:
      return "nur lesen";
    default:
      return QString();
  }
}

// The number is added only when it is not 0, as in "path (Nr. 12)".
QString PathText(const FoundArea& area) {
  QString path = FromUtf8(area.PathFile);
  if (area.AreaNr != 0) path += QString(" (Nr. %1)").arg(area.AreaNr);
  return path;
}

// The reason for skipping goes first, so an area that cannot be imported shows it even if it is
// also present already.
QString NoteText(const FoundArea& area) {
  if (!area.Importable()) return QString::fromUtf8("übersprungen: ") + FromUtf8(area.Skipped);
  if (area.AlreadyThere()) return QString("schon vorhanden (Area %1)").arg(area.ExistingArea);
  return QString();
}

}  // namespace

TImportForm::TImportForm(UiServices& ui, const std::string& programDir)
    : ui_(ui), programDir_(programDir) {
  setObjectName("ImportForm");
  setWindowTitle("Areas importieren");
  resize(900, 440);

  auto* layout = new QVBoxLayout(this);
  FileLabel = new QLabel(this);
  FileLabel->setObjectName("FileLabel");
  FileLabel->setWordWrap(true);
  layout->addWidget(FileLabel);
  auto* kindRow = new QHBoxLayout;
  auto* kindLabel = new QLabel("&Art der Datei:", this);
  KindBox = new QComboBox(this);
  KindBox->setObjectName("KindBox");
  KindBox->addItem("am Inhalt erkennen");
  for (AreaSourceKind kind : kKinds) KindBox->addItem(AreaSourceKindName(kind));
  kindLabel->setBuddy(KindBox);
  kindRow->addWidget(kindLabel);
  kindRow->addWidget(KindBox);
  kindRow->addStretch(1);
  layout->addLayout(kindRow);

  AreaList = new QTreeWidget(this);
  AreaList->setObjectName("AreaList");
  AreaList->setHeaderLabels({"Name", "Art", "Format", "Pfad", "Beschreibung", "Hinweis"});
  AreaList->setRootIsDecorated(false);
  AreaList->setUniformRowHeights(true);
  AreaList->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(AreaList, 1);
  Summary = new QLabel(this);
  Summary->setObjectName("Summary");
  layout->addWidget(Summary);

  auto* buttons = new QHBoxLayout;
  AllBtn = new QPushButton("&Alle", this);
  NoneBtn = new QPushButton("&Keine", this);
  ImportBtn = new QPushButton("&Importieren", this);
  ImportBtn->setObjectName("ImportBtn");
  ImportBtn->setDefault(true);
  CancelBtn = new QPushButton("Abbrechen", this);
  buttons->addWidget(AllBtn);
  buttons->addWidget(NoneBtn);
  buttons->addStretch(1);
  buttons->addWidget(ImportBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  // Connected only now because adding the first entry to an empty box changes its current index,
  // which would start a read before there is a path.
  connect(KindBox, &QComboBox::currentIndexChanged, this, [this] { KindBoxChange(); });
  // itemChanged fires for texts and colours as well as for ticks, hence the check of filling_.
  connect(AreaList, &QTreeWidget::itemChanged, this, [this] {
    if (!filling_) ShowSummary();
  });
  connect(AllBtn, &QPushButton::clicked, this, [this] { AllBtnClick(); });
  connect(NoneBtn, &QPushButton::clicked, this, [this] { NoneBtnClick(); });
  connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  ShowSummary();
}

// Returns false only if the file cannot be read, after showing the error. An unrecognised kind
// still counts as opened: the list stays empty, and choosing a kind in KindBox reads the file
// again.
bool TImportForm::Open(const QString& path) {
  path_ = ToUtf8(path);
  std::vector<std::string> lines;
  std::string error;
  if (!ReadConfigLines(path_, &lines, &error)) {
    ui_.ErrorDialog(this, FromUtf8(error));
    return false;
  }
  if (!DetectAreaSourceKind(lines)) {
    areas_.clear();
    FillList();
    FileLabel->setText(QString::fromUtf8("Datei: %1\nIhre Art ist am Inhalt nicht zu erkennen – "
                                         "bitte wählen Sie sie.")
                           .arg(path));
    return true;
  }
  return Read(std::nullopt);
}

// Without a kind, the choice is left to FindAreasToImport. The settings and the area file are
// loaded anew on each call, so the result is compared with the areas as they stand now.
bool TImportForm::Read(std::optional<AreaSourceKind> kind) {
  const MainIni ini = MainIni::InDirectory(programDir_);
  AreaImportResult found =
      FindAreasToImport(path_, kind, AreaFile::InDirectory(programDir_), ini.FirstOwnAddress());
  // The old rows are dropped on failure; otherwise areas found under the previous kind could still
  // be imported.
  if (!found.Ok()) {
    areas_.clear();
    FillList();
    FileLabel->setText(QString("Datei: %1").arg(FromUtf8(path_)));
    ui_.ErrorDialog(this, FromUtf8(found.Error));
    return false;
  }
  areas_ = std::move(found.Areas);
  // Both values go into one arg call, which replaces the markers in a single pass; in chained
  // calls a "%2" inside the path would be taken for a marker.
  FileLabel->setText(
      QString("Datei: %1 (%2)").arg(FromUtf8(path_), AreaSourceKindName(found.Kind)));
  FillList();
  return true;
}

void TImportForm::FillList() {
  filling_ = true;
  AreaList->clear();
  for (const FoundArea& area : areas_) {
    auto* row = new QTreeWidgetItem(AreaList);
    row->setText(NameColumn, FromUtf8(area.Tag));
    row->setText(KindColumn, KindText(area.Kind));
    row->setText(FormatColumn, FromUtf8(area.BaseType));
    row->setText(PathColumn, PathText(area));
    row->setText(DescriptionColumn, FromUtf8(area.Description));
    row->setText(NoteColumn, NoteText(area));
    row->setToolTip(NameColumn, FromUtf8(area.Where));
    if (area.Importable()) {
      row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
      row->setCheckState(NameColumn, area.Checked ? Qt::Checked : Qt::Unchecked);
    } else {
      // No box: what cannot be imported cannot be chosen.
      row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
      for (int column = 0; column < AreaList->columnCount(); ++column) {
        row->setForeground(column, ColorFromValue(ColorGray));
      }
    }
  }
  // Done after the rows are in, since the widths come from their contents.
  for (int column = 0; column < AreaList->columnCount(); ++column) {
    AreaList->resizeColumnToContents(column);
  }
  filling_ = false;
  ShowSummary();
}

QTreeWidgetItem* TImportForm::Row(size_t i) const {
  return AreaList->topLevelItem(static_cast<int>(i));
}

// Works on a copy, so areas_ keeps the ticks that the search proposed. A row that is missing or
// cannot be imported counts as not ticked.
std::vector<FoundArea> TImportForm::ListedAreas() const {
  std::vector<FoundArea> areas = areas_;
  for (size_t i = 0; i < areas.size(); ++i) {
    const QTreeWidgetItem* row = Row(i);
    areas[i].Checked =
        areas[i].Importable() && row != nullptr && row->checkState(NameColumn) == Qt::Checked;
  }
  return areas;
}

// The counts are taken independently and need not add up to the total: of five importable areas
// with two ticked and one other already present, two appear in no count but the first.
void TImportForm::ShowSummary() {
  int checked = 0, present = 0, skipped = 0;
  for (const FoundArea& area : ListedAreas()) {
    checked += area.Checked ? 1 : 0;
    present += area.AlreadyThere() ? 1 : 0;
    skipped += area.Importable() ? 0 : 1;
  }
  Summary->setText(QString::fromUtf8("%1 Areas gefunden, %2 ausgewählt, %3 schon vorhanden, "
                                     "%4 übersprungen.")
                       .arg(areas_.size())
                       .arg(checked)
                       .arg(present)
                       .arg(skipped));
  ImportBtn->setEnabled(checked > 0);
}

void TImportForm::KindBoxChange() {
  const int index = KindBox->currentIndex();
  std::optional<AreaSourceKind> kind;
  // Entry 0 leaves the kind empty, which means detection by content; entry 1 is kKinds[0] and
  // entry 3 is kKinds[2]. The bounds also cover -1, the index of a box without a selection.
  if (index >= 1 && index <= static_cast<int>(std::size(kKinds))) kind = kKinds[index - 1];
  Read(kind);
}

void TImportForm::AllBtnClick() { CheckAll(Qt::Checked); }

void TImportForm::NoneBtnClick() { CheckAll(Qt::Unchecked); }

// The flag holds back a summary per row, and one follows at the end. Rows without a box are passed
// over, as setting a check state would give them one.
void TImportForm::CheckAll(Qt::CheckState state) {
  filling_ = true;
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (areas_[i].Importable()) Row(i)->setCheckState(NameColumn, state);
  }
  filling_ = false;
  ShowSummary();
}

// The area file is loaded at the moment of the click, not when the form opened. On failure the
// form stays open with its ticks, so the user can try again or cancel; the results are stored
// before done closes it.
void TImportForm::ImportBtnClick() {
  const std::vector<FoundArea> areas = ListedAreas();
  int checked = 0;
  for (const FoundArea& area : areas) checked += area.Checked ? 1 : 0;
  if (checked == 0) return;
  AreaFile areaFile = AreaFile::InDirectory(programDir_);
  int32_t first = 0;
  const IniResult written = ImportCheckedAreas(areaFile, areas, &first);
  if (!written.Ok()) {
    ui_.ErrorDialog(this, FromUtf8(written.Message()) + "\nEs wurde nichts importiert.");
    return;
  }
  imported_ = checked;
  firstNumber_ = first;
  done(mrOk);
}

// Returns true only after a completed import, and firstNumber, which may be null, is written only
// then. Open runs before the form is shown, so an unreadable file ends with its error message and
// no empty dialog.
bool RunAreaImport(UiServices& ui, QWidget* owner, const std::string& programDir,
                   int32_t* firstNumber) {
  OpenFileOptions options;
  options.Title = "Areas importieren";
  options.Filter = "*";
  QString path;
  if (!ui.ChooseOpenFile(owner, options, &path)) return false;
  TImportForm form(ui, programDir);
  CenterOnScreen(&form);
  if (!form.Open(path)) return false;
  if (ui.RunModal(form) != mrOk || form.Imported() == 0) return false;
  if (firstNumber != nullptr) *firstNumber = form.FirstNumber();
  return true;
}
