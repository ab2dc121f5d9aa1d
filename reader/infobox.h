// The about box "Information über Varnel".
#pragma once

#include "platform/forms.h"

class QLabel;
class QPushButton;
class TProgram;

// The widget pointers do not own: labels and button are children of the dialog or its panel, and
// Qt deletes them with it.
class TInfoBox : public TDialogForm {
  Q_OBJECT
 public:
  explicit TInfoBox(TProgram& program);

  void FormCreate() {}
  void FormDestroy() {}

  QLabel* ProgramIcon = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Comments = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* Label1 = nullptr;  // "Beta-Testversion", left
  QLabel* Label2 = nullptr;  // "Beta-Testversion", right
  QPushButton* OKButton = nullptr;
  QLabel* ProgName = nullptr;  // hidden

 private:
  // Kept as a reference, so the program must outlive the box.
  TProgram& program_;
};
