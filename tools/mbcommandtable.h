// The command table of varnel-mb: each subcommand with its usage line, the
// number of its arguments, its options and what they do, and the function
// that runs it. The usage, `varnel-mb help COMMAND` and the manual page are
// all made from this one table.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/mbcommands.h"

// An option: its name, the placeholder of its value (valued options) and
// what it does. A bare name ("--from") is an option without description.
struct CommandOption {
  CommandOption(const char* name, const char* value = "", const char* text = "")
      : Name(name), Value(value), Text(text) {}
  std::string Name;
  std::string Value;
  std::string Text;
};

struct Command {
  const char* Name;
  const char* Usage;
  size_t MinArgs, MaxArgs;  // after AREAID (or the command's first argument)
  std::vector<CommandOption> Valued, Flags;
  int (*Run)(CommandContext&);
  // What the command does, for the help and the manual page.
  const char* Summary = "";
};

// Every subcommand, in the order of the usage.
const std::vector<Command>& Commands();

// The exit statuses with their meaning (see varnelmb.h).
struct ExitStatus {
  int Code;
  const char* Meaning;
};
const std::vector<ExitStatus>& ExitStatuses();

// The names of the attributes --attr takes and the output shows.
const char* AttributeNamesText();
