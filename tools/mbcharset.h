// The charsets of varnel-mb: messages are read as the program reads them
// (their charset lines, else the area's charset from the profile's area
// file, else the program's), and posted in the area's charset; --charset
// NAME names the area's charset instead.
#pragma once

#include <string>
#include <vector>

#include "msgbase/core/charsetkludge.h"
#include "tools/mbcommands.h"

// The charsets of the area identifier; false after reporting a name
// --charset gives that is not known (a usage error).
bool CommandCharsets(CommandContext& c, CharsetChoice* choice);
// The same for another area identifier of the command.
bool CommandCharsets(CommandContext& c, const std::string& areaId, CharsetChoice* choice);

// The texts in the charset; false after reporting the characters it
// cannot hold ("Diese Zeichen passen nicht in den Zeichensatz …: …"),
// where nothing may be written.
bool EncodeAll(CommandContext& c, Charset charset, const std::vector<std::string>& utf8,
               std::vector<std::string>* bytes);
