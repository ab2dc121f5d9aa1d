// varnel-mb demo DIR: the demo profile with its bases in DIR.
#include <ostream>

#include "config/demo.h"
#include "tools/mbcommands.h"
#include "tools/varnelmb.h"

int CmdDemo(CommandContext& c) {
  const std::string& dir = c.Args.Positional.at(0);
  // DIR is passed for both arguments, so the profile and its bases end up in one place.
  const DemoResult result = CreateDemoProfile(dir, dir);
  if (!result.Ok()) {
    ReportError(c.Err, result.Error, result.Code);
    // A refused directory counts as a wrong call, status 1; other failures give 3.
    return result.Status == DemoStatus::BadDirectory ? kExitUsage : kExitFailed;
  }
  for (const std::string& line : result.Areas) c.Out << line << "\n";
  c.Out << "Demo-Profil in " << result.ProfileDir
        << " angelegt. Start: VARNEL_HOME=" << result.ProfileDir << " varnel\n";
  return kExitOk;
}
