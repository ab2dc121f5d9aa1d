// The search dialog: it collects a search term and where, what and in which
// areas to search. No operation of this version opens it (its button and
// menu entry stay disabled), and it searches nothing itself.
#pragma once

#include "platform/forms.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TProgram;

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
  QGroupBox* RadioGroup3 = nullptr;  // "Nachrichten-Areas"
  QPushButton* BitBtn1 = nullptr;    // "Suchen"
  QPushButton* BitBtn2 = nullptr;    // "Abbruch"

  // The chosen item of a radio group (from 0).
  static int ItemIndex(const QGroupBox* group);
  static void SetItemIndex(QGroupBox* group, int index);

  void FormCreate();
  void FormDestroy();
};
