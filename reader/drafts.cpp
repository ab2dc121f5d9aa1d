/*
 * Carries an unfinished message from one run of the program to the next. KeepUnsavedComposition
 * writes it into the drafts directory, and AnnounceNewDrafts, by way of TakeNewDrafts, names it in
 * a box. The two runs share nothing but the ".neu" ending: it marks a draft as unannounced, and
 * removing it keeps the next start from naming the draft again.
 */
#include "reader/drafts.h"

#include <algorithm>
#include <string_view>

#include "msgbase/core/fileio.h"
#include "msgbase/core/wholefile.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/mainform.h"
#include "reader/program.h"

namespace {

constexpr std::string_view kNewSuffix = ".neu";

}  // namespace

std::string DraftDir(const std::string& profileDir) {
  std::string dir = profileDir;
  // An empty profile directory stays empty, which gives the relative path "Entwürfe/" and not one
  // at the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "Entwürfe/";
}

std::string KeepUnsavedComposition(TProgram& program, const QDateTime& now, std::string* error) {
  error->clear();
  if (program.MainForm == nullptr) return {};
  const QString text = program.MainForm->UnsavedComposition();
  if (text.isEmpty()) return {};
  const std::string dir = DraftDir(program.ProgramDir);
  const std::string stem = dir + ToUtf8(now.toString("yyyy-MM-dd_HH-mm-ss"));
  // Two ends within one second keep both drafts.
  std::string path = stem + ".txt";
  // Both names are tested, since an announced draft has lost its ".neu" and a later rename would
  // land on it. With x.txt taken, x_2.txt is tried next.
  for (int n = 2; FileExists(path + std::string(kNewSuffix)) || FileExists(path); ++n) {
    path = stem + "_" + std::to_string(n) + ".txt";
  }
  // Made only once there is text to keep, so an end without a composition leaves no directory
  // behind.
  if (!ForceDirectory(dir)) {
    *error = "Das Verzeichnis " + dir + " kann nicht angelegt werden.";
    return {};
  }
  const uint16_t code = WriteFileReplacing(path + std::string(kNewSuffix), ToUtf8(text));
  if (code != 0) {
    *error = "Der Entwurf " + path + " kann nicht geschrieben werden (Fehler " +
             std::to_string(code) + ").";
    return {};
  }
  return path;
}

std::vector<std::string> TakeNewDrafts(const std::string& profileDir) {
  const std::string dir = DraftDir(profileDir);
  std::vector<DirEntry> entries;
  std::vector<std::string> taken;
  if (ListDirectory(dir, &entries) != 0) return taken;
  for (const DirEntry& entry : entries) {
    if (entry.IsDirectory || !entry.Name.ends_with(kNewSuffix)) continue;
    const std::string from = dir + entry.Name;
    const std::string to = from.substr(0, from.size() - kNewSuffix.size());
    // A draft that cannot be renamed is announced under its own name.
    taken.push_back(RenameFile(from, to) == 0 ? to : from);
  }
  // The names begin with the time, so sorting puts the oldest first; "05.txt" comes before
  // "05_2.txt" because "." sorts before "_".
  std::sort(taken.begin(), taken.end());
  return taken;
}

void AnnounceNewDrafts(UiServices& ui, QWidget* owner, const std::string& profileDir) {
  const std::vector<std::string> drafts = TakeNewDrafts(profileDir);
  if (drafts.empty()) return;
  QString list;
  for (const std::string& path : drafts) list += "\n" + FromUtf8(path);
  ui.MessageBox(owner, QString::fromUtf8("Entwurf"),
                QString::fromUtf8("Beim letzten Programmende wurde eine Nachricht nicht "
                                  "gespeichert. Ihr Text steht in:") +
                    list,
                MsgButtons::Ok, MsgIcon::Information);
}
