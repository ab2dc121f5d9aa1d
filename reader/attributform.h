// The attribute dialog.
#pragma once

#include "platform/forms.h"

class TProgram;

class TAttributForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TAttributForm(TProgram& program);

  TProgram& Program;

  void FormCreate();
  void FormDestroy();
};
