// TFidoMsgBase: loading a message (ReadHeader), reading its text byte by
// byte and line by line, and the addressing control lines in it.
#include <algorithm>
#include <string_view>

#include "msgbase/core/bytes.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/text.h"
#include "msgbase/fido/fidomsgbase.h"

namespace {

constexpr uint8_t kCtrlA = 1;
constexpr uint8_t kLf = 10;
constexpr size_t kLineBlock = 255;
constexpr uint16_t kWidestLine = 254;
// A UTF-8 line is counted in characters of up to four bytes: its block has
// room for the widest, so the line ends at its width, never in a character.
constexpr size_t kUtf8LineBlock = 4 * kLineBlock;

// A 16-bit number, strictly decimal; false for anything else.
bool ParseWord(const std::string& text, uint16_t* value) {
  int32_t v = 0;
  if (!TextToInt(text, &v) || v < 0 || v > 0xFFFF) return false;
  *value = static_cast<uint16_t>(v);
  return true;
}

// The zone of an address word "zone:net/node", 0 when it has none.
uint16_t ZoneOf(const std::string& word) {
  std::string w = TrimChar(word, ' ');
  size_t colon = w.find(':');
  uint16_t zone = 0;
  if (colon == std::string::npos || !ParseWord(w.substr(0, colon), &zone)) return 0;
  return zone;
}

bool StartsWithNoCase(const std::string& line, const char* word) {
  return UpperText(line.substr(0, 4)) == word;
}

}  // namespace

void TFidoMsgBase::ReadHeader() {
  CloseMessageFile();
  if (S.TempOpen) DeleteTempFile();
  LineWrapped = false;

  const int32_t n = S.CurrentNumber;
  const bool isNumber = n >= FidoNumberMap::kLowest && n <= FidoNumberMap::kHighest;
  S.ReadError = FidoErrMessageMissing;
  if (isNumber) {
    // Opened straight away (the number map knows the file's name), with the
    // window loaded from the first byte: every header field, and the text
    // of nearly every message, come from that one read. A message file we
    // may not write (another user's, a read-only share) is still read;
    // attribute changes to it then write nothing.
    const std::string path = MessagePath(n);
    uint16_t error = S.MsgFile->OpenExisting(path, OpenAccess::ReadWrite);
    if (error != 0 && error != DosErrFileNotFound && error != DosErrPathNotFound) {
      error = S.MsgFile->OpenExisting(path, OpenAccess::ReadOnly);
    }
    S.MsgOpen = error == 0;
    if (error != DosErrFileNotFound && error != DosErrPathNotFound) {
      S.ReadError = S.MsgOpen ? 0 : FidoErrCannotOpen;
    }
  }

  S.TextEndedFlag = false;
  S.TextStart = fido::kTextStart;
  const int64_t size = S.MsgOpen ? S.MsgFile->KnownSizeValue() : 0;
  S.TextLimit = size;
  S.DestAddr = {S.DefaultZone, ReadWordAt(fido::kDestNetOffset), ReadWordAt(fido::kDestNodeOffset), 0};
  S.OrigAddr = {S.DefaultZone, ReadWordAt(fido::kOrigNetOffset), ReadWordAt(fido::kOrigNodeOffset), 0};
  S.TextPos = fido::kTextStart;
  if (S.ReadError != 0) return;

  if (!ParseDateField()) {
    S.DateText = "09-06-89";
    S.TimeText = "19:76";
  }
  S.TextLimit = FindTextEnd(fido::kTextStart, size);

  // The addressing control lines may stand anywhere in the text.
  if (MayHoldAddressLines()) {
    while (!S.TextEndedFlag) ParseControlLine(NextTextLine(128));
  }

  S.TextPos = fido::kTextStart;
  S.TextEndedFlag = false;
  LineWrapped = false;
}

namespace {

// Whether a line showing these bytes (LF and soft CR are never shown)
// begins, after one ^A, with INTL, TOPT or FMPT in any letter case.
bool StartsWithAddressWord(std::string_view bytes) {
  char word[4];
  size_t n = 0;
  bool first = true;
  for (const char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b == 10 || b == 141) continue;
    const bool skip = first && b == 1;
    first = false;
    if (skip) continue;
    word[n++] = static_cast<char>(LowerChar(c));
    if (n == 4) break;
  }
  const std::string_view w(word, n);
  return w == "intl" || w == "topt" || w == "fmpt";
}

}  // namespace

// Whether a line of the text can be an addressing line. Lines begin where
// paragraphs begin, and inside a paragraph only when it is too long for one
// line: the start of every short paragraph is looked at, every place of a
// long one. Most texts hold no such line, and their lines need not be read
// for the addresses.
bool TFidoMsgBase::MayHoldAddressLines() {
  const int64_t length = S.TextLimit - fido::kTextStart;
  if (length <= 0) return false;
  std::string& text = S.Scratch;
  text.resize(static_cast<size_t>(length));
  text.resize(ReadBytesAt(fido::kTextStart, reinterpret_cast<uint8_t*>(text.data()),
                          static_cast<uint32_t>(length)));
  // Shorter than a line can be: no wrap and no end of a block inside.
  constexpr size_t kShort = 127;
  std::string_view rest = text;
  for (;;) {
    const size_t cr = rest.find('\r');
    const std::string_view paragraph = rest.substr(0, cr);
    const size_t places = paragraph.size() < kShort ? 1 : paragraph.size();
    for (size_t i = 0; i < places; ++i) {
      if (StartsWithAddressWord(paragraph.substr(i))) return true;
    }
    if (cr == std::string_view::npos) return false;
    rest.remove_prefix(cr + 1);
  }
}

int64_t TFidoMsgBase::FindTextEnd(int64_t from, int64_t size) {
  uint8_t block[fido::kWindowSize];
  int64_t pos = from;
  while (pos < size) {
    uint32_t want = static_cast<uint32_t>(std::min<int64_t>(sizeof block, size - pos));
    uint32_t got = ReadBytesAt(pos, block, want);
    if (got == 0) return pos;  // shorter than it was: the text ends here
    const uint8_t* zero = FindZero(block, got);
    if (zero != block + got) return pos + (zero - block);
    pos += got;
  }
  return std::max(from, size);
}

void TFidoMsgBase::RewindText() {
  S.TextPos = fido::kTextStart;
  S.TextEndedFlag = false;
  LineWrapped = false;
}

uint8_t TFidoMsgBase::NextTextChar() {
  uint8_t b = 0;
  if (S.TextPos >= S.TextLimit || ReadBytesAt(S.TextPos, &b, 1) != 1 || b == 0) {
    S.TextEndedFlag = true;
    return 0;
  }
  ++S.TextPos;
  return b;
}

bool TFidoMsgBase::TextEnded() { return S.TextEndedFlag; }

// The bytes up to the end of the text, or a zero byte, or the end of what
// the file still holds, as NextTextChar gives them; mostly from the window
// ReadHeader loaded.
uint16_t TFidoMsgBase::ReadWholeText(std::string* text) {
  text->clear();
  if (!S.TextEndedFlag && S.TextPos < S.TextLimit && S.TextPos >= 0) {
    text->resize(static_cast<size_t>(S.TextLimit - S.TextPos));
    const uint32_t got = ReadBytesAt(S.TextPos, reinterpret_cast<uint8_t*>(text->data()),
                                     static_cast<uint32_t>(text->size()));
    text->resize(std::min<size_t>(got, text->find('\0')));
    S.TextPos += static_cast<int64_t>(text->size());
  }
  S.TextEndedFlag = true;
  return 0;
}

std::string TFidoMsgBase::NextTextLine(uint16_t width) {
  width = std::min(width, kWidestLine);
  const bool previousWrapped = LineWrapped;
  LineWrapped = true;
  if (S.TextPos >= S.TextLimit) {
    S.TextEndedFlag = true;
    return std::string();
  }
  uint8_t block[kUtf8LineBlock];
  const size_t blockSize = TextCharset == Charset::Utf8 ? kUtf8LineBlock : kLineBlock;
  const int64_t start = S.TextPos;
  uint32_t want = static_cast<uint32_t>(
      std::min<int64_t>(static_cast<int64_t>(blockSize), S.TextLimit - start));
  uint32_t got = ReadBytesAt(start, block, want);
  if (got == 0) {  // the file has become shorter than its text was
    S.TextEndedFlag = true;
    return std::string();
  }

  LineCollector line(width, previousWrapped, TextCharset);
  int64_t afterBlank = start;
  for (uint32_t i = 0; i < got; ++i) {
    if (line.Full()) {
      // This byte does not fit: it, or the word before it, starts the next line.
      if (line.HasBlank()) {
        line.CutAtLastBlank();
        S.TextPos = afterBlank;
      } else {
        S.TextPos = start + i;
      }
      return line.Line();
    }
    switch (line.Take(block[i])) {
      case LineCollector::Took::End:
        // The text ends at its first zero byte (ReadHeader put the limit
        // there; the file may have changed since).
        S.TextPos = S.TextLimit;
        return line.Line();
      case LineCollector::Took::Cr:
        LineWrapped = false;
        S.TextPos = start + i + 1;
        return line.Line();
      case LineCollector::Took::Blank:
        afterBlank = start + i + 1;
        break;
      default:
        break;
    }
  }
  S.TextPos = start + got;
  return line.Line();
}

int32_t TFidoMsgBase::GetTextPos() { return static_cast<int32_t>(S.TextPos); }

void TFidoMsgBase::PutTextPos(int32_t position) { S.TextPos = position; }

void TFidoMsgBase::SkipLineLead() {
  if (ReadByteAt(S.TextPos) == kLf) ++S.TextPos;
  if (ReadByteAt(S.TextPos) == kCtrlA) ++S.TextPos;
}

void TFidoMsgBase::ParseIntlLine(const std::string& line) {
  if (!StartsWithNoCase(line, "INTL")) return;
  S.DestAddr.Zone = ZoneOf(ExtractWord(line, 2));
  S.OrigAddr.Zone = ZoneOf(ExtractWord(line, 3));
}

void TFidoMsgBase::ParsePointLine(const std::string& line) {
  uint16_t point = 0;
  if (StartsWithNoCase(line, "TOPT")) {
    if (ParseWord(TrimChar(ExtractWord(line, 2), ' '), &point)) S.DestAddr.Point = point;
  } else if (StartsWithNoCase(line, "FMPT")) {
    if (ParseWord(TrimChar(ExtractWord(line, 2), ' '), &point)) S.OrigAddr.Point = point;
  }
}

void TFidoMsgBase::ParseControlLine(const std::string& text) {
  std::string line = text;
  if (!line.empty() && static_cast<uint8_t>(line[0]) == kLf) line.erase(0, 1);
  if (!line.empty() && static_cast<uint8_t>(line[0]) == kCtrlA) line.erase(0, 1);
  ParseIntlLine(line);
  ParsePointLine(line);
}
