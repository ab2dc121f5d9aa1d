// The message list window.
#pragma once

#include <cstdint>

#include "platform/forms.h"

class TProgram;

class TMessageForm : public TWindowForm {
  Q_OBJECT
 public:
  explicit TMessageForm(TProgram& program);

  TProgram& Program;

  void FormCreate();
  void FormDestroy();

  // Rebuilds the list of the active area from the first message whose
  // number is at least start.
  void BuildMessageList(int32_t start);
};
