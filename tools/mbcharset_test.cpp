// varnel-mb in the charsets of real mail: the real bases export and show
// with their letters, and post writes an editor's control lines.
#include <gtest/gtest.h>

#include <regex>

#include "config/catalogue.h"
#include "msgbase/core/msgidserial.h"
#include "msgbase/core/realbases.h"
#include "msgbase/core/testdir.h"
#include "tools/mbtesting.h"

namespace {

// The exported object of message n.
std::string ObjectOf(const std::string& out, int n) {
  for (const std::string& object : Lines(out)) {
    if (object.rfind("{\"number\":" + std::to_string(n) + ",", 0) == 0) return object;
  }
  return std::string();
}

TEST(MbCharsetTest, TheRealBasesExportWithTheirLetters) {
  TestDir dir;
  const std::string crashmail = CopyRealBases("crashmail", dir.Path());
  const std::string hpt = CopyRealBases("hpt", dir.Path());
  if (crashmail.empty() || hpt.empty()) GTEST_SKIP() << kNoRealBases;
  struct Case {
    std::vector<std::string> args;
    int number;
    const char* charset;
    const char* from;
    const char* subject;
    const char* text;  // a part of the text, JSON-escaped
  };
  const std::string umlaut = "J" + crashmail + "/jam/de.test.umlaut";
  const std::string squish = "S" + hpt + "/msgbase/de.test.squish";
  const Case cases[] = {
      {{umlaut}, 1, "CP850", "Hans Meier", "Größe und Übel", "Übertragung war gewaltig: Äpfel"},
      {{umlaut}, 2, "LATIN-1", "Jürgen Weiß", "Latin-1 Grüße", "Grüße aus Köln!"},
      {{umlaut}, 3, "CP866", "Иван Петров", "Привет", "Это тестовое сообщение"},
      {{umlaut}, 4, "UTF-8", "Jörg Ünicode", "UTF-8 Test äöü", "Привет, 日本語, €uro."},
      // No charset line: the area's, here given on the command line.
      {{umlaut, "--charset", "CP437"},
       5,
       "CP437",
       "No Chrs",
       "CP437 ohne CHRS: Ärger",
       "CP437-Bytes: Größe, Ärger, Übung, ß."},
      {{umlaut}, 5, "CP1252", "No Chrs", "CP437 ohne CHRS: \u017drger", "Gr\u201d\u00e1e"},
      {{squish}, 1, "CP850", "Hans Meier", "Größe und Übel", "Mit freundlichen Grüßen"},
      {{squish}, 3, "CP866", "Иван Петров", "Привет", "Ёжик, щука, ъ."},
      {{"S" + hpt + "/msgbase/ru.koi8"},
       1,
       "KOI8-R",
       "Коля",
       "Привет KOI8",
       "Съешь же ещё этих мягких французских булок."},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result exported = Tool(args);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string object = ObjectOf(exported.out, c.number);
    SCOPED_TRACE(object);
    EXPECT_EQ(JsonValue(object, "charset"), c.charset);
    EXPECT_EQ(JsonValue(object, "from"), c.from);
    EXPECT_EQ(JsonValue(object, "subject"), c.subject);
    EXPECT_NE(JsonValue(object, "text").find(c.text), std::string::npos);
    // No offset is given: these tossers write no TZUTC.
    EXPECT_TRUE(std::regex_match(JsonValue(object, "written"),
                                 std::regex("2026-12-20T10:3[34]:[0-5][0-9]")));
  }
  // list and show read each message in its charset too.
  const Result list = Tool({"list", umlaut, "--charset", "CP437"});
  EXPECT_EQ(Lines(list.out)[2], "3\tИван Петров\tAll\tПривет");
  EXPECT_EQ(Lines(list.out)[4], "5\tNo Chrs\tAll\tCP437 ohne CHRS: Ärger");
  const Result shown = Tool({"show", squish, "4"});
  EXPECT_NE(shown.out.find("From: Jörg Ünicode\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\nUTF-8 Text: Grüße, Привет, 日本語, €uro.\n"), std::string::npos);
}

TEST(MbCharsetTest, TheProfilesAreaNamesTheCharsetAndPostWritesAnEditorsLines) {
  TestDir dir, profile;
  const std::string area = "J" + dir.File("echo");
  AreaFile areas = AreaFile::InDirectory(profile.Path());
  ASSERT_TRUE(
      areas.WriteArea(1, AreaRecord{"Echo", dir.File("echo"), 0, "Jam", "", "2:240/5.1", 1, area})
          .Ok());
  ASSERT_TRUE(areas.SetAnzahlAreas(1).Ok());
  ASSERT_TRUE(areas.WriteCharsetSetting(1, {"CP866", false}).Ok());
  ASSERT_EQ(Tool({"create", area}).status, 0);
  auto post = [&](const std::vector<std::string>& more, const std::string& text) {
    std::vector<std::string> args = {"post",   area,        "--type",    "echo",        "--from",
                                     "Иван",   "--to",      "All",       "--subject",   "Привет",
                                     "--orig", "2:240/5.1", "--profile", profile.Path()};
    args.insert(args.end(), more.begin(), more.end());
    return Tool(args, text);
  };
  ASSERT_EQ(post({}, "Съешь же ещё\n").status, 0);
  ASSERT_EQ(post({"--reply-to", "1"}, "Ответ\n").status, 0);
  // Written in the area's charset, read back in it.
  const Result exported = Tool({"export", area, "--profile", profile.Path()});
  const std::string first = ObjectOf(exported.out, 1), second = ObjectOf(exported.out, 2);
  EXPECT_EQ(JsonValue(first, "charset"), "CP866");
  EXPECT_EQ(JsonValue(first, "from"), "Иван");
  const std::string text = JsonValue(first, "text");
  EXPECT_NE(text.find("\\u0001CHRS: CP866 2\\r"), std::string::npos) << text;
  EXPECT_NE(text.find("Съешь же ещё\\r"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("\\\\u0001TZUTC: -?[0-9]{4}\\\\r")));
  std::smatch id;
  ASSERT_TRUE(std::regex_search(text, id, std::regex("MSGID: (2:240/5\\.1 [0-9a-f]{8})")));
  EXPECT_NE(JsonValue(second, "text").find("\\u0001REPLY: " + id[1].str() + "\\r"),
            std::string::npos);
  EXPECT_NE(second.find("\"replyto\":1,"), std::string::npos);
  EXPECT_NE(first.find("\"local\""), std::string::npos);
  // The written date carries the offset of the TZUTC line.
  EXPECT_TRUE(
      std::regex_match(JsonValue(first, "written"),
                       std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[-+]\\d\\d:\\d\\d")));
  // The serials come from the profile's file.
  EXPECT_FALSE(ReadWholeFile(profile.File(kMsgIdSerialFileName)).empty());
  // A text bringing its own MSGID line keeps it alone; a text line that
  // only reads like one is text, and the message gets its own.
  ASSERT_EQ(post({}, "\x01MSGID: 2:240/5.1 abcdef01\nТекст\n").status, 0);
  ASSERT_EQ(post({}, "MSGID: kein Kludge\n").status, 0);
  const Result both = Tool({"export", area, "--profile", profile.Path()});
  const std::string own = JsonValue(ObjectOf(both.out, 3), "text");
  const std::string body = JsonValue(ObjectOf(both.out, 4), "text");
  EXPECT_EQ(own.find("MSGID"), own.rfind("MSGID")) << own;
  EXPECT_NE(own.find("\\u0001MSGID: 2:240/5.1 abcdef01"), std::string::npos) << own;
  EXPECT_TRUE(std::regex_search(body, std::regex("\\\\u0001MSGID: 2:240/5\\.1 [0-9a-f]{8}")))
      << body;
  // The personal search looks for a name in the area's charset.
  const Result toPetr = Tool({"post", area, "--type", "echo", "--from", "Иван", "--to", "Пётр",
                              "--subject", "Лично", "--orig", "2:240/5.1", "--profile",
                              profile.Path()},
                             "Привет\n");
  ASSERT_EQ(toPetr.status, 0) << toPetr.err;
  const Result personal = Tool({"personal", area, "Пётр", "--profile", profile.Path()});
  EXPECT_EQ(personal.status, 0) << personal.err;
  EXPECT_EQ(personal.out, "5\n");
  // What CP866 cannot hold is not written.
  const Result refused = post({}, "Grüße\n");
  EXPECT_EQ(refused.status, 3);
  EXPECT_NE(refused.err.find("Zeichensatz CP866: ü ß"), std::string::npos) << refused.err;
  EXPECT_EQ(Lines(Tool({"list", area}).out).size(), 5u);
}

}  // namespace
