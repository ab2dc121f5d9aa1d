/*
 * Joins directory and file name; an empty directory leaves the name bare.
 */
#include "config/catalogue.h"

std::string ProgramFilePath(const std::string& programDir, const std::string& name) {
  if (programDir.empty()) return name;
  if (programDir.back() == '/') return programDir + name;
  return programDir + "/" + name;
}
