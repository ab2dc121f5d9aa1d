// The consistency check of every format (TMsgBase::CheckBase): bases made
// through the interface and the bases of real tossers have no errors, a
// missing base is reported as such, the check changes nothing, and a good
// base damaged in one way gives exactly the findings of that damage. Every
// finding text of the checks is asserted once, in the tables below.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "msgbase/core/bytes.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/core/fuzzkit.h"
#include "msgbase/core/memfilesystem.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/realbases.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Picks the format by the first letter of the AreaId and hands the rest to the base as its path.
// The base is not opened here, unlike in MakeGoodBase, so the check meets the files as they lie on
// disk.
std::unique_ptr<TMsgBase> Assigned(const std::string& areaId) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
  base->AssignPath(AreaIdLocation(areaId));
  return base;
}

// The temporary base lives until the end of the statement, and the report is returned by value, so
// nothing of the base has to outlive the call.
CheckReport Check(const std::string& areaId) { return Assigned(areaId)->CheckBase(); }

// Every file below a directory of the file system in use, with its bytes.
std::map<std::string, Bytes> Snapshot(const std::string& dir) {
  // Keyed by full path, so two snapshots compare equal whatever order List gives the entries in.
  // Directories get no entry of their own; an empty one leaves no trace.
  std::map<std::string, Bytes> files;
  std::vector<DirEntry> entries;
  Fs().List(dir, &entries);
  for (const DirEntry& e : entries) {
    const std::string path = dir + "/" + e.Name;
    if (e.IsDirectory) {
      // Paths are unique across subdirectories, so merge moves over every entry. Ezycom needs the
      // recursion, as its messages lie in /b/AREA1.
      files.merge(Snapshot(path));
    } else {
      files[path] = GetFileBytes(path);
    }
  }
  return files;
}

// A base of the format in /b of the file system in use, made as a user's
// base is: four messages, the second deleted, the third read, the last one
// the user's last read. Its AreaId.
std::string MakeGoodBase(const FormatTraits& f) {
  // An empty LastReadFile means that the format needs no such file beforehand. Otherwise 64 zero
  // bytes are laid down before the base is opened, so that PutLastRead below finds room for user
  // 0.
  if (*f.LastReadFile) PutFileBytes(std::string("/b/") + f.LastReadFile, Bytes(64, 0));
  // The AreaId is the letter, the prefix, the path and the suffix, the same shape as "H000/b" or
  // "E2000/b" further down.
  const std::string id = std::string(1, f.Letter) + f.Prefix + "/b" + f.Suffix;
  std::unique_ptr<TMsgBase> base = OpenArea(id);
  EXPECT_NE(base, nullptr) << id;
  // ASSERT_NE cannot be used in a function that returns a value, so a failed open is recorded
  // above and ends the function here, before base is dereferenced.
  if (!base) return id;
  // Odd numbers go to "Erika Muster", even ones to "Alle". After message 2 is deleted, 1, 3 and 4
  // remain, and most of the expected counts and numbers below rest on that.
  for (int i = 1; i <= 4; ++i) {
    TestMessage m;
    m.MailType = MailTypeEcho;
    m.To = i % 2 ? "Erika Muster" : "Alle";
    m.Subject = "Nr. " + std::to_string(i);
    m.Text = "Text " + std::to_string(i) + "\r";
    EXPECT_EQ(Post(*base, m), 0);
  }
  // Messages are addressed by number here: after 2 is deleted, 3 still means the third message
  // posted.
  base->SeekFrom(2);
  base->DeleteMessage();
  base->SeekFrom(3);
  // The header is read before the flag is set, so that RewriteHeader puts back the stored header
  // of message 3 with just this change.
  base->ReadHeader();
  base->PutReceivedFlag(true);
  base->RewriteHeader();
  // User 0 has read up to message 4. Damages that take message 4 out of the count therefore also
  // yield the finding that the last-read pointer lies above the highest message.
  base->PutLastRead(0, base->GetHighMsgNumber());
  base->CloseBase();
  return id;
}

// Gives each format its own empty file system in memory. The order of the members matters: use
// points to memory, so it has to be built after it and destroyed before it.
class CheckTest : public ::testing::TestWithParam<FormatTraits> {
 protected:
  MemFileSystem memory;
  ScopedFileSystem use{&memory};
};

// Unchanged files alone would not prove that nothing was written, since a write may put back the
// same bytes. So the test counts the changing operations as well as comparing the content.
TEST_P(CheckTest, AGoodBaseHasNoFindingsAndTheCheckChangesNothing) {
  const std::string id = MakeGoodBase(GetParam());
  // Taken before the counting file system is put in place, so that its counts cover the check
  // alone.
  const auto before = Snapshot("/b");
  // Passes the calls on to memory and counts them. It is declared before the scope that installs
  // it, so the former file system is back in use before this one is destroyed.
  FaultInjectingFileSystem counting(memory);
  ScopedFileSystem count(&counting);
  const CheckReport report = Check(id);
  EXPECT_FALSE(report.Missing());
  EXPECT_EQ(report.Texts(), std::vector<std::string>{});
  for (FsOp op : {FsOp::Write, FsOp::Truncate, FsOp::Rename, FsOp::Replace, FsOp::Remove,
                  FsOp::MakeDirectory, FsOp::CreateUnique}) {
    // The message carries the number of the operation, as the loop would otherwise not show which
    // one failed.
    EXPECT_EQ(counting.Count(op), 0) << static_cast<int>(op);
  }
  EXPECT_EQ(Snapshot("/b"), before);
}

// OpenBase of Hudson and Ezycom makes what is missing; the check does not.
TEST_P(CheckTest, AMissingBaseIsReportedAndNothingIsMade) {
  // The AreaId is built as in MakeGoodBase, but no base is made first, so /b holds no files.
  const FormatTraits& f = GetParam();
  const CheckReport report = Check(std::string(1, f.Letter) + f.Prefix + "/b" + f.Suffix);
  EXPECT_TRUE(report.Missing());
  // A missing base is told through Missing() and not through a text; an empty list of texts alone
  // does not mean that a base is good.
  EXPECT_EQ(report.Texts(), std::vector<std::string>{});
  EXPECT_EQ(Snapshot("/b"), (std::map<std::string, Bytes>{}));
}

// The name of the format becomes part of the test name, so a failure shows which one it was.
// GoogleTest demands that these names are unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllFormats, CheckTest, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

// The bases written by real tossers have no errors; hpt leaves the index of
// a base it deleted from longer than the count.
TEST(CheckRealBases, HaveNoErrors) {
  // The real bases are optional test data; without them the test counts as skipped, not as failed.
  // GTEST_SKIP returns from the test at once.
  if (RealBasesDir().empty()) GTEST_SKIP() << kNoRealBases;
  // The check runs on copies in a temporary directory, not on the collection itself.
  TestDir dir;
  const std::string hpt = CopyRealBases("hpt/msgbase", dir.Path());
  const std::string crashmail = CopyRealBases("crashmail", dir.Path());
  // Maps an AreaId to all texts expected for it. An empty list asks for no warnings either. The
  // extension is added to the whole name, so the index of killed.sq is killed.sq.sqi.
  const std::map<std::string, std::vector<std::string>> bases = {
      {"S" + hpt + "/de.test.squish", {}},
      {"S" + hpt + "/netmail", {}},
      {"S" + hpt + "/ru.koi8", {}},
      {"S" + hpt + "/fido.ger.neu", {}},
      {"S" + hpt + "/killed.sq",
       {"killed.sq.sqi hat 5 Einträge, der Kopf zählt 3 Nachrichten; die übrigen gelten nicht."}},
      {"S" + hpt + "/purge.sq", {}},
      {"J" + hpt + "/de.test.jam", {}},
      {"J" + hpt + "/killed.jam", {}},
      {"J" + crashmail + "/jam/de.test.umlaut", {}},
      {"J" + crashmail + "/jam/fido_ger_auto", {}},
      {"J" + crashmail + "/jam/bad", {}},
      {"J" + crashmail + "/jam/maintjam", {}},
      {"F" + hpt + "/de.test.msg", {}},
      {"F" + hpt + "/killed.msg", {}},
      {"F" + crashmail + "/msg/netmail", {}},
      {"F" + crashmail + "/msg/msgecho", {}},
  };
  for (const auto& [id, warnings] : bases) {
    const CheckReport report = Check(id);
    EXPECT_FALSE(report.Missing()) << id;
    // Errors and warnings are compared apart: ErrorTexts has to be empty for each base, while
    // Texts also holds warnings such as the one about the 5 index entries against a count of 3.
    EXPECT_EQ(report.ErrorTexts(), std::vector<std::string>{}) << id;
    EXPECT_EQ(report.Texts(), warnings) << id;
  }
}

// A damage and the findings it gives; damage works on the good base in
// /b of the file system in use and returns the texts expected, in order.
struct Damage {
  // Printed when the findings differ, to tell which row of a table failed.
  const char* What;
  // Returns the texts rather than having them fixed in the table, because many contain frame
  // positions and sizes known only once the base exists.
  std::function<std::vector<std::string>()> Apply;
};

// File access for the damages.
Bytes Get(const std::string& path) { return GetFileBytes(path); }
// ASSERT_EQ needs a function returning void. It leaves just this function on failure; the damage
// that called it goes on.
void Put(const std::string& path, const Bytes& bytes) { ASSERT_EQ(PutFileBytes(path, bytes), 0); }
// Reads the file anew on each call, so it sees changes already made. A damage that needs an old
// value has to fetch it before overwriting it.
uint32_t U32(const std::string& path, size_t at) { return GetU32At(Get(path), at); }
// Changes four bytes in place and keeps the size of the file. There is no bounds check here: at +
// 4 must not exceed the size. The same holds for the two shorter forms below.
void SetU32(const std::string& path, size_t at, uint32_t value) {
  Bytes b = Get(path);
  PutU32(b.data() + at, value);
  Put(path, b);
}
void SetU16(const std::string& path, size_t at, uint16_t value) {
  Bytes b = Get(path);
  PutU16(b.data() + at, value);
  Put(path, b);
}
void SetU8(const std::string& path, size_t at, uint8_t value) {
  Bytes b = Get(path);
  b[at] = value;
  Put(path, b);
}
// Lengthens the file by count bytes of 0x55. Whether that makes whole records depends on count:
// 187 bytes are one Hudson header, 5 bytes a broken Squish index entry.
void Append(const std::string& path, size_t count) {
  Bytes b = Get(path);
  b.resize(b.size() + count, 0x55);
  Put(path, b);
}
// Takes a signed 64-bit number, so 32-bit positions and file sizes alike go into the texts through
// one function.
std::string N(int64_t n) { return std::to_string(n); }

// Makes a new base in a new file system for each damage, so that damages do not add up and their
// order in the table is free. Apply has to run before Check, as it both does the damage and works
// out the texts. The letter must be that of a known format, since the result is dereferenced.
void RunDamages(char letter, const std::vector<Damage>& damages) {
  for (const Damage& d : damages) {
    MemFileSystem memory;
    ScopedFileSystem use(&memory);
    const std::string id = MakeGoodBase(*FormatByLetter(letter));
    const std::vector<std::string> expected = d.Apply();
    EXPECT_EQ(Check(id).Texts(), expected) << d.What;
  }
}

TEST(CheckSquish, EachDamageGivesItsFindings) {
  // An entry of base.sqi has 12 bytes: the frame position, the number at 4 and the name hash at 8.
  // The helper frame counts entries from 0, the texts count from 1: frame(2) is "Indexeintrag 3",
  // which holds message 4.
  const std::string sqd = "/b/base.sqd", sqi = "/b/base.sqi", sql = "/b/base.sql";
  // The frames of the good base: messages 1, 3, 4 in the index; 2 is free.
  auto frame = [&](int entry) { return U32(sqi, 12 * static_cast<size_t>(entry)); };
  auto id = [&](int entry) { return U32(sqi, 12 * static_cast<size_t>(entry) + 4); };
  // The header of base.sqd holds the first message frame at 104, the last one at 108, the first
  // free frame at 112 and the end of the frames at 120.
  auto freeFrame = [&] { return U32(sqd, 112); };
  // Within a frame the next link is at 4, the back link at 8, the frame length at 12, the message
  // length at 16 and the length of the control data at 20.
  auto lengthOf = [&](uint32_t at) { return U32(sqd, at + 12); };
  const std::vector<Damage> damages = {
      {"count above the index",
       [&] {
         SetU32(sqd, 4, 4);
         return std::vector<std::string>{
             "Der Kopf zählt 4 Nachrichten, base.sqi hat nur 3 Einträge."};
       }},
      {"count below the index",
       [&] {
         // One wrong count gives three findings: the third entry no longer counts, so its frame is
         // in the chain but not in the index, and the highest message falls to 3 while user 0 has
         // read 4.
         SetU32(sqd, 4, 2);
         return std::vector<std::string>{
             "base.sqi hat 3 Einträge, der Kopf zählt 2 Nachrichten; die übrigen gelten nicht.",
             "Der Rahmen bei " + N(frame(2)) +
                 " steht in der Kette der Nachrichtenrahmen, aber im Index nicht.",
             "Zuletzt gelesen (Benutzer 0) ist Nachricht 4, die höchste ist 3."};
       }},
      {"a broken index entry",
       [&] {
         // Three entries are 36 bytes; 5 more make 41.
         Append(sqi, 5);
         return std::vector<std::string>{
             "base.sqi endet mit einem angebrochenen Eintrag: 41 Bytes sind kein Vielfaches "
             "von 12."};
       }},
      {"numbers out of order",
       [&] {
         // Offset 16 is the number of the second entry (12 + 4). It turns from 3 into 1, equal to
         // the one before, which shows that numbers must rise and not merely avoid falling.
         SetU32(sqi, 16, 1);
         return std::vector<std::string>{
             "Die Nummern im Index steigen nicht an: Nachricht 1 (Indexeintrag 2) folgt auf 1."};
       }},
      {"the next number too low",
       [&] {
         // Each number must be below the next free one. With 2 there, message 1 still passes,
         // while 3 and 4 are each reported.
         SetU32(sqd, 20, 2);
         return std::vector<std::string>{
             "Nachricht 3 (Indexeintrag 2) ist nicht kleiner als die nächste freie Nummer 2.",
             "Nachricht 4 (Indexeintrag 3) ist nicht kleiner als die nächste freie Nummer 2."};
       }},
      {"two messages in one frame",
       [&] {
         // Both positions are read before the write; afterwards frame(2) would give the shared
         // frame and the lost one could no longer be named.
         const uint32_t shared = frame(1), lost = frame(2);
         SetU32(sqi, 24, shared);
         return std::vector<std::string>{
             "Nachricht 4 (Indexeintrag 3) teilt den Rahmen bei " + N(shared) + " mit Nachricht 3.",
             "Der Rahmen bei " + N(lost) +
                 " steht in der Kette der Nachrichtenrahmen, aber im Index nicht."};
       }},
      {"an entry into other bytes",
       [&] {
         // The position 40 bytes on lies inside the first frame, behind its 28-byte header, so no
         // frame begins there. The real frame is then without an index entry.
         const uint32_t lost = frame(0);
         SetU32(sqi, 0, lost + 40);
         return std::vector<std::string>{
             "Nachricht 1 (Indexeintrag 1) zeigt auf " + N(lost + 40) + ", dort steht kein Rahmen.",
             "Der Rahmen bei " + N(lost) +
                 " steht in der Kette der Nachrichtenrahmen, aber im Index nicht."};
       }},
      {"an entry to a free frame",
       [&] {
         const uint32_t lost = frame(0), free = freeFrame();
         SetU32(sqi, 0, free);
         return std::vector<std::string>{
             "Nachricht 1 (Indexeintrag 1) zeigt auf " + N(free) +
                 ", dort steht ein freier Rahmen.",
             "Der Rahmen bei " + N(lost) +
                 " steht in der Kette der Nachrichtenrahmen, aber im Index nicht."};
       }},
      {"a frame past the end",
       [&] {
         // The last frame is lengthened, so it runs past the end of the frames without reaching
         // over a following frame, which would add a finding.
         const uint32_t last = frame(2), length = lengthOf(last) + 1000;
         SetU32(sqd, last + 12, length);
         return std::vector<std::string>{
             "Der Rahmen von Nachricht 4 (Indexeintrag 3) bei " + N(last) + " reicht mit " +
             N(length) + " Bytes über das Ende der Rahmen (" + N(Get(sqd).size()) + ") hinaus."};
       }},
      {"a message longer than its frame",
       [&] {
         // One byte more than the frame holds is the smallest excess. The text also gives the
         // fixed message header of 238 bytes plus the control data, the least that a message
         // needs.
         const uint32_t first = frame(0), length = lengthOf(first);
         SetU32(sqd, first + 16, length + 1);
         return std::vector<std::string>{
             "Der Rahmen von Nachricht 1 (Indexeintrag 1) bei " + N(first) +
             ": die Nachricht belegt " + N(length + 1) + " Bytes, der Rahmen hat " + N(length) +
             ", Kopf und Steuerbereich " + N(238 + U32(sqd, first + 20)) + "."};
       }},
      {"a wrong name hash",
       [&] {
         // Flipping one bit gives a different hash whatever the stored value is.
         SetU32(sqi, 8, U32(sqi, 8) ^ 1);
         return std::vector<std::string>{
             "Nachricht 1 (Indexeintrag 1): der Namens-Hash im Index ist nicht der des "
             "Empfängers."};
       }},
      {"back links",
       [&] {
         // The first frame must link back to 0 and the second to the first. Both links are broken
         // at once, to get both wordings: at the front of the chain and behind another frame.
         SetU32(sqd, frame(0) + 8, 999);
         SetU32(sqd, frame(1) + 8, 0);
         return std::vector<std::string>{
             "Der Rahmen bei " + N(frame(0)) +
                 " verweist zurück auf 999, in der Kette der Nachrichtenrahmen steht er vorn.",
             "Der Rahmen bei " + N(frame(1)) +
                 " verweist zurück auf 0, in der Kette der Nachrichtenrahmen steht er hinter " +
                 N(frame(0)) + "."};
       }},
      {"the chain's end",
       [&] {
         // The links themselves are whole, so the walk ends at the frame of message 4 and differs
         // just from the end named in the header.
         SetU32(sqd, 108, frame(0));
         return std::vector<std::string>{"Die Kette der Nachrichtenrahmen endet bei " +
                                         N(frame(2)) + ", der Kopf nennt " + N(frame(0)) +
                                         " als ihr Ende."};
       }},
      {"a chain in a circle",
       [&] {
         // The last frame links to the first. The check has to notice the repeat in order to
         // finish, and it then reports the circle without a finding about the chain's end.
         SetU32(sqd, frame(2) + 4, frame(0));
         return std::vector<std::string>{"Die Kette der Nachrichtenrahmen läuft bei " +
                                         N(frame(0)) + " im Kreis."};
       }},
      {"a chain into other bytes",
       [&] {
         // 300 lies behind the 256 bytes of the header, but no frame starts there. The walk stops
         // at its first step, so all three messages are missing from the chain.
         SetU32(sqd, 104, 300);
         return std::vector<std::string>{
             "Die Kette der Nachrichtenrahmen führt nach 300, dort steht kein Rahmen.",
             "Nachricht 1 (Rahmen bei " + N(frame(0)) +
                 ") fehlt in der Kette der Nachrichtenrahmen.",
             "Nachricht 3 (Rahmen bei " + N(frame(1)) +
                 ") fehlt in der Kette der Nachrichtenrahmen.",
             "Nachricht 4 (Rahmen bei " + N(frame(2)) +
                 ") fehlt in der Kette der Nachrichtenrahmen."};
       }},
      {"a chain behind the end of the frames",
       [&] {
         // The end of the frames is moved to the start of the last one. Index and chain each
         // report it, but message 4 is not reported a second time as missing from the chain.
         SetU32(sqd, 120, frame(2));
         return std::vector<std::string>{
             "Nachricht 4 (Indexeintrag 3) zeigt auf " + N(frame(2)) +
                 ", hinter das Ende der Rahmen.",
             "Die Kette der Nachrichtenrahmen führt nach " + N(frame(2)) +
                 ", hinter das Ende der Rahmen (EndFrame " + N(frame(2)) + ")."};
       }},
      {"message frames linked to a free one",
       [&] {
         // The walk breaks off at the free frame. Message 1 has been reached by then, messages 3
         // and 4 have not.
         SetU32(sqd, frame(0) + 4, freeFrame());
         return std::vector<std::string>{"Die Kette der Nachrichtenrahmen führt nach " +
                                             N(freeFrame()) + ", dort steht ein freier Rahmen.",
                                         "Nachricht 3 (Rahmen bei " + N(frame(1)) +
                                             ") fehlt in der Kette der Nachrichtenrahmen.",
                                         "Nachricht 4 (Rahmen bei " + N(frame(2)) +
                                             ") fehlt in der Kette der Nachrichtenrahmen."};
       }},
      {"free frames linked to a message frame",
       [&] {
         SetU32(sqd, 112, frame(0));
         return std::vector<std::string>{"Die Kette der freien Rahmen führt nach " + N(frame(0)) +
                                         ", dort steht ein Nachrichtenrahmen."};
       }},
      {"a free frame over the next",
       [&] {
         // The free frame is that of message 2 and lies between those of 1 and 3. Its excess
         // length therefore both passes the end of the frames and overlaps frame(1), which is
         // message 3.
         const uint32_t free = freeFrame();
         SetU32(sqd, free + 12, 100000);
         return std::vector<std::string>{
             "Der freie Rahmen bei " + N(free) +
                 " reicht mit 100000 Bytes über das Ende der "
                 "Rahmen (" +
                 N(Get(sqd).size()) + ") hinaus.",
             "Die Rahmen bei " + N(free) + " und " + N(frame(1)) + " überschneiden sich."};
       }},
      {"the end of the frames past the file",
       [&] {
         // The end of the frames may not lie beyond the file; here it is 100 bytes too far.
         const size_t size = Get(sqd).size();
         SetU32(sqd, 120, static_cast<uint32_t>(size + 100));
         return std::vector<std::string>{"Das Ende der Rahmen (EndFrame " + N(size + 100) +
                                         ") liegt hinter dem Ende von base.sqd (" + N(size) +
                                         " Bytes)."};
       }},
      {"the end of the frames in the header",
       [&] {
         // A header that cannot be right gives this one finding and none about the frames. The
         // same goes for the damages to the header below.
         SetU32(sqd, 120, 10);
         return std::vector<std::string>{
             "Das Ende der Rahmen (EndFrame 10) liegt im Kopf von base.sqd."};
       }},
      {"a header length out of range",
       [&] {
         SetU16(sqd, 0, 400);
         return std::vector<std::string>{
             "Der Kopf von base.sqd gibt seine Länge mit 400 Bytes an; möglich sind 132 bis 356."};
       }},
      {"frame headers too small",
       [&] {
         SetU16(sqd, 130, 10);
         return std::vector<std::string>{
             "Der Kopf von base.sqd gibt die Rahmenköpfe mit 10 Bytes an; sie haben mindestens "
             "28."};
       }},
      {"a data file cut in its header",
       [&] {
         Bytes b = Get(sqd);
         b.resize(100);
         Put(sqd, b);
         return std::vector<std::string>{"base.sqd ist kürzer als ihr Kopf (100 von 256 Bytes)."};
       }},
      {"no data file",
       [&] {
         // The index is still there, so the text names the one file that is gone. Where nothing
         // exists, as in AMissingBaseIsReportedAndNothingIsMade, there is no text.
         EXPECT_EQ(Fs().Remove(sqd), 0);
         return std::vector<std::string>{"Die Datei base.sqd fehlt."};
       }},
  };
  (void)id;
  (void)sql;
  RunDamages('S', damages);
}

TEST(CheckHudson, EachDamageGivesItsFindings) {
  // A record has 187 bytes in msghdr.bbs and 3 in msgidx.bbs: the number in two bytes, then the
  // board. Record n therefore starts at (n - 1) times that size, and the number 0xFFFF in the
  // index marks a deleted message.
  const std::string info = "/b/msginfo.bbs", idx = "/b/msgidx.bbs", toIdx = "/b/msgtoidx.bbs",
                    hdr = "/b/msghdr.bbs", txt = "/b/msgtxt.bbs";
  // Records 1 to 4 hold messages 1 to 4 of board 5; 2 is deleted.
  const std::vector<Damage> damages = {
      {"a save cut short",
       [&] {
         // Exactly one header more than the other files have is taken for an interrupted save.
         Append(hdr, 187);
         return std::vector<std::string>{
             "Ein abgebrochenes Speichern: msghdr.bbs hat 5, msgtoidx.bbs 4 und msgidx.bbs 4 "
             "Datensätze."};
       }},
      {"files that do not fit",
       [&] {
         // Two records more no longer pass for an interrupted save, so the text changes to files
         // that do not fit.
         Append(hdr, 2 * 187);
         return std::vector<std::string>{
             "Die Dateien passen nicht zusammen, OpenBase verweigert die Base (5000): msghdr.bbs "
             "hat 6, msgtoidx.bbs 4 und msgidx.bbs 4 Datensätze."};
       }},
      {"counters of another size",
       [&] {
         Append(info, 1);
         return std::vector<std::string>{
             "msginfo.bbs hat 407 Bytes statt 406; OpenBase verweigert die Base (5000)."};
       }},
      {"a file missing",
       [&] {
         EXPECT_EQ(Fs().Remove(txt), 0);
         return std::vector<std::string>{
             "Die Datei MSGTXT.BBS fehlt. OpenBase verweigert die Base (5000)."};
       }},
      {"deleted in the header only",
       [&] {
         // Offset 3 is the second index record. With the number 2 back in it the message counts
         // again, giving 4 against the 3 in msginfo.bbs, in total and on board 5. The recipient
         // index does not match the header either.
         SetU16(idx, 3, 2);
         return std::vector<std::string>{
             "Datensatz 2 (Nachricht 2): der Kopf nennt sie gelöscht, der Index nicht.",
             "Datensatz 2 (Nachricht 2): msgtoidx.bbs nennt einen anderen Empfänger als der "
             "Kopf.",
             "msginfo.bbs zählt 3 Nachrichten, die Dateien halten 4.",
             "msginfo.bbs zählt auf Brett 5 3 Nachrichten, die Dateien halten 4."};
       }},
      {"deleted in the index only",
       [&] {
         // The index decides what counts: with record 1 marked deleted there, 2 messages are left,
         // although the header still has it as live.
         SetU16(idx, 0, 0xFFFF);
         return std::vector<std::string>{
             "Datensatz 1 (Nachricht 1): der Index nennt sie gelöscht, der Kopf nicht.",
             "msginfo.bbs zählt 3 Nachrichten, die Dateien halten 2.",
             "msginfo.bbs zählt auf Brett 5 3 Nachrichten, die Dateien halten 2."};
       }},
      {"another number in the index",
       [&] {
         // The record still counts as a message of board 5, so the counters agree and the number
         // is the sole finding.
         SetU16(idx, 0, 9);
         return std::vector<std::string>{
             "Datensatz 1 (Nachricht 1): der Index nennt die Nummer 9."};
       }},
      {"a board that does not exist",
       [&] {
         // A message on a board outside 1 to 200 is left out of both counts, so the total falls to
         // 2 as well.
         SetU8(idx, 2, 0);
         return std::vector<std::string>{
             "Datensatz 1 (Nachricht 1): der Index nennt das Brett 0, das es nicht gibt.",
             "msginfo.bbs zählt 3 Nachrichten, die Dateien halten 2.",
             "msginfo.bbs zählt auf Brett 5 3 Nachrichten, die Dateien halten 2."};
       }},
      {"another board in the index",
       [&] {
         // Board 7 exists, so the total stays at 3 and just the counts of the boards shift: 5
         // loses a message and 7 gains one.
         SetU8(idx, 2, 7);
         return std::vector<std::string>{
             "Datensatz 1 (Nachricht 1): der Index nennt das Brett 7, der Kopf das Brett 5.",
             "msginfo.bbs zählt auf Brett 5 3 Nachrichten, die Dateien halten 2.",
             "msginfo.bbs zählt auf Brett 7 0 Nachrichten, die Dateien halten 1."};
       }},
      {"another recipient",
       [&] {
         // The first byte is the length of the name. With 7 there, the rest of "Erika Muster"
         // behind "Fremder" does not belong to the name.
         Bytes b = Get(toIdx);
         b[0] = 7;
         std::copy_n("Fremder", 7, b.begin() + 1);
         Put(toIdx, b);
         return std::vector<std::string>{
             "Datensatz 1 (Nachricht 1): msgtoidx.bbs nennt einen anderen Empfänger als der "
             "Kopf."};
       }},
      {"a text past the file",
       [&] {
         // Offset 10 holds the number of blocks. From block 0, 99 blocks reach to block 98, while
         // the file has one for each of the 4 messages.
         SetU16(hdr, 10, 99);
         return std::vector<std::string>{
             "Datensatz 1 (Nachricht 1): der Text (Blöcke 0 bis 98) reicht über msgtxt.bbs (4 "
             "Blöcke) hinaus."};
       }},
      {"numbers that do not rise",
       [&] {
         // Record 4 gets the number 1 in header and index alike, so the two agree and the order is
         // what is wrong. The highest message is then 3, below the last-read 4.
         SetU16(hdr, 3 * 187, 1);
         SetU16(idx, 3 * 3, 1);
         return std::vector<std::string>{
             "Datensatz 4 (Nachricht 1) folgt auf Nachricht 3: die Nummern steigen nicht an, "
             "und die Suche übergeht Nachrichten.",
             "Zuletzt gelesen auf Brett 5 (Benutzer 0) ist Nachricht 4, die höchste ist 3."};
       }},
      {"counters too high and too low",
       [&] {
         // Offset 4 is the total count and offset 2 the highest number. Either one gives its own
         // finding.
         SetU16(info, 4, 9);
         SetU16(info, 2, 2);
         return std::vector<std::string>{
             "msginfo.bbs zählt 9 Nachrichten, die Dateien halten 3.",
             "Die höchste Nummer in msginfo.bbs (2) liegt unter der höchsten Nachricht (4)."};
       }},
      {"an export list past the records",
       [&] {
         // The list holds record numbers counted from 0 in two bytes, low byte first: 9 means the
         // tenth record.
         Put("/b/echomail.bbs", {9, 0});
         return std::vector<std::string>{"echomail.bbs nennt den Datensatz 10, die Base hat 4."};
       }},
  };
  RunDamages('H', damages);

  // A board that does not exist is a fault of the AreaId, not of the files. So it stands outside
  // the table and is checked against a good base.
  MemFileSystem memory;
  ScopedFileSystem use(&memory);
  MakeGoodBase(*FormatByLetter('H'));
  EXPECT_EQ(Check("H000/b").Texts(),
            std::vector<std::string>{"Brett 0 gibt es nicht; Hudson kennt die Bretter 1 bis 200."});
}

TEST(CheckJam, EachDamageGivesItsFindings) {
  const std::string jhr = "/b/base.jhr", jdt = "/b/base.jdt", jdx = "/b/base.jdx",
                    jlr = "/b/base.jlr";
  // A record of base.jdx has 8 bytes with the position of the header at 4. Messages count from 1
  // here, and the deleted message 2 keeps its record, so header(4) is the message 4.
  auto header = [&](int message) { return U32(jdx, 8 * static_cast<size_t>(message - 1) + 4); };
  const std::vector<Damage> damages = {
      {"an index record outside the headers",
       [&] {
         // The message headers begin at 1024, behind the base header. Message 1 can no longer be
         // reached and drops out of the active count, leaving 2.
         SetU32(jdx, 4, 5);
         return std::vector<std::string>{
             "Nachricht 1: der Index zeigt auf 5, außerhalb der Köpfe in base.jhr.",
             "Der Basiskopf zählt 3 aktive Nachrichten, Index und Köpfe 2."};
       }},
      {"an index record into a header",
       [&] {
         // 1034 is 10 bytes into the header of message 1, so it lies within the file but at no
         // header's start.
         SetU32(jdx, 4, 1034);
         return std::vector<std::string>{
             "Nachricht 1: der Index zeigt auf 1034, dort steht kein Nachrichtenkopf.",
             "Der Basiskopf zählt 3 aktive Nachrichten, Index und Köpfe 2."};
       }},
      {"another number in the header",
       [&] {
         SetU32(jhr, header(1) + 48, 7);
         return std::vector<std::string>{"Nachricht 1: ihr Kopf bei 1024 trägt die Nummer 7."};
       }},
      {"subfields past the file",
       [&] {
         // Message 4 is the last one, and the length of its subfields is at offset 8. The new
         // length is kept, as the text repeats it.
         const uint32_t length = U32(jhr, header(4) + 8) + 100000;
         SetU32(jhr, header(4) + 8, length);
         return std::vector<std::string>{"Nachricht 4: die Zusatzfelder (" + N(length) +
                                         " Bytes) reichen über das Ende von base.jhr hinaus."};
       }},
      {"a subfield past the subfields",
       [&] {
         // The subfields start at 76, and the data length of the first is at 4 in it. Set to the
         // length of all subfields together, it overshoots by at least the subfield's own 8-byte
         // head.
         SetU32(jhr, header(1) + 76 + 4, U32(jhr, header(1) + 8));
         return std::vector<std::string>{
             "Nachricht 1: ein Zusatzfeld reicht über die Zusatzfelder des Kopfes hinaus."};
       }},
      {"a text past the file",
       [&] {
         // Start and length of the text are read before the change, since the finding shows the
         // old start with the new length. The size of base.jdt itself stays as it was.
         const uint32_t offset = U32(jhr, header(4) + 60), length = U32(jhr, header(4) + 64);
         SetU32(jhr, header(4) + 64, length + 1000);
         return std::vector<std::string>{"Nachricht 4: der Text (ab " + N(offset) + ", " +
                                         N(length + 1000) +
                                         " Bytes) reicht über das Ende von "
                                         "base.jdt (" +
                                         N(Get(jdt).size()) + " Bytes) hinaus."};
       }},
      {"a wrong count of active messages",
       [&] {
         // The count of active messages is at 12; the right value is 3, as the deleted message
         // does not count.
         SetU32(jhr, 12, 9);
         return std::vector<std::string>{
             "Der Basiskopf zählt 9 aktive Nachrichten, Index und Köpfe 3."};
       }},
      {"no JAM signature",
       [&] {
         SetU8(jhr, 0, 'X');
         return std::vector<std::string>{"base.jhr beginnt nicht mit der Kennung einer JAM-Base."};
       }},
      {"a header file shorter than the base header",
       [&] {
         Bytes b = Get(jhr);
         b.resize(500);
         Put(jhr, b);
         return std::vector<std::string>{
             "base.jhr ist kürzer als der Basiskopf (500 von 1024 Bytes)."};
       }},
      {"a last-read pointer past the messages",
       [&] {
         // Offset 12 lies in the first record, that of user 0.
         SetU32(jlr, 12, 40);
         return std::vector<std::string>{
             "Zuletzt gelesen (Benutzer 0) ist Nachricht 40, die höchste ist 4."};
       }},
  };
  RunDamages('J', damages);
}

TEST(CheckEzycom, EachDamageGivesItsFindings) {
  // The base is area 12, hence the 012 in the file names. Offsets below the first record's end
  // belong to message 1.
  const std::string headers = "/b/AREA1/MSGH012.BBS", texts = "/b/AREA1/MSGT012.BBS";
  const std::vector<Damage> damages = {
      {"a text outside the text file",
       [&] {
         SetU32(headers, 8, 100000);
         return std::vector<std::string>{
             "Nachricht 1: der Text (ab 0, 100000 Bytes) liegt nicht "
             "in MSGT012.BBS (" +
             N(Get(texts).size()) + " Bytes)."};
       }},
      {"a name longer than its field",
       [&] {
         // Offset 41 is the length byte of the recipient. The value 50 is too long for the field
         // and also makes the name differ from the one in MSGFAST.BBS, hence two findings.
         SetU8(headers, 41, 50);
         return std::vector<std::string>{
             "Nachricht 1: ein Name oder der Betreff ist länger als sein Feld.",
             "MSGFAST.BBS nennt für Nachricht 1 einen anderen Empfänger als ihr Kopf."};
       }},
      {"another count",
       [&] {
         // One word for each area, counted from 0: area 12 is at 2 * 11 = 22.
         SetU16("/b/MSGCOUNT.BBS", 2 * 11, 9);
         return std::vector<std::string>{
             "MSGCOUNT.BBS zählt für Area 12 9 Nachrichten, "
             "MSGH012.BBS hat 4."};
       }},
      {"no count file",
       [&] {
         // Unlike a missing MSGTXT.BBS in Hudson, this does not stop the base from being used; the
         // text says that the next save makes the file.
         EXPECT_EQ(Fs().Remove("/b/MSGCOUNT.BBS"), 0);
         return std::vector<std::string>{
             "Die Datei MsgCount.Bbs fehlt. Das nächste Speichern legt sie an."};
       }},
      {"a short export file",
       [&] {
         Put("/b/MSGEXPRT.BBS", Bytes(10, 0));
         return std::vector<std::string>{"MSGEXPRT.BBS hat 10 Bytes statt 1024."};
       }},
      {"a recipient index entry past the messages",
       [&] {
         SetU16("/b/MSGFAST.BBS", 6, 9);
         return std::vector<std::string>{"MSGFAST.BBS nennt Nachricht 9 der Area, sie hat 4."};
       }},
      {"a last-read word past the messages",
       [&] {
         // The integer division 11 / 16 gives 0, so the word is at 24. The stored value is one
         // above the message number: 51 is reported as message 50.
         SetU16("/b/LASTCOMB.BBS", 2 * (12 + 11 / 16), 51);
         return std::vector<std::string>{
             "Zuletzt gelesen in Area 12 ist Nachricht 50, die höchste ist 4."};
       }},
  };
  RunDamages('E', damages);

  // As with Hudson, an area out of range is a matter of the AreaId and is checked apart from the
  // damages.
  MemFileSystem memory;
  ScopedFileSystem use(&memory);
  MakeGoodBase(*FormatByLetter('E'));
  EXPECT_EQ(
      Check("E2000/b").Texts(),
      std::vector<std::string>{"Area 2000 gibt es nicht; Ezycom kennt die Areas 1 bis 1024."});
}

TEST(CheckFido, EachDamageGivesItsFindings) {
  const std::vector<Damage> damages = {
      {"a message shorter than its header",
       [&] {
         Bytes b = Get("/b/3.msg");
         b.resize(100);
         Put("/b/3.msg", b);
         return std::vector<std::string>{
             "Die Nachricht 3 (3.msg) ist kürzer als ihr Kopf (100 von 190 Bytes)."};
       }},
      {"the file of a save cut short",
       [&] {
         // The 300 bytes are more than a message header of 190, so it is the name and not the size
         // that gives the finding.
         Put("/b/vnl~abc123", Bytes(300, 0));
         return std::vector<std::string>{
             "Die Datei vnl~abc123 ist von einem abgebrochenen "
             "Speichern übrig; sie gehört zu keiner Nachricht."};
       }},
      {"one number twice",
       [&] {
         // This needs a file system that tells upper from lower case; the one in memory keeps
         // 3.MSG and 3.msg as two files.
         Put("/b/3.MSG", Get("/b/3.msg"));
         return std::vector<std::string>{
             "Die Dateien 3.MSG und 3.msg tragen dieselbe Nummer 3; gelesen wird nur eine."};
       }},
      {"a last-read pointer past the messages",
       [&] {
         // The file holds one word for each user, and user 0 has the first.
         SetU16("/b/LastRead", 0, 9);
         return std::vector<std::string>{
             "Zuletzt gelesen (Benutzer 0) ist Nachricht 9, die höchste ist 4."};
       }},
  };
  RunDamages('F', damages);
}

// A file that cannot be read is said so, with its code.
TEST(CheckFiles, AReadErrorIsAFinding) {
  MemFileSystem memory;
  ScopedFileSystem use(&memory);
  // The base is made before the failing file system is put in place, as opening and posting need
  // reads that work.
  const std::string id = MakeGoodBase(*FormatByLetter('S'));
  FaultInjectingFileSystem failing(memory);
  // Read operations fail from the first one on. The code of the fault has to come through to the
  // text, where it appears as 30.
  failing.FailAt(1, DosErrReadFault, FsOp::Read, true);
  ScopedFileSystem fail(&failing);
  // One finding is expected, not one for each file: with base.sqd unreadable the check reports
  // nothing about the rest.
  EXPECT_EQ(Check(id).Texts(),
            std::vector<std::string>{"Die Datei base.sqd kann nicht gelesen werden (Code 30)."});
}

}  // namespace
