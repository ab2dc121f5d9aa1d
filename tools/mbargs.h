// Argument parsing of varnel-mb: positional arguments, options with a value
// ("--from N") and flags ("--echo").
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ParsedArgs {
  std::vector<std::string> Positional;
  std::map<std::string, std::string> Options;
  std::set<std::string> Flags;

  bool Has(const std::string& option) const { return Options.count(option) != 0; }
  std::string Get(const std::string& option) const;
};

// False with a German message in *error for an unknown option, an option
// without its value or one given twice. "--" ends the options.
bool ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
               const std::vector<std::string>& flags, ParsedArgs* parsed, std::string* error);

// A decimal number within min..max, nothing else.
bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t* value);
