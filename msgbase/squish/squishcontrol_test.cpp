// The control area: a message's kludges, ^A-separated between the message
// header and the text, made into control lines for reading and filled from
// the control lines of a composed text (the frames are tested with reading
// and writing).
#include "msgbase/squish/squishcontrol.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Built from iterators, not from a C string, so that zero bytes inside the data are kept and
// compared.
std::string Str(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(SquishControlArea, FieldsBecomeControlLines) {
  const struct {
    const char* what;
    // Some literals are split after \x01 because a hex escape takes in every hex digit that
    // follows: the C of CHRS would become part of the number. The s suffix keeps a zero byte and
    // what follows it, where a plain literal would end.
    std::string area;
    std::string lines;
  } cases[] = {
      {"echomail as hpt writes it",
       "\x01MSGID: 2:240/1.0 27af1e00\x01"
       "CHRS: CP850 2",
       "\x01MSGID: 2:240/1.0 27af1e00\r\x01"
       "CHRS: CP850 2\r"},
      {"netmail, ended by a zero byte",
       "\x01INTL 2:240/5 2:240/1\x01"
       "FMPT 7\0"s,
       "\x01INTL 2:240/5 2:240/1\r\x01"
       "FMPT 7\r"},
      {"a zero byte ends the area",
       "\x01"
       "A\0\x01"
       "B"s,
       "\x01"
       "A\r"},
      {"empty fields", "\x01\x01PID: x\x01", "\x01PID: x\r"},
      {"a first field without ^A", "TZUTC: 0100\x01PID: x", "\x01TZUTC: 0100\r\x01PID: x\r"},
      {"nothing", "", ""},
  };
  for (const auto& c : cases) {
    // The row without any bytes passes length 0, for which data() may be a null pointer.
    std::vector<uint8_t> area = Bytes(c.area);
    EXPECT_EQ(Str(squish::ControlAreaLines(area.data(), area.size())), c.lines) << c.what;
  }
}

TEST(SquishControlArea, ControlLinesOfATextAreTakenOut) {
  const struct {
    const char* what;
    // In the row with LF after CR the control line ends at the CR. The LF then begins the next
    // line, which does not start with ^A and so stays in the text whole.
    std::string text;
    std::string control, rest;
  } cases[] = {
      {"kludges before the text", "\x01PID: V 1\r\x01MSGID: 2:240/5 1\rHallo\r\0"s,
       "\x01PID: V 1\x01MSGID: 2:240/5 1", "Hallo\r\0"s},
      {"a control line amid the text",
       "eins\r\x01"
       "FLAGS DIR\rzwei\r",
       "\x01"
       "FLAGS DIR",
       "eins\rzwei\r"},
      {"trace lines stay after the text",
       "Text\rSEEN-BY: 240/5\r\x01PATH: 240/5\r\x01Via 2:240/5\r", "",
       "Text\rSEEN-BY: 240/5\r\x01PATH: 240/5\r\x01Via 2:240/5\r"},
      {"a last control line without CR", "Text\r\x01TZUTC: 0100", "\x01TZUTC: 0100", "Text\r"},
      {"LF after the CR of a control line", "\x01PID: V\r\nText\r\n", "\x01PID: V", "\nText\r\n"},
      {"an empty control line", "\x01\rText", "", "Text"},
      {"after a zero byte nothing is taken out", "a\r\0\x01PID: V\r"s, "", "a\r\0\x01PID: V\r"s},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> text = Bytes(c.text);
    squish::SplitText split = squish::SplitControlLines(text.data(), text.size());
    // Both halves are checked for each row, so a line that is lost, or lands on both sides, fails;
    // c.what names the row.
    EXPECT_EQ(Str(split.Control), c.control) << c.what;
    EXPECT_EQ(Str(split.Text), c.rest) << c.what;
  }
}

}  // namespace
