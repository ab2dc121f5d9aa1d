// The message display: header, text buffer, drawing, stepping, the display
// settings of the paint box's context menu.
#include "platform/canvas.h"
#include "reader/mainform.h"

void TMainForm::ShowLastReadMessage() {}
void TMainForm::ShowSelectedMessage() {}
void TMainForm::LastMsg() {}
void TMainForm::NextMsg() {}
void TMainForm::PaintBox1Paint(Canvas& canvas) { canvas.FillRect(canvas.ClipRect(), ColorHintergrund); }
void TMainForm::Schriftart1Click() {}
void TMainForm::Hintergrund1Click() {}
void TMainForm::Tearlinefarbe1Click() {}
void TMainForm::Quotingfarbe1Click() {}
void TMainForm::Originfarbe1Click() {}
void TMainForm::Sonstige1Click() {}
void TMainForm::SetUpDisplay() {}
