/*
 * Works out the program's directories from plain texts. ProfileInputsFromEnvironment gathers the
 * inputs, LocateProfile takes the first place that applies, and EnsureProfileDir then creates it.
 * LocateProfile reads no environment variables itself, so it can be called with made-up inputs,
 * but its portable case does look at the disk.
 */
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

// An empty text becomes "/", the root directory, so callers must rule out blank input where that
// is not wanted.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// getenv gives null for an unset variable, and a std::string must not be built from null. Unset
// and empty look the same afterwards.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// An XDG base directory: the variable's value, else the default below
// HOME; with a trailing "/". By the XDG rule a relative value is ignored.
std::string XdgDir(const std::string& value, const std::string& home, const char* fallback) {
  std::string dir = Trimmed(value);
  if (dir.empty() || dir.front() != '/') dir = WithSlash(Trimmed(home)) + fallback;
  return WithSlash(dir);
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
  return {XdgDir(inputs.XdgConfigHome, inputs.Home, ".config") + "varnel/",
          ProfileSource::UserConfig};
}

std::string DemoBasesDir(const std::string& xdgDataHome, const std::string& home) {
  return XdgDir(xdgDataHome, home, ".local/share") + "varnel-demo/";
}

std::string DemoBasesDirFromEnvironment() {
  return DemoBasesDir(Env("XDG_DATA_HOME"), Env("HOME"));
}

ProfileInputs ProfileInputsFromEnvironment(const std::string& explicitDir,
                                           const std::string& executableDir) {
  return {explicitDir, Env("VARNEL_HOME"), executableDir, Env("XDG_CONFIG_HOME"), Env("HOME")};
}

std::string InstalledDataDir(const std::string& executableDir) {
  // "/opt/varnel/bin/" loses its last slash first; otherwise rfind would find that one and the
  // parent would still be the bin directory.
  std::string dir = Trimmed(executableDir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const size_t slash = dir.rfind('/');
  // For "/bin" the parent is empty and WithSlash turns it into "/". A name without a slash lies in
  // the current directory.
  const std::string parent = slash == std::string::npos ? "." : dir.substr(0, slash);
  return WithSlash(parent) + "share/varnel/";
}

std::string FindInDirectories(const std::string& name, const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    // Without this check a blank entry would search the root directory.
    if (Trimmed(dir).empty()) continue;
    const std::string path = ResolvePathCase(WithSlash(dir) + name);
    if (FileExists(path)) return path;
  }
  return std::string();
}

bool EnsureProfileDir(const ProfileLocation& location) { return ForceDirectory(location.Dir); }
