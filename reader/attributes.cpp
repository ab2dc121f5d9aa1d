// The attribute line of the header.
#include "reader/mainform.h"

void TMainForm::ZeigeAttribute() {}
void TMainForm::AttribPanelClick() {}
void TMainForm::AttribPanelMouseDown() {}
void TMainForm::AttribPanelMouseUp() {}
