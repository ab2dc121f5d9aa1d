#include "reader/startup.h"

#include <QString>
#include <filesystem>

#include "config/profile.h"
#include "msgbase/core/filesystem.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/drafts.h"
#include "reader/firststart.h"
#include "reader/mainform.h"
#include "reader/program.h"
#include "reader/readonlyfallback.h"

namespace {

// A relative profile (--profile fido) counts from the directory the
// program was started in.
ProfileLocation Absolute(ProfileLocation location) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(location.Dir, ec);
  if (!ec) location.Dir = dir.lexically_normal().string();
  if (location.Dir.empty() || location.Dir.back() != '/') location.Dir += '/';
  return location;
}

// The ways to begin in an empty profile.
FirstStartOffer FirstStartChoices(const std::string& profileDir) {
  FirstStartOffer offer;
  offer.AddChoice(DemoAreasChoice(profileDir, DemoBasesDirFromEnvironment()));
  offer.AddChoice(ImportAreasChoice(profileDir));
  return offer;
}

// The start itself, on the file system in use.
int RunWindows(UiServices& ui, const StartOptions& options,
               const std::function<int(TProgram&)>& messageLoop) {
  const ProfileLocation profile = Absolute(
      LocateProfile(ProfileInputsFromEnvironment(options.ProfileOption, options.ExecutableDir)));
  if (!EnsureProfileDir(profile)) {
    ui.ErrorDialog(nullptr,
                   QString::fromUtf8("Das Profilverzeichnis %1 kann nicht angelegt werden.")
                       .arg(FromUtf8(profile.Dir)));
    return 1;
  }
  const bool empty = IsEmptyProfile(profile.Dir);
  TProgram program(ui, profile.Dir);
  program.DataDir = InstalledDataDir(options.ExecutableDir);
  program.CheckLoneAreaFile();
  if (empty) FirstStartChoices(profile.Dir).Run(ui, profile.Dir);
  program.CreateWindows();
  program.ShowMainWindow();
  AnnounceNewDrafts(ui, program.MainForm, profile.Dir);
  return messageLoop(program);
}

}  // namespace

int RunProgram(UiServices& ui, const StartOptions& options,
               const std::function<int(TProgram&)>& messageLoop) {
  // Bases that may be read but not written open for reading.
  ReadOnlyFallbackFileSystem readable(Fs());
  ScopedFileSystem use(&readable);
  return RunWindows(ui, options, messageLoop);
}
