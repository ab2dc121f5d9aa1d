/*
 * Sorts an argument list into positionals, flags and valued options in one pass that stops at the
 * first error, leaving in *parsed what was collected until then. ParseNumber is separate: commands
 * run it afterwards on texts that should be numbers.
 */
#include "tools/mbargs.h"

#include <algorithm>

#include "msgbase/core/text.h"

std::string ParsedArgs::Get(const std::string& option) const {
  auto it = Options.find(option);
  return it == Options.end() ? std::string() : it->second;
}

bool ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
               const std::vector<std::string>& flags, ParsedArgs* parsed, std::string* error) {
  *parsed = ParsedArgs{};
  auto contains = [](const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      parsed->Positional.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;
    } else if (contains(flags, a)) {
      parsed->Flags.insert(a);
    } else if (contains(valued, a)) {
      if (i + 1 >= args.size()) {
        *error = "Option " + a + " braucht einen Wert";
        return false;
      }
      // The next argument is taken whatever it looks like, so "--from --echo" stores "--echo" as
      // the value. emplace does not overwrite, and its false result marks the duplicate.
      if (!parsed->Options.emplace(a, args[++i]).second) {
        *error = "Option " + a + " ist doppelt angegeben";
        return false;
      }
    } else {
      *error = "Unbekannte Option " + a;
      return false;
    }
  }
  return true;
}

bool ParseNumber(const std::string& text, int64_t min, int64_t max, int64_t* value) {
  int32_t v = 0;
  // v has 32 bits, so a larger max widens nothing. *value stays untouched on failure.
  if (text.empty() || text[0] == '+' || !TextToInt(text, &v) || v < min || v > max) return false;
  *value = v;
  return true;
}
