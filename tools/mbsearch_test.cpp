// varnel-mb search over several areas: each field, the personal choice,
// the brief form, control lines left out, and the errors.
#include <gtest/gtest.h>

#include "config/catalogue.h"
#include "msgbase/core/testdir.h"
#include "tools/mbtesting.h"
#include "tools/varnelmb.h"

namespace {

// Three messages in two areas of different format and charset: ru:1 and ru:2 are Cyrillic, de:1 is
// German. The tests name their expected hits by these numbers.
class MbSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A JAM echo area in CP866 by the profile, a Squish one in CP1252.
    AreaFile areas = AreaFile::InDirectory(profile.Path());
    ASSERT_TRUE(
        areas.WriteArea(1, AreaRecord{"Echo", dir.File("ru"), 0, "Jam", "", "2:240/5.1", 1, ru})
            .Ok());
    ASSERT_TRUE(areas.SetAnzahlAreas(1).Ok());
    ASSERT_TRUE(areas.WriteCharsetSetting(1, {"CP866", false}).Ok());
    ASSERT_EQ(Tool({"create", ru}).status, 0);
    ASSERT_EQ(Tool({"create", de}).status, 0);
    Post(ru, "Иван", "All", "Привет", "Съешь же ещё\n");
    Post(ru, "Пётр", "Иван", "Re: Привет", "Ответ aus Moskau\n");
    Post(de, "Hans Meier", "Erika Muster", "Köln", "Grüße aus KÖLN\n");
  }

  void Post(const std::string& area, const std::string& from, const std::string& to,
            const std::string& subject, const std::string& text) {
    // A failed ASSERT here leaves only Post, not SetUp, so the test would go on with a message
    // missing.
    ASSERT_EQ(Tool({"post", area, "--type", "echo", "--from", from, "--to", to, "--subject",
                    subject, "--orig", "2:240/5.1", "--profile", profile.Path()},
                   text)
                  .status,
              0);
  }

  // "area number" of each object found.
  std::string Found(std::vector<std::string> args) {
    args.insert(args.begin(), {"search", ru, de});
    // The options go in before the last element, because the search term has to stay at the end:
    // "search ru de --field to --profile P иван".
    args.insert(args.end() - 1, {"--profile", profile.Path()});
    const Result r = Tool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string found;
    for (const std::string& object : Lines(r.out)) {
      const std::string area = JsonValue(object, "area");
      const size_t number = object.find("\"number\":");
      // The nine characters skipped are "number" with its quotes and the colon. The value is a
      // bare number and runs to the next comma, so JsonValue cannot read it.
      found += (found.empty() ? "" : " ") + std::string(area == ru ? "ru" : "de") + ":" +
               object.substr(number + 9, object.find(',', number) - number - 9);
    }
    return found;
  }

  // dir has to be declared before ru and de, whose initializers call it.
  TestDir dir, profile;
  const std::string ru = "J" + dir.File("ru");
  const std::string de = "S" + dir.File("de");
};

TEST_F(MbSearchTest, FindsTheTermInTheChosenFieldOfEveryArea) {
  struct Case {
    std::vector<std::string> args;
    const char* found;
  };
  // Hits come in the order of the areas, ru before de. "КÖЛН" mixes Cyrillic letters with a Latin
  // Ö and so must not match "Köln". With --personal the name is that of the recipient: "съешь"
  // stands in ru:1, which Иван wrote but did not receive, so nothing is found. An empty term
  // matches every message, which leaves the choice to --personal alone.
  const Case cases[] = {
      {{"köln"}, "de:1"},
      {{"AUS"}, "ru:2 de:1"},
      {{"--field", "subject", "КÖЛН"}, ""},
      {{"--field", "subject", "köln"}, "de:1"},
      {{"--field", "text", "СЪЕШЬ"}, "ru:1"},
      {{"--field", "from", "иван"}, "ru:1"},
      {{"--field", "to", "иван"}, "ru:2"},
      {{"--personal", "erika muster", ""}, "de:1"},
      {{"--personal", "Иван", "moskau"}, "ru:2"},
      {{"--personal", "Иван", "съешь"}, ""},
      // Control lines are not searched.
      {{"msgid"}, ""},
      {{"tzutc"}, ""},
      {{""}, "ru:1 ru:2 de:1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Found(c.args), c.found) << c.args.back();
}

TEST_F(MbSearchTest, GivesTheExportsKeysWithTheAreaAndBriefLeavesOutTheText) {
  const Result full = Tool({"search", de, "köln"});
  ASSERT_EQ(Lines(full.out).size(), 1u);
  const std::string object = Lines(full.out)[0];
  // rfind with position 0 pins the start of the object, and with it the order of its first keys.
  EXPECT_EQ(object.rfind("{\"area\":\"" + de + "\",\"number\":1,\"display\":1,", 0), 0u) << object;
  EXPECT_EQ(JsonValue(object, "from"), "Hans Meier");
  EXPECT_EQ(JsonValue(object, "charset"), "CP1252");
  // JsonValue returns the text with its JSON escapes, so the line end appears as a backslash and
  // an r, not as a control character.
  EXPECT_NE(JsonValue(object, "text").find("Grüße aus KÖLN\\r"), std::string::npos) << object;
  const Result brief = Tool({"search", ru, "--brief", "привет"});
  ASSERT_EQ(Lines(brief.out).size(), 2u);
  // The key must be gone altogether, not merely empty.
  EXPECT_EQ(brief.out.find("\"text\""), std::string::npos);
  EXPECT_NE(brief.out.find("\"subject\":\"Привет\""), std::string::npos) << brief.out;
}

TEST_F(MbSearchTest, ReportsBadAreasAndBadFields) {
  const Result bad = Tool({"search", "X/nirgends", de, "köln"});
  EXPECT_EQ(bad.status, kExitNoBase);
  // The unknown area comes first, yet the hit in the second one is still printed.
  EXPECT_EQ(Lines(bad.out).size(), 1u);
  EXPECT_NE(bad.err.find("Message Base unbekannt: X"), std::string::npos);
  const Result field = Tool({"search", de, "--field", "body", "köln"});
  EXPECT_EQ(field.status, kExitUsage);
  EXPECT_NE(field.err.find("Unbekanntes Suchfeld: body"), std::string::npos);
  // A single argument cannot be both area and term, so the call is refused.
  EXPECT_EQ(Tool({"search", de}).status, kExitUsage);
}

}  // namespace
