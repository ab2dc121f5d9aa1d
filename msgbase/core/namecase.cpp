/*
 * Tells the letter case of a file name and respells names to match it. ExistingNameCase resolves a
 * path to its spelling on disk and classifies only the last component; its result can be handed to
 * InCase for a new name.
 */
#include "msgbase/core/namecase.h"

#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"

NameCase CaseOf(const std::string& name) {
  bool lower = false, upper = false;
  for (char ch : name) {
    lower = lower || (ch >= 'a' && ch <= 'z');
    upper = upper || (ch >= 'A' && ch <= 'Z');
  }
  // Equal flags mean both cases or neither: "Ab" and "123" are both Mixed.
  if (lower == upper) return NameCase::Mixed;
  return lower ? NameCase::Lower : NameCase::Upper;
}

std::string InCase(const std::string& name, NameCase nameCase) {
  switch (nameCase) {
    case NameCase::Upper:
      return UpperText(name);
    case NameCase::Lower: {
      std::string lowered = name;
      for (char& ch : lowered) ch = LowerChar(ch);
      return lowered;
    }
    case NameCase::Mixed:
      break;
  }
  return name;
}

bool ExistingNameCase(const std::string& path, NameCase* nameCase) {
  // A trailing slash would leave an empty last component, which reads as Mixed.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  if (!FileExists(trimmed) && !DirectoryExists(trimmed)) return false;
  std::string real = ResolvePathCase(trimmed);
  size_t slash = real.rfind('/');
  *nameCase = CaseOf(slash == std::string::npos ? real : real.substr(slash + 1));
  return true;
}
