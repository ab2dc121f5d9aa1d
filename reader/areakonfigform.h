// The area settings dialog "Einstellungen der Area": edits one area section
// of the area file (number EditedAreaNumber; Tag 0 for a new area, 1 for
// an existing one) and builds the area's AreaId on OK.
#pragma once

#include <QString>
#include <cstdint>

#include "config/catalogue.h"
#include "platform/forms.h"
#include "platform/uiservices.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TProgram;

// What the dialog is shown for; the value is its Tag.
enum class AreaEditMode { New = 0, Existing = 1 };

class TAreaKonfigForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TAreaKonfigForm(TProgram& program);

  TProgram& Program;

  // Shows the dialog modally on area section n, for a new area or an
  // existing one; the modal result (mrOk or mrCancel).
  int Run(int32_t n, AreaEditMode mode);
  // The area section the dialog reads and writes.
  int32_t EditedAreaNumber() const { return editedAreaNumber_; }
  // 0: a new area is made; 1: an existing area is edited.
  int Tag() const { return static_cast<int>(mode_); }

  QLabel* Label3 = nullptr;
  QComboBox* BaseType = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* AreaName = nullptr;
  QLabel* Label2 = nullptr;
  QSpinBox* AreaNum = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* AreaPath = nullptr;
  QPushButton* Button1 = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* Origin = nullptr;
  QLabel* Label6 = nullptr;
  QComboBox* AreaAKA = nullptr;
  QGroupBox* AreaKind = nullptr;
  QRadioButton* AreaKindNetmail = nullptr;
  QRadioButton* AreaKindEchomail = nullptr;
  QLabel* Label7 = nullptr;
  QComboBox* Zeichensatz = nullptr;  // "" (the program's) or a FidoNet name
  QCheckBox* ChrsIgnorieren = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  OpenFileOptions OpenDialog1;

  // The selected item of AreaKind: 0 Netmail, 1 Echomail, -1 none; a
  // stored kind the choice does not offer (2: takes no new messages) is
  // kept while neither item is picked.
  int AreaKindIndex() const;
  void SetAreaKindIndex(int index);
  // AreaPath shows the path as typed or chosen.
  void SetAreaPathText(const QString& path);

  // Handlers.
  void FormCreate();
  void FormDestroy();
  void FormActivate() override;
  void BaseTypeChange();
  void OKBtnClick();
  void CancelBtnClick();
  void Button1Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetFieldsEnabled(bool enabled);
  // The area's charset setting in the controls and back.
  void ShowCharsetSetting(const AreaCharsetSetting& setting);
  AreaCharsetSetting ChosenCharsetSetting() const;
  // Why OK cannot store the area yet; empty when it can.
  QString MissingInput() const;

  QButtonGroup* kindGroup_ = nullptr;
  int32_t editedAreaNumber_ = 0;
  AreaEditMode mode_ = AreaEditMode::New;
  int keptKind_ = -1;
  // The stored number lies outside the range of the format and has not
  // been changed since.
  bool storedNumberUnfit_ = false;
};

// The path the "..." button takes from a chosen file: for "*.MSG", "Ezycom"
// and "Hudson" the directory of the file (cut before its last "/"), for the
// other types the file without its extension (cut before its last "."); a
// path without that character stays whole.
QString PathFromChosenFile(const QString& baseType, const QString& chosenFile);
