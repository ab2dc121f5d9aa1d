// The program's command line: --help and --version print and end the
// program before any window exists, --profile DIR names the profile.
// Options of Qt itself (-platform, -style, ...) are left to Qt, which takes
// them from the arguments; what neither takes is an error. No Qt here.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
  bool Help = false;
  bool Version = false;
  // --profile DIR; empty when not given.
  std::string ProfileDir;
  // The arguments left for Qt, the program name first.
  std::vector<std::string> ForQt;
  // What is wrong with the command line (German); empty when nothing.
  std::string Error;
};

// args: the whole command line, the program name first.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The error for arguments neither the program nor Qt took (the program
// name first, as Qt leaves them); empty when there are none.
std::string UnknownArgumentsError(const std::vector<std::string>& leftByQt);

// The texts of --help and --version.
std::string HelpText();
std::string VersionText();
// Printed after an error: how to get the help.
inline constexpr const char* kHelpHint = "Hilfe: varnel --help";
