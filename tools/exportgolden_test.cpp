// varnel-mb export of one small base per format against the output the tool
// gave before its reading was made faster (tests/data/export): every key
// that output had, with the same value in the same order. Keys added since
// are allowed. VARNEL_WRITE_EXPORT_GOLDEN=1 writes the files anew from the
// tree as it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/factory.h"
#include "tools/mbtesting.h"

namespace {

struct Format {
  const char* Name;
  char Letter;
  const char* Prefix;  // after the letter, before the directory
  const char* Suffix;  // after the directory
  const char* Subdir;  // a directory the format expects to exist, or ""
};

void PrintTo(const Format& f, std::ostream* os) { *os << f.Name; }

const Format kFormats[] = {
    {"Fido", 'F', "", "", ""},
    {"Hudson", 'H', "005", "", ""},
    {"Squish", 'S', "", "/base", ""},
    {"Jam", 'J', "", "/base", ""},
    {"Ezycom", 'E', "0012", "", "AREA1"},
};

// Messages that reach the corners of reading a text: kludges, bytes above
// 127 and below 32, quotes and backslashes, a line longer than any width,
// no final CR, LF and soft CR, SEEN-BY and PATH after the origin line, a
// zero byte inside, an empty text, netmail with points, a deleted one.
std::vector<TestMessage> Messages() {
  std::vector<TestMessage> m(8);
  m[0].MailType = MailTypeEcho;
  m[0].Kludges = {"\x01MSGID: 2:240/5 5a000001", "\x01PID: Varnel", "\x01TZUTC: 0100"};
  m[0].Text =
      "Hallo \"Erika\",\r\rGr\xFC\xDF"
      "e aus K\xF6ln, 5 \x80 und C:\\FIDO\\.\r"
      "\tEinger\xFC"
      "ckt\r\r--- Varnel\r * Origin: Am Rande der Stadt (2:240/5)\r";
  m[1].ReplyTo = 1;
  m[1].Subject = "Re: Test";
  m[1].Attributes = {MsgAttribute::Private, MsgAttribute::Crash};
  m[1].Text = std::string(300, 'x') + " ende ohne CR";
  m[2].MailType = MailTypeEcho;
  m[2].Kludges = {"\x01MSGID: 2:240/7 5a000003", "\x01REPLY: 2:240/5 5a000001"};
  m[2].Text =
      "Zeile mit LF\r\nund weicher Umbruch\x8D hier\r * Origin: Zwei (2:240/7)\r"
      "SEEN-BY: 240/1 5 7\r\x01PATH: 240/7\r";
  m[3].Text = std::string("vor der Null\r") + '\0' + "nach der Null\r";
  m[4].Text = "";
  m[5].Text = "wird gel\xF6scht\r";
  m[6].Text = std::string("Steuerzeichen \x02\x1F\x7F und \x81\x8F\x9D\r");
  m[6].From =
      "Gr\xFC\xDF"
      "e \"an\" \\alle";
  m[7].MailType = MailTypeNet;
  m[7].Orig = {2, 240, 5, 1};
  m[7].Dest = {1, 105, 42, 3};
  m[7].Attributes = {MsgAttribute::KillSent, MsgAttribute::Local};
  m[7].Text = "Netzpost\r";
  return m;
}

// The keys of a one-line JSON object with their values as they stand.
std::vector<std::pair<std::string, std::string>> Members(const std::string& object) {
  std::vector<std::pair<std::string, std::string>> members;
  size_t i = 1;  // after "{"
  auto skipString = [&](size_t at) {
    for (++at; at < object.size() && object[at] != '"'; ++at) {
      if (object[at] == '\\') ++at;
    }
    return at + 1;
  };
  while (i < object.size() && object[i] == '"') {
    const size_t keyEnd = skipString(i);
    std::string key = object.substr(i + 1, keyEnd - i - 2);
    size_t at = keyEnd + 1;  // after ":"
    const size_t valueStart = at;
    int depth = 0;
    while (at < object.size() && (depth > 0 || (object[at] != ',' && object[at] != '}'))) {
      if (object[at] == '"') {
        at = skipString(at);
        continue;
      }
      if (object[at] == '[') ++depth;
      if (object[at] == ']') --depth;
      ++at;
    }
    members.emplace_back(std::move(key), object.substr(valueStart, at - valueStart));
    i = at + 1;
  }
  return members;
}

class ExportGoldenTest : public ::testing::TestWithParam<Format> {};

TEST_P(ExportGoldenTest, GivesWhatTheToolGaveBefore) {
  const Format& f = GetParam();
  TestDir dir;
  if (*f.Subdir) std::filesystem::create_directory(dir.File(f.Subdir));
  const std::string area = std::string(1, f.Letter) + f.Prefix + dir.Path() + f.Suffix;
  {
    std::unique_ptr<TMsgBase> base = CreateMsgBase(f.Letter);
    base->AssignPath(AreaIdLocation(area));
    ASSERT_EQ(base->CreateBase(0, 0), 0);
    ASSERT_EQ(base->OpenBase(), 0);
    for (const TestMessage& m : Messages()) ASSERT_EQ(Post(*base, m), 0);
    base->SeekFrom(6);
    ASSERT_TRUE(base->Found());
    base->DeleteMessage();
    base->CloseBase();
  }
  const Result exported = Tool({"export", area});
  ASSERT_EQ(exported.status, 0) << exported.err;

  const std::string golden = std::string(VARNEL_EXPORT_GOLDEN) + "/" + f.Name + ".jsonl";
  if (const char* write = std::getenv("VARNEL_WRITE_EXPORT_GOLDEN"); write && *write) {
    std::ofstream(golden, std::ios::binary) << exported.out;
    GTEST_SKIP() << "wrote " << golden;
  }
  std::ifstream in(golden, std::ios::binary);
  ASSERT_TRUE(in) << golden;
  std::stringstream expected;
  expected << in.rdbuf();
  const std::vector<std::string> want = Lines(expected.str()), got = Lines(exported.out);
  ASSERT_EQ(got.size(), want.size()) << exported.out;
  for (size_t n = 0; n < want.size(); ++n) {
    const auto wantMembers = Members(want[n]);
    const auto gotMembers = Members(got[n]);
    ASSERT_FALSE(wantMembers.empty()) << want[n];
    size_t at = 0;  // new keys may stand between the old ones
    for (const auto& [key, value] : wantMembers) {
      while (at < gotMembers.size() && gotMembers[at].first != key) ++at;
      ASSERT_LT(at, gotMembers.size()) << "key " << key << " missing or out of order in " << got[n];
      EXPECT_EQ(gotMembers[at].second, value) << "key " << key << " of message " << n + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ExportGoldenTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
