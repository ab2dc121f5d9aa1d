// varnel-mb demo DIR: a profile to start with. It writes VARNEL.INI (a
// user name, two own addresses, the windows open) and AREAS.VNL with one
// area per message-base format, each base in DIR and
// filled by our own writers with a few German sample messages. An existing
// profile in DIR is never touched.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/mbcommands.h"

// The subcommand: the directory is the first positional argument.
int CmdDemo(CommandContext& c);

// Creates the profile in dir (made when missing). Returns an exit status of
// varnelmb.h; errors are written to err, the areas made to out.
int CreateDemoProfile(const std::string& dir, std::ostream& out, std::ostream& err);
