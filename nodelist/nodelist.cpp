/*
 * Opens the lists of a directory for lookups, from a saved index if possible. OpenNodelist scans
 * the directory and compares what it finds with the files recorded in the index; if they differ,
 * ReadListFiles sends the chosen lists through one parser, and the entries are serialized, loaded
 * into the caller's index and then saved. A failure to save is kept apart from the error of the
 * result, which stays Ok. Progress and cancelling act between the pieces read.
 */
#include "nodelist/nodelist.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "msgbase/core/crc32.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/filesystem.h"
#include "msgbase/core/text.h"
#include "msgbase/core/wholefile.h"
#include "nodelist/cp437.h"
#include "nodelist/nodelistparser.h"

namespace {

// Pieces in which the lists are read: progress and cancel between them.
constexpr size_t kPiece = 256 * 1024;

// A lone "/" stays, so the root directory doesn't turn into an empty path.
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

bool Cancelled(const NodelistBuildControl& control) {
  // A null Cancel means the build can't be stopped. Relaxed order is enough, as the flag announces
  // no other data.
  return control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed);
}

// The index there, when it is sound and made from exactly these files.
bool FittingIndex(const std::string& indexPath, const std::string& dir,
                  const std::vector<ListFileInfo>& candidates, NodelistIndex* index) {
  std::string bytes;
  bool exists = false;
  if (ReadFileWhole(ResolvePathCase(indexPath), &bytes, &exists) != 0 || !exists) return false;
  if (!NodelistIndex::Parse(std::move(bytes), index)) return false;
  std::vector<IndexedListFile> known = index->Files();
  // The files are compared position by position, so the scan has to give them in the same order
  // each time. The directory is compared too, since the index file's name holds only a checksum of
  // it.
  bool fits = index->Directory() == dir && known.size() == candidates.size();
  for (size_t i = 0; fits && i < known.size(); ++i) fits = known[i].File == candidates[i];
  // The index was already filled by Parse; it is emptied so that no lookup uses entries from other
  // lists.
  if (!fits) *index = NodelistIndex();
  return fits;
}

}  // namespace

NodelistResult NodelistResult::Failed(NodelistError error, std::string path, uint16_t code) {
  NodelistResult result;
  result.error_ = error;
  result.path_ = std::move(path);
  result.code_ = code;
  return result;
}

void NodelistResult::SetIndexWriteFailed(std::string indexPath, uint16_t code) {
  indexPath_ = std::move(indexPath);
  // 0 stands for "saved" in IndexWriteMessage, so a failure without a code gets 31 to remain
  // visible.
  indexWriteCode_ = code == 0 ? 31 : code;
}

std::string NodelistResult::Message() const {
  switch (error_) {
    case NodelistError::None:
      return std::string();
    case NodelistError::NoDirectory:
      return "Verzeichnis der Nodeliste nicht gefunden: " + path_;
    case NodelistError::NoListFiles:
      return "Keine Nodeliste in " + path_;
    case NodelistError::ReadFailed:
      return "Nodeliste nicht lesbar: " + path_;
    case NodelistError::Cancelled:
      return "Aufbau des Nodelisten-Index abgebrochen.";
  }
  return std::string();
}

std::string NodelistResult::IndexWriteMessage() const {
  if (indexWriteCode_ == 0) return std::string();
  return "Nodelisten-Index nicht geschrieben: " + indexPath_;
}

std::string NodelistCacheDir(const std::string& xdgCacheHome, const std::string& home) {
  // The XDG rule: a relative value is ignored.
  std::string base = !xdgCacheHome.empty() && xdgCacheHome.front() == '/'
                         ? WithoutSlash(xdgCacheHome)
                         : WithoutSlash(home) + "/.cache";
  // With a home of "/home/u/" and an empty or relative cache value this gives
  // "/home/u/.cache/varnel".
  return base + "/varnel";
}

std::string NodelistCacheDirFromEnvironment() {
  return NodelistCacheDir(Env("XDG_CACHE_HOME"), Env("HOME"));
}

std::string NodelistIndexPath(const std::string& cacheDir, const std::string& listDir) {
  char name[32];
  // The slash is taken off first so that "/lists" and "/lists/" share one index. OpenNodelist
  // brings the directory into the same form; the two must stay alike.
  const uint32_t crc = ~Crc32Text(0xFFFFFFFFu, WithoutSlash(ExpandPath(listDir)));
  std::snprintf(name, sizeof name, "nodelist-%08x.idx", crc);
  return AddBackslash(WithoutSlash(cacheDir)) + name;
}

std::vector<NodeEntry> FindTypedSysop(const NodelistIndex& index, const std::string& utf8Name) {
  std::string name;
  // On failure name holds "?" in place of the lacking characters, and a search for it would be for
  // a different name.
  if (!Utf8ToCp437(utf8Name, &name)) return {};
  return index.FindSysop(name);
}

NodelistResult ReadListFiles(const std::string& listDir, const std::vector<ListFileInfo>& files,
                             const NodelistBuildControl& control, std::vector<NodeEntry>* entries,
                             uint32_t* damagedLines) {
  // Entries are handed over only after the last file, so a failed or cancelled read leaves this
  // empty.
  entries->clear();
  *damagedLines = 0;
  int64_t total = 0, done = 0;
  for (const ListFileInfo& f : files) total += f.Size;
  const std::string dir = AddBackslash(ResolvePathCase(listDir));
  // One parser serves all the files and gathers their entries in the order of files.
  NodelistParser parser;
  std::string piece(kPiece, '\0');
  for (const ListFileInfo& f : files) {
    const std::string path = dir + f.Name;
    std::unique_ptr<FsFile> file;
    if (uint16_t code = Fs().Open(path, OpenAccess::ReadOnly, OpenDisposition::Existing, &file)) {
      return NodelistResult::Failed(NodelistError::ReadFailed, path, code);
    }
    parser.StartFile();
    // The offset moves by what was really read, and a read of 0 bytes ends the file. With full
    // reads, a list of 600 KB takes pieces of 256, 256 and 88 KB.
    for (int64_t offset = 0;;) {
      if (Cancelled(control)) {
        file->Close();
        return NodelistResult::Failed(NodelistError::Cancelled, path);
      }
      size_t got = 0;
      if (uint16_t code = file->ReadAt(offset, piece.data(), piece.size(), &got)) {
        file->Close();
        return NodelistResult::Failed(NodelistError::ReadFailed, path, code);
      }
      if (got == 0) break;
      // A piece may end in the middle of a line, so the parser has to carry the rest over to the
      // next call; FinishFile tells it that nothing more follows.
      parser.Feed(std::string_view(piece.data(), got));
      offset += static_cast<int64_t>(got);
      done += static_cast<int64_t>(got);
      // total comes from the sizes found by the scan. A list that has grown since would pass it,
      // so done is capped: 120 bytes read of 100 are reported as 100 of 100.
      if (control.Progress) control.Progress(std::min(done, total), total);
    }
    parser.FinishFile();
    file->Close();
  }
  *entries = std::move(parser.Entries());
  *damagedLines = parser.DamagedLines();
  return NodelistResult();
}

NodelistResult OpenNodelist(const std::string& listDir, const std::string& indexPath,
                            const NodelistBuildControl& control, NodelistIndex* index) {
  *index = NodelistIndex();
  const std::string dir = WithoutSlash(ExpandPath(listDir));
  if (listDir.empty() || !DirectoryExists(dir)) {
    // The path is reported as the caller gave it, not in its expanded form.
    return NodelistResult::Failed(NodelistError::NoDirectory, listDir);
  }
  std::vector<ListFileInfo> candidates;
  if (uint16_t code = ScanListDirectory(dir, &candidates)) {
    return NodelistResult::Failed(NodelistError::ReadFailed, dir, code);
  }
  if (candidates.empty()) return NodelistResult::Failed(NodelistError::NoListFiles, dir);
  // The comparison takes in all candidates, not just the chosen lists, so a change to a file that
  // is not read also leads to a rebuild.
  if (FittingIndex(indexPath, dir, candidates, index)) return NodelistResult();

  std::vector<ListFileInfo> chosen = ChooseListFiles(dir, candidates);
  std::vector<NodeEntry> entries;
  uint32_t damaged = 0;
  NodelistResult result = ReadListFiles(dir, chosen, control, &entries, &damaged);
  if (!result.Ok()) return result;
  // Set only after the lists were read, so a failed result never counts as rebuilt.
  result.SetRebuilt();

  std::vector<IndexedListFile> files;
  for (const ListFileInfo& c : candidates) {
    // Candidates that were not read are recorded as well, marked false; without them the count
    // would differ on the next run and the index would never fit.
    bool read = std::find(chosen.begin(), chosen.end(), c) != chosen.end();
    files.push_back({c, read});
  }
  std::string bytes = NodelistIndex::Serialize(dir, files, entries, damaged);
  // The index is loaded from the new bytes before they are saved, so lookups don't depend on the
  // write succeeding.
  if (bytes.empty() || !NodelistIndex::Parse(bytes, index)) {
    result.SetIndexWriteFailed(indexPath, ErrNoMemory);
    return result;
  }
  const size_t slash = indexPath.rfind('/');
  // A bare file name or a file directly under "/" has no directory to create.
  if (slash != std::string::npos && slash > 0) ForceDirectory(indexPath.substr(0, slash));
  if (uint16_t code = WriteFileReplacing(ResolvePathCase(indexPath), bytes)) {
    // Only the write code changes here; the caller can go on with the index in memory.
    result.SetIndexWriteFailed(indexPath, code);
  }
  return result;
}
