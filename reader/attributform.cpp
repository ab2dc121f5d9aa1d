#include "reader/attributform.h"

#include "reader/program.h"

TAttributForm::TAttributForm(TProgram& program) : Program(program) {
  setObjectName("AttributForm");
  setWindowTitle("Attribute");
}

void TAttributForm::FormCreate() {}

void TAttributForm::FormDestroy() {}
