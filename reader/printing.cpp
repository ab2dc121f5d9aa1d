// Printing the displayed message; the printer set-up; the search dialog.
#include "reader/mainform.h"

void TMainForm::PrintMailClick() {}
void TMainForm::Drucken1Click() { PrintMailClick(); }
void TMainForm::DruckereinstellenClick() {}
void TMainForm::SearchMailClick() {}
