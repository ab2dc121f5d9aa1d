/*
 * Supplies what a format gets when it does not override a slot, and the word wrap that cuts a text
 * into display lines. NextTextLine takes the text from memory through WrapLine when TextInMemory
 * offers it, else byte by byte through NextTextLineByChar. Both feed a LineCollector, which keeps
 * the rules for single bytes, and both must stop at the same byte. LineWrapped carries over to the
 * next line whether a leading blank is dropped there.
 */
#include "msgbase/core/msgbase.h"

TMsgBase::~TMsgBase() = default;

bool TMsgBase::LockBase() { return true; }
bool TMsgBase::UnlockBase() { return true; }
void TMsgBase::PutCost(uint16_t) {}
void TMsgBase::AppendKludge(const std::string& text) { AppendLine(text); }
bool TMsgBase::LineWasWrapped() { return LineWrapped; }
uint16_t TMsgBase::GetCost() { return 0; }
int32_t TMsgBase::GetNextSeeAlso() { return 0; }
void TMsgBase::PutNextSeeAlso(int32_t) {}
void TMsgBase::PutEcho(bool) {}
int32_t TMsgBase::GetDisplayNumber() { return GetMsgNumber(); }
void TMsgBase::PutUserName(const std::string&) {}
std::string TMsgBase::GetHeaderKludges() { return std::string(); }

void TMsgBase::PutDeliveryRequest(const DeliveryRequest& request) {
  if (request.Any()) AppendKludge(FlagsKludge(request));
}
DeliveryRequest TMsgBase::GetDeliveryRequest() { return {}; }

CheckReport TMsgBase::CheckBase() {
  CheckReport report;
  report.Error("Für diese Art von Message Base gibt es keine Prüfung.");
  return report;
}

// Width 0 becomes 1, as a collector that is full before its first byte would make the callers
// return empty lines without ever advancing.
LineCollector::LineCollector(uint16_t width, bool previousWrapped)
    : width_(width == 0 ? 1 : width), dropLeadingBlank_(previousWrapped) {}

LineCollector::LineCollector(uint16_t width, bool previousWrapped, Charset charset)
    : LineCollector(width, previousWrapped) {
  softCrBreaks_ = SoftCrBreaksLine(charset);
  countChars_ = charset == Charset::Utf8;
}

LineCollector::Took LineCollector::Take(uint8_t byte) {
  // Byte 141 is 0x8D, which in UTF-8 can be the second byte of a character: Í is C3 8D, and
  // skipping the 8D would break it.
  if (byte == 141 && !softCrBreaks_) {
    line_ += static_cast<char>(byte);
    Count(byte);
    return Took::Char;
  }
  const Took took = TakeByte(byte);
  if (took == Took::Char || took == Took::Blank) Count(byte);
  return took;
}

// The lead byte counts the character and sets how many continuation bytes Full waits for. With
// width 1, E2 82 AC gives chars_ 1 and pending_ 2, 1, 0, so the line is full only after AC. A
// stray continuation byte counts as a character of its own.
void LineCollector::Count(uint8_t byte) {
  if (!countChars_) return;
  if ((byte & 0xC0) == 0x80 && pending_ > 0) {
    --pending_;
    return;
  }
  ++chars_;
  pending_ = (byte >= 0xF0 && byte <= 0xF4)   ? 3
             : (byte >= 0xE0 && byte <= 0xEF) ? 2
             : (byte >= 0xC2 && byte <= 0xDF) ? 1
                                              : 0;
}

LineCollector::Took LineCollector::TakeByte(uint8_t byte) {
  switch (byte) {
    case 0:
      return Took::End;
    case 10:
    case 141:
      return Took::Skipped;
    case 13:
      return Took::Cr;
    case ' ':
      if (!dropLeadingBlank_ || !line_.empty()) {
        line_ += ' ';
        lastBlankEnd_ = line_.size();
        return Took::Blank;
      }
      dropLeadingBlank_ = false;
      return Took::DroppedBlank;
    default:
      line_ += static_cast<char>(byte);
      return Took::Char;
  }
}

// With width 4, "ab cd" is full at "ab c"; the cut leaves "ab " and Next becomes 3, so the c is
// read again for the next line. Without a blank the line breaks at the width.
WrappedLine WrapLine(std::string_view text, uint16_t width, bool previousWrapped, Charset charset) {
  WrappedLine result;
  LineCollector collector(width, previousWrapped, charset);
  size_t afterBlank = 0;
  size_t i = 0;
  // As the default reads them: the byte after a full line is read before
  // the line is given, so the end of the text right after it ends the text.
  for (;;) {
    if (i == text.size()) {
      result.TextEnded = true;
      break;
    }
    if (collector.Full()) {
      if (collector.HasBlank()) {
        collector.CutAtLastBlank();
        i = afterBlank;
      }
      break;
    }
    const LineCollector::Took took = collector.Take(static_cast<uint8_t>(text[i++]));
    if (took == LineCollector::Took::Cr) {
      result.EndedByCr = true;
      break;
    }
    if (took == LineCollector::Took::Blank) afterBlank = i;
    if (took == LineCollector::Took::End) {
      // Nothing after a zero byte belongs to the text.
      i = text.size();
      result.TextEnded = true;
      break;
    }
  }
  result.Line = collector.Line();
  result.Next = i;
  return result;
}

// A format that overrides this must override SkipText too, or the text position would stay put and
// the same line would come again.
bool TMsgBase::TextInMemory(std::string_view*) { return false; }
void TMsgBase::SkipText(size_t, bool) {}

uint16_t TMsgBase::ReadWholeText(std::string* text) {
  std::string_view rest;
  if (TextInMemory(&rest)) {
    text->assign(rest);
    SkipText(rest.size(), true);
    return 0;
  }
  text->clear();
  while (!TextEnded()) {
    const uint8_t ch = NextTextChar();
    // A 0 means the end only together with TextEnded: a zero further inside the text is kept, and
    // so is a nonzero last byte that itself sets TextEnded.
    if (ch == 0 && TextEnded()) break;
    text->push_back(static_cast<char>(ch));
  }
  return 0;
}

std::string TMsgBase::NextTextLine(uint16_t width) {
  if (TextEnded()) return std::string();
  std::string_view rest;
  if (!TextInMemory(&rest)) return NextTextLineByChar(width);
  WrappedLine line = WrapLine(rest, width, LineWrapped, TextCharset);
  LineWrapped = !line.EndedByCr;
  SkipText(line.Next, line.TextEnded);
  return std::move(line.Line);
}

std::string TMsgBase::NextTextLineByChar(uint16_t width) {
  LineCollector collector(width, LineWrapped, TextCharset);
  LineWrapped = true;
  int32_t resumeAfterBlank = GetTextPos();
  int32_t beforeLast = GetTextPos();
  uint8_t ch = NextTextChar();
  bool endedByCr = false;
  while (!TextEnded() && !collector.Full() && !endedByCr) {
    switch (collector.Take(ch)) {
      case LineCollector::Took::End:
        // Nothing after a zero byte belongs to the text: read past it to the
        // format's own end, so that TextEnded holds from now on.
        while (!TextEnded()) NextTextChar();
        return collector.Line();
      case LineCollector::Took::Cr:
        endedByCr = true;
        LineWrapped = false;
        break;
      case LineCollector::Took::Blank:
        resumeAfterBlank = GetTextPos();
        break;
      default:
        break;
    }
    if (!endedByCr) {
      beforeLast = GetTextPos();
      ch = NextTextChar();
    }
  }
  // A CR stops the loop before another byte is read, so the position is already right. A full line
  // has read one byte too many and must go back.
  if (endedByCr || TextEnded()) return collector.Line();
  if (collector.HasBlank()) {
    collector.CutAtLastBlank();
    PutTextPos(resumeAfterBlank);
  } else {
    PutTextPos(beforeLast);
  }
  return collector.Line();
}

std::string TMsgBase::NextVisibleLine(uint16_t width) {
  std::string line = NextTextLine(width);
  while (!TextEnded() && !line.empty() && line[0] == '\x01') line = NextTextLine(width);
  return line;
}

int32_t TMsgBase::SeekLast() {
  SeekFrom(GetHighMsgNumber());
  // The highest number may belong to no message a seek can land on; SeekPrevious must then work
  // from where the failed SeekFrom left off.
  if (!Found()) SeekPrevious();
  return Found() ? GetMsgNumber() : 0;
}
