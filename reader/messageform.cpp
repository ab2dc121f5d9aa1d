#include "reader/messageform.h"

#include "reader/mainform.h"
#include "reader/program.h"

TMessageForm::TMessageForm(TProgram& program) : Program(program) {
  setObjectName("MessageForm");
  setWindowTitle("Nachrichten-Liste");
  setAttribute(Qt::WA_QuitOnClose, false);
  move(111, 278);
  resize(536, 452);
}

void TMessageForm::FormCreate() {}

void TMessageForm::FormDestroy() {}

void TMessageForm::BuildMessageList(int32_t /*start*/) {}

void TMainForm::DeleteMailClick() {}
