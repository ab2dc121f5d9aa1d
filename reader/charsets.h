// The charsets of the open area as the windows use them: how its messages
// are read (the area's charset, else the program's, and whether the
// messages' charset lines count) and which charset new messages get.
#pragma once

#include "msgbase/core/charsetkludge.h"

class TProgram;

// The active area's setting.
CharsetChoice ActiveAreaCharsets(const TProgram& program);
