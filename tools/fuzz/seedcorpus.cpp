// The seed corpora of the fuzz targets, in each target's input form:
//
//   fuzz-seeds --made DIR             small bases made through the interface
//                                     (kept in the tree, tools/fuzz/seeds/)
//   fuzz-seeds --real REALBASES DIR   the bases written by real tossers,
//                                     converted when the fuzzers start and
//                                     never copied into the project
//
// Each writes DIR/<target>/<name> for the targets squish_fuzz, hudson_fuzz,
// jam_fuzz, ezycom_fuzz and fido_fuzz.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "msgbase/core/fileio.h"
#include "msgbase/core/fuzzkit.h"
#include "msgbase/core/memfilesystem.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/ezycom/ezycomexercise.h"
#include "msgbase/factory.h"
#include "msgbase/fido/fidoexercise.h"
#include "msgbase/fido/fidonumbermap.h"
#include "msgbase/hudson/hudsonexercise.h"
#include "msgbase/jam/jamexercise.h"
#include "msgbase/squish/squishexercise.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// One seed: the target it feeds and a name for its file.
struct Seed {
  std::string Target;
  std::string Name;
  Bytes Input;
};

// The files of a *.MSG directory as the input form takes them.
std::vector<FidoFile> MessageFiles(const std::string& dir, bool onDisk) {
  std::vector<FidoFile> files;
  std::vector<DirEntry> entries;
  if (onDisk) {
    for (const auto& e : fs::directory_iterator(dir)) entries.push_back({e.path().filename(), false});
  } else if (Fs().List(dir, &entries) != 0) {
    return files;
  }
  for (const DirEntry& e : entries) {
    const int32_t n = FidoNumberMap::NumberOfFileName(e.Name);
    if (n == 0) continue;
    const std::string path = dir + "/" + e.Name;
    files.push_back({n, onDisk ? ReadWholeFile(path) : GetFileBytes(path)});
  }
  std::sort(files.begin(), files.end(),
            [](const FidoFile& a, const FidoFile& b) { return a.Number < b.Number; });
  return files;
}

// A base of the area made through the factory: count messages varied by
// their number (texts of at most 400 bytes), the second deleted, the third marked received, a last-read
// pointer; count 0 leaves it empty.
void MakeBase(const std::string& areaId, int count, uint8_t mailType) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
  base->AssignPath(AreaIdLocation(areaId));
  if (!base->BaseExists()) base->CreateBase(0, 0);
  if (base->OpenBase() != 0) return;
  for (int i = 1; i <= count; ++i) {
    TestMessage m = VariedMessage(static_cast<uint32_t>(i), mailType);
    if (m.Text.size() > 400) m.Text.resize(400);  // small seeds run fast
    Post(*base, m);
  }
  if (count >= 3) {
    base->SeekFrom(2);
    base->DeleteMessage();
    base->SeekFrom(3);
    if (base->Found()) {
      base->ReadHeader();
      base->PutReceivedFlag(true);
      base->RewriteHeader();
    }
    base->PutLastRead(0, 3);
  }
  base->CloseBase();
}

// The made bases of every format: empty, a few messages, and more of every
// kind, converted while they are in memory.
std::vector<Seed> MadeSeeds() {
  std::vector<Seed> seeds;
  const struct {
    const char* Name;
    int Count;
    uint8_t MailType;
  } kinds[] = {{"empty", 0, MailTypeLocal},
               {"three-local", 3, MailTypeLocal},
               {"echo", 9, MailTypeEcho},
               {"netmail", 6, MailTypeNet}};
  for (const auto& kind : kinds) {
    MemFileSystem memory;
    ScopedFileSystem use(&memory);
    const std::string name = std::string("made-") + kind.Name;
    MakeBase("S/s/base", kind.Count, kind.MailType);
    seeds.push_back({"squish_fuzz", name,
                     squishtest::InputOf(GetFileBytes("/s/base.sqd"), GetFileBytes("/s/base.sqi"))});
    MakeBase("H001/h", kind.Count, kind.MailType);
    MakeBase("H002/h", kind.Count / 2, kind.MailType);
    std::map<std::string, Bytes> hudson;
    for (const char* file : {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS",
                             "MSGTXT.BBS", "LastRead.Bbs"}) {
      hudson[file] = GetFileBytes(std::string("/h/") + file);
    }
    seeds.push_back({"hudson_fuzz", name, InputOfBase(hudson)});
    MakeBase("J/j/base", kind.Count, kind.MailType);
    seeds.push_back({"jam_fuzz", name,
                     JamInputOf(GetFileBytes("/j/base.jhr"), GetFileBytes("/j/base.jdt"),
                                GetFileBytes("/j/base.jdx"), GetFileBytes("/j/base.jlr"))});
    MakeBase("E0007/e", kind.Count, kind.MailType);
    seeds.push_back({"ezycom_fuzz", name,
                     EzycomInputOf(GetFileBytes("/e/AREA1/MSGH007.BBS"),
                                   GetFileBytes("/e/AREA1/MSGT007.BBS"))});
    MakeBase("F/f", kind.Count, kind.MailType);
    seeds.push_back({"fido_fuzz", name,
                     FidoInputOf(MessageFiles("/f", false), GetFileBytes("/f/LastRead"))});
  }
  return seeds;
}

// A file beside the base path, or nothing.
Bytes Beside(const fs::path& base, const char* extension) {
  fs::path p = base;
  p += extension;
  return fs::exists(p) ? ReadWholeFile(p.string()) : Bytes();
}

// Every Squish, JAM and *.MSG base below the folder of the real bases.
std::vector<Seed> RealSeeds(const std::string& root) {
  std::vector<Seed> seeds;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path& path = entry.path();
    std::string name = "real-" + fs::relative(path, root).string();
    std::replace(name.begin(), name.end(), '/', '_');
    fs::path base = path;
    base.replace_extension();
    if (entry.is_regular_file() && path.extension() == ".sqd") {
      seeds.push_back({"squish_fuzz", name,
                       squishtest::InputOf(ReadWholeFile(path.string()), Beside(base, ".sqi"))});
    } else if (entry.is_regular_file() && path.extension() == ".jhr") {
      seeds.push_back({"jam_fuzz", name,
                       JamInputOf(ReadWholeFile(path.string()), Beside(base, ".jdt"),
                                  Beside(base, ".jdx"), Beside(base, ".jlr"))});
    } else if (entry.is_directory() && !MessageFiles(path.string(), true).empty()) {
      seeds.push_back({"fido_fuzz", name,
                       FidoInputOf(MessageFiles(path.string(), true), Bytes())});
    }
  }
  return seeds;
}

int Write(const std::vector<Seed>& seeds, const std::string& dir) {
  for (const Seed& s : seeds) {
    fs::create_directories(dir + "/" + s.Target);
    WriteWholeFile(dir + "/" + s.Target + "/" + s.Name, s.Input);
  }
  std::printf("%zu seeds in %s\n", seeds.size(), dir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--made") return Write(MadeSeeds(), args[1]);
  if (args.size() == 3 && args[0] == "--real") {
    if (!fs::is_directory(args[1])) {
      std::fprintf(stderr, "fuzz-seeds: keine realen Bases unter %s\n", args[1].c_str());
      return 2;
    }
    return Write(RealSeeds(args[1]), args[2]);
  }
  std::fprintf(stderr,
               "Aufruf: fuzz-seeds --made VERZEICHNIS\n"
               "        fuzz-seeds --real REALBASES VERZEICHNIS\n");
  return 1;
}
