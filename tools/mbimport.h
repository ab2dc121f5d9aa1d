// varnel-mb import-areas FILE: the areas of a tosser's or reader's
// configuration appended to the area file of the profile the program would
// use, one output line per area; --dry-run lists them and writes nothing.
#pragma once

#include "tools/mbcommands.h"

int CmdImportAreas(CommandContext& c);
