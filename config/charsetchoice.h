// The charset settings of the two configuration files as the readers and
// the composer apply them: the area's charset, else the program's
// ([Optionen] Zeichensatz), else Windows-1252; an unknown name counts as
// none. The area's "CHRS-Angaben ignorieren" makes its charset win over
// what the messages name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/catalogue.h"
#include "msgbase/core/charsetkludge.h"

// The program's charset.
Charset ProgramCharset(const MainIni& ini);
// How the messages of area n are read; its Default is also the charset new
// messages and replies in the area are written in.
CharsetChoice AreaCharsetChoice(const MainIni& ini, const AreaFile& areas, int32_t n);
// The same for areas 1 .. count (element n-1 for area n), each file read
// once.
std::vector<CharsetChoice> AreaCharsetChoices(const MainIni& ini, const AreaFile& areas,
                                              int32_t count);
