// The search dialog.
#pragma once

#include "platform/forms.h"

class TProgram;

class TSuchForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TSuchForm(TProgram& program);

  TProgram& Program;

  void FormCreate();
  void FormDestroy();
};
