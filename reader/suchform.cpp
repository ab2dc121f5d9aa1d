/*
 * Collects what to search for and where in a modal dialog, then hands it to the result window.
 * SearchMailClick runs the dialog, and only its OK result leads on to StartSearch, which reads the
 * widgets through Query and ChosenAreas. The choices are held in the widgets themselves, so the
 * next call shows the previous ones again. Radio choices travel as item positions that are cast to
 * enum values, so the order of the captions has to match those enums. The result window is made at
 * the first search, reused afterwards and deleted in FormDestroy.
 */
#include "reader/suchform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "config/charsetchoice.h"
#include "platform/colors.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/areabase.h"
#include "reader/charsets.h"
#include "reader/program.h"
#include "reader/suchergebnisform.h"

namespace {

constexpr int kGap = 10;
constexpr int kButtonTop = 358;

QFont BoldFont(const QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  return font;
}

// A radio group: its items in columns, one of them chosen.
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QString& caption,
                      const QStringList& items, int columns, int chosen) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  auto* grid = new QGridLayout(group);
  auto* buttons = new QButtonGroup(group);
  // ItemIndex and SetItemIndex look the buttons up by this name.
  buttons->setObjectName("Items");
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items.at(i), group);
    buttons->addButton(button, i);
    // Rows fill from the left: with 3 columns, item 4 lands in row 1, column 1.
    grid->addWidget(button, i / columns, i % columns);
  }
  buttons->button(chosen)->setChecked(true);
  return group;
}

}  // namespace

TSuchForm::TSuchForm(TProgram& program) : Program(program) {
  setObjectName("SuchForm");
  setWindowTitle("Suchen");
  // No system buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  move(133, 34);
  setFixedSize(475, 424);

  // The groups fill the window above the two buttons.
  auto* layout = new QVBoxLayout(this);
  // The window is 424 high, so the bottom margin is 424 - 358 + 10 = 76. The layout thus ends at
  // 348, ten pixels above the buttons, which are placed by hand outside it.
  layout->setContentsMargins(kGap, 0, kGap, 424 - kButtonTop + kGap);
  layout->setSpacing(kGap);
  layout->addSpacing(0);

  GroupBox1 = new QGroupBox("Suchbegriff", this);
  GroupBox1->setObjectName("GroupBox1");
  // Qt passes the bold font on to child widgets, so the term field and the check box get it too.
  GroupBox1->setFont(BoldFont(GroupBox1));
  auto* term = new QVBoxLayout(GroupBox1);
  // The term starts empty (the designer's "edit1" is no term to search).
  Edit1 = new QLineEdit(GroupBox1);
  Edit1->setObjectName("Edit1");
  SetTextColorValue(Edit1, ColorNavy);
  // The term is kept in lower case as it is typed.
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    const QString lower = text.toLower();
    if (lower == text) return;
    // setText puts the cursor at the end, which would disturb typing in the middle of the term. It
    // does not emit textEdited, so this handler is not entered again.
    const int cursor = Edit1->cursorPosition();
    Edit1->setText(lower);
    Edit1->setCursorPosition(cursor);
  });
  CheckBox1 = new QCheckBox(QString::fromUtf8("Persönliche Nachrichten"), GroupBox1);
  CheckBox1->setObjectName("CheckBox1");
  term->addWidget(Edit1);
  term->addWidget(CheckBox1);
  layout->addWidget(GroupBox1);

  RadioGroup1 = RadioGroup(this, "RadioGroup1", "Suchbereich",
                           {"Von", "An", "Thema", "Text", "Allgemein"}, 5, 4);
  layout->addWidget(RadioGroup1);
  RadioGroup2 = RadioGroup(this, "RadioGroup2", "Nachrichten-Status",
                           {"Alle Nachrichten", "Nur Ungelesene", "Nur Gelesene"}, 3, 0);
  layout->addWidget(RadioGroup2);
  RadioGroup3 = RadioGroup(this, "RadioGroup3", "Nachrichten-Areas",
                           {"Alle Areas", "Nur Netmails", "Nur Echomails", "Diese Area"}, 4, 0);
  layout->addWidget(RadioGroup3);
  layout->addStretch(1);

  BitBtn1 = new QPushButton("Suchen", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(138, kButtonTop, 89, 33);
  BitBtn2 = new QPushButton("Abbruch", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setGeometry(234, kButtonTop, 89, 33);
  // Enter in the term field searches.
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TSuchForm::ItemIndex(const QGroupBox* group) {
  const auto* buttons = group->findChild<QButtonGroup*>("Items");
  // checkedId is -1 when no item is chosen; Query and ChosenAreas raise that to 0, the first item.
  return buttons != nullptr ? buttons->checkedId() : -1;
}

void TSuchForm::SetItemIndex(QGroupBox* group, int index) {
  auto* buttons = group->findChild<QButtonGroup*>("Items");
  // An index without a button leaves the choice as it was.
  if (buttons == nullptr || buttons->button(index) == nullptr) return;
  buttons->button(index)->setChecked(true);
}

void TSuchForm::FormCreate() {}

void TSuchForm::FormDestroy() {
  // The result window is made without a parent, so it has to be deleted here; the null lets a
  // later StartSearch make a new one.
  delete Ergebnis;
  Ergebnis = nullptr;
}

void TSuchForm::SearchMailClick(QWidget* /*owner*/) {
  // The last term is still in the field; selected, it is replaced by the first character typed.
  Edit1->selectAll();
  Edit1->setFocus();
  if (Program.Ui.RunModal(*this) == mrOk) StartSearch();
}

SearchQuery TSuchForm::Query() const {
  SearchQuery query;
  query.Term = Edit1->text().toStdString();
  query.Field = static_cast<SearchField>(std::max(ItemIndex(RadioGroup1), 0));
  query.Status = static_cast<SearchStatus>(std::max(ItemIndex(RadioGroup2), 0));
  query.Personal = CheckBox1->isChecked();
  if (query.Personal) query.Names = {Program.Ini().UserName()};
  return query;
}

std::vector<SearchAreaRef> TSuchForm::ChosenAreas() const {
  const std::vector<AreaRecord> records = Program.Areas().ReadAreas();
  const std::string user = BaseUserName(Program);
  // Both files read once for all areas, not once per area.
  const std::vector<CharsetChoice> charsets =
      AreaCharsetChoices(Program.Ini(), Program.Areas(), static_cast<int32_t>(records.size()));
  std::vector<SearchAreaRef> areas;
  for (size_t i = 0; i < records.size(); ++i) {
    const AreaRecord& record = records[i];
    SearchAreaRef area;
    // Area numbers count from 1, so records[0] is area 1.
    area.Number = static_cast<int32_t>(i + 1);
    area.Name = record.Name;
    area.AreaId = record.Full;
    const AreaKind kind = AreaKindOf(record.Kind);
    area.Kind = kind == AreaKind::Netmail    ? SearchAreaKind::Netmail
                : kind == AreaKind::Echomail ? SearchAreaKind::Echomail
                                             : SearchAreaKind::Other;
    // There may be fewer charset choices than areas; the areas beyond them take a default one.
    area.Charsets = i < charsets.size() ? charsets[i] : CharsetChoice{};
    area.OwnAddress = record.Adresse;
    area.UserName = user;
    areas.push_back(std::move(area));
  }
  const int scope = std::max(ItemIndex(RadioGroup3), 0);
  return ChooseSearchAreas(areas, static_cast<SearchScope>(scope), Program.ActiveAreaNumber());
}

void TSuchForm::StartSearch() {
  if (Ergebnis == nullptr) Ergebnis = new TSuchErgebnisForm(Program);
  Ergebnis->Start(ChosenAreas(), Query());
}
