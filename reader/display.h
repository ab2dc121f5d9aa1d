// The message display's share of the main window that other parts use.
#pragma once

#include <cstdint>

#include "reader/linerules.h"

class TMainForm;
class TMsgBase;

// Fills the header, the text buffer and the attribute boxes from a base
// positioned on message n (the base was opened for the display and is
// closed here).
void FillDisplay(TMainForm& form, TMsgBase& base, int32_t n);

// The colour of a line class in the display settings of the window.
int32_t LineColor(const TMainForm& form, LineClass lineClass);
