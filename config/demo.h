// The demo profile, a start for someone without mail of their own: it
// writes VARNEL.INI (a user name, two own addresses, the windows open) and
// AREAS.VNL with one area per message-base format, each base filled by our
// own writers with a few German sample messages. An existing profile is
// never touched. Made by `varnel-mb demo DIR` (bases in DIR) and by the
// program's first start (bases in the user's data directory); no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class DemoStatus { Created, BadDirectory, ProfileExists, Failed };

struct DemoResult {
  DemoStatus Status = DemoStatus::Failed;
  // What went wrong, in German for the user; empty when created.
  std::string Error;
  // The error code of the step that failed, -1 when there is none.
  int Code = -1;
  // The profile directory, absolute, and one line per area made
  // ("Area 1: Netmail (F/...)").
  std::string ProfileDir;
  std::vector<std::string> Areas;

  bool Ok() const { return Status == DemoStatus::Created; }
};

// Creates the profile in profileDir and its bases below basesDir (both made
// when missing; the same directory is fine). A base that already exists
// there, from an earlier demo, is used as it is and not filled again.
DemoResult CreateDemoProfile(const std::string& profileDir, const std::string& basesDir);
