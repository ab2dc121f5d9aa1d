// A writer killed in the middle of a save, for every format and for every
// file operation of the save: the seam stops the writer dead after its
// n-th operation (nothing more reaches the files; its handles and locks go
// as a process exit takes them). Afterwards the base opens, the consistency
// check finds nothing but what the format cannot avoid (named below), every
// message whose save returned is there and intact, and the next save works.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/memfilesystem.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/storedform.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

// The findings a save killed at the wrong moment leaves in each format,
// with the reason it cannot be helped.
const std::map<char, std::vector<std::string>> kUnavoidable = {
    // *.MSG: the message is composed in a file of its own and renamed to
    // its number at the end; the file of a save killed before stays.
    {'F', {}},
    // Hudson writes the three parallel records one after the other: killed
    // between them, the base holds a torn save (opened with the common
    // records, written over by the next save); killed after them, the
    // counters of MSGINFO.BBS come last and miss the message (its count and
    // its highest number).
    {'H',
     {"Ein abgebrochenes Speichern", "Nachrichten, die Dateien halten",
      "liegt unter der höchsten Nachricht"}},
    // Squish writes the frame and links it into the chain first, the index
    // and the base header when the lock is released: killed in between,
    // the chain holds a frame the index does not know yet (an appended one
    // behind the end of the frames the header gives); a reused free frame
    // has left the free chain; the index may have its entry before the
    // count does.
    {'S',
     {"steht in der Kette der Nachrichtenrahmen, aber im Index nicht",
      "hinter das Ende der Rahmen",
      "Die Kette der Nachrichtenrahmen endet bei", "Die Kette der freien Rahmen",
      "dort steht ein Nachrichtenrahmen", "verweist zurück auf"}},
    // JAM appends text, header and index record, and counts the message in
    // the base header when the lock is released: killed before, the count
    // misses it.
    {'J', {"aktive Nachrichten, Index und Köpfe"}},
    // Ezycom counts a saved message in MSGCOUNT.BBS after its header: killed
    // in between, the count misses it.
    {'E', {"Nachrichten, MSGH"}},
};

bool Unavoidable(char letter, const std::string& finding) {
  for (const std::string& fragment : kUnavoidable.at(letter)) {
    if (finding.find(fragment) != std::string::npos) return true;
  }
  return false;
}

TestMessage Message(const std::string& subject, size_t length) {
  TestMessage m;
  m.MailType = MailTypeEcho;
  m.Echo = true;
  m.Subject = subject;
  m.To = "Erika Muster";
  m.Kludges = {"\x01MSGID: 2:240/5 " + subject};
  m.Text = "Text von " + subject + "\r" + std::string(length, 'x') + "\r";
  return m;
}

// The messages a fresh object walks, by subject.
std::map<std::string, MessageSeen> Walk(const std::string& areaId) {
  std::map<std::string, MessageSeen> seen;
  std::unique_ptr<TMsgBase> base = OpenArea(areaId);
  if (!base) return seen;
  base->PutMailType(MailTypeEcho);
  for (base->SeekFrom(0); base->Found() && seen.size() < 100; base->SeekNext()) {
    MessageSeen m = ReadCurrentMessage(*base);
    if (!m.Attributes.count(MsgAttribute::Deleted)) seen[m.Subject] = m;
  }
  base->CloseBase();
  return seen;
}

CheckReport Check(const std::string& areaId) {
  std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
  base->AssignPath(AreaIdLocation(areaId));
  return base->CheckBase();
}

// How a base looks before the save that is killed.
struct Scene {
  const char* What;
  int Saved;        // messages saved before
  bool DeleteLong;  // a long message saved and deleted before (its room is free)
};

class CrashTest : public ::testing::TestWithParam<FormatTraits> {
 protected:
  std::string MakeBase(const Scene& scene) {
    const FormatTraits& f = GetParam();
    if (*f.LastReadFile) {
      std::unique_ptr<FsFile> file;
      Fs().Open(std::string("/b/") + f.LastReadFile, OpenAccess::ReadWrite,
                OpenDisposition::CreateOrEmpty, &file);
    }
    const std::string id = std::string(1, f.Letter) + f.Prefix + "/b" + f.Suffix;
    Fs().MakeDirectory("/b");
    std::unique_ptr<TMsgBase> base = OpenArea(id);
    EXPECT_NE(base, nullptr);
    for (int i = 1; i <= scene.Saved; ++i) {
      EXPECT_EQ(Post(*base, Message("vorher " + std::to_string(i), 20 * i)), 0);
      if (i == 2 && scene.DeleteLong) {
        EXPECT_EQ(Post(*base, Message("gelöscht", 900)), 0);
        base->DeleteMessage();
      }
    }
    base->CloseBase();
    return id;
  }

  // The save of the program: a new object opened, the message posted, the
  // base closed. The result of the save, or -1 when the open failed.
  static int Save(const std::string& areaId, const TestMessage& m) {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
    base->AssignPath(AreaIdLocation(areaId));
    if (base->OpenBase() != 0) return -1;
    const int result = Post(*base, m);
    base->CloseBase();
    return result;
  }
};

TEST_P(CrashTest, AWriterKilledAtAnyOperationOfASaveLeavesABaseThatWorks) {
  const FormatTraits& f = GetParam();
  const StoredForm& form = f.Stored;
  const Scene scenes[] = {{"append", 3, false}, {"reuse", 3, true}};
  for (const Scene& scene : scenes) {
    // The operations of a save that runs to its end.
    int operations = 0;
    {
      MemFileSystem memory;
      ScopedFileSystem use(&memory);
      const std::string id = MakeBase(scene);
      FaultInjectingFileSystem counting(memory);
      ScopedFileSystem count(&counting);
      ASSERT_EQ(Save(id, Message("neu", 30)), 0) << scene.What;
      operations = counting.TotalCount();
    }
    ASSERT_GT(operations, 3) << scene.What;
    for (int n = 0; n <= operations; ++n) {
      const std::string where = std::string(scene.What) + ", killed after operation " +
                                std::to_string(n) + " of " + std::to_string(operations);
      MemFileSystem memory;
      ScopedFileSystem use(&memory);
      const std::string id = MakeBase(scene);
      const std::map<std::string, MessageSeen> before = Walk(id);
      ASSERT_EQ(before.size(), static_cast<size_t>(scene.Saved)) << where;

      int result = -1;
      {
        FaultInjectingFileSystem faults(memory);
        ScopedFileSystem use(&faults);
        faults.StopDeadAfter(n);
        result = Save(id, Message("neu", 30));
        faults.ClearFault();
      }

      // The base opens and holds what it held, and the new message whole
      // if its save returned 0 (perhaps also if it did not).
      std::unique_ptr<TMsgBase> opened = OpenArea(id);
      ASSERT_NE(opened, nullptr) << where;
      opened->CloseBase();
      std::map<std::string, MessageSeen> after = Walk(id);
      for (const auto& [subject, seen] : before) {
        EXPECT_EQ(after[subject], seen) << where;
      }
      const MessageSeen crashed = ExpectedSeen(Message("neu", 30), form);
      if (result == 0) {
        EXPECT_TRUE(after.count("neu")) << where;
      }
      if (after.count("neu")) {
        EXPECT_EQ(after["neu"], crashed) << where;
      }
      for (const std::string& error : Check(id).ErrorTexts()) {
        EXPECT_TRUE(Unavoidable(f.Letter, error)) << where << ": " << error;
      }

      // The next save works and reads back; nothing before it is lost.
      ASSERT_EQ(Save(id, Message("danach", 50)), 0) << where;
      after = Walk(id);
      for (const auto& [subject, seen] : before) EXPECT_EQ(after[subject], seen) << where;
      EXPECT_EQ(after["danach"], ExpectedSeen(Message("danach", 50), form)) << where;
      if (result == 0) {
        EXPECT_EQ(after["neu"], crashed) << where;
      }
      for (const std::string& error : Check(id).ErrorTexts()) {
        EXPECT_TRUE(Unavoidable(f.Letter, error)) << where << ", after the next save: " << error;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, CrashTest, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
