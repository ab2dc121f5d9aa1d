// The program's start as main() runs it: the profile found and made, the
// question about a lone area file, the first-start offer in an empty
// profile, the windows, the message loop, and the end that saves every
// window's state into the profile.
#pragma once

#include <functional>
#include <string>

class TProgram;
class UiServices;

struct StartOptions {
  std::string ProfileOption;  // --profile DIR; empty when not given
  std::string ExecutableDir;  // the directory of the running program
};

// The exit status: what the message loop returned, or 1 when the profile
// directory cannot be made (after its error dialog). While it runs, bases
// that can be read but not written open for reading (readonlyfallback.h). messageLoop runs
// once the main window is shown; the windows end when it returns.
// VARNEL_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and HOME come from the
// environment.
int RunProgram(UiServices& ui, const StartOptions& options,
               const std::function<int(TProgram&)>& messageLoop);
