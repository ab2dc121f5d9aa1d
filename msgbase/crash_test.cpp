// A writer killed in the middle of a save or a delete, for every format and
// for every file operation of it: the seam stops the writer dead after its
// n-th operation (nothing more reaches the files; its handles and locks go
// as a process exit takes them). Afterwards the base opens, the consistency
// check finds nothing but what the format cannot avoid (crashleftovers.cpp
// names it), every message whose save returned is there and intact, none is
// there twice, and the next save works.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/memfilesystem.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/storedform.h"
#include "msgbase/crashleftovers.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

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

// The messages a fresh object walks, by subject (deleted ones left out),
// and how often it meets each subject.
std::map<std::string, MessageSeen> Walk(const std::string& areaId,
                                        std::map<std::string, int>* counts = nullptr) {
  std::map<std::string, MessageSeen> seen;
  std::unique_ptr<TMsgBase> base = OpenArea(areaId);
  if (!base) return seen;
  base->PutMailType(MailTypeEcho);
  int walked = 0;
  for (base->SeekFrom(0); base->Found() && walked < 100; base->SeekNext(), ++walked) {
    MessageSeen m = ReadCurrentMessage(*base);
    if (m.Attributes.count(MsgAttribute::Deleted)) continue;
    if (counts) ++(*counts)[m.Subject];
    seen[m.Subject] = m;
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

  // The file operations an action on the base takes when it runs to its
  // end on a base made as the scene says.
  int OperationsOf(const Scene& scene, const std::function<int(const std::string&)>& action) {
    MemFileSystem memory;
    ScopedFileSystem use(&memory);
    const std::string id = MakeBase(scene);
    FaultInjectingFileSystem counting(memory);
    ScopedFileSystem count(&counting);
    EXPECT_EQ(action(id), 0) << scene.What;
    return counting.TotalCount();
  }

  // The action with its writer stopped dead after its n-th file operation;
  // its result.
  static int KilledAfter(MemFileSystem& memory, int n, const std::string& id,
                         const std::function<int(const std::string&)>& action) {
    FaultInjectingFileSystem faults(memory);
    ScopedFileSystem use(&faults);
    faults.StopDeadAfter(n);
    const int result = action(id);
    faults.ClearFault();
    return result;
  }

  // The delete of the program: a new object opened, the message found by
  // its subject and deleted, the base closed. -1 when the open failed or the
  // message was not found.
  static int Delete(const std::string& areaId, const std::string& subject) {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(areaId[0]);
    base->AssignPath(AreaIdLocation(areaId));
    if (base->OpenBase() != 0) return -1;
    int result = -1;
    for (base->SeekFrom(0); base->Found(); base->SeekNext()) {
      base->ReadHeader();
      if (base->GetSubject() == subject) {
        result = base->DeleteMessage();
        break;
      }
    }
    base->CloseBase();
    return result;
  }
};

TEST_P(CrashTest, AWriterKilledAtAnyOperationOfASaveLeavesABaseThatWorks) {
  const FormatTraits& f = GetParam();
  const StoredForm& form = f.Stored;
  const Scene scenes[] = {{"append", 3, false}, {"reuse", 3, true}};
  for (const Scene& scene : scenes) {
    auto save = [](const std::string& id) { return Save(id, Message("neu", 30)); };
    const int operations = OperationsOf(scene, save);
    ASSERT_GT(operations, 3) << scene.What;
    for (int n = 0; n <= operations; ++n) {
      const std::string where = std::string(scene.What) + ", killed after operation " +
                                std::to_string(n) + " of " + std::to_string(operations);
      MemFileSystem memory;
      ScopedFileSystem use(&memory);
      const std::string id = MakeBase(scene);
      const std::map<std::string, MessageSeen> before = Walk(id);
      ASSERT_EQ(before.size(), static_cast<size_t>(scene.Saved)) << where;

      const int result = KilledAfter(memory, n, id, save);

      // The base opens and holds what it held, and the new message whole
      // if its save returned 0 (perhaps also if it did not).
      std::unique_ptr<TMsgBase> opened = OpenArea(id);
      ASSERT_NE(opened, nullptr) << where;
      opened->CloseBase();
      std::map<std::string, int> counts;
      std::map<std::string, MessageSeen> after = Walk(id, &counts);
      for (const auto& [subject, count] : counts) EXPECT_EQ(count, 1) << where << ": " << subject;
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
        EXPECT_TRUE(CrashLeftover(f.Letter, error)) << where << ": " << error;
      }

      // The next save works and reads back; nothing before it is lost.
      ASSERT_EQ(Save(id, Message("danach", 50)), 0) << where;
      counts.clear();
      after = Walk(id, &counts);
      for (const auto& [subject, count] : counts) EXPECT_EQ(count, 1) << where << ": " << subject;
      for (const auto& [subject, seen] : before) EXPECT_EQ(after[subject], seen) << where;
      EXPECT_EQ(after["danach"], ExpectedSeen(Message("danach", 50), form)) << where;
      if (result == 0) {
        EXPECT_EQ(after["neu"], crashed) << where;
      }
      for (const std::string& error : Check(id).ErrorTexts()) {
        EXPECT_TRUE(CrashLeftover(f.Letter, error)) << where << ", after the next save: " << error;
      }
    }
  }
}

TEST_P(CrashTest, AWriterKilledAtAnyOperationOfADeleteLeavesABaseThatWorks) {
  const FormatTraits& f = GetParam();
  const Scene scene{"delete", 3, false};
  for (const std::string target : {"vorher 1", "vorher 2", "vorher 3"}) {
    auto erase = [&target](const std::string& id) { return Delete(id, target); };
    const int operations = OperationsOf(scene, erase);
    for (int n = 0; n <= operations; ++n) {
      const std::string where = "deleting " + target + ", killed after operation " +
                                std::to_string(n) + " of " + std::to_string(operations);
      MemFileSystem memory;
      ScopedFileSystem use(&memory);
      const std::string id = MakeBase(scene);
      const std::map<std::string, MessageSeen> before = Walk(id);
      const int result = KilledAfter(memory, n, id, erase);

      // Every other message once and intact; the deleted one gone if its
      // delete returned 0, and never there twice.
      for (int round = 0; round < 2; ++round) {
        const std::string when = round == 0 ? where : where + ", after the next save";
        std::map<std::string, int> counts;
        std::map<std::string, MessageSeen> after = Walk(id, &counts);
        for (const auto& [subject, count] : counts) {
          EXPECT_EQ(count, 1) << when << ": " << subject;
        }
        for (const auto& [subject, seen] : before) {
          if (subject != target) {
            EXPECT_EQ(after[subject], seen) << when;
          }
        }
        if (result == 0) {
          EXPECT_FALSE(after.count(target)) << when;
        }
        for (const std::string& error : Check(id).ErrorTexts()) {
          EXPECT_TRUE(DeleteLeftover(f.Letter, error)) << when << ": " << error;
        }
        if (round == 0) {
          ASSERT_EQ(Save(id, Message("danach", 50)), 0) << where;
        }
      }

    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, CrashTest, ::testing::ValuesIn(AllFormats()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
