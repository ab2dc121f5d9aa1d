#include "reader/unreadcount.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

#include "msgbase/core/charset.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/messagetext.h"
#include "msgbase/core/msgbase.h"
#include "msgbase/factory.h"

namespace {

// A walk or search that never ends (a damaged base) stops here, far above
// what any format holds.
constexpr size_t kMaxWalk = size_t{1} << 24;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The location without a format's own extension, which a typed path may
// carry ("echo.sqd").
std::string WithoutExtension(const std::string& path, const std::vector<std::string>& extensions) {
  const std::string lower = Lower(path);
  for (const std::string& ext : extensions) {
    if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
      return path.substr(0, path.size() - ext.size());
  }
  return path;
}

std::string Parent(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Joined(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The files of each format that change when messages come or are read.
const std::vector<std::string> kSquishExtensions = {".sqd", ".sqi", ".sql"};
const std::vector<std::string> kJamExtensions = {".jhr", ".jdt", ".jdx", ".jlr"};
const std::vector<std::string> kHudsonFiles = {"msginfo.bbs", "msgidx.bbs", "msgtoidx.bbs",
                                               "msghdr.bbs",  "msgtxt.bbs", "lastread.bbs"};
const std::vector<std::string> kEzycomFiles = {"msgcount.bbs", "lastcomb.bbs", "msgfast.bbs"};

// Ezycom keeps area n in AREA<group>/MsgH<nnn>.BBS and MsgT<nnn>.BBS.
std::vector<std::string> EzycomAreaFiles(int area) {
  if (area < 1) return {};
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", area);
  const std::string dir = "area" + std::to_string((area - 1) / 100 + 1);
  return {dir, dir + "/msgh" + digits + ".bbs", dir + "/msgt" + digits + ".bbs"};
}

}  // namespace

AreaCount CountAreaMessages(TMsgBase& base) {
  AreaCount count;
  count.LastRead = base.GetLastRead(0);
  // Only the unread part is walked (a point that reads its mail has little
  // of it); the total is the base's own count.
  int32_t unread = 0;
  if (count.LastRead < std::numeric_limits<int32_t>::max()) {
    base.SeekFrom(std::max(count.LastRead, 0) + 1);
    for (size_t steps = 0; base.Found() && steps < kMaxWalk; ++steps) {
      ++unread;
      base.SeekNext();
    }
  }
  count.Unread = unread;
  // A damaged counter does not show fewer messages than are unread.
  count.Total = std::max(base.CountMessages(), unread);
  return count;
}

int32_t FirstMessageAbove(TMsgBase& base, int32_t after) {
  if (after == std::numeric_limits<int32_t>::max()) return 0;
  base.SeekFrom(std::max(after, 0) + 1);
  if (!base.Found()) return 0;
  base.ReadHeader();
  const int32_t number = base.GetMsgNumber();
  return number > after ? number : 0;
}

std::vector<PersonalHit> FindUnreadPersonal(TMsgBase& base, const std::string& name,
                                            const CharsetChoice& charsets) {
  std::vector<PersonalHit> hits;
  const int32_t lastRead = base.GetLastRead(0);
  // Nothing unread, nothing to search.
  if (name.empty() || FirstMessageAbove(base, lastRead) == 0) return hits;
  size_t seen = 0;
  // The name as the area's messages store it, and in UTF-8 for those with
  // a CHRS of their own.
  const std::string stored = EncodeText(charsets.Default, name).Bytes;
  for (base.FindPersonalFirst(stored, name); base.PersonalFound() && seen < kMaxWalk;
       base.FindPersonalNext(), ++seen) {
    base.ReadHeader();
    const int32_t number = base.GetMsgNumber();
    if (number <= lastRead) continue;
    // One call after the other, in this order.
    PersonalHit hit;
    hit.Number = number;
    hit.From = base.GetFromName();
    hit.Subject = base.GetSubject();
    hit.Date = base.GetDateText();
    hit.Time = base.GetTimeText();
    hit.TextCharset = HeaderCharset(base, charsets);
    hits.push_back(std::move(hit));
  }
  return hits;
}

std::vector<std::string> BaseWatchPaths(const std::string& areaId) {
  if (areaId.size() < 2) return {};
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(areaId[0])));
  std::string location = AreaIdLocation(areaId);
  int number = 0;
  if (letter == 'H' || letter == 'E') {
    size_t digits = 0;
    while (digits < location.size() && digits < 6 &&
           std::isdigit(static_cast<unsigned char>(location[digits]))) {
      number = number * 10 + (location[digits] - '0');
      ++digits;
    }
    location = location.substr(digits);
  }
  while (location.size() > 1 && location.back() == '/') location.pop_back();
  if (location.empty()) return {};

  std::string dir;
  std::vector<std::string> files;
  switch (letter) {
    case 'S':
    case 'J': {
      const std::vector<std::string>& extensions =
          letter == 'S' ? kSquishExtensions : kJamExtensions;
      const std::string base = WithoutExtension(location, extensions);
      dir = Parent(base);
      for (const std::string& ext : extensions) files.push_back(base + ext);
      break;
    }
    case 'F':
      dir = location;
      files.push_back(Joined(dir, "lastread"));
      break;
    case 'H':
      dir = location;
      for (const std::string& name : kHudsonFiles) files.push_back(Joined(dir, name));
      break;
    case 'E':
      dir = location;
      for (const std::string& name : kEzycomFiles) files.push_back(Joined(dir, name));
      for (const std::string& name : EzycomAreaFiles(number)) files.push_back(Joined(dir, name));
      break;
    default:
      return {};
  }
  std::vector<std::string> paths;
  const std::string realDir = ResolvePathCase(dir);
  if (DirectoryExists(realDir)) paths.push_back(realDir);
  for (const std::string& file : files) {
    const std::string real = ResolvePathCase(file);
    if (FileExists(real) || DirectoryExists(real)) paths.push_back(real);
  }
  return paths;
}
