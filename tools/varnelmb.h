// varnel-mb: the command-line tool on one message base, through TMsgBase
// and the factory only, so every format works with it unchanged.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNoBase = 2;
constexpr int kExitFailed = 3;
constexpr int kExitFindings = 4;  // check: the files do not fit together

// Runs one subcommand; args without the program name. Arguments, standard
// input and output are UTF-8; errors go to err with their numeric code.
int RunVarnelMb(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err);
