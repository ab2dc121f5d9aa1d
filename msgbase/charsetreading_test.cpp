// Every format reads a text by the rules of the charset its control lines
// name, settled before the text comes, and JAM and Squish name it beside
// the header.
#include <gtest/gtest.h>

#include "msgbase/core/charset.h"
#include "msgbase/core/messagetext.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/core/testdir.h"
#include "msgbase/formattraits.h"

namespace {

class CharsetReading : public ::testing::TestWithParam<FormatTraits> {
 protected:
  void SetUp() override { area = FreshAreaId(GetParam(), dir.Path()); }

  // Posts a message with these control lines and this text; its number.
  int32_t PostText(const std::vector<std::string>& kludges, const std::string& text) {
    auto base = OpenArea(area);
    TestMessage m;
    m.Kludges = kludges;
    m.Text = text;
    EXPECT_EQ(Post(*base, m), 0);
    base->ReadHeader();
    const int32_t number = base->GetMsgNumber();
    base->CloseBase();
    return number;
  }

  // The lines of message n as the display reads them, decoded.
  MessageLines Read(int32_t n, const CharsetChoice& choice, std::string* decoded) {
    auto base = OpenArea(area);
    base->SeekFrom(n);
    base->ReadHeader();
    MessageLines text = ReadMessageLines(*base, 79, choice, 1000);
    base->CloseBase();
    decoded->clear();
    for (const std::string& line : text.Lines) {
      if (!line.starts_with('\x01')) *decoded += DecodeText(text.Chrs, line) + "|";
    }
    return text;
  }

  TestDir dir;
  std::string area;
};

TEST_P(CharsetReading, TheTextFollowsTheCharsetItsControlLinesName) {
  struct Case {
    std::vector<std::string> kludges;
    std::string text;
    CharsetChoice choice;
    Charset charset;
    std::string shown;  // the text lines, decoded, each followed by "|"
  };
  const Case cases[] = {
      // 0x8D is a letter: "Наша" in CP866, "ì" in CP850, part of "э" in UTF-8.
      {{"\x01MSGID: 2:240/5 1", "\001CHRS: CP866 2"},
       "\x8D\xA0\xE8\xA0 \xA8\xA3\xE0\xA0\r",
       {},
       Charset::Cp866,
       "Наша игра|"},
      {{"\001CHRS: CP850 2"},
       "P\x8D"
       "a Gr\x81\xE1"
       "e\r",
       {},
       Charset::Cp850,
       "Pìa Grüße|"},
      {{"\001CHRS: UTF-8 4"}, "\xD1\x8D\xD1\x82\xD0\xBE \xC3\xA4\r", {}, Charset::Utf8, "это ä|"},
      // In CP1252 it is a soft line break and is not shown.
      {{"\001CHRS: CP1252 2"},
       "Gr\xFC\x8D\xDF"
       "e\r",
       {},
       Charset::Cp1252,
       "Grüße|"},
      // Without a charset line the area's charset rules, also for 0x8D.
      {{"\x01MSGID: 2:240/5 2"},
       "\x8D\x84rger\r",
       {Charset::Cp437, false},
       Charset::Cp437,
       "ìärger|"},
      // An area that ignores the lines reads by its own charset.
      {{"\001CHRS: CP866 2"}, "\x8E\x99\x9A\r", {Charset::Cp437, true}, Charset::Cp437, "ÄÖÜ|"},
      // IBMPC with the code page of Russian echos.
      {{"\001CHRS: IBMPC 2", "\001CODEPAGE: 866"}, "\x8D\xA0\r", {}, Charset::Cp866, "На|"},
  };
  std::vector<int32_t> numbers;
  for (const Case& c : cases) numbers.push_back(PostText(c.kludges, c.text));
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string shown;
    const MessageLines text = Read(numbers[i], cases[i].choice, &shown);
    EXPECT_EQ(text.Chrs, cases[i].charset) << i;
    // The formats end a text with an empty line or not; the text is the same.
    if (shown.ends_with("||")) shown.pop_back();
    EXPECT_EQ(shown, cases[i].shown) << i;
  }
}

TEST_P(CharsetReading, UnicodeLinesAreWrappedAtCharacters) {
  std::string word;
  for (int i = 0; i < 60; ++i) word += "Ж";
  const int32_t n = PostText({"\001CHRS: UTF-8 4"}, word + word + "\r");
  std::string shown;
  Read(n, {}, &shown);
  // 120 characters of two bytes each: a line of 79 and one of 41.
  std::string first, second;
  for (int i = 0; i < 79; ++i) first += "Ж";
  for (int i = 0; i < 41; ++i) second += "Ж";
  if (shown.ends_with("||")) shown.pop_back();
  EXPECT_EQ(shown, first + "|" + second + "|");
}

TEST_P(CharsetReading, TheHeaderNamesTheCharsetWhereTheFormatKeepsControlLinesApart) {
  const int32_t n = PostText({"\x01MSGID: 2:240/5 1", "\001CHRS: KOI8-R 2"}, "\xF0\r");
  auto base = OpenArea(area);
  base->SeekFrom(n);
  base->ReadHeader();
  const bool apart = GetParam().Stored.KludgesApart || GetParam().Stored.ControlArea;
  EXPECT_EQ(HeaderCharset(*base, {}), apart ? Charset::Koi8R : Charset::Cp1252);
  EXPECT_EQ(HeaderCharset(*base, {Charset::Cp866, false}), apart ? Charset::Koi8R : Charset::Cp866);
  EXPECT_EQ(HeaderCharset(*base, {Charset::Cp866, true}), Charset::Cp866);
  if (apart) {
    EXPECT_NE(base->GetHeaderKludges().find("\001CHRS: KOI8-R 2\r"), std::string::npos);
  }
  // Reading the header's control lines leaves the text as it was.
  base->RewindText();
  EXPECT_EQ(base->NextVisibleLine(79), "\xF0");
  base->CloseBase();
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, CharsetReading, ::testing::ValuesIn(AllFormats()),
                         [](const ::testing::TestParamInfo<FormatTraits>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
