// varnel-mb node: nodelist entries by address or by sysop name, as JSON
// Lines, from the directory given with --nodelist or set in the profile
// ([Optionen] Nodeliste of VARNEL.INI).
#pragma once

#include "tools/mbcommands.h"

int CmdNode(CommandContext& c);
