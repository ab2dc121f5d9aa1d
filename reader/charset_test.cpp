// The windows in the charsets of real mail: what real tossers stored shows
// with its letters, and what the composer stores reads back the same in
// every format and charset, with the control lines of an editor.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>

#include "msgbase/core/editorkludges.h"
#include "msgbase/core/messagetext.h"
#include "msgbase/core/msgidserial.h"
#include "msgbase/core/realbases.h"
#include "msgbase/factory.h"
#include "platform/text1252.h"
#include "reader/readertest.h"
#include "reader/textbuffer.h"

namespace {

// Creates areas in the scratch directory and reads stored messages back through the format's own
// class, so that what the composer wrote is checked without the windows in between.
class ReaderCharsetTest : public ReaderTest {
 protected:
  // The name matters to the tests: it is the expected sender of composed mail, and its initials
  // appear in the quote prefix " MM> ".
  void SetUp() override { ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok()); }

  // An area of the format with a new base in the scratch directory, set
  // to the charset; its number.
  int AddFormatArea(char letter, const std::string& charset) {
    // For example "F-CP850". It names both the area and its directory, so each pair of format and
    // charset gets a base of its own.
    const std::string name = std::string(1, letter) + "-" + charset;
    const std::string dir = Dir.File(name);
    std::filesystem::create_directory(dir);
    struct Kind {
      char Letter;
      const char* BaseType;
      const char* Prefix;
      const char* Suffix;
    };
    // The parts of an area id around the directory: Hudson and Ezycom put digits ahead of the
    // path, Squish and JAM append a base name to it.
    static const Kind kinds[] = {{'F', "*.MSG", "", ""},
                                 {'H', "Hudson", "005", ""},
                                 {'S', "Squish", "", "/base"},
                                 {'J', "Jam", "", "/base"},
                                 {'E', "Ezycom", "0012", ""}};
    // The result is dereferenced unchecked, so letter must be one of the five in the table.
    const Kind& kind = *std::find_if(std::begin(kinds), std::end(kinds),
                                     [letter](const Kind& k) { return k.Letter == letter; });
    // For 'H' this gives "H005" and the directory, for 'S' it gives "S", the directory and
    // "/base".
    const std::string full = std::string(1, letter) + kind.Prefix + dir + kind.Suffix;
    auto base = CreateMsgBase(letter);
    base->AssignPath(AreaIdLocation(full));
    EXPECT_EQ(base->CreateBase(0, 0), 0) << full;
    const int n = AddTestArea(name, kind.BaseType, full, 1);
    EXPECT_TRUE(Areas().WriteCharsetSetting(n, {charset, false}).Ok());
    return n;
  }

  // What a message of the area holds, read the way the display reads it.
  struct Stored {
    std::string From, To, Subject;  // decoded
    int32_t ReplyTo = 0;
    // The charset found for the text; the names and the subject are decoded with it as well.
    Charset Chrs = kDefaultCharset;
    std::vector<std::string> Kludges;  // as stored
    QStringList Lines;                 // the other lines, decoded
  };
  // Reads one message with a base object of its own and closes the base again, so it sees what was
  // really stored and not what a window still holds.
  Stored ReadStored(int area, int32_t number) {
    const std::string full = Areas().Full(area);
    auto base = CreateMsgBase(full[0]);
    base->AssignPath(AreaIdLocation(full));
    // EXPECT and not ASSERT, because ASSERT returns without a value and so works in void functions
    // only.
    EXPECT_EQ(base->OpenBase(), 0);
    base->SeekFrom(number);
    EXPECT_TRUE(base->Found());
    base->ReadHeader();
    Stored s;
    // The header fields are fetched as raw bytes here and decoded further down: their charset is
    // known only after ReadMessageLines has gone through the text.
    const std::string from = base->GetFromName(), to = base->GetToName();
    const std::string subject = base->GetSubject();
    s.ReplyTo = base->GetReplyTo();
    const MessageLines text = ReadMessageLines(*base, 200, {}, 1000);
    base->CloseBase();
    s.Chrs = text.Chrs;
    s.From = DecodeText(s.Chrs, from);
    s.To = DecodeText(s.Chrs, to);
    s.Subject = DecodeText(s.Chrs, subject);
    for (const std::string& line : text.Lines) {
      // Byte 1 at the start marks a control line. These stay as stored for KludgeOf, and the rest
      // is decoded like displayed text.
      if (line.starts_with('\x01')) {
        s.Kludges.push_back(line);
      } else {
        s.Lines.push_back(FromCharset(s.Chrs, line));
      }
    }
    return s;
  }

  // Gives the value of the first control line with this keyword. The marker "(none)" lets a test
  // tell a missing line from one with an empty value.
  static std::string KludgeOf(const Stored& s, const std::string& keyword) {
    for (const std::string& line : s.Kludges) {
      if (std::optional<std::string> value = KludgeValue(line, keyword)) return *value;
    }
    return "(none)";
  }
};

TEST_F(ReaderCharsetTest, WhatRealTossersStoredShowsWithItsLetters) {
  const std::string crashmail = CopyRealBases("crashmail/jam", Dir.Path());
  const std::string hpt = CopyRealBases("hpt/msgbase", Dir.Path());
  // Both sets are needed: if either copy fails, the whole test is skipped rather than failed.
  if (crashmail.empty() || hpt.empty()) GTEST_SKIP() << kNoRealBases;
  const int umlaut = AddTestArea("de.test.umlaut", "Jam", "J" + crashmail + "/de.test.umlaut", 1);
  // Its fifth message is in CP437 without saying so.
  ASSERT_TRUE(Areas().WriteCharsetSetting(umlaut, {"CP437", false}).Ok());
  const int squish = AddTestArea("de.test.squish", "Squish", "S" + hpt + "/de.test.squish", 1);
  const int koi8 = AddTestArea("ru.koi8", "Squish", "S" + hpt + "/ru.koi8", 1);
  StartProgram();
  struct Case {
    int area;
    int position;
    const char* from;
    const char* subject;
    const char* line;  // one line of the text
  };
  const Case cases[] = {
      {umlaut, 1, "Hans Meier", "Größe und Übel",
       "die Größe der Übertragung war gewaltig: Äpfel, Öl, Übel, ß."},
      {umlaut, 2, "Jürgen Weiß", "Latin-1 Grüße", "Grüße aus Köln! Straße, Maß, Öffnungszeiten."},
      {umlaut, 3, "Иван Петров", "Привет", "Это тестовое сообщение в кодировке CP866."},
      {umlaut, 4, "Jörg Ünicode", "UTF-8 Test äöü", "UTF-8 Text: Grüße, Привет, 日本語, €uro."},
      {umlaut, 5, "No Chrs", "CP437 ohne CHRS: Ärger",
       "Kein CHRS-Kludge, aber CP437-Bytes: Größe, Ärger, Übung, ß."},
      {umlaut, 8, "Erika Muster", "Re: Größe und Übel", "HM> Größe und Übel"},
      {squish, 1, "Hans Meier", "Größe und Übel", "Mit freundlichen Grüßen"},
      {squish, 2, "Jürgen Weiß", "Latin-1 Grüße", "Zweite Zeile mit äöü ÄÖÜ ß."},
      {squish, 3, "Иван Петров", "Привет", "Ёжик, щука, ъ."},
      {squish, 4, "Jörg Ünicode", "UTF-8 Test äöü", "UTF-8 Text: Grüße, Привет, 日本語, €uro."},
      {koi8, 1, "Коля", "Привет KOI8",
       "Привет из KOI8-R! Съешь же ещё этих мягких французских булок."},
  };
  // The cases are grouped by area, so an area is opened only when its number changes.
  int open = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.area) + "/" + std::to_string(c.position));
    // The argument also stores the new number in open, which the next case is compared with.
    if (c.area != open) OpenArea(open = c.area);
    // The list reads the charset beside the header (JAM, Squish).
    EXPECT_TRUE(List().LineAt(c.position).contains(QString::fromUtf8(c.from)))
        << List().LineAt(c.position).toStdString();
    EXPECT_TRUE(List().LineAt(c.position).contains(QString::fromUtf8(c.subject)))
        << List().LineAt(c.position).toStdString();
    ShowLine(c.position);
    EXPECT_EQ(Main().VonNameLabel->text(), QString::fromUtf8(c.from));
    EXPECT_EQ(Main().SubjektLabel->text(), QString::fromUtf8(c.subject));
    // QStringList::contains compares whole lines, so a single wrong letter or blank anywhere in
    // the line fails the case.
    EXPECT_TRUE(BufferLines(Main().Memo1).contains(QString::fromUtf8(c.line)))
        << BufferLines(Main().Memo1).join("|").toStdString();
  }
}

// A message composed in an area of each format and charset reads back as
// typed, names its charset and carries the lines of an editor; a reply to
// it names the original's MSGID and links to it.
TEST_F(ReaderCharsetTest, EveryFormatAndCharsetReadsBackWhatWasComposed) {
  struct Text {
    const char* charset;
    const char* to;
    const char* subject;
    const char* line;
  };
  // Each text strains its charset: the dash and the euro sign exist in CP1252 but not in Latin-1,
  // and the last row mixes scripts that none of the other three charsets holds together.
  const Text texts[] = {
      {"CP1252", "Jürgen Weiß", "Grüße aus Köln", "Straße, Maß – 5 €"},
      {"CP850", "Jürgen Weiß", "Größe und Übel", "Äpfel, Öl, Übel, ß"},
      {"CP866", "Иван Петров", "Привет", "Съешь же ещё этих мягких французских булок"},
      {"UTF-8", "Jörg Ünicode", "Grüße, Привет, 日本語", "€uro ✓ 日本語 Ελλάδα"},
  };
  const char letters[] = {'F', 'H', 'S', 'J', 'E'};
  // Five formats times four charsets make 20 areas. The pairs point into texts, which therefore
  // has to outlive this vector.
  std::vector<std::pair<int, const Text*>> areas;
  for (char letter : letters) {
    for (const Text& t : texts) areas.emplace_back(AddFormatArea(letter, t.charset), &t);
  }
  StartProgram();
  // After the address come one blank and exactly eight lowercase hex digits.
  static const QRegularExpression msgId("^2:240/5\\.1 [0-9a-f]{8}$");
  // A minus sign is allowed, a plus sign is not: "-0500" and "0200" match, "+0200" does not.
  static const QRegularExpression tzutc("^-?[0-9]{4}$");
  for (const auto& [area, text] : areas) {
    SCOPED_TRACE(Areas().Name(area));
    // Dereferenced unchecked, so the table may hold only names that CharsetByName knows.
    const Charset charset = *CharsetByName(text->charset);
    OpenArea(area);
    Main().WriteMailClick();
    Main().AnNameEdit->setText(QString::fromUtf8(text->to));
    Main().SubjektEdit->setText(QString::fromUtf8(text->subject));
    Main().Memo1->setPlainText(QString::fromUtf8(text->line));
    // Cleared right before storing, so that a message found afterwards comes from storing.
    Ui.Shown.clear();
    Main().MailOKClick();
    // Still being in edit mode means the message was not stored. ASSERT stops here because the
    // reads below would have nothing to read.
    ASSERT_FALSE(Main().InEditMode());
    EXPECT_TRUE(Ui.Messages().empty()) << Ui.Messages().front().Text.toStdString();

    const Stored original = ReadStored(area, 1);
    EXPECT_EQ(original.Chrs, charset);
    EXPECT_EQ(original.From, "Max Mustermann");
    EXPECT_EQ(original.To, text->to);
    EXPECT_EQ(original.Subject, text->subject);
    EXPECT_TRUE(original.Lines.contains(QString::fromUtf8(text->line)))
        << original.Lines.join("|").toStdString();
    // The value is the charset's name, a blank and its level, for example "UTF-8 4".
    EXPECT_EQ(KludgeOf(original, "CHRS"),
              std::string(CharsetName(charset)) + " " + std::to_string(CharsetLevel(charset)));
    const std::string id = KludgeOf(original, "MSGID");
    EXPECT_TRUE(msgId.match(QString::fromStdString(id)).hasMatch()) << id;
    EXPECT_TRUE(tzutc.match(QString::fromStdString(KludgeOf(original, "TZUTC"))).hasMatch());
    EXPECT_EQ(KludgeOf(original, "REPLY"), "(none)");

    ShowLine(1);
    Main().ReplyMailClick();
    // The editor already holds the quoted original; the new line is appended to it, so that the
    // quote can be checked in the stored reply.
    QStringList lines = BufferLines(Main().Memo1);
    lines.push_back(QString::fromUtf8(text->line));
    SetBufferLines(Main().Memo1, lines);
    Main().MailOKClick();
    ASSERT_FALSE(Main().InEditMode());
    // The base was new, so the original is message 1 and the reply is message 2, which is why the
    // link below must be 1.
    const Stored reply = ReadStored(area, 2);
    EXPECT_EQ(reply.Chrs, charset);
    EXPECT_EQ(reply.To, "Max Mustermann");
    EXPECT_EQ(reply.Subject, std::string("Re: ") + text->subject);
    EXPECT_EQ(KludgeOf(reply, "REPLY"), id);
    // The reply needs an id of its own even though the same user writes it right after the
    // original.
    EXPECT_NE(KludgeOf(reply, "MSGID"), id);
    EXPECT_EQ(reply.ReplyTo, 1);
    // The quote prefix comes from the initials of the original's sender: Max Mustermann becomes "
    // MM> ".
    EXPECT_TRUE(reply.Lines.contains(QString::fromUtf8(" MM> ") + QString::fromUtf8(text->line)))
        << reply.Lines.join("|").toStdString();
  }
  // The serials came from the profile's file.
  EXPECT_TRUE(std::filesystem::exists(Dir.File(kMsgIdSerialFileName)));
}

TEST_F(ReaderCharsetTest, CharactersTheAreasCharsetCannotHoldAreAskedAbout) {
  const int n = AddFidoArea("echo");
  // A *.MSG area is a directory with a file for each message, so the directory has to exist before
  // storing.
  std::filesystem::create_directory(Dir.File("echo"));
  StartProgram();
  OpenArea(n);
  // The text is mixed on purpose: "Grüße" and "Jürgen" fit into CP1252, the Cyrillic letters do
  // not.
  auto compose = [this] {
    Main().WriteMailClick();
    Main().AnNameEdit->setText(QString::fromUtf8("Иван"));
    Main().SubjektEdit->setText(QString::fromUtf8("Grüße"));
    Main().Memo1->setPlainText(QString::fromUtf8("Привет, Jürgen!"));
  };
  compose();
  // Back to editing: nothing is stored, everything stays as typed.
  Ui.Shown.clear();
  // The answer has to be set before the click, because the question comes up while MailOKClick
  // runs.
  Ui.AnswerMessage(mrNo);
  Main().MailOKClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  const ShownDialog question = Ui.Messages().front();
  EXPECT_EQ(question.Buttons, MsgButtons::YesNo);
  // Each character is listed once, in order of appearance, over all fields. "Иван" gives И в а н;
  // "Привет" then adds П р и е т, its в being listed already, while и counts apart from И.
  EXPECT_EQ(question.Text,
            QString::fromUtf8("Diese Zeichen passen nicht in den Zeichensatz CP1252: "
                              "И в а н П р и е т\n\nDie Nachricht als UTF-8 "
                              "speichern? (Nein: zurück zum Bearbeiten)"));
  EXPECT_TRUE(Main().InEditMode());
  EXPECT_EQ(Main().AnNameEdit->text(), QString::fromUtf8("Иван"));
  EXPECT_EQ(BufferLines(Main().Memo1), QStringList{QString::fromUtf8("Привет, Jürgen!")});
  // The first message of the area would be this file, so its absence shows that nothing was
  // written.
  EXPECT_FALSE(std::filesystem::exists(Dir.File("echo/1.msg")));

  // As UTF-8: stored whole, and named so.
  Ui.AnswerMessage(mrYes);
  // Nothing is typed again: the second click stores what the refused one left in the window.
  Main().MailOKClick();
  EXPECT_FALSE(Main().InEditMode());
  const Stored s = ReadStored(n, 1);
  EXPECT_EQ(s.Chrs, Charset::Utf8);
  EXPECT_EQ(s.To, "Иван");
  EXPECT_EQ(s.Subject, "Grüße");
  EXPECT_TRUE(s.Lines.contains(QString::fromUtf8("Привет, Jürgen!")));
  EXPECT_EQ(KludgeOf(s, "CHRS"), "UTF-8 4");

  // What fits is stored without a question.
  Main().WriteMailClick();
  Main().AnNameEdit->setText(QString::fromUtf8("Jürgen"));
  Main().Memo1->setPlainText(QString::fromUtf8("Grüße"));
  Ui.Shown.clear();
  Main().MailOKClick();
  EXPECT_TRUE(Ui.Messages().empty());
  // Back to CP1252: the choice of UTF-8 held for that one message and did not change the area.
  EXPECT_EQ(ReadStored(n, 2).Chrs, Charset::Cp1252);
}

// Covers a cut in the middle of a two-byte letter, for the subject and for the name.
TEST_F(ReaderCharsetTest, AUnicodeSubjectIsCutAtACharacter) {
  const int n = AddFidoArea("echo");
  std::filesystem::create_directory(Dir.File("echo"));
  ASSERT_TRUE(Areas().WriteCharsetSetting(n, {"UTF-8", false}).Ok());
  StartProgram();
  OpenArea(n);
  Main().WriteMailClick();
  QString subject;
  // 60 letters of two bytes are 120 bytes. Of the 71 available, 35 letters use 70; the last byte
  // stays free rather than taking half of the 36th letter.
  for (int i = 0; i < 60; ++i) subject += QString::fromUtf8("Ж");
  Main().AnNameEdit->setText(QString::fromUtf8("Ёжик Ёжикович Ёжиков-Ежовский"));
  Main().SubjektEdit->setText(subject);
  Main().Memo1->setPlainText("x");
  // Stored cut only when the user agrees to it.
  Ui.AnswerMessage(mrYes);
  Main().MailOKClick();
  // One question covers both fields, although the name is too long as well.
  ASSERT_EQ(Ui.Messages().size(), 1u);
  // The closing quotation mark right after the 35th letter shows that the user is told exactly
  // what will be stored.
  EXPECT_TRUE(Ui.Messages()[0].Text.contains(subject.left(35) + QString::fromUtf8("“")));
  const Stored s = ReadStored(n, 1);
  // *.MSG keeps 71 bytes of a subject and 35 of a name: 35 and 17 letters.
  EXPECT_EQ(QString::fromStdString(s.Subject), subject.left(35));
  // 16 letters of two bytes and two blanks make 34 bytes; the next letter would need 36.
  EXPECT_EQ(QString::fromStdString(s.To), QString::fromUtf8("Ёжик Ёжикович Ёжик"));
}

}  // namespace
