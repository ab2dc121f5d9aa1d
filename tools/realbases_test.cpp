// Acceptance on the bases real tossers wrote (../shared/realbases, see its
// README): on a copy, every base opens under its own name, and varnel-mb
// count, list and export give what the README says of it: the live
// messages and their numbers, the charsets their CHRS lines name, the
// control lines, and the sender's address by the display's rule.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "msgbase/core/realbases.h"
#include "msgbase/core/testdir.h"
#include "tools/mbtesting.h"

namespace {

struct Sender {
  const char* Address;
  const char* Source;
};

struct RealBase {
  const char* Path;  // below the folder
  char Letter;
  std::vector<int32_t> Numbers;  // the live messages
  // Lines that some message's export holds (JSON-escaped: ^A is \u0001).
  std::vector<std::string> Shows;
  // Every message's sender, but for those named apart.
  Sender Usual;
  std::map<int32_t, Sender> Apart = {};
  // Every message carries its MSGID line.
  bool MsgIds = true;
};

void PrintTo(const RealBase& base, std::ostream* os) { *os << base.Path; }

const std::string A = "\\u0001";

const std::vector<RealBase>& Table() {
  static const std::vector<RealBase> table = {
      {"hpt/msgbase/de.test.squish",
       'S',
       {1, 2, 3, 4, 5, 6, 7},
       {A + "CHRS: CP850 2", A + "CHRS: CP866 2", A + "CHRS: LATIN-1 2", A + "CHRS: UTF-8 4"},
       {"2:240/1", "msgid"}},
      {"hpt/msgbase/netmail",
       'S',
       {1, 2, 3, 4},
       {A + "INTL 2:240/5 2:240/1", A + "FMPT 7", A + "TOPT 3", A + "CHRS: CP850 2",
        A + "CHRS: CP866 2"},
       {"2:240/1", "msgid"},
       {{2, {"2:2448/300.7", "msgid"}}}},
      {"hpt/msgbase/ru.koi8", 'S', {1}, {A + "CHRS: KOI8-R 2"}, {"2:240/1", "msgid"}},
      {"hpt/msgbase/fido.ger.neu", 'S', {1}, {}, {"2:240/1", "msgid"}},
      {"hpt/msgbase/killed.sq", 'S', {1, 3, 5}, {}, {"2:240/1", "msgid"}},
      {"hpt/msgbase/purge.sq", 'S', {1, 2, 3}, {}, {"2:240/1", "msgid"}},
      // No origin-address subfield: orig 0:0/0, the sender from the MSGID.
      {"hpt/msgbase/de.test.jam",
       'J',
       {1, 2, 3, 4},
       {A + "CHRS: CP850 2", A + "CHRS: CP866 2"},
       {"2:240/1", "msgid"}},
      {"hpt/msgbase/killed.jam", 'J', {1, 3, 4}, {}, {"2:240/1", "msgid"}},
      // No zone in the header: the sender from the MSGID.
      {"hpt/msgbase/de.test.msg",
       'F',
       {1, 2, 3},
       {A + "CHRS: CP850 2", A + "CHRS: CP866 2"},
       {"2:240/1", "msgid"}},
      {"hpt/msgbase/killed.msg", 'F', {1, 3}, {}, {"2:240/1", "msgid"}},
      {"crashmail/jam/de.test.umlaut",
       'J',
       {1, 2, 3, 4, 5, 6, 7, 8},
       {A + "CHRS: CP850 2", A + "CHRS: LATIN-1 2", A + "CHRS: CP866 2", A + "CHRS: UTF-8 4"},
       {"2:240/1", "msgid"}},
      {"crashmail/jam/fido_ger_auto", 'J', {1, 2}, {}, {"2:240/1", "msgid"}},
      {"crashmail/jam/bad", 'J', {1}, {}, {"99:99/99", "msgid"}},
      // Thinned by crashmaint: 1 and 3 deleted in their headers only.
      {"crashmail/jam/maintjam", 'J', {2, 4, 5, 6, 7}, {}, {"2:240/1", "msgid"}},
      {"crashmail/msg/netmail",
       'F',
       {2, 3, 4, 5, 6, 7, 8},
       {A + "INTL 2:240/5 2:240/1", A + "FMPT 7", A + "TOPT 3", "\"fileattach\""},
       {"2:240/1", "msgid"},
       {{3, {"2:2448/300.7", "msgid"}},
        {5, {"99:99/1", "msgid"}},
        {7, {"2:240/1", "header"}},  // "Without MSGID": the complete header
        {8, {"1:322/761", "msgid"}}},
       false},
      // Zeros for zone, net and node in the header.
      {"crashmail/msg/msgecho", 'F', {4, 5, 6, 7, 8}, {"\"orig\":\"1:0/0\""}, {"2:240/1", "msgid"}},
  };
  return table;
}

class RealBases : public ::testing::TestWithParam<RealBase> {
 protected:
  void SetUp() override {
    // A copy, writable: the originals are never opened.
    const std::string path = GetParam().Path;
    const std::string top = path.substr(0, path.find('/'));
    const std::string copied = CopyRealBases(top, copy.Path());
    if (copied.empty()) GTEST_SKIP() << kNoRealBases;
    area = std::string(1, GetParam().Letter) + copied + path.substr(top.size());
  }
  TestDir copy;
  std::string area;
};

int32_t NumberOf(const std::string& object) { return std::atoi(object.c_str() + 10); }

TEST_P(RealBases, CountListAndExportGiveWhatTheReadmeSays) {
  const RealBase& base = GetParam();
  const auto live = static_cast<int32_t>(base.Numbers.size());

  const Result count = Tool({"count", area});
  ASSERT_EQ(count.status, 0) << count.err;
  EXPECT_EQ(count.out.substr(0, count.out.find(' ')), "count=" + std::to_string(live));

  const Result list = Tool({"list", area});
  ASSERT_EQ(list.status, 0) << list.err;
  std::vector<int32_t> listed;
  for (const std::string& line : Lines(list.out)) listed.push_back(std::atoi(line.c_str()));
  EXPECT_EQ(listed, base.Numbers);

  const Result exported = Tool({"export", area});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::vector<std::string> objects = Lines(exported.out);
  std::vector<int32_t> numbers;
  for (const std::string& object : objects) {
    ASSERT_EQ(object.rfind("{\"number\":", 0), 0u) << object;
    const int32_t n = NumberOf(object);
    numbers.push_back(n);
    // A zero byte ends every text; no deleted message is there.
    EXPECT_EQ(object.find("\\u0000"), std::string::npos) << n;
    EXPECT_EQ(object.find("\"deleted\""), std::string::npos) << n;
    if (base.MsgIds) {
      EXPECT_NE(object.find(A + "MSGID: "), std::string::npos) << n;
    }
    const auto apart = base.Apart.find(n);
    const Sender sender = apart == base.Apart.end() ? base.Usual : apart->second;
    EXPECT_EQ(JsonValue(object, "sender"), sender.Address) << n;
    EXPECT_EQ(JsonValue(object, "sender_source"), sender.Source) << n;
  }
  EXPECT_EQ(numbers, base.Numbers);
  for (const std::string& shown : base.Shows) {
    EXPECT_NE(exported.out.find(shown), std::string::npos) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBase, RealBases, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<RealBase>& info) {
                           std::string name = info.param.Path;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
