/*
 * Finds the folder of real bases and makes writable copies of its parts. CopyRealBases gets the
 * folder from RealBasesDir and passes its "" on.
 */
#include "msgbase/core/realbases.h"

#include <cstdlib>
#include <filesystem>

std::string RealBasesDir() {
  std::string dir = VARNEL_REALBASES;
  // A variable that is set wins even when empty, which then gives "".
  if (const char* given = std::getenv("VARNEL_REALBASES")) dir = given;
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return std::string();
  return dir;
}

std::string CopyRealBases(const std::string& part, const std::string& dir) {
  const std::string real = RealBasesDir();
  if (real.empty() || !std::filesystem::is_directory(real + "/" + part)) return std::string();
  // Only the last name is kept: "hpt/msgbase" lands in dir/msgbase.
  const std::string copy = dir + "/" + std::filesystem::path(part).filename().string();
  std::filesystem::copy(real + "/" + part, copy, std::filesystem::copy_options::recursive);
  // The originals are read-only; the tests change their copies.
  std::filesystem::permissions(copy, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add);
  // A directory gets its permissions when it is visited, before the iterator steps into it; the
  // top folder was opened up beforehand.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(copy)) {
    const auto perms = entry.is_directory() ? std::filesystem::perms::owner_all
                                            : std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::owner_write;
    std::filesystem::permissions(entry.path(), perms, std::filesystem::perm_options::add);
  }
  return copy;
}
