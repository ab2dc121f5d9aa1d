// Where a user's profile (VARNEL.INI, AREAS.VNL) lives. The program and
// varnel-mb find it by the same rule: the directory given on the command
// line, else VARNEL_HOME, else the executable's directory when it holds a
// configuration file (a portable install), else $XDG_CONFIG_HOME/varnel
// (~/.config/varnel).
#pragma once

#include <string>
#include <vector>

enum class ProfileSource { Option, Environment, Portable, UserConfig };

struct ProfileInputs {
  std::string ExplicitDir;    // --profile DIR; empty when not given
  std::string VarnelHome;     // $VARNEL_HOME
  std::string ExecutableDir;  // the directory of the running program
  std::string XdgConfigHome;  // $XDG_CONFIG_HOME
  std::string Home;           // $HOME
};

struct ProfileLocation {
  std::string Dir;  // always with a trailing "/"
  ProfileSource Source = ProfileSource::UserConfig;
};

// Blank values count as not given.
ProfileLocation LocateProfile(const ProfileInputs& inputs);

// The inputs from this process's environment.
ProfileInputs ProfileInputsFromEnvironment(const std::string& explicitDir,
                                           const std::string& executableDir);

// Where the program's first start puts the bases of the demo areas:
// $XDG_DATA_HOME/varnel-demo, else ~/.local/share/varnel-demo; with a
// trailing "/".
std::string DemoBasesDir(const std::string& xdgDataHome, const std::string& home);
std::string DemoBasesDirFromEnvironment();

// The data an installed program brings (the start sound): share/varnel/
// beside the bin/ directory the executable lies in, with a trailing "/".
std::string InstalledDataDir(const std::string& executableDir);

// The path of the file in the first directory that holds it (its name in
// any letter case); empty when none does. Empty directories are skipped.
std::string FindInDirectories(const std::string& name, const std::vector<std::string>& dirs);

// Creates the profile directory with its parents; false when it does not
// exist afterwards.
bool EnsureProfileDir(const ProfileLocation& location);
