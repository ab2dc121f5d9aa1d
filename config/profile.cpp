#include "config/profile.h"

#include <cstdlib>

#include "msgbase/core/fileio.h"

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

ProfileLocation LocateProfile(const ProfileInputs& inputs) {
  if (!Trimmed(inputs.ExplicitDir).empty()) {
    return {WithSlash(Trimmed(inputs.ExplicitDir)), ProfileSource::Option};
  }
  if (!Trimmed(inputs.VarnelHome).empty()) {
    return {WithSlash(Trimmed(inputs.VarnelHome)), ProfileSource::Environment};
  }
  const std::string exeDir = Trimmed(inputs.ExecutableDir);
  if (!exeDir.empty() && (FileExists(WithSlash(exeDir) + "VARNEL.INI") ||
                          FileExists(WithSlash(exeDir) + "AREAS.VNL"))) {
    return {WithSlash(exeDir), ProfileSource::Portable};
  }
  std::string config = Trimmed(inputs.XdgConfigHome);
  // The XDG rule: a relative value is ignored.
  if (config.empty() || config.front() != '/') {
    config = WithSlash(Trimmed(inputs.Home)) + ".config";
  }
  return {WithSlash(WithSlash(config) + "varnel"), ProfileSource::UserConfig};
}

ProfileInputs ProfileInputsFromEnvironment(const std::string& explicitDir,
                                           const std::string& executableDir) {
  return {explicitDir, Env("VARNEL_HOME"), executableDir, Env("XDG_CONFIG_HOME"), Env("HOME")};
}

bool EnsureProfileDir(const ProfileLocation& location) { return ForceDirectory(location.Dir); }
