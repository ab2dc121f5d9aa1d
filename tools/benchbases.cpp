#include "tools/benchbases.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "msgbase/factory.h"

namespace bench {

namespace {

namespace fs = std::filesystem;

}  // namespace

const Format kFormats[5] = {
    {"Fido", 'F', "", "", "", 31999},
    {"Hudson", 'H', "005", "", "", 5000},
    {"Squish", 'S', "", "/base", "", 0},
    {"Jam", 'J', "", "/base", "", 0},
    {"Ezycom", 'E', "0012", "", "AREA1", 65535},
};

namespace {

const char* const kBuildVersion = "v1";  // part of the cache names: change with the texts

}  // namespace

int Largest(const Format& f) { return f.Limit == 0 ? 100000 : f.Limit - kSaves; }

std::vector<int> Sizes(const Format& f) {
  std::vector<int> sizes;
  for (int n : {1000, 10000}) {
    if (n < Largest(f)) sizes.push_back(n);
  }
  sizes.push_back(Largest(f));
  return sizes;
}

std::string Words::Line(size_t width) {
  static const char* const kWords[] = {
      "der",        "die",      "und",     "Nachricht", "Point",    "Node",    "Netz",
      "Tosser",     "Mailer",   "heute",   "gestern",   "wieder",   "nicht",   "mit",
      "FidoNet",    "Echo",     "Area",    "Modem",     "Polling",  "Sysop",   "Uhr",
      "vielleicht", "trotzdem", "Antwort", "Frage",     "Programm", "Version", "Fehler",
      "schon",      "noch",     "immer",   "aber",      "also",     "Gruss",   "Zeit"};
  std::string line;
  while (line.size() < width) {
    if (!line.empty()) line += ' ';
    line += kWords[Next(sizeof kWords / sizeof kWords[0])];
  }
  return line;
}

uint16_t SaveOne(TMsgBase& base, int i) {
  Words w(static_cast<uint32_t>(i));
  base.PutMailType(MailTypeEcho);
  if (!base.StartNewMessage()) return 1;
  base.PutFromName(i % 3 == 0 ? "Hans Meier" : "Karl-Heinz Schulze");
  base.PutToName(i % kPersonalEvery == 0 ? kUser : "Alle");
  base.PutSubject("Re: " + w.Line(20 + w.Next(30)));
  base.PutOrigAddr({2, 240, static_cast<uint16_t>(5 + i % 40), 0});
  base.PutDestAddr({2, 240, 1, 0});
  char date[16], time[8];
  std::snprintf(date, sizeof date, "%02d-%02d-96", 1 + i % 12, 1 + i % 28);
  std::snprintf(time, sizeof time, "%02d:%02d", i % 24, i % 60);
  base.PutDateText(date);
  base.PutTimeText(time);
  char id[64];
  std::snprintf(id, sizeof id, "\x01MSGID: 2:240/%d %08x", 5 + i % 40, 0x5A000000u + i);
  base.AppendKludge(id);
  if (i % 3 == 0) {
    std::snprintf(id, sizeof id, "\x01REPLY: 2:240/1 %08x", 0x59000000u + i);
    base.AppendKludge(id);
  }
  base.AppendKludge("\x01TZUTC: 0100");
  base.AppendKludge(
      "\x01"
      "CHRS: CP850 2");
  base.AppendLine("Hallo Alle,");
  base.AppendLine("");
  size_t size = 0;
  // At most 13 Hudson blocks of 255 characters with the kludges and lines around.
  const size_t target = 2600 + w.Next(400);
  while (size < target) {
    const int quoted = w.Next(3) == 0 && size + 400 < target ? 2 + static_cast<int>(w.Next(5)) : 0;
    for (int q = 0; q < quoted; ++q) {
      std::string line = " HM> " + w.Line(60);
      size += line.size() + 1;
      base.AppendLine(line);
    }
    for (int n = 2 + static_cast<int>(w.Next(6)); n > 0 && size < target; --n) {
      std::string line = w.Line(55 + w.Next(20));
      size += line.size() + 1;
      base.AppendLine(line);
    }
    base.AppendLine("");
    ++size;
  }
  base.AppendLine("Gruss, Karl");
  base.AppendLine("");
  base.AppendLine("--- Varnel");
  base.AppendLine(" * Origin: Die Mailbox am Rande der Stadt (2:240/5)");
  return base.SaveMessage();
}

std::unique_ptr<TMsgBase> OpenArea(const std::string& id) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(id[0]);
  base->AssignPath(AreaIdLocation(id));
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

std::string AreaId(const Format& f, const std::string& dir) {
  return std::string(1, f.Letter) + f.Prefix + dir + f.Suffix;
}

std::string BuildBase(const Format& f, const std::string& dir, int count) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (*f.Subdir) fs::create_directory(dir + "/" + f.Subdir, ec);
  const std::string id = AreaId(f, dir);
  std::unique_ptr<TMsgBase> base = CreateMsgBase(f.Letter);
  base->AssignPath(AreaIdLocation(id));
  if (uint16_t e = base->CreateBase(0, 0)) return "CreateBase " + std::to_string(e);
  base = OpenArea(id);
  if (!base) return "OpenBase";
  for (int i = 1; i <= count; ++i) {
    if (uint16_t e = SaveOne(*base, i)) {
      return "SaveMessage " + std::to_string(i) + ": " + std::to_string(e);
    }
  }
  if (uint16_t e = base->CloseBase()) return "CloseBase " + std::to_string(e);
  return "";
}

namespace {

// Where the built bases live: VARNEL_BENCH_BASES, else a directory of this
// run, removed at its end.
const std::string& CacheDir() {
  static std::unique_ptr<TestDir> scratch;
  static const std::string dir = [] {
    if (const char* env = std::getenv("VARNEL_BENCH_BASES"); env && *env) return std::string(env);
    scratch = std::make_unique<TestDir>();
    return scratch->Path();
  }();
  return dir;
}

}  // namespace

Built CachedBase(const Format& f, int count, std::string* error) {
  static std::map<std::string, std::string> tried;  // directory -> error
  const std::string dir =
      CacheDir() + "/" + f.Name + "-" + std::to_string(count) + "-" + kBuildVersion;
  auto it = tried.find(dir);
  if (it == tried.end()) {
    std::string made;
    std::error_code ec;
    const std::string marker = dir + ".complete";
    if (!fs::exists(marker, ec)) {
      std::fprintf(stderr, "building %s base of %d messages in %s\n", f.Name, count, dir.c_str());
      made = BuildBase(f, dir, count);
      if (made.empty()) std::ofstream(marker) << count << "\n";
    }
    it = tried.emplace(dir, made).first;
  }
  *error = it->second;
  if (!error->empty()) return {};
  return {AreaId(f, dir), dir};
}

ScratchCopy::ScratchCopy(const Format& f, const Built& base) {
  fs::copy(base.Dir, Dir.Path(), fs::copy_options::recursive);
  Id = AreaId(f, Dir.Path());
}

}  // namespace bench
