// The search dialog: a search term and where, what and in which areas to
// search. "Suchen" starts the search it describes; its results come into
// the result window as they are found.
#pragma once

#include <vector>

#include "msgbase/search.h"
#include "platform/forms.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TProgram;
class TSuchErgebnisForm;

class TSuchForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TSuchForm(TProgram& program);

  TProgram& Program;

  QGroupBox* GroupBox1 = nullptr;    // "Suchbegriff"
  QLineEdit* Edit1 = nullptr;        // the term, kept in lower case
  QCheckBox* CheckBox1 = nullptr;    // "Persönliche Nachrichten"
  QGroupBox* RadioGroup1 = nullptr;  // "Suchbereich"
  QGroupBox* RadioGroup2 = nullptr;  // "Nachrichten-Status"
  QGroupBox* RadioGroup3 = nullptr;  // "Nachrichten-Areas", with "Diese Area"
  QPushButton* BitBtn1 = nullptr;    // "Suchen"
  QPushButton* BitBtn2 = nullptr;    // "Abbruch"

  // The chosen item of a radio group (from 0).
  static int ItemIndex(const QGroupBox* group);
  static void SetItemIndex(QGroupBox* group, int index);

  // The results of the last search (made with the first one).
  TSuchErgebnisForm* Ergebnis = nullptr;

  void FormCreate();
  void FormDestroy();
  // Shows the dialog; "Suchen" starts the search in the result window.
  void SearchMailClick(QWidget* owner);
  // What the dialog's choices ask for, and the areas they take from the
  // area file.
  SearchQuery Query() const;
  std::vector<SearchAreaRef> ChosenAreas() const;
  // Starts the search of the choices in the result window.
  void StartSearch();
};
