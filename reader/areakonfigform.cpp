/*
 * Builds and runs the modal dialog that edits one area record. Run notes the section number and
 * mode, FormActivate copies the stored record into the controls, and OKBtnClick gathers the
 * controls into a new record and writes it together with the charset setting. The base type steers
 * the rest: BaseTypeChange opens the fields and sets the range of the number, so the type has to
 * be in place before a stored number is shown. One flag and one kept value carry stored data the
 * controls cannot display, namely a number outside the range and a kind without a radio button.
 */
#include "reader/areakonfigform.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "config/areaid.h"
#include "config/catalogue.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/hints.h"
#include "platform/text1252.h"
#include "platform/widgets.h"
#include "reader/charsets.h"
#include "reader/program.h"

namespace {

// The numbers the two numbered formats take: Hudson boards, Ezycom areas.
constexpr int kHudsonBoardMax = 200;
// Serves as the upper limit for the unnumbered types too, while the number field is hidden.
constexpr int kEzycomAreaMax = 1024;

// These types need a number from the user; for the others the field is hidden and an unfit stored
// number is not flagged.
bool IsNumbered(const QString& type) { return type == "Ezycom" || type == "Hudson"; }

// Compares exactly, including case. BaseTypeChange spells out the type names itself, so a name
// added to kBaseTypeNames also needs a branch there, or the dialog counts it as known without
// opening its fields.
bool IsTypeName(const QString& text) {
  for (const char* name : kBaseTypeNames) {
    if (text == QString::fromUtf8(name)) return true;
  }
  return false;
}

QLabel* FixedLabel(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

void Place(QWidget* widget, int x, int y, int w, int h = 21) { widget->setGeometry(x, y, w, h); }

// An edit field in its enabled (window colour) or disabled (silver) look.
void SetFieldLook(QWidget* field, bool enabled) {
  field->setEnabled(enabled);
  SetBackgroundValue(field, enabled ? ColorWindow : ColorSilver);
}

}  // namespace

// With "Hudson", "/msg/base/a.dat" gives "/msg/base"; with "Squish", "/msg/echo.sqd" gives
// "/msg/echo". For "/fido/net.areas/base" the last dot is at 9 and the last slash at 15, so the
// dot belongs to a directory and the path stays whole.
QString PathFromChosenFile(const QString& baseType, const QString& chosenFile) {
  if (baseType == "*.MSG" || baseType == "Ezycom" || baseType == "Hudson") {
    const qsizetype slash = chosenFile.lastIndexOf('/');
    return slash < 0 ? chosenFile : chosenFile.left(slash);
  }
  // The extension of the file name only: a dot in a directory name stays.
  const qsizetype dot = chosenFile.lastIndexOf('.');
  const qsizetype slash = chosenFile.lastIndexOf('/');
  return dot < 0 || dot < slash ? chosenFile : chosenFile.left(dot);
}

TAreaKonfigForm::TAreaKonfigForm(TProgram& program) : Program(program) {
  setObjectName("AreaKonfigForm");
  setWindowTitle("Einstellungen der Area");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Set before any label is made: FixedLabel sizes each label to its text at once, using the font
  // inherited from the form.
  setFont(PixelFont("System", 13));
  setFixedSize(488, 386);
  move(78, 64);
  const QFont fieldFont = PixelFont("MS Sans Serif", 12);

  Label3 = FixedLabel(this, "Message-Typ:", 12, 12);
  BaseType = new QComboBox(this);
  BaseType->setObjectName("BaseType");
  BaseType->setEditable(true);
  BaseType->setInsertPolicy(QComboBox::NoInsert);
  for (const char* name : kBaseTypeNames) BaseType->addItem(QString::fromUtf8(name));
  // Adding the first item to an empty combo box can select it, so the selection is taken back and
  // the dialog starts without a type.
  BaseType->setCurrentIndex(-1);
  BaseType->setEditText("");
  Place(BaseType, 127, 12, 110);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  Place(Bevel1, 0, 48, 488, 2);

  Label1 = FixedLabel(this, "Name der Area:", 12, 68);
  AreaName = new QLineEdit(this);
  AreaName->setObjectName("AreaName");
  Place(AreaName, 127, 68, 340);

  Label2 = FixedLabel(this, "Orig-AreaNr:", 12, 100);
  Label2->hide();
  AreaNum = new QSpinBox(this);
  AreaNum->setObjectName("AreaNum");
  // Until a type is chosen; Hudson and Ezycom set their own range.
  AreaNum->setRange(0, kEzycomAreaMax);
  AreaNum->setValue(0);
  Place(AreaNum, 127, 100, 57);
  AreaNum->hide();

  Label4 = FixedLabel(this, "Pfad bzw. Datei:", 12, 132);
  AreaPath = new QLineEdit(this);
  AreaPath->setObjectName("AreaPath");
  Place(AreaPath, 127, 132, 310);

  Button1 = new QPushButton("...", this);
  Button1->setObjectName("Button1");
  Place(Button1, 440, 132, 25, 17);
  Button1->setEnabled(false);
  SetHint(Button1, QString::fromUtf8("Verzeichniss bzw. Datei auswählen|Öffnet einen File-Dialog, um "
                                     "die Msg-Datei bzw. das Verzeichniss auszuwählen"));

  Label5 = FixedLabel(this, "Origin:", 12, 167);
  Origin = new QLineEdit(this);
  Origin->setObjectName("Origin");
  // The limit also cuts text set by the program, so a longer stored origin is shown, and written
  // back on OK, with its first 80 characters.
  Origin->setMaxLength(80);
  Place(Origin, 127, 167, 337);

  Label6 = FixedLabel(this, "NetzAdresse:", 12, 208);
  AreaAKA = new QComboBox(this);
  AreaAKA->setObjectName("AreaAKA");
  AreaAKA->setEditable(true);
  AreaAKA->setInsertPolicy(QComboBox::NoInsert);
  Place(AreaAKA, 127, 204, 130);

  AreaKind = new QGroupBox("Art der Area", this);
  AreaKind->setObjectName("AreaKind");
  Place(AreaKind, 127, 244, 114, 73);
  auto* kindLayout = new QVBoxLayout(AreaKind);
  AreaKindNetmail = new QRadioButton("Netmail", AreaKind);
  AreaKindEchomail = new QRadioButton("Echomail", AreaKind);
  kindLayout->addWidget(AreaKindNetmail);
  kindLayout->addWidget(AreaKindEchomail);
  // The ids 0 and 1 are the values stored as the area's kind; AreaKindIndex and SetAreaKindIndex
  // use them directly, so they must not be renumbered.
  kindGroup_ = new QButtonGroup(this);
  kindGroup_->addButton(AreaKindNetmail, 0);
  kindGroup_->addButton(AreaKindEchomail, 1);
  AreaKind->setEnabled(false);

  // How the area's messages are read and written, beside their kind.
  Label7 = FixedLabel(this, "Zeichensatz:", 260, 248);
  Zeichensatz = new QComboBox(this);
  Zeichensatz->setObjectName("Zeichensatz");
  AddCharsetItems(Zeichensatz, "wie im Programm");
  Place(Zeichensatz, 345, 244, 120);
  SetHint(Zeichensatz, QString::fromUtf8("|Zeichensatz der Nachrichten ohne CHRS-Angabe und "
                                         "neuer Nachrichten dieser Area"));
  ChrsIgnorieren = new QCheckBox("CHRS-Angaben ignorieren", this);
  ChrsIgnorieren->setObjectName("ChrsIgnorieren");
  Place(ChrsIgnorieren, 260, 280, 210);
  SetHint(ChrsIgnorieren, QString::fromUtf8("|Alle Nachrichten dieser Area im gewählten "
                                            "Zeichensatz lesen, was ihre CHRS-Zeilen auch sagen"));

  const QFont buttonFont = PixelFont("MS Sans Serif", 12, true);
  OKBtn = new QPushButton("&OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setFont(buttonFont);
  OKBtn->setDefault(true);
  Place(OKBtn, 127, 343, 76, 27);
  CancelBtn = new QPushButton("&Abbruch", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setFont(buttonFont);
  Place(CancelBtn, 231, 343, 77, 27);

  // The fields start locked and silver; BaseTypeChange opens them once a known type is entered.
  for (QWidget* field : std::initializer_list<QWidget*>{AreaName, AreaNum, AreaPath, Origin, AreaAKA}) {
    field->setFont(fieldFont);
    SetTextColorValue(field, ColorBlack);
    SetFieldLook(field, false);
  }

  OpenDialog1.Title = QString::fromUtf8("Pfad/Datei der Area auswählen");
  OpenDialog1.FileName = "*.*";
  OpenDialog1.Filter = "*.*";
  OpenDialog1.MultiSelect = true;

  // Connected after all controls exist: filling BaseType above changes its text, and
  // BaseTypeChange reaches for controls that are created later.
  connect(BaseType, &QComboBox::currentTextChanged, this, [this] { BaseTypeChange(); });
  // A number the user sets is the one meant, also where a stored one did
  // not fit the format.
  connect(AreaNum, &QSpinBox::valueChanged, this, [this] { storedNumberUnfit_ = false; });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

// checkedId is -1 when neither button is checked, and then the kept kind counts. A stored 2 comes
// back as 2 and is written unchanged on OK; once Echomail is clicked the result is 1.
int TAreaKonfigForm::AreaKindIndex() const {
  const int checked = kindGroup_->checkedId();
  return checked >= 0 ? checked : keptKind_;
}

void TAreaKonfigForm::SetAreaKindIndex(int index) {
  // A kind the choice does not offer (an area that takes no new messages)
  // stays as it is unless the user picks one; below -1 is none.
  keptKind_ = index > 1 ? index : -1;
  if (index < 0 || index > 1) {
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // both are cleared.
    kindGroup_->setExclusive(false);
    AreaKindNetmail->setChecked(false);
    AreaKindEchomail->setChecked(false);
    kindGroup_->setExclusive(true);
    return;
  }
  kindGroup_->button(index)->setChecked(true);
}

// Paths keep the letter case they are typed in: on Linux the name a tosser
// is configured with must match a directory or base created under it.
void TAreaKonfigForm::SetAreaPathText(const QString& path) { AreaPath->setText(path); }

void TAreaKonfigForm::FormCreate() {}

void TAreaKonfigForm::FormDestroy() {}

// AreaNum is left out because its state depends on the type as well; callers set it themselves.
void TAreaKonfigForm::SetFieldsEnabled(bool enabled) {
  for (QWidget* field : std::initializer_list<QWidget*>{AreaName, AreaPath, Origin, AreaAKA}) {
    SetFieldLook(field, enabled);
  }
  Button1->setEnabled(enabled);
  AreaKind->setEnabled(enabled);
  Zeichensatz->setEnabled(enabled);
  ChrsIgnorieren->setEnabled(enabled);
}

void TAreaKonfigForm::ShowCharsetSetting(const AreaCharsetSetting& setting) {
  SelectCharsetItem(Zeichensatz, setting.Zeichensatz);
  ChrsIgnorieren->setChecked(setting.ChrsIgnorieren);
}

AreaCharsetSetting TAreaKonfigForm::ChosenCharsetSetting() const {
  return {ChosenCharsetName(Zeichensatz), ChrsIgnorieren->isChecked()};
}

// Number and mode are stored before the dialog runs, since loading, OK and Cancel all work from
// them.
int TAreaKonfigForm::Run(int32_t n, AreaEditMode mode) {
  editedAreaNumber_ = n;
  mode_ = mode;
  return Program.Ui.RunModal(*this);
}

void TAreaKonfigForm::FormActivate() {
  // The list of own addresses, fresh each time; what is typed stays.
  const QString typed = AreaAKA->currentText();
  AreaAKA->clear();
  for (const OwnAddress& own : Program.Ini().OwnAddresses()) {
    if (!own.Adresse.empty()) AreaAKA->addItem(FromUtf8(own.Adresse));
  }
  // clear() empties the edit text as well, and the first address added may put itself there, so
  // the earlier text is put back. For an existing area the stored address replaces it below.
  AreaAKA->setEditText(typed);

  const int32_t n = editedAreaNumber_;
  AreaFile areas = Program.Areas();
  const bool exists = areas.IsArea(n);
  const AreaRecord area = exists ? areas.ReadArea(n) : AreaRecord{};
  if (exists) {
    SetAreaPathText(FromUtf8(area.PathFile));
    AreaName->setText(FromUtf8(area.Name));
    {
      // Keeps the new text from triggering BaseTypeChange here; it is called once below, when the
      // type is known.
      const QSignalBlocker blocker(BaseType);
      BaseType->setEditText(FromUtf8(area.BaseType));
    }
    Origin->setText(FromUtf8(area.Origin));
    AreaAKA->setEditText(FromUtf8(area.Adresse));
    SetAreaKindIndex(area.Kind);
    ShowCharsetSetting(areas.CharsetSetting(n));
  }

  const bool known = IsTypeName(BaseType->currentText());
  // The number after the type, whose range it must fit.
  if (known) BaseTypeChange();
  if (exists) {
    const QSignalBlocker blocker(AreaNum);
    AreaNum->setValue(area.AreaNr);
    // The spin box clamps what it is given. A stored Hudson number of 500 meets the range 1 to 200
    // and shows as 200; 200 differs from 500, so the flag is set and OK refuses until the number
    // changes.
    storedNumberUnfit_ = IsNumbered(BaseType->currentText()) && AreaNum->value() != area.AreaNr;
  } else {
    storedNumberUnfit_ = false;
  }
  // BaseTypeChange does nothing for an unknown type, so the locking happens here. An existing area
  // with such a type shows its values but cannot be edited until a known type is entered.
  if (!known) {
    AreaNum->hide();
    SetFieldLook(AreaNum, false);
    Label2->hide();
    SetFieldsEnabled(false);
  }
}

// Runs on every change of the text, also while a name is being typed. A partial name such as "Squ"
// matches neither branch and leaves the fields as they are.
void TAreaKonfigForm::BaseTypeChange() {
  const QString type = BaseType->currentText();
  if (type == "Squish" || type == "Jam" || type == "*.MSG") {
    AreaNum->setRange(0, kEzycomAreaMax);
    AreaNum->hide();
    Label2->hide();
    SetFieldsEnabled(true);
  } else if (IsNumbered(type)) {
    // Narrowing the range pulls the current value in: 500 under Ezycom becomes 200 under Hudson,
    // and 0 becomes 1.
    AreaNum->setRange(1, type == "Hudson" ? kHudsonBoardMax : kEzycomAreaMax);
    SetFieldLook(AreaNum, true);
    AreaNum->show();
    Label2->show();
    SetFieldsEnabled(true);
  }
}

// Reports the first obstacle found, so several gaps show up one after another on repeated OK. The
// limits in the text come from the spin box and thus match the current type.
QString TAreaKonfigForm::MissingInput() const {
  if (storedNumberUnfit_) {
    return QString::fromUtf8(
               "Die gespeicherte Nummer passt nicht zu %1: bitte eine Nummer von %2 "
               "bis %3 wählen.")
        .arg(BaseType->currentText())
        .arg(AreaNum->minimum())
        .arg(AreaNum->maximum());
  }
  // A kept kind such as 2 passes this test, so an area with that kind can be saved without picking
  // a button.
  if (AreaKindIndex() < 0) return "Bitte die Art der Area wählen: Netmail oder Echomail.";
  if (AreaAKA->currentText().trimmed().isEmpty()) {
    return QString::fromUtf8("Bitte die eigene Netzadresse für diese Area angeben.");
  }
  return QString();
}

void TAreaKonfigForm::OKBtnClick() {
  // Every area needs a kind and an own address to save messages.
  if (const QString missing = MissingInput(); !missing.isEmpty()) {
    Program.Ui.MessageBox(this, "Einstellungen der Area", missing, MsgButtons::Ok,
                          MsgIcon::Warning);
    return;
  }
  AreaRecord area;
  area.Name = ToUtf8(AreaName->text());
  area.PathFile = ToUtf8(AreaPath->text());
  area.AreaNr = AreaNum->value();
  area.BaseType = ToUtf8(BaseType->currentText());
  area.Origin = ToUtf8(Origin->text());
  area.Adresse = ToUtf8(AreaAKA->currentText());
  area.Kind = AreaKindIndex();
  // Derived from the type, number and path set above, so it has to follow them.
  area.Full = BuildAreaId(area.BaseType, area.AreaNr, area.PathFile);
  // A failed write leaves the dialog open: nothing was stored.
  if (!Program.Check(Program.Areas().WriteArea(editedAreaNumber_, area), this)) return;
  if (!Program.Check(Program.Areas().WriteCharsetSetting(editedAreaNumber_, ChosenCharsetSetting()),
                     this)) {
    return;
  }
  // Reached after both writes succeeded, so mrOk tells the caller that record and charset setting
  // are stored.
  done(mrOk);
}

void TAreaKonfigForm::keyPressEvent(QKeyEvent* event) {
  // Escape cancels as the Cancel button does; the close box does not.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    // Returns without passing the key on, so a new area's section is erased before the dialog
    // closes. Escape with a modifier goes to the base class.
    CancelBtnClick();
    return;
  }
  TDialogForm::keyPressEvent(event);
}

// For a new area the section is erased again; an existing one is left as stored. The result of
// Check is not used, so the dialog closes even if erasing fails.
void TAreaKonfigForm::CancelBtnClick() {
  if (mode_ == AreaEditMode::New) Program.Check(Program.Areas().EraseArea(editedAreaNumber_), this);
  done(mrCancel);
}

void TAreaKonfigForm::Button1Click() {
  OpenDialog1.FileName = "*.*";
  QString chosen;
  if (!Program.Ui.ChooseOpenFile(this, OpenDialog1, &chosen)) return;
  // The type at this moment decides how the path is cut; changing the type later leaves the path
  // as it is. Cancelling the file dialog returns above and keeps the old path.
  SetAreaPathText(PathFromChosenFile(BaseType->currentText(), chosen));
}
