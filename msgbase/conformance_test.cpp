// The contract of every slot (msgbase/core/msgbase.h), held against every
// format on fresh bases made through the factory. What a format does
// differently is a column of the traits table, never a branch here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <typeinfo>

#include "msgbase/core/faultfs.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/realbases.h"
#include "msgbase/core/storedform.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "msgbase/formattraits.h"

namespace {

// Holds every format that AllFormats() lists to one set of expectations, each test on a fresh area
// of its own. A test usually posts or changes messages through one object and reads them back
// through another, so that what is compared has been through the files and not just through one
// object's memory. The expected values come from the posted TestMessage, passed through the
// format's traits where formats differ. Message numbers begin at 1 on a fresh base, and many tests
// rely on that when they name a message by number. The last test stands outside the fixture and
// runs the text comparison on copies of existing bases.
class Conformance : public ::testing::TestWithParam<FormatTraits> {
 protected:
  void SetUp() override {
    area = FreshAreaId(GetParam(), dir.Path());
    // The object opened here is a temporary, gone before the test body starts. A fatal failure in
    // SetUp keeps googletest from running the body at all.
    ASSERT_NE(Open(), nullptr) << area;
  }

  // A new object on the base, as every operation of the reader makes one.
  std::unique_ptr<TMsgBase> Open() const { return OpenArea(area); }

  // Posts the messages through one object; their numbers.
  std::vector<int32_t> PostAll(const std::vector<TestMessage>& messages) {
    std::vector<int32_t> numbers;
    auto base = Open();
    for (const TestMessage& m : messages) {
      // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
      // value. After a failed save the loop goes on and still adds an entry, so numbers[i] keeps
      // belonging to messages[i].
      EXPECT_EQ(Post(*base, m), 0) << m.Subject;
      // A save leaves its message current, so no seek is needed before its header is read for the
      // number.
      base->ReadHeader();
      numbers.push_back(base->GetMsgNumber());
    }
    base->CloseBase();
    return numbers;
  }

  // Deletes the message as the message list does: a seek, no header read.
  void Delete(int32_t number) {
    auto base = Open();
    base->SeekFrom(number);
    // A fatal assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(base->Found()) << number;
    EXPECT_EQ(base->DeleteMessage(), 0) << number;
    base->CloseBase();
  }

  // The numbers of a walk back from the last message.
  static std::vector<int32_t> WalkBack(TMsgBase& base) {
    std::vector<int32_t> numbers;
    // The limit of 1000 ends the walk should SeekPrevious never run out of messages, so that a
    // broken chain fails a comparison and does not hang the run. A complete walk ends with no
    // current message.
    for (base.SeekLast(); base.Found() && numbers.size() < 1000; base.SeekPrevious()) {
      base.ReadHeader();
      numbers.push_back(base.GetMsgNumber());
    }
    return numbers;
  }

  // The messages numbered 1..n without those deleted.
  static std::vector<int32_t> Existing(std::vector<int32_t> all,
                                       const std::vector<int32_t>& deleted) {
    // The list was taken by value, so the caller's stays whole: {1,2,3,4,5} without {2,4} gives
    // {1,3,5}.
    std::erase_if(all, [&](int32_t n) { return std::count(deleted.begin(), deleted.end(), n); });
    return all;
  }

  // The subject counts from 1 as the numbers of a fresh base do, so message 3 is "Nr. 3" and a
  // test can tell from the number alone which subject belongs to it.
  static std::vector<TestMessage> Plain(int count) {
    std::vector<TestMessage> messages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      messages[static_cast<size_t>(i)].Subject = "Nr. " + std::to_string(i + 1);
    return messages;
  }

  // googletest constructs the fixture anew for each test, so no test finds messages another one
  // posted.
  TestDir dir;
  std::string area;
};

TEST_P(Conformance, TheFactoryMakesTheFormatForItsLetterInEitherCase) {
  const char letter = GetParam().Letter;
  // The arithmetic takes the letter of the traits to be a capital: 'S' - 'A' + 'a' is 's'.
  for (char given : {letter, static_cast<char>(letter - 'A' + 'a')}) {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(given);
    ASSERT_NE(base, nullptr) << given;
    // typeid on a reference to a polymorphic class names the class of the object actually made,
    // not TMsgBase. The text it gives is up to the implementation and may hold more than the bare
    // name, hence the search within it.
    TMsgBase& made = *base;
    EXPECT_NE(std::string(typeid(made).name()).find(GetParam().ClassName), std::string::npos)
        << given << ": " << typeid(made).name();
  }
}

TEST_P(Conformance, AnEmptyBaseHasNoMessageAndNoCurrentOne) {
  auto base = Open();
  EXPECT_FALSE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), GetParam().NumberBeforeSeek);
  EXPECT_EQ(base->CountMessages(), 0);
  EXPECT_EQ(base->GetHighMsgNumber(), 0);
  // A seek that finds nothing must leave the number as it was before any seek; which number that
  // is depends on the format.
  base->SeekFrom(0);
  EXPECT_FALSE(base->Found());
  EXPECT_EQ(base->GetMsgNumber(), GetParam().NumberBeforeSeek);
  EXPECT_EQ(base->SeekLast(), 0);
  EXPECT_FALSE(base->Found());
  base->FindPersonalFirst("Erika Muster", "Sysop");
  EXPECT_FALSE(base->PersonalFound());
  EXPECT_EQ(base->GetLastRead(0), 0);
}

TEST_P(Conformance, SavedMessagesAreNumberedUpwardsAndCurrent) {
  auto base = Open();
  for (int32_t n = 1; n <= 3; ++n) {
    TestMessage m;
    m.Subject = "Nr. " + std::to_string(n);
    ASSERT_EQ(Post(*base, m), 0);
    EXPECT_TRUE(base->Found()) << n;
    base->ReadHeader();
    EXPECT_EQ(base->GetMsgNumber(), n);
    EXPECT_EQ(base->GetSubject(), m.Subject);
  }
  // A fresh object has no current message until it seeks.
  auto other = Open();
  EXPECT_FALSE(other->Found());
  EXPECT_EQ(other->GetMsgNumber(), GetParam().NumberBeforeSeek);
  // The first object is still open and has not called CloseBase: saved messages must be visible to
  // other objects at once.
  EXPECT_EQ(other->CountMessages(), 3);
  EXPECT_EQ(other->GetHighMsgNumber(), 3);
}

TEST_P(Conformance, SeeksWalksAndCountsPassOverDeletedMessages) {
  const std::vector<int32_t> all = PostAll(Plain(5));
  ASSERT_EQ(all, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  Delete(2);
  Delete(4);
  const std::vector<int32_t> existing = Existing(all, {2, 4});

  auto base = Open();
  EXPECT_EQ(WalkNumbers(*base), existing);
  std::vector<int32_t> back(existing.rbegin(), existing.rend());
  EXPECT_EQ(WalkBack(*base), back);
  EXPECT_FALSE(base->Found());
  EXPECT_EQ(base->CountMessages(), static_cast<int32_t>(existing.size()));
  // The highest number and the count part ways once messages are deleted: here 5 against 3.
  EXPECT_EQ(base->GetHighMsgNumber(), 5);
  EXPECT_EQ(base->SeekLast(), 5);
  EXPECT_TRUE(base->Found());

  // SeekFrom(n) lands on the first existing message numbered n or more.
  for (int32_t from : {-7, 0, 1, 2, 3, 4, 5, 6, 40000}) {
    // The expected landing place, worked out from the list of remaining numbers {1,3,5}: from 2 it
    // is 3, from -7 it is 1, and from 6 or 40000 there is none, so Found must be false.
    auto at = std::find_if(existing.begin(), existing.end(), [&](int32_t n) { return n >= from; });
    base->SeekFrom(from);
    ASSERT_EQ(base->Found(), at != existing.end()) << "SeekFrom(" << from << ")";
    if (at == existing.end()) continue;
    base->ReadHeader();
    EXPECT_EQ(base->GetMsgNumber(), *at) << "SeekFrom(" << from << ")";
    EXPECT_EQ(base->GetSubject(), "Nr. " + std::to_string(*at));
  }
  // 5 and 1 are the last and the first remaining message; a step beyond either end must leave no
  // current message instead of staying where it was.
  base->SeekFrom(5);
  base->SeekNext();
  EXPECT_FALSE(base->Found());
  base->SeekFrom(1);
  base->SeekPrevious();
  EXPECT_FALSE(base->Found());
}

TEST_P(Conformance, CreatingAnExistingBaseKeepsItAndSucceeds) {
  // A tosser's live area given to "varnel-mb create", or two programs
  // creating a new area at the same moment: nothing is emptied, and the
  // base is there as asked.
  const std::vector<int32_t> all = PostAll(Plain(3));
  std::unique_ptr<TMsgBase> creator = CreateMsgBase(area[0]);
  creator->AssignPath(AreaIdLocation(area));
  // Without this the test could pass on a base that CreateBase had really made new. The object has
  // only been given its path; it is never opened.
  ASSERT_TRUE(creator->BaseExists());
  EXPECT_EQ(creator->CreateBase(100, 30), 0);
  creator.reset();

  auto base = Open();
  EXPECT_EQ(WalkNumbers(*base), all);
  EXPECT_EQ(base->CountMessages(), 3);
  // The right numbers alone would not show that the contents survived, so each subject is read
  // too.
  for (int32_t n : all) {
    base->SeekFrom(n);
    base->ReadHeader();
    EXPECT_EQ(base->GetSubject(), "Nr. " + std::to_string(n));
  }
  // The next message takes the next number, not one in use.
  EXPECT_EQ(Post(*base, TestMessage{.Subject = "Nr. 4"}), 0);
  base->ReadHeader();
  EXPECT_EQ(base->GetMsgNumber(), 4);
}

TEST_P(Conformance, AFreshObjectReadsBackWhatWasPosted) {
  std::vector<TestMessage> messages;
  messages.emplace_back();  // plain local mail
  {
    TestMessage m;
    m.MailType = MailTypeEcho;
    m.Echo = true;
    m.To = "Alle";
    // The literal is split because a hex escape takes in every hex digit after it: \xDF followed
    // directly by e would be read as one longer escape.
    m.Subject =
        "Gr\xFC\xDF"
        "e aus K\xF6ln";
    m.Kludges = {"\x01MSGID: 2:240/5 1a2b3c4d", "\x01PID: Varnel 0.35", "\x01TZUTC: 0100"};
    m.Text = "Hallo Welt,\r\rzweiter Absatz mit \xE4\xF6\xFC.\r--- Varnel\r";
    m.ReplyTo = 3;
    m.ReplyNext = 4;
    messages.push_back(m);
  }
  {
    TestMessage m;  // netmail from a point to a point
    m.MailType = MailTypeNet;
    m.Orig = {2, 240, 5, 1};
    m.Dest = {1, 105, 42, 3};
    m.Kludges = {"\x01MSGID: 2:240/5.1 00000001"};
    m.Text = "Direkt an dich.\r";
    m.Attributes = {MsgAttribute::Private, MsgAttribute::Crash, MsgAttribute::KillSent,
                    MsgAttribute::Local};
    messages.push_back(m);
  }
  {
    TestMessage m;  // control lines amid the text and trace lines after it
    m.MailType = MailTypeEcho;
    // CHRS begins with C, a hex digit, so the control byte is written in octal here, which ends
    // after three digits.
    m.Kludges = {"\x01MSGID: 2:240/5 5", "\001CHRS: CP850 2"};
    m.Text =
        "\x01PID: Varnel 0.35\rHallo\r\x01"
        "FLAGS DIR\rWelt\r * Origin: Hier (2:240/5)\rSEEN-BY: 240/5\r\x01PATH: 240/5\r\x01Via "
        "2:240/5\r";
    messages.push_back(m);
  }
  {
    TestMessage m;  // fields longer than any format keeps, a text without CR
    m.From = std::string(80, 'f');
    m.To = std::string(80, 't');
    m.Subject = std::string(120, 's');
    // More than sixteen bits hold: a field of that width would keep only 0x2345. What a format
    // should give back is left to ExpectedSeen.
    m.ReplyTo = 0x12345;
    m.Text = "ohne Zeilenende";
    m.Date = "12-31-79";
    m.Time = "23:59";
    messages.push_back(m);
  }
  {
    TestMessage m;  // no text at all, the first minute of 1980
    m.Text.clear();
    m.Date = "01-01-80";
    m.Time = "00:00";
    messages.push_back(m);
  }
  {
    TestMessage m;
    for (const AttributeSlots& a : kSettableAttributes) m.Attributes.insert(a.Attribute);
    m.Subject = "alle Attribute";
    messages.push_back(m);
  }
  // Each attribute also alone: with all of them set at once, two that had changed places would not
  // show.
  for (const AttributeSlots& a : kSettableAttributes) {
    TestMessage m;
    m.Attributes = {a.Attribute};
    m.Subject = a.Name;
    messages.push_back(m);
  }
  const std::vector<int32_t> numbers = PostAll(messages);

  auto base = Open();
  for (size_t i = 0; i < messages.size(); ++i) {
    // The messages are of different mail types, so the object is told the type anew before each
    // one is read.
    base->PutMailType(messages[i].MailType);
    base->SeekFrom(numbers[i]);
    ASSERT_TRUE(base->Found()) << i;
    // The whole record is compared at once. ExpectedSeen turns the posted message into what this
    // format can keep, so shortened fields or dropped attributes are no failure where the traits
    // provide for them.
    EXPECT_EQ(ReadCurrentMessage(*base), ExpectedSeen(messages[i], GetParam().Stored))
        << "message " << i << " (" << messages[i].Subject << ")";
  }
}

// The bulk read gives the bytes NextTextChar gives, with the same end and
// the control lines the format makes up, from any text position.
TEST_P(Conformance, TheTextReadAtOnceIsTheTextReadByteByByte) {
  std::vector<TestMessage> messages(9);
  messages[0].MailType = MailTypeEcho;
  messages[0].Kludges = {"\x01MSGID: 2:240/5 1a2b3c4d", "\x01PID: Varnel", "\x01TZUTC: 0100"};
  messages[0].Text =
      "Gr\xFC\xDF"
      "e \"aus\" C:\\K\xF6ln \x80\r\r--- Varnel\r * Origin: Hier (2:240/5)\r";
  messages[1].Text = std::string(300, 'x') + " ohne Zeilenende";
  messages[2].MailType = MailTypeEcho;
  messages[2].Kludges = {"\x01MSGID: 2:240/7 3"};
  messages[2].Text =
      "LF\r\nund weich\x8D umbrochen\r * Origin: Zwei (2:240/7)\rSEEN-BY: 240/1 5 7\r"
      "\x01PATH: 240/7\r\x01Via 2:240/7\r";
  messages[3].Text = std::string("vor der Null\r") + '\0' + "danach\r";
  messages[4].Text = "";
  messages[5].Text = "Steuerzeichen \x02\x1F\x7F \x81\x8F\x9D\r\x01mitten\r";
  messages[6].MailType = MailTypeNet;
  messages[6].Orig = {2, 240, 5, 1};
  messages[6].Dest = {1, 105, 42, 3};
  messages[6].Text = "Netzpost\r";
  messages[7].Text = std::string(15000, 'z') + "\r";  // beyond any read-ahead
  messages[8].Text = "\r\r\r";
  PostAll(messages);
  Delete(4);
  auto base = Open();
  // The helper is given only the base: the two ways of reading are held against each other, so no
  // expected text is needed here.
  EXPECT_EQ(BulkReadDifferences(*base), "");
}

// Echo bases are named after their dotted tags; every dot but that of a
// format's own extension belongs to the name.
TEST_P(Conformance, DottedNamesAreBasesOfTheirOwn) {
  const std::string dotted = dir.File("ru.linux.chainik");
  std::filesystem::create_directory(dotted);
  FormatTraits format = GetParam();
  // The suffix is changed in a copy, as the parameter itself is const. Formats with an empty
  // DottedSuffix keep their usual suffix and have dots only in the directory's name.
  if (*format.DottedSuffix) format.Suffix = format.DottedSuffix;
  const std::string dottedArea = FreshAreaId(format, dotted);
  {
    auto base = OpenArea(dottedArea);
    ASSERT_NE(base, nullptr) << dottedArea;
    for (const char* subject : {"eins", "zwei"}) {
      TestMessage m;
      m.Subject = subject;
      EXPECT_EQ(Post(*base, m), 0) << subject;
    }
    base->CloseBase();
  }
  auto again = OpenArea(dottedArea);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(WalkNumbers(*again), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(again->CountMessages(), 2);
  // Nothing of the base lies under a name cut at a dot.
  if (*GetParam().DottedSuffix) {
    // The first character of the suffix is dropped to get the bare file name. For a suffix "/a.b"
    // every file must begin with "a.b."; one cut at the dot, such as "a.xyz", would not.
    const std::string name = std::string(GetParam().DottedSuffix).substr(1);
    for (const std::string& file : FileNames(dotted)) {
      EXPECT_TRUE(file.starts_with(name + ".")) << file;
    }
  }
  // The base beside it, of the plain name, is another one.
  EXPECT_EQ(WalkNumbers(*Open()), std::vector<int32_t>{});
}

TEST_P(Conformance, TextEndsAfterTheLastLineByTheFormatsRule) {
  std::vector<TestMessage> messages(4);
  messages[0].Text = "eins\rzwei\r";
  messages[1].Text = "eins\rzwei";
  messages[2].Text = "eins";
  messages[3].Kludges = {"\x01MSGID: 2:240/5 1"};
  messages[3].Text = "eins\r\rdrei\r";
  const std::vector<int32_t> numbers = PostAll(messages);
  auto base = Open();
  for (size_t i = 0; i < messages.size(); ++i) {
    // Expected in two steps: first the text as this format stores it, then that text split by the
    // format's own rule for what follows the last line.
    const std::vector<std::string> expected =
        ExpectedLines(StoredText(messages[i], GetParam().Stored), GetParam().Lines);
    base->SeekFrom(numbers[i]);
    base->ReadHeader();
    base->RewindText();
    for (size_t line = 0; line < expected.size(); ++line) {
      // Checked before every line, so a text that ends too early is told apart from a line that is
      // read as empty.
      ASSERT_FALSE(base->TextEnded()) << "message " << i << " before line " << line;
      EXPECT_EQ(base->NextTextLine(79), expected[line]) << "message " << i << " line " << line;
    }
    EXPECT_TRUE(base->TextEnded()) << "message " << i << " after its last line";
    // Reading on past the end must be harmless and repeatable: an empty line, then a zero
    // character.
    EXPECT_EQ(base->NextTextLine(79), "");
    EXPECT_EQ(base->NextTextChar(), 0);
  }
}

TEST_P(Conformance, VisibleLinesPassOverControlLines) {
  std::vector<TestMessage> messages(2);
  messages[0].Kludges = {"\x01MSGID: 2:240/5 1", "\x01PID: Varnel 0.35"};
  messages[0].Text =
      "Hallo\r\x01"
      "FLAGS DIR\rWelt\r";
  messages[1].Text = "Hallo\r\x01PATH: 240/5";  // a control line at the very end
  const std::vector<int32_t> numbers = PostAll(messages);
  auto base = Open();
  for (size_t i = 0; i < messages.size(); ++i) {
    const std::vector<std::string> expected = ExpectedVisibleLines(
        ExpectedLines(StoredText(messages[i], GetParam().Stored), GetParam().Lines));
    base->SeekFrom(numbers[i]);
    base->ReadHeader();
    base->RewindText();
    // The loop below stops at 100 lines even if TextEnded never becomes true, so a fault shows as
    // a failed comparison and not as a hang.
    std::vector<std::string> visible;
    while (!base->TextEnded() && visible.size() < 100) visible.push_back(base->NextVisibleLine(79));
    EXPECT_EQ(visible, expected) << "message " << i;
    // The last line is left out of this check: when a text ends in a control line, no visible line
    // follows that could be returned in its place. What comes back there is held against the
    // expected list alone.
    for (size_t k = 0; k + 1 < visible.size(); ++k) {
      EXPECT_FALSE(visible[k].starts_with("\x01")) << "message " << i << " line " << k;
    }
  }
}

TEST_P(Conformance, TextPositionIsSavedAndRestored) {
  TestMessage m;
  m.Kludges = {"\x01MSGID: 2:240/5 1"};
  m.Text = "eins zwei drei vier\rf\xFCnf\rsechs sieben\r";
  const int32_t number = PostAll({m}).front();
  auto base = Open();
  base->SeekFrom(number);
  base->ReadHeader();
  base->RewindText();
  // Positions are only taken from GetTextPos and handed back to PutTextPos; the test assumes
  // nothing about their values.
  const int32_t start = base->GetTextPos();
  // A width of 12 is less than the 19 characters of the first paragraph, so lines must be broken
  // and positions are not taken at paragraph ends only.
  const std::string first = base->NextTextLine(12);
  const int32_t second = base->GetTextPos();
  const std::string line2 = base->NextTextLine(12);
  const std::string line3 = base->NextTextLine(12);
  // Were the two lines equal, a restore that landed one line off could pass unnoticed.
  EXPECT_NE(line2, line3);
  // Reads one line further, so that the restore has to go back over several lines.
  base->NextTextLine(12);
  base->PutTextPos(second);
  EXPECT_EQ(base->NextTextLine(12), line2);
  EXPECT_EQ(base->NextTextLine(12), line3);
  base->PutTextPos(start);
  EXPECT_EQ(base->NextTextLine(12), first);
}

TEST_P(Conformance, FlagsChangedAfterReadHeaderAreStored) {
  TestMessage m;
  m.Attributes = {MsgAttribute::Local, MsgAttribute::Crash};
  const int32_t number = PostAll({m}).front();
  {
    auto base = Open();
    base->SeekFrom(number);
    base->ReadHeader();
    // One flag is set and one cleared, while Local is left alone: a rewrite that could only add
    // flags, or that lost the untouched ones, would show.
    base->PutReceivedFlag(true);
    base->PutCrashFlag(false);
    base->RewriteHeader();
    base->CloseBase();
  }
  auto base = Open();
  base->SeekFrom(number);
  // Only the attributes differ from the posted message, so the comparison also proves that the
  // rewrite left the other fields and the text alone.
  TestMessage changed = m;
  changed.Attributes = {MsgAttribute::Local, MsgAttribute::Received};
  EXPECT_EQ(ReadCurrentMessage(*base), ExpectedSeen(changed, GetParam().Stored));
}

TEST_P(Conformance, DeleteWithoutACurrentMessageDeletesNothing) {
  const std::vector<int32_t> all = PostAll(Plain(3));
  // Formats may differ in whether the call reports an error, but under none may a message
  // disappear.
  const bool fails = GetParam().DeleteWithoutMessageFails;
  {
    auto base = Open();
    // The three ways to have no current message are tried in turn: no seek yet, a seek beyond the
    // end, and a step back from the first message.
    EXPECT_EQ(base->DeleteMessage() != 0, fails) << "before any seek";
    base->SeekFrom(4);
    ASSERT_FALSE(base->Found());
    EXPECT_EQ(base->DeleteMessage() != 0, fails) << "past the last message";
    base->SeekFrom(1);
    base->SeekPrevious();
    ASSERT_FALSE(base->Found());
    EXPECT_EQ(base->DeleteMessage() != 0, fails) << "before the first message";
    EXPECT_EQ(WalkNumbers(*base), all);
    base->CloseBase();
  }
  // The walk is repeated through a fresh object, which knows only what the files hold.
  auto base = Open();
  EXPECT_EQ(WalkNumbers(*base), all);
  EXPECT_EQ(base->CountMessages(), 3);
  for (int32_t n : all) {
    base->SeekFrom(n);
    // A message could still be walked and counted and yet carry the deleted mark, so the attribute
    // is looked at as well.
    EXPECT_FALSE(ReadCurrentMessage(*base).Attributes.count(MsgAttribute::Deleted)) << n;
  }
}

TEST_P(Conformance, PersonalSearchFindsEitherNameUnlessReceived) {
  std::vector<TestMessage> messages(8);
  const char* to[] = {"Erika Muster", "ERIKA MUSTER",     "Sysop", "Hans Meier",
                      "erika muster", "Erika Musterfrau", "Sysop", "sysop"};
  // The loop runs over the messages, so both lists must keep the same length. The names vary in
  // case, and "Erika Musterfrau" only begins with the name searched for.
  for (size_t i = 0; i < messages.size(); ++i) messages[i].To = to[i];
  messages[1].Attributes = {MsgAttribute::Received};
  messages[4].Attributes = {MsgAttribute::Private};  // private mail is personal too
  const std::vector<int32_t> all = PostAll(messages);
  ASSERT_EQ(all.size(), 8u);
  Delete(7);
  const std::vector<int32_t> existing = Existing(all, {7});
  // Lets the lists below name every message that matches by name and attribute; the deleted 7 is
  // taken out here, so {1,3,5,7,8} becomes {1,3,5,8}.
  auto expect = [&](std::vector<int32_t> found) {
    std::erase_if(found,
                  [&](int32_t n) { return !std::count(existing.begin(), existing.end(), n); });
    return found;
  };

  auto base = Open();
  // Message 2 is missing because it is marked received, 6 because a longer name is no match.
  EXPECT_EQ(PersonalNumbers(*base, "erika MUSTER", "SYSOP"), expect({1, 3, 5, 7, 8}));
  EXPECT_FALSE(base->PersonalFound());
  EXPECT_EQ(PersonalNumbers(*base, "Niemand", "sysop"), expect({3, 7, 8}));
  // An empty second name must add no matches: only message 4 is found.
  EXPECT_EQ(PersonalNumbers(*base, "Hans Meier", ""), expect({4}));
  EXPECT_EQ(PersonalNumbers(*base, "Niemand", "Keiner"), std::vector<int32_t>{});

  // Marked received later, a message is found no more.
  base->SeekFrom(1);
  base->ReadHeader();
  base->PutReceivedFlag(true);
  base->RewriteHeader();
  base->CloseBase();
  base.reset();  // *.MSG writes the change when the object lets go of the file
  auto again = Open();
  EXPECT_EQ(PersonalNumbers(*again, "Erika Muster", "Sysop"), expect({3, 5, 7, 8}));
}

TEST_P(Conformance, LastReadPointerRoundTrips) {
  PostAll(Plain(3));
  {
    auto base = Open();
    EXPECT_EQ(base->GetLastRead(0), 0);
    base->PutLastRead(0, 2);
    EXPECT_EQ(base->GetLastRead(0), 2);
    base->CloseBase();
  }
  auto base = Open();
  EXPECT_EQ(base->GetLastRead(0), 2);
  base->PutLastRead(0, 3);
  // Read through a second object while the first is still open: the pointer must reach the files
  // at once, not only on CloseBase.
  EXPECT_EQ(Open()->GetLastRead(0), 3);
}

// A walk reading every header and every text at once asks the file system
// for nothing per message beyond the reads the format needs: one read per
// message, header blocks and index windows besides; for *.MSG opening and
// closing its file too. Counted by kind of operation between a base of 40
// and one of 240 messages of about 3 KB (a regression guard, not a timing).
TEST_P(Conformance, AWalkAsksTheFileSystemOnlyForWhatItReads) {
  using Counts = std::array<int, static_cast<size_t>(FsOp::Count_)>;
  auto walk = [&](int messages) {
    TestDir scratch;
    const std::string id = FreshAreaId(GetParam(), scratch.Path());
    {
      std::unique_ptr<TMsgBase> base = OpenArea(id);
      TestMessage m;
      for (int i = 0; i < 30; ++i)
        m.Text +=
            "Eine Zeile von etwa hundert Zeichen, wie sie in Briefen steht, und noch ein paar "
            "Worte dazu.\r";
      for (int i = 0; i < messages; ++i) EXPECT_EQ(Post(*base, m), 0);
      base->CloseBase();
    }
    // Put in place only after the messages are posted, so that saving them is not counted. The
    // order of declaration matters: locals go in reverse, so the base is gone before the file
    // system it works on, and that is taken out of use before it is destroyed.
    FaultInjectingFileSystem fs;
    ScopedFileSystem use(&fs);
    std::unique_ptr<TMsgBase> base = OpenArea(id);
    // Opening the base has its own cost, which is not part of the walk.
    fs.ResetCounts();
    std::string text;
    int walked = 0;
    for (base->SeekFrom(1); base->Found(); base->SeekNext()) {
      base->ReadHeader();
      (void)base->GetFromName();
      (void)base->GetSubject();
      base->RewindText();
      base->ReadWholeText(&text);
      ++walked;
    }
    EXPECT_EQ(walked, messages);
    Counts counts;
    // Taken before CloseBase, so that closing the base's files does not count either.
    for (size_t k = 0; k < counts.size(); ++k) counts[k] = fs.Count(static_cast<FsOp>(k));
    base->CloseBase();
    return counts;
  };
  const Counts few = walk(40), many = walk(240);
  for (size_t k = 0; k < few.size(); ++k) {
    const auto op = static_cast<FsOp>(k);
    // The difference cancels what a walk costs whatever the base's size, leaving the share of the
    // 200 additional messages. With 45 reads for 40 messages and 249 for 240, that is 204 / 200 =
    // 1.02, within the 1.05 allowed.
    const double perMessage = (many[k] - few[k]) / 200.0;
    // Over 200 messages this allows 4 additional operations of a kind; the 1.05 for reads allows
    // 210.
    double allowed = 0.02;  // not per message: a few per block of messages at most
    if (op == FsOp::Read) allowed = 1.05;
    if ((op == FsOp::Open || op == FsOp::Close) && GetParam().FilePerMessage) allowed = 1;
    EXPECT_LE(perMessage, allowed) << "operations of kind " << k << ": " << few[k]
                                   << " for 40 messages, " << many[k] << " for 240";
  }
}

// The same on a copy of every base other programs wrote (*.MSG, Squish,
// JAM), found by their files.
TEST(RealBasesConformance, TheTextReadAtOnceIsTheTextReadByteByByte) {
  if (RealBasesDir().empty()) GTEST_SKIP() << kNoRealBases;
  TestDir dir;
  std::vector<std::string> areas;
  for (const char* part : {"hpt/msgbase", "crashmail"}) {
    // The test works on a copy, so that opening the bases cannot change the originals.
    const std::string copy = CopyRealBases(part, dir.Path());
    ASSERT_FALSE(copy.empty()) << part;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(copy)) {
      if (!entry.is_regular_file()) continue;
      const std::filesystem::path& p = entry.path();
      std::string ext = p.extension().string();
      // Extensions may be in capitals. tolower is given an unsigned char because a negative value
      // is undefined for it.
      std::transform(ext.begin(), ext.end(), ext.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      // The path without its extension, as "S" or "J" and that path make the area id: x/area.sqd
      // becomes Sx/area. For *.MSG the directory itself is the area.
      const std::string stem = (p.parent_path() / p.stem()).string();
      if (ext == ".sqd") areas.push_back("S" + stem);
      if (ext == ".jhr") areas.push_back("J" + stem);
      if (ext == ".msg") areas.push_back("F" + p.parent_path().string());
    }
  }
  // Every .msg file adds its directory again, and std::unique drops only neighbouring duplicates,
  // so the list is sorted first.
  std::sort(areas.begin(), areas.end());
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
  // Guards against a search that finds too little, with which the loop below would pass while
  // checking next to nothing.
  ASSERT_GE(areas.size(), 15u);
  for (const std::string& area : areas) {
    SCOPED_TRACE(area);
    auto base = OpenArea(area);
    ASSERT_NE(base, nullptr);
    // A base that opens but shows no messages would give no differences either.
    EXPECT_GT(WalkNumbers(*base).size(), 0u);
    EXPECT_EQ(BulkReadDifferences(*base), "");
    base->CloseBase();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, Conformance, ::testing::ValuesIn(AllFormats()),
                         [](const ::testing::TestParamInfo<FormatTraits>& info) {
                           // googletest builds the test's name from this, so format names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.Name);
                         });

}  // namespace
