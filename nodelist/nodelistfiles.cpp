/*
 * Picks the files to read out of a list directory in two steps. The scan reduces the raw directory
 * listing to candidates by name and file type and records their size and time; the choice then
 * groups those candidates by family and keeps one of each. Editions are ranked by a pair of day
 * and file time, and a file is opened for this only where its family has two or more members.
 * Nothing is kept between calls.
 */
#include "nodelist/nodelistfiles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "msgbase/core/datetime.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/filesystem.h"
#include "msgbase/core/text.h"
#include "nodelist/nodelistparser.h"

namespace {

constexpr int64_t kNsPerDay = 86400LL * 1000000000LL;

bool IsDayNumber(const std::string& ext) {
  return ext.size() == 3 &&
         std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The extension starts at the first dot, so "A.B.352" is refused: what follows that dot is
// "B.352", not three digits.
bool IsListName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  if (UpperText(ListFamily(name)).find("DIFF") != std::string::npos) return false;
  size_t dot = name.find('.');
  return dot == std::string::npos || IsDayNumber(name.substr(dot + 1));
}

std::string Joined(const std::string& dir, const std::string& name) {
  return AddBackslash(dir) + name;
}

// The first line of a file, at most 256 bytes of it.
std::string FirstLine(const std::string& path) {
  std::unique_ptr<FsFile> file;
  // A file that cannot be opened or read gives an empty line instead of an error, so it stays a
  // candidate.
  if (Fs().Open(path, OpenAccess::ReadOnly, OpenDisposition::Existing, &file) != 0) return {};
  std::string line(256, '\0');
  size_t done = 0;
  if (file->ReadAt(0, line.data(), line.size(), &done) != 0) done = 0;
  file->Close();
  line.resize(done);
  size_t end = line.find_first_of("\r\n\x1A");
  if (end != std::string::npos) line.resize(end);
  return line;
}

// Newer editions have larger keys: the day (of the first line, else of the
// file time), then the file time.
std::tuple<int64_t, int64_t> EditionKey(const std::string& dir, const ListFileInfo& file) {
  int year = 0, month = 0, day = 0;
  // Both sources must count in the same unit to be comparable: a file time of 1797724800 s is day
  // 20807 since 1970, which gives 2461395.
  int64_t dayNumber = file.ModifiedNs / kNsPerDay + 2440588;  // Julian day of 1970-01-01
  if (ParseNodelistDate(FirstLine(Joined(dir, file.Name)), &year, &month, &day)) {
    dayNumber = DateToJulianDay(year, month, day);
  }
  return {dayNumber, file.ModifiedNs};
}

}  // namespace

std::string ListFamily(const std::string& name) {
  std::string family = UpperText(name);
  size_t dot = family.find('.');
  if (dot != std::string::npos && IsDayNumber(family.substr(dot + 1))) family.resize(dot);
  return family;
}

uint16_t ScanListDirectory(const std::string& dir, std::vector<ListFileInfo>* files) {
  files->clear();
  std::vector<DirEntry> entries;
  if (uint16_t code = ListDirectory(dir, &entries)) return code;
  const std::string realDir = ResolvePathCase(dir);
  for (const DirEntry& e : entries) {
    if (e.IsDirectory || !IsListName(e.Name)) continue;
    FileInfo info;
    if (Fs().Stat(Joined(realDir, e.Name), &info) != 0 || info.IsDirectory) continue;
    files->push_back({e.Name, info.Size, info.ModifiedNs});
  }
  // Bytewise order, capitals before small letters, makes the result independent of the order in
  // which the directory was listed.
  std::sort(files->begin(), files->end(),
            [](const ListFileInfo& a, const ListFileInfo& b) { return a.Name < b.Name; });
  return 0;
}

std::vector<ListFileInfo> ChooseListFiles(const std::string& dir,
                                          const std::vector<ListFileInfo>& candidates) {
  std::map<std::string, std::vector<const ListFileInfo*>> families;
  for (const ListFileInfo& file : candidates) families[ListFamily(file.Name)].push_back(&file);
  const std::string realDir = ResolvePathCase(dir);
  std::vector<ListFileInfo> chosen;
  for (const auto& [family, files] : families) {
    const ListFileInfo* newest = files.front();
    if (files.size() > 1) {
      std::tuple<int64_t, int64_t> newestKey = EditionKey(realDir, *newest);
      for (size_t i = 1; i < files.size(); ++i) {
        std::tuple<int64_t, int64_t> key = EditionKey(realDir, *files[i]);
        // Strictly greater: with equal keys the earlier candidate stays.
        if (key > newestKey) {
          newest = files[i];
          newestKey = key;
        }
      }
    }
    chosen.push_back(*newest);
  }
  // The map already yields the families by name; a stable partition keeps that order among the
  // rest.
  std::stable_partition(chosen.begin(), chosen.end(), [](const ListFileInfo& file) {
    return ListFamily(file.Name) == "NODELIST";
  });
  return chosen;
}
