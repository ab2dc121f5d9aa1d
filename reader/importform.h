// "Areas importieren": the areas a tosser's or another reader's
// configuration names (husky fidoconfig, AREAS.BBS, GOLDED.CFG), each with
// a check box; areas the area file has already stand unchecked as "schon
// vorhanden", those that cannot be imported without a box and with their
// reason. "Importieren" appends the checked ones in one write of AREAS.VNL.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/areaimport.h"
#include "platform/forms.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class UiServices;

class TImportForm : public TDialogForm {
  Q_OBJECT
 public:
  // programDir: the profile whose area file gets the areas; areas that
  // name no own address get its first one.
  TImportForm(UiServices& ui, const std::string& programDir);

  QLabel* FileLabel = nullptr;
  QComboBox* KindBox = nullptr;  // 0: by the content; then the three kinds
  QTreeWidget* AreaList = nullptr;
  QLabel* Summary = nullptr;
  QPushButton* AllBtn = nullptr;
  QPushButton* NoneBtn = nullptr;
  QPushButton* ImportBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The columns of AreaList.
  enum Column { NameColumn, KindColumn, FormatColumn, PathColumn, DescriptionColumn, NoteColumn };

  // Reads the file: as its content shows, or as the kind chosen in
  // KindBox. False after the error box when the file cannot be read or
  // parsed (the list is then empty); a file whose kind the content does
  // not show opens with an empty list and asks for the kind.
  bool Open(const QString& path);
  // Handlers.
  void KindBoxChange();
  void AllBtnClick();
  void NoneBtnClick();
  void ImportBtnClick();

  // The areas as listed, with the check marks of the list.
  std::vector<FoundArea> ListedAreas() const;
  // After "Importieren": how many areas were appended, and the number of
  // the first.
  int Imported() const { return imported_; }
  int32_t FirstNumber() const { return firstNumber_; }

 private:
  // Reads the file as kind (nothing: by its content); false after the box.
  bool Read(std::optional<AreaSourceKind> kind);
  void FillList();
  void ShowSummary();
  // Every box of an area that can be imported.
  void CheckAll(Qt::CheckState state);
  QTreeWidgetItem* Row(size_t i) const;

  UiServices& ui_;
  std::string programDir_;
  std::string path_;
  std::vector<FoundArea> areas_;
  bool filling_ = false;
  int imported_ = 0;
  int32_t firstNumber_ = 0;
};

// The whole command: the file chosen, the dialog run. True when areas were
// imported; *firstNumber (when given) is the number of the first.
bool RunAreaImport(UiServices& ui, QWidget* owner, const std::string& programDir,
                   int32_t* firstNumber = nullptr);
