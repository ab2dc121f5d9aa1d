/*
 * Checks the text rules of linerules.h, and the splitting of a text into lines from textbuffer.h,
 * against small tables and single examples. The loops over tables use EXPECT and print the failing
 * case, so one wrong row does not hide the rest. Many rows come in pairs on either side of a
 * limit, and a change to a rule should move such a pair together.
 */
#include "reader/linerules.h"

#include <gtest/gtest.h>

#include "reader/textbuffer.h"

namespace {

// Decodes UTF-8, so that an umlaut is one character; the rules count characters, not bytes.
QString U(const char* text) { return QString::fromUtf8(text); }

TEST(LineRulesTest, LineClassesInTheirOrder) {
  const QString kludge = QString(QChar(0x01));
  // Some rows fit two rules and fix the order: 01 hex before SEEN-BY gives Control. Others mark
  // the limits: in "ABCD> text" the ">" has index 4 and makes a quote, in "ABCDE> text" it has
  // index 5 and does not. Three dashes behind a quote sign are no tear line, since that has to
  // start the line.
  struct Case {
    QString line;
    LineClass expected;
  } cases[] = {
      {"---", LineClass::Tear},
      {"--- Varnel 0.35", LineClass::Tear},
      {"----", LineClass::Plain},
      {"-------- schnipp --------", LineClass::Plain},
      {" AB> --- x", LineClass::Quote},
      {kludge + "MSGID: 2:240/5 1a2b3c4d", LineClass::Control},
      {kludge + "SEEN-BY: 1", LineClass::Control},
      {"SEEN-BY: 240/5 500", LineClass::SeenBy},
      {"seen-by: 240/5", LineClass::Plain},
      {" * Origin: x (2:240/5)", LineClass::Origin},
      {" * ORIGIN: laut", LineClass::Origin},
      {"* Origin: x", LineClass::Plain},
      {" * Origin", LineClass::Origin},
      {" * Orig", LineClass::Plain},
      {"AB> text", LineClass::Quote},
      {" AB> text", LineClass::Quote},
      {"ABCD> text", LineClass::Quote},
      {"ABCDE> text", LineClass::Plain},
      {">", LineClass::Quote},
      {"a = b > c", LineClass::Plain},
      {"", LineClass::Plain},
      {U("Grüße > alle"), LineClass::Plain},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyLine(c.line), c.expected) << c.line.toStdString();
}

TEST(LineRulesTest, PitchAddsTheRoundedTenthHalvesToEven) {
  // The halves are 5, 15, 25 and 35. Tenths 1 and 3 are odd and go up, giving 17 and 39; 0 and 2
  // are even and stay, giving 5 and 27. 14 and 19 lie below and above a half.
  const int cases[][2] = {{12, 13}, {15, 17}, {16, 18}, {25, 27}, {35, 39}, {5, 5}, {1, 1}, {14, 15}, {19, 21}};
  for (const auto& c : cases) EXPECT_EQ(LinePitch(c[0]), c[1]) << c[0];
}

TEST(LineRulesTest, QuoteInitials) {
  struct Case {
    const char* name;
    const char* prefix;
  } cases[] = {
      {"Hans Meier", " HM> "},
      {"Sysop", " SS> "},
      {"Hans Peter Meier", " HP> "},
      {"", " ?\?> "},
      // A blank at the end leaves no second initial: the first twice.
      {"Hans ", " HH> "},
      {"Jürgen Öztürk", " JÖ> "},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotePrefix(U(c.name)), U(c.prefix)) << c.name;
}

TEST(LineRulesTest, AQuoteHoldsOnlyTheWritersText) {
  const QString k = QString(QChar(0x01));
  // The ending is cut from the bottom up only, so a tear line with text after it is quoted like
  // any other line. A line that is a quote already keeps its old prefix behind the new one.
  struct Case {
    const char* what;
    QStringList shown;
    QStringList quote;
  } cases[] = {
      {"plain text keeps its inner empty lines", {"a", "", "b"}, {" HM> a", " HM> ", " HM> b"}},
      {"control and SEEN-BY lines anywhere",
       {k + "MSGID: 2:240/5 1", "a", k + "REPLY: x", "SEEN-BY: 240/5", "b", k + "PATH: 240/5"},
       {" HM> a", " HM> b"}},
      {"the message's ending",
       {"a", "", "--- Tosser 1.0", " * Origin: Irgendwo (2:240/77)", "", ""},
       {" HM> a"}},
      {"a tear line inside the text stays", {"---", "a"}, {" HM> ---", " HM> a"}},
      {"already quoted lines", {" AB> alt", "neu"}, {" HM>  AB> alt", " HM> neu"}},
      {"nothing but the ending", {"", "--- x", " * Origin: y (1:1/1)"}, {}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteText(c.shown, " HM> "), c.quote) << c.what;
}

TEST(LineRulesTest, TheOriginLineKeepsItsAddressAndItsLength) {
  const QString address = "2:240/5.1";
  // This address leaves 79 - 11 - 11 - 1 = 56 characters for the text, so 56 fit and 57 lose one.
  // In the last case the cut falls right after a blank, which is trimmed too, and the line is 78
  // long.
  struct Case {
    const char* what;
    QString text;
    QString line;
  } cases[] = {
      {"a short text", "Mein Point", " * Origin: Mein Point (2:240/5.1)"},
      {"blanks around the text", "  Mein Point  ", " * Origin: Mein Point (2:240/5.1)"},
      {"no text", "", " * Origin: (2:240/5.1)"},
      {"exactly at the limit", QString(56, 'x'), " * Origin: " + QString(56, 'x') + " (2:240/5.1)"},
      {"one too long", QString(57, 'x'), " * Origin: " + QString(56, 'x') + " (2:240/5.1)"},
      {"cut before a blank", QString(55, 'x') + " yz",
       " * Origin: " + QString(55, 'x') + " (2:240/5.1)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OriginLine(c.text, address), c.line) << c.what;
    EXPECT_LE(OriginLine(c.text, address).size(), kOriginLineMax) << c.what;
  }
  // The longest address, and the text gives way to it.
  const QString longest = "65535:65535/65535.65535";
  const QString line = OriginLine(QString(100, 'x'), longest);
  EXPECT_TRUE(line.endsWith(" (" + longest + ")"));
  EXPECT_EQ(line.size(), kOriginLineMax);
}

TEST(LineRulesTest, AControlLinesMarkIsShownAsAnAtSign) {
  const QString k = QString(QChar(0x01));
  EXPECT_EQ(VisibleLine(k + "MSGID: 2:240/5 1"), "@MSGID: 2:240/5 1");
  EXPECT_EQ(VisibleLine("ohne"), "ohne");
  // The class goes by the raw line. "@PID: x" would be Plain, so a line has to be classified
  // before VisibleLine replaces its mark.
  EXPECT_EQ(ClassifyLine(k + "PID: x"), LineClass::Control);
}

TEST(LineRulesTest, ListLineColumnsShiftWithLongNames) {
  const QString line = MessageListLine(7, "Hans Meier", "Erika Muster", "Test");
  EXPECT_EQ(line, "   7     " + QString("Hans Meier").leftJustified(30) +
                      QString("Erika Muster").leftJustified(30) + "Test");
  // Three blanks, 6 places for the number and 30 for the sender put the recipient at 39.
  EXPECT_EQ(line.indexOf("Erika"), 3 + 6 + 30);
  const QString longName(35, 'x');
  const QString shifted = MessageListLine(1234567, longName, "Erika Muster", "Test");
  // A number of 7 digits and a 35-character sender are not cut; a blank
  // stays between number and sender from six digits on.
  EXPECT_TRUE(shifted.startsWith("   1234567 " + longName));
  // Seven digits with their blank take 8 places and the sender 35, so the recipient moves from 39
  // to 46.
  EXPECT_EQ(shifted.indexOf("Erika"), 3 + 8 + 35);
  EXPECT_TRUE(MessageListLine(123456, "Hans", "", "").startsWith("   123456 Hans"));
  // Five digits and the blank fill the 6 places exactly; from six digits on the sender moves to
  // the right.
  EXPECT_TRUE(MessageListLine(12345, "Hans", "", "").startsWith("   12345 Hans"));
}

TEST(TextBufferTest, AnEmptyLineAfterAFinalBreakIsNotALine) {
  // A break ends its line and opens no new one: "a\n" is one line just like "a", and it takes a
  // second break to get an empty line. An empty text has no line at all.
  struct Case {
    const char* text;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\n", {"a", ""}},
      {"\n", {""}},
      {"a\nb", {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitBufferText(c.text), c.lines) << c.text;
}

}  // namespace
