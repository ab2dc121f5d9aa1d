#include "reader/suchform.h"

#include "reader/program.h"

TSuchForm::TSuchForm(TProgram& program) : Program(program) {
  setObjectName("SuchForm");
  setWindowTitle("Suchen");
}

void TSuchForm::FormCreate() {}

void TSuchForm::FormDestroy() {}
