/*
 * Names a new file after one that exists: directory and stem are taken from its spelling on disk,
 * and the new extension copies its letter case position by position.
 */
#include "msgbase/core/siblingfile.h"

#include <algorithm>

#include "msgbase/core/fileio.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::string SiblingFileName(const std::string& base, const std::string& existingExt,
                            const std::string& ext) {
  const std::string existing = ResolvePathCase(base + existingExt);
  // An empty existingExt would leave model empty, and model.size() - 1 below would wrap around.
  if (existingExt.empty() || existing.size() < existingExt.size() || !FileExists(existing)) {
    return base + ext;
  }
  const size_t stemLength = existing.size() - existingExt.size();
  const std::string model = existing.substr(stemLength);
  std::string spelled = ext;
  for (size_t i = 0; i < spelled.size(); ++i) {
    // A longer ext repeats the case of the model's last character.
    const char m = model[std::min(i, model.size() - 1)];
    char& c = spelled[i];
    if (IsUpper(m) && IsLower(c)) c = static_cast<char>(c - 'a' + 'A');
    if (IsLower(m) && IsUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return existing.substr(0, stemLength) + spelled;
}
