// Composing and storing: the bytes on disk, the addressing control lines,
// numbering next to other programs, attribute changes, deleting.
#include <gtest/gtest.h>

#include "msgbase/core/address.h"
#include "msgbase/core/byteimage.h"
#include "msgbase/core/datetime.h"
#include "msgbase/core/faultfs.h"
#include "msgbase/fido/fidofixture.h"

namespace {

// The text with the zero byte that ends a stored text.
std::string Z(std::string text) {
  text.push_back('\0');
  return text;
}

// By default a netmail from the point 2:240/5.1 to 1:105/42, which needs an FMPT and an INTL line
// but no TOPT. The tests change single members to reach the other combinations.
struct Composition {
  uint8_t mailType = MailTypeNet;
  FidoAddress orig{2, 240, 5, 1};
  FidoAddress dest{1, 105, 42, 0};
  bool origFirst = true;
  std::string date = "03-07-96";
  std::string time = "09:05";
};

// Composes the way the editor does and stores the message.
uint16_t Compose(TMsgBase& base, const Composition& c = Composition{}) {
  base.PutMailType(c.mailType);
  base.StartNewMessage();
  base.PutFromName("Hans Meier");
  base.PutToName("Erika Muster");
  base.PutSubject("Treffen");
  // The order of the two calls shows in the stored text: each address with a point adds its line
  // when it is put, and INTL follows once both addresses are known.
  if (c.origFirst) base.PutOrigAddr(c.orig);
  base.PutDestAddr(c.dest);
  if (!c.origFirst) base.PutOrigAddr(c.orig);
  base.PutDateText(c.date);
  base.PutTimeText(c.time);
  base.PutEcho(true);
  base.AppendLine("\x01PID: Varnel 0.35b");
  base.AppendLine("Hallo Erika,");
  base.AppendLine("");
  base.PutLocalFlag(true);
  base.PutIsReceiptFlag(false);
  base.PutReceiptReqFlag(false);
  base.PutPrivateFlag(true);
  return base.SaveMessage();
}

class FidoWriteTest : public ::testing::Test {
 protected:
  TestDir dir;
};

TEST_F(FidoWriteTest, NetmailFromAPointIsStoredFieldByField) {
  OpenedBase base(dir.Path());
  ASSERT_EQ(Compose(*base.Base), 0);
  EXPECT_EQ(base->GetMsgNumber(), 1);
  const std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  // Stops here if the header is incomplete, since the checks below index up to byte 189.
  ASSERT_GT(f.size(), 190u);
  EXPECT_EQ(GetBytesAt(f, 0, 11), Z("Hans Meier"));
  EXPECT_EQ(GetBytesAt(f, 36, 13), Z("Erika Muster"));
  EXPECT_EQ(GetBytesAt(f, 72, 8), Z("Treffen"));
  // Eleven bytes, two blanks included, take the date up to 155, where the time starts.
  EXPECT_EQ(GetBytesAt(f, 144, 11), "07 Mar 96  ");
  EXPECT_EQ(GetBytesAt(f, 155, 9), Z("09:05:00"));
  EXPECT_EQ(GetU16(&f[164]), 0);    // times read
  EXPECT_EQ(GetU16(&f[166]), 42);   // destination node
  EXPECT_EQ(GetU16(&f[168]), 5);    // origin node
  EXPECT_EQ(GetU16(&f[170]), 0);    // cost
  EXPECT_EQ(GetU16(&f[172]), 240);  // origin net
  EXPECT_EQ(GetU16(&f[174]), 105);  // destination net
  EXPECT_EQ(GetU32(&f[176]), PackDateTime({1996, 3, 7, 9, 5, 0}));
  // The save takes this moment from the clock, so the test can only set a lower bound for the
  // year.
  DateTimeFields arrived = UnpackDateTime(GetU32(&f[180]));
  EXPECT_GE(arrived.Year, 2020);
  EXPECT_EQ(GetU16(&f[184]), 0);
  EXPECT_EQ(GetU16(&f[186]), 0x0101);  // local and private
  EXPECT_EQ(GetU16(&f[188]), 0);
  const std::string text = Z("\x01" "FMPT 1\r\x01INTL 1:105/42 2:240/5\r\x01PID: Varnel 0.35b\r"
                              "Hallo Erika,\r\r");
  // Asking for far more than is stored makes the comparison cover everything up to the end of the
  // file, so stray bytes after the closing zero would show.
  EXPECT_EQ(GetBytesAt(f, 190, 1000), text);
  EXPECT_EQ(f.size(), 190u + text.size());
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"1.msg"});
}

// Only netmail gets addressing lines. FMPT and TOPT appear for a point other than 0, in the order
// the addresses were put, and INTL is left out when the origin has zone 0.
TEST_F(FidoWriteTest, AddressingLinesDependOnMailTypeAndPoints) {
  struct Case {
    Composition c;
    std::string start;  // the text up to the PID line
  };
  Composition echo;
  echo.mailType = MailTypeEcho;
  Composition local;
  local.mailType = MailTypeLocal;
  Composition toPoint;
  toPoint.dest = {1, 105, 42, 7};
  Composition destFirst;
  destFirst.origFirst = false;
  destFirst.dest = {1, 105, 42, 7};
  Composition noZones;
  noZones.orig = {0, 240, 5, 0};
  const Case cases[] = {
      {Composition{}, "\x01" "FMPT 1\r\x01INTL 1:105/42 2:240/5\r"},
      {echo, ""},
      {local, ""},
      {toPoint, "\x01" "FMPT 1\r\x01TOPT 7\r\x01INTL 1:105/42 2:240/5\r"},
      {destFirst, "\x01TOPT 7\r\x01" "FMPT 1\r\x01INTL 1:105/42 2:240/5\r"},
      {noZones, ""},
  };
  for (const Case& c : cases) {
    TestDir area;
    OpenedBase base(area.Path());
    ASSERT_EQ(Compose(*base.Base, c.c), 0);
    std::vector<uint8_t> f = ReadWholeFile(area.File("1.msg"));
    // The five extra bytes are the ^A and "PID:", so a surplus addressing line between the
    // expected ones and the first composed line makes the comparison fail.
    EXPECT_EQ(GetBytesAt(f, 190, c.start.size() + 5), c.start + "\x01PID:") << c.start;
  }
}

// The open line must be closed with a CR before FMPT, or the control line would be lost inside a
// paragraph. INTL follows "nach", which AppendLine has already ended, so no second CR may appear
// there.
TEST_F(FidoWriteTest, AddressLineAfterTextStartsOnALineOfItsOwn) {
  OpenedBase base(dir.Path());
  base->PutMailType(MailTypeNet);
  base->StartNewMessage();
  base->AppendText("ohne Zeilenende");
  base->PutOrigAddr({2, 240, 5, 1});
  base->AppendLine("nach");
  base->PutDestAddr({1, 105, 42, 0});
  ASSERT_EQ(base->SaveMessage(), 0);
  std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  EXPECT_EQ(GetBytesAt(f, 190, 200), Z("ohne Zeilenende\r\x01"
                                       "FMPT 1\rnach\r\x01INTL 1:105/42 2:240/5\r"));
}

TEST_F(FidoWriteTest, DateAndTimeFormsOnDisk) {
  struct Case {
    std::string date, time;
    std::string field;  // bytes 144..163 up to the zero byte
    DateTimeFields written;
  };
  const Case cases[] = {
      {"03-07-96", "09:05", "07 Mar 96  09:05:00", {1996, 3, 7, 9, 5, 0}},
      {"12-31-79", "23:59:58", "31 Dec 79  23:59:58", {2079, 12, 31, 23, 59, 0}},
      {"01-01-80", "00:00", "01 Jan 80  00:00:00", {1980, 1, 1, 0, 0, 0}},
      {"13-01-99", "10:00", "01 ??? 99  10:00:00", {1999, 13 & 0x0F, 1, 10, 0, 0}},
  };
  for (const Case& c : cases) {
    TestDir area;
    OpenedBase base(area.Path());
    Composition comp;
    comp.date = c.date;
    comp.time = c.time;
    ASSERT_EQ(Compose(*base.Base, comp), 0);
    std::vector<uint8_t> f = ReadWholeFile(area.File("1.msg"));
    // One byte more than the text, so that the closing zero is compared too.
    EXPECT_EQ(GetBytesAt(f, 144, c.field.size() + 1), Z(c.field)) << c.date;
    EXPECT_EQ(GetU32(&f[176]), PackDateTime(c.written)) << c.date;
    EXPECT_EQ(base->GetDateText(), c.date);
    EXPECT_EQ(base->GetTimeText(), c.time.substr(0, 5));
  }
}

TEST_F(FidoWriteTest, NamesAndSubjectAreCutToTheirFields) {
  OpenedBase base(dir.Path());
  base->PutMailType(MailTypeLocal);
  base->StartNewMessage();
  base->PutFromName(std::string(50, 'a'));
  base->PutToName(std::string(50, 'b'));
  base->PutSubject(std::string(100, 'c'));
  // Wider than the 16-bit field: the low word 0x2345 is what gets stored.
  base->PutReplyTo(0x12345);
  base->PutReplyNext(9);
  base->PutCost(77);
  ASSERT_EQ(base->SaveMessage(), 0);
  // Loading the message again makes the checks below see what reached the disk and not what was
  // put.
  base->SeekFrom(1);
  base->ReadHeader();
  EXPECT_EQ(base->GetFromName(), std::string(35, 'a'));
  EXPECT_EQ(base->GetToName(), std::string(35, 'b'));
  EXPECT_EQ(base->GetSubject(), std::string(71, 'c'));
  EXPECT_EQ(base->GetReplyTo(), 0x2345);
  EXPECT_EQ(base->GetReplyNext(), 9);
  EXPECT_EQ(base->GetCost(), 77);
}

// The word goes from 0x8661 to 0xC664: received adds 0x0004, audit request adds 0x4000 and private
// takes away 0x0001. The five bits without a setter must survive, as other programs may have set
// them.
TEST_F(FidoWriteTest, FlagSetterAfterReadHeaderChangesTheFileAtOnce) {
  StoredMessage m;
  m.Attributes = 0x8000 | 0x0400 | 0x0200 | 0x0040 | 0x0020 | 0x0001;  // private + others
  WriteMessageFile(dir, "1.msg", m);
  OpenedBase base(dir.Path());
  base->SeekFrom(1);
  base->ReadHeader();
  base->PutReceivedFlag(true);
  base->PutPrivateFlag(false);
  base->PutAuditReqFlag(true);
  EXPECT_TRUE(base->GetReceivedFlag());
  base->RewriteHeader();
  base->SeekFrom(1);
  base->ReadHeader();  // closes and so writes back the file
  std::vector<uint8_t> f = ReadWholeFile(dir.File("1.msg"));
  EXPECT_EQ(GetU16(&f[186]), 0x8000 | 0x4000 | 0x0400 | 0x0200 | 0x0040 | 0x0020 | 0x0004);
  // With the new word copied into the model, comparing all bytes proves that the rest of the file
  // is as it was written.
  m.Attributes = GetU16(&f[186]);
  EXPECT_EQ(f, m.Bytes()) << "nothing else changed";
}

// The base scans the directory when it is opened and so knows only message 1. The save has to
// notice 2 and 3 by itself, the one in capitals included, and the count then takes in all four.
TEST_F(FidoWriteTest, SavingAfterAnotherProgramAddedMessagesTakesTheNumberAfterThem) {
  WriteMessageFile(dir, "1.msg", StoredMessage{});
  OpenedBase base(dir.Path());
  WriteMessageFile(dir, "2.MSG", StoredMessage{});  // the tosser, after the scan
  WriteMessageFile(dir, "3.msg", StoredMessage{});
  ASSERT_EQ(Compose(*base.Base), 0);
  EXPECT_EQ(base->GetMsgNumber(), 4);
  EXPECT_EQ(base->CountMessages(), 4);
  EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"1.msg", "2.MSG", "3.msg", "4.msg"}));
}

// Another program takes the chosen number between the check and the rename
// (the file takeFirst), and then the number of each further rename, as
// often as asked.
class RacingTosserFs : public FaultInjectingFileSystem {
 public:
  explicit RacingTosserFs(std::string takeFirst, int takeAfter = 0)
      : take_(std::move(takeFirst)), takeAfter_(takeAfter) {}
  // The foreign file is written just before the real rename runs, when the caller has already
  // chosen its number. The first call takes the path given to the constructor, once; later calls
  // take their own target until the counter is used up.
  uint16_t Rename(const std::string& from, const std::string& to) override {
    if (!take_.empty()) {
      WriteWholeFile(take_, std::string("fremd"));
      take_.clear();
    } else if (takeAfter_ > 0) {
      WriteWholeFile(to, std::string("fremd"));
      --takeAfter_;
    }
    return FaultInjectingFileSystem::Rename(from, to);
  }

 private:
  std::string take_;
  int takeAfter_;
};

// With 2.msg the target itself exists and the rename must not replace it. On a file system that
// tells case apart, 2.MSG does not block a rename to 2.msg, so the clash has to be found in
// another way. In both cases the message ends up as 3.
TEST_F(FidoWriteTest, NumberTakenDuringTheRenameIsNotReplaced) {
  for (const char* taken : {"2.msg", "2.MSG"}) {
    TestDir area;
    WriteMessageFile(area, "1.msg", StoredMessage{});
    RacingTosserFs fs(area.File(taken));
    ScopedFileSystem use(&fs);
    OpenedBase base(area.Path());
    ASSERT_EQ(Compose(*base.Base), 0) << taken;
    EXPECT_EQ(base->GetMsgNumber(), 3) << taken;
    EXPECT_EQ(ReadWholeFile(area.File(taken)), std::vector<uint8_t>({'f', 'r', 'e', 'm', 'd'}));
    EXPECT_EQ(FileNames(area.Path()), (std::vector<std::string>{"1.msg", taken, "3.msg"}));
    base->SeekFrom(3);
    base->ReadHeader();
    EXPECT_EQ(base->GetSubject(), "Treffen") << taken;
  }
}

TEST_F(FidoWriteTest, ASaveGoesOnToFurtherNumbersUntilItWinsOne) {
  // Eight writers at once can take the chosen number many times in a row:
  // no count of attempts bounds the save, only time.
  WriteMessageFile(dir, "1.msg", StoredMessage{});
  // The first rename loses number 2 and the next forty lose 3 to 42, so the save wins 43. The
  // directory then holds message 1, 41 foreign files and the new message.
  RacingTosserFs fs(dir.File("2.msg"), 40);
  ScopedFileSystem use(&fs);
  OpenedBase base(dir.Path());
  ASSERT_EQ(Compose(*base.Base), 0);
  EXPECT_EQ(base->GetMsgNumber(), 43);
  EXPECT_EQ(FileNames(dir.Path()).size(), 43u);
  EXPECT_EQ(ReadWholeFile(dir.File("42.msg")), std::vector<uint8_t>({'f', 'r', 'e', 'm', 'd'}));
  base->SeekFrom(43);
  base->ReadHeader();
  EXPECT_EQ(base->GetSubject(), "Treffen");
}

// The number after the highest would be 32000, which the format's numbering here does not allow.
// The save must report an error, remove its temporary file and leave the base on the message it
// stood on.
TEST_F(FidoWriteTest, NoNumberLeftAfter31999StoresNothing) {
  WriteMessageFile(dir, "31999.msg", StoredMessage{});
  OpenedBase base(dir.Path());
  base->SeekFrom(31999);
  EXPECT_NE(Compose(*base.Base), 0);
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"31999.msg"});
  EXPECT_EQ(base->CountMessages(), 1);
  EXPECT_EQ(base->GetMsgNumber(), 31999);
}

TEST_F(FidoWriteTest, AbandonedCompositionLeavesNoFile) {
  WriteMessageFile(dir, "1.msg", StoredMessage{});
  {
    OpenedBase base(dir.Path());
    base->StartNewMessage();
    base->AppendLine("verworfen");
    EXPECT_EQ(FileNames(dir.Path()).size(), 2u);  // the temporary file
    // The count stays at two because the second start replaces the temporary file of the first and
    // does not add another.
    base->StartNewMessage();                   // starts over
    EXPECT_EQ(FileNames(dir.Path()).size(), 2u);
    base->SeekFrom(1);
    base->ReadHeader();  // discards it
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"1.msg"});
    EXPECT_EQ(base->GetToName(), "Erika Muster");
    // Left open on purpose: the end of this block destroys the base, which has to remove the
    // temporary file as well.
    base->StartNewMessage();
  }
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"1.msg"});
}

TEST_F(FidoWriteTest, FailedStartMakesSaveFail) {
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  OpenedBase base(dir.Path());
  // Armed only after the base is open, so the failure hits the creation of the temporary file.
  // From then on the put and append calls have nowhere to write and must do no harm, and
  // SaveMessage returns the error of the failed start.
  fs.FailAt(1, 5, FsOp::CreateUnique);
  EXPECT_FALSE(base->StartNewMessage());
  EXPECT_EQ(base->ReadErrorCode(), 1001);
  base->PutSubject("nichts");
  base->AppendLine("nichts");
  EXPECT_EQ(base->SaveMessage(), 1001);
  EXPECT_TRUE(FileNames(dir.Path()).empty());
  EXPECT_FALSE(base->Found());
}

// Every file operation of a save may fail: the save then reports an error
// and leaves no message, or succeeds with the whole message; the base stays
// usable either way.
TEST_F(FidoWriteTest, IoErrorAnywhereInASaveNeverStoresAPartialMessage) {
  WriteMessageFile(dir, "1.msg", StoredMessage{});
  FaultInjectingFileSystem fs;
  ScopedFileSystem use(&fs);
  std::vector<uint8_t> good;
  {
    TestDir clean;
    WriteMessageFile(clean, "1.msg", StoredMessage{});
    OpenedBase base(clean.Path());
    ASSERT_EQ(Compose(*base.Base), 0);
    good = ReadWholeFile(clean.File("2.msg"));
  }
  int total = 0;
  {
    OpenedBase base(dir.Path());
    // Counting starts after the base is open, so total covers the operations of composing and
    // saving alone and gives the loop below its upper end.
    fs.ResetCounts();
    ASSERT_EQ(Compose(*base.Base), 0);
    total = fs.TotalCount();
    // Brings the directory back to message 1 alone, the state from which each round below starts.
    ASSERT_EQ(base->DeleteMessage(), 0);
  }
  for (bool persistent : {false, true}) {
    for (int n = 1; n <= total; ++n) {
      uint16_t result;
      {
        // This base lives only for the save, and the fault is cleared before it is destroyed. The
        // checks then use a freshly opened base, which knows nothing but what is on the disk.
        OpenedBase base(dir.Path());
        fs.FailAt(n, 29, std::nullopt, persistent);
        result = Compose(*base.Base);
        fs.ClearFault();
      }
      OpenedBase base(dir.Path());
      ASSERT_EQ(base.OpenResult, 0);
      std::vector<std::string> names = FileNames(dir.Path());
      if (result == 0) {
        ASSERT_EQ(base->CountMessages(), 2) << n;
        std::vector<uint8_t> stored = ReadWholeFile(dir.File("2.msg"));
        // Has to hold before the copy below, which writes to bytes 180 to 183 of the stored
        // message.
        ASSERT_EQ(stored.size(), good.size()) << n;
        // Equal but for the moment of arrival.
        std::copy(good.begin() + 180, good.begin() + 184, stored.begin() + 180);
        EXPECT_EQ(stored, good) << n;
        base->SeekFrom(2);
        EXPECT_EQ(base->DeleteMessage(), 0);
      } else {
        EXPECT_EQ(base->CountMessages(), 1) << n << " result " << result;
      }
      // The temporary file is gone unless erasing it was what failed.
      for (const std::string& name : names) {
        // A leftover would otherwise stay in the directory for the following rounds.
        if (name != "1.msg" && name != "2.msg") ::remove(dir.File(name).c_str());
      }
    }
  }
}

TEST_F(FidoWriteTest, DeletedMessageIsGoneForSeeksAndDeletedFlag) {
  for (const char* n : {"1.msg", "2.msg", "3.msg"}) WriteMessageFile(dir, n, StoredMessage{});
  OpenedBase base(dir.Path());
  base->SeekFrom(2);
  base->ReadHeader();
  EXPECT_EQ(base->DeleteMessage(), 0);
  // The position stays on the erased number, which now reads as deleted; only the next seek moves
  // away from it. Going on from 1 therefore leads straight to 3.
  EXPECT_EQ(base->GetMsgNumber(), 2);
  EXPECT_TRUE(base->GetDeletedFlag());
  EXPECT_FALSE(PathExists(dir.File("2.msg")));
  base->SeekFrom(1);
  base->SeekNext();
  EXPECT_EQ(base->GetMsgNumber(), 3);
  EXPECT_EQ(base->CountMessages(), 2);
  // Deleted by another program in the meantime: error 2, and gone all the same.
  ::remove(dir.File("3.msg").c_str());
  EXPECT_EQ(base->DeleteMessage(), 2);
  EXPECT_EQ(base->GetHighMsgNumber(), 1);
  // Without a current message nothing is erased.
  WriteWholeFile(dir.File("0.msg"), std::string("kein Brief"));
  // Only message 1 is left, so a seek from 5 finds none. The delete must then fail without
  // touching 0.msg, a name that an unset number could lead to.
  base->SeekFrom(5);
  EXPECT_EQ(base->DeleteMessage(), 2);
  EXPECT_TRUE(PathExists(dir.File("0.msg")));
}

}  // namespace
