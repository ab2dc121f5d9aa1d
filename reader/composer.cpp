// Composing, replying and saving.
#include "reader/mainform.h"

void TMainForm::WriteMailClick() {}
void TMainForm::Erstellen1Click() { WriteMailClick(); }
void TMainForm::ReplyMailClick() {}
void TMainForm::Antworten1Click() { ReplyMailClick(); }
void TMainForm::MailOKClick() {}
void TMainForm::MailAbortClick() {}
bool TMainForm::SaveComposedMessage() { return false; }
