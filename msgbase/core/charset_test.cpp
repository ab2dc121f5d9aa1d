/*
 * Checks the conversion between charset bytes and UTF-8 in both directions, and the choice of a
 * message's charset from its control lines. Fixed samples pin down single characters and broken
 * input, while loops over the byte values check that decoding and encoding undo each other. The
 * last test feeds the same control lines to the line-by-line collector and to the whole-text
 * function and expects the same charset from both.
 */
#include "msgbase/core/charset.h"

#include <gtest/gtest.h>

#include "msgbase/core/charsetkludge.h"
#include "msgbase/core/cp1252.h"

namespace {

TEST(CharsetTest, DecodesTheBytesOfEachCharset) {
  struct Case {
    Charset charset;
    std::string bytes;
    std::string text;
  };
  // Some literals are split because a hex escape takes every hex digit after it: the "e" of
  // "Grüße" would become part of \xE1. The number of U+FFFD in the broken UTF-8 cases follows
  // NextUtf8: after ED the second byte may be at most 9F, so ED A0 80 fails at once and each byte
  // gets its own; E6 9C is a valid start of two bytes, so the two share one.
  const Case cases[] = {
      {Charset::Cp437,
       "Gr\x81\xE1"
       "e \x8E\x99\x9A",
       "Grüße ÄÖÜ"},
      {Charset::Cp850,
       "Gr\x81\xE1"
       "e, \x8D",
       "Grüße, ì"},
      {Charset::Cp852, "\xA5\x86", "ąć"},
      {Charset::Cp865, "\x9B\x9D", "øØ"},
      {Charset::Cp866, "\x8D\xA0\xE8\xA0", "Наша"},
      {Charset::Cp1250, "\x8A\x9A", "Šš"},
      {Charset::Cp1251, "\xCF\xF0", "Пр"},
      {Charset::Cp1252, "\x80 \xE4 \x8D", "€ ä \u008D"},
      {Charset::Latin1, "K\xF6ln \x8D", "Köln \u008D"},
      {Charset::Latin2, "\xB1", "ą"},
      {Charset::Latin5, "\xFD\xF0", "ığ"},
      {Charset::Latin9, "\xA4\xBD", "€œ"},
      {Charset::Koi8R, "\xD0\xD2\xC9\xD7\xC5\xD4", "привет"},
      {Charset::Koi8U, "\xA4\xA6", "єі"},
      {Charset::Ascii, "abc", "abc"},
      {Charset::Utf8, "\xD1\x8D\xD1\x82\xD0\xBE", "это"},
      // Control lines and line ends pass unchanged.
      {Charset::Cp866, "\001CHRS: CP866 2\r\n", "\001CHRS: CP866 2\r\n"},
      // Bytes that are no character become U+FFFD, and decoding goes on.
      {Charset::Ascii, "a\xE4z", "a\uFFFDz"},
      {Charset::Cp1250, "x\x81y", "x\uFFFDy"},
      {Charset::Utf8, "a\xFFz", "a\uFFFDz"},
      {Charset::Utf8, "\xC0\xAF", "\uFFFD\uFFFD"},            // an overlong "/"
      {Charset::Utf8, "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
      // A text cut in the middle of a character: one U+FFFD for the rest.
      {Charset::Utf8, "Gr\xC3", "Gr\uFFFD"},
      {Charset::Utf8, "\xE6\x97\xA5\xE6\x9C", "日\uFFFD"},
      {Charset::Utf8,
       "\xE6\x9C"
       "abc",
       "\uFFFDabc"},
      // A U+FFFD that is stored stays one.
      {Charset::Utf8, "\xEF\xBF\xBD", "\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeText(c.charset, c.bytes), c.text) << CharsetName(c.charset) << " " << c.text;
  }
  // AppendDecoded must keep what the string already holds and write behind it.
  std::string appended = "vorher ";
  AppendDecoded(Charset::Cp866, "\x8D", &appended);
  EXPECT_EQ(appended, "vorher Н");
}

TEST(CharsetTest, WindowsCodePageKeepsTheProgramsTableByteForByte) {
  for (int b = 0; b < 256; ++b) {
    // The count and character form also makes a one-byte string of byte 0, which a C string would
    // end at.
    const std::string byte(1, static_cast<char>(b));
    const std::string text = DecodeText(Charset::Cp1252, byte);
    EXPECT_EQ(text, CodePointToUtf8(Cp1252ToCodePoint(static_cast<uint8_t>(b)))) << b;
    // The way back also shows that no two bytes share a character, since ByteOf finds just one
    // byte for each.
    const EncodedText back = EncodeText(Charset::Cp1252, text);
    EXPECT_EQ(back.Bytes, byte) << b;
    EXPECT_TRUE(back.Unfit.empty()) << b;
  }
}

TEST(CharsetTest, TheFiveBytesGlibcRejectsAreTheirControlsInWindows1252) {
  EXPECT_EQ(DecodeText(Charset::Cp1252, "\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
  // The assigned bytes at both ends of the 0x80 to 0x9F range still give their printable
  // characters.
  EXPECT_EQ(DecodeText(Charset::Cp1252, "\x80\x9F"), "€Ÿ");
}

TEST(CharsetTest, EveryCharacterOfAnEightBitSetGoesBackToItsByte) {
  for (Charset charset : AllCharsets()) {
    // In UTF-8 a byte from 0x80 on is no character by itself, so a byte-by-byte round trip means
    // nothing there.
    if (charset == Charset::Utf8) continue;
    // The count catches a table made without iconv: FillTable then knows only the 128 ASCII bytes,
    // which would pass the round trip but miss the 250 expected below.
    int characters = 0;
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::string text = DecodeText(charset, byte);
      // A byte without a character has no way back, so it is neither counted nor encoded.
      if (text == "\uFFFD") continue;
      ++characters;
      EXPECT_EQ(EncodeText(charset, text).Bytes, byte) << CharsetName(charset) << " " << b;
    }
    // ASCII has its 128; the others have (nearly) every byte.
    EXPECT_GE(characters, charset == Charset::Ascii ? 128 : 250) << CharsetName(charset);
  }
}

TEST(CharsetTest, NamesLevelsAndTheSoftLineBreak) {
  for (Charset charset : AllCharsets()) {
    EXPECT_EQ(CharsetByName(CharsetName(charset)), charset) << CharsetName(charset);
  }
  EXPECT_EQ(AllCharsets().size(), 16u);
  EXPECT_EQ(CharsetByName("ibmpc"), Charset::Cp437);
  EXPECT_EQ(CharsetByName(" latin-1 "), Charset::Latin1);
  EXPECT_EQ(CharsetByName("koi8-r"), Charset::Koi8R);
  // Only blanks around a name and its letter case are forgiven; the hyphen counts, so "LATIN1" and
  // "UTF8" stay unknown.
  for (const char* unknown : {"", "CP1253", "LATIN1", "MAC", "UTF8"}) {
    EXPECT_EQ(CharsetByName(unknown), std::nullopt) << unknown;
  }
  // The octal escape ends after three digits. With \x01 the "C" of CHRS would be read as a further
  // hex digit.
  EXPECT_EQ(ChrsKludge(Charset::Cp1252), "\001CHRS: CP1252 2");
  EXPECT_EQ(ChrsKludge(Charset::Utf8), "\001CHRS: UTF-8 4");
  EXPECT_EQ(ChrsKludge(Charset::Ascii), "\001CHRS: ASCII 1");
  EXPECT_EQ(ChrsKludge(Charset::Latin9), "\001CHRS: LATIN-9 2");
  for (Charset charset : AllCharsets()) {
    const bool breaks =
        charset == Charset::Cp1252 || charset == Charset::Latin1 || charset == Charset::Ascii;
    EXPECT_EQ(SoftCrBreaksLine(charset), breaks) << CharsetName(charset);
  }
}

TEST(CharsetTest, EncodingNamesWhatTheCharsetCannotHold) {
  // "Ж" occurs twice: each occurrence becomes a "?" in the bytes, but the list of unfit characters
  // names it once.
  const EncodedText latin = EncodeText(Charset::Cp1252, "Grüße Жя Ж €");
  EXPECT_EQ(latin.Bytes,
            "Gr\xFC\xDF"
            "e ?? ? \x80");
  EXPECT_EQ(latin.Unfit, U"Жя");
  const EncodedText cyrillic = EncodeText(Charset::Cp866, "Привет, Jörg");
  EXPECT_EQ(cyrillic.Bytes, "\x8F\xE0\xA8\xA2\xA5\xE2, J?rg");
  EXPECT_EQ(cyrillic.Unfit, U"ö");
  const EncodedText utf8 = EncodeText(Charset::Utf8, "Grüße Жя 日本");
  EXPECT_EQ(utf8.Bytes, "Grüße Жя 日本");
  EXPECT_TRUE(utf8.Unfit.empty());

  // Starts with "я" already listed, so only "Ж" and "€" are added, behind it; "x" fits Latin-1.
  std::u32string unfit = U"я";
  CollectUnfit(Charset::Latin1, "Жяx€", &unfit);
  EXPECT_EQ(unfit, U"яЖ€");
  CollectUnfit(Charset::Utf8, "日本", &unfit);
  EXPECT_EQ(unfit, U"яЖ€");
  EXPECT_EQ(CodePointToUtf8(U'Ж'), "Ж");
}

TEST(CharsetTest, CuttingUtf8NeverSplitsACharacter) {
  // "ü" takes bytes 2 and 3. A cut at 3 would fall inside it and moves back to 2; a cut at 4 falls
  // between characters and stays.
  EXPECT_EQ(CutUtf8("Grüße", 3), "Gr");
  EXPECT_EQ(CutUtf8("Grüße", 4), "Grü");
  EXPECT_EQ(CutUtf8("Grüße", 10), "Grüße");
  EXPECT_EQ(CutUtf8("日本", 5), "日");
  // No whole character fits into two bytes, so the cut moves back to the start.
  EXPECT_EQ(CutUtf8("日本", 2), "");
}

TEST(CharsetKludgesTest, TheControlLinesNameTheCharsetElseTheArea) {
  struct Case {
    std::vector<std::string> lines;
    CharsetChoice choice;
    Charset expected;
  };
  const CharsetChoice plain;
  // The cases fix the order of precedence. The first CHRS line wins over a later one, and a named
  // charset such as CP850 over CODEPAGE; IBMPC gives way to CODEPAGE whichever comes first. An
  // unknown name falls back to the charset of the choice, and a choice with true overrides even a
  // valid CHRS line.
  const Case cases[] = {
      {{}, plain, Charset::Cp1252},
      {{}, {Charset::Cp437, false}, Charset::Cp437},
      {{"\x01MSGID: 2:240/5 1", "\001CHRS: CP850 2"}, plain, Charset::Cp850},
      {{"\001CHARSET: LATIN-1"}, plain, Charset::Latin1},
      {{"\001CODEPAGE: 866"}, plain, Charset::Cp866},
      {{"\001CHRS: IBMPC 2"}, plain, Charset::Cp437},
      {{"\001CHRS: IBMPC 2", "\001CODEPAGE: 866"}, plain, Charset::Cp866},
      {{"\001CODEPAGE: 866", "\001CHRS: IBMPC 2"}, plain, Charset::Cp866},
      {{"\001CHRS: CP850 2", "\001CODEPAGE: 866"}, plain, Charset::Cp850},
      {{"\001chrs: koi8-r 2"}, plain, Charset::Koi8R},
      {{"\001CHRS: UTF-8 4", "\001CHRS: CP850 2"}, plain, Charset::Utf8},
      {{"CHRS: UTF-8 4"}, plain, Charset::Utf8},  // as a subfield holds it
      {{"\001CHRS: MAC 2"}, {Charset::Cp866, false}, Charset::Cp866},
      {{"\001CODEPAGE: 1253"}, {Charset::Cp850, false}, Charset::Cp850},
      {{"\001CHRS: KOI8-R 2"}, {Charset::Cp437, true}, Charset::Cp437},
      {{"\001CHRSX: CP850 2", "\x01PID: CHRS: CP850"}, plain, Charset::Cp1252},
  };
  for (const Case& c : cases) {
    // A new collector for each case, so that no line of the case before counts.
    CharsetKludges kludges;
    std::string text;
    for (const std::string& line : c.lines) {
      kludges.Take(line);
      // A line given without ^A gets one here, because in a whole text only that mark makes it a
      // control line.
      text += (line.starts_with('\x01') ? line : '\x01' + line) + "\r";
    }
    const std::string what = text.empty() ? "(none)" : text;
    EXPECT_EQ(kludges.Resolve(c.choice), c.expected) << what;
    // The same lines in a whole text, with a line of text between them.
    EXPECT_EQ(TextCharset("Hallo\r" + text, c.choice), c.expected) << what;
  }
  // A text line is no control line, whatever it says.
  EXPECT_EQ(TextCharset("CHRS: CP866 2\r", plain), Charset::Cp1252);
  // The control line is also found behind CR LF and without a line end of its own.
  EXPECT_EQ(TextCharset("x\r\n\x01"
                        "CHRS: CP866 2",
                        plain),
            Charset::Cp866);
}

}  // namespace
