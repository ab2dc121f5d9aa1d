// Message text: reading the blocks of the current message from MSGTXT.BBS
// (up to a zero byte) and walking them by character or by display line, and appending to the
// text of a new message (64 blocks of 255 characters at most).
#include <algorithm>

#include "msgbase/core/bytes.h"
#include "msgbase/hudson/hudsonmsgbase.h"

using namespace hudson;

void THudsonMsgBase::RewindText() {
  LineWrapped = false;
  S.ReadBlocks = 0;
  S.ReadText.clear();
  S.ReadCursor = TextCursor{1, 1};
  S.TextEnded = false;
  uint32_t start = GetU16(S.Header.data() + hdr::kStartBlock);
  uint32_t wanted = GetU16(S.Header.data() + hdr::kNumBlocks);
  if (S.KnownTextBlocks < 0 || int64_t{start} + wanted > S.KnownTextBlocks) {
    S.KnownTextBlocks = FileSizeRecords(S.Txt);
  }
  const int64_t inFile = S.KnownTextBlocks;
  // Only the blocks that exist are read, however many the header names.
  if (wanted == 0 || inFile <= start) return;
  uint32_t count = static_cast<uint32_t>(std::min<int64_t>(wanted, inFile - start));
  if (SeekFile(S.Txt, start) != 0) return;
  S.ReadText.assign(static_cast<size_t>(count) * kTxtSize, 0);
  uint32_t got = 0;
  if (ReadRecords(S.Txt, S.ReadText.data(), count, &got) != 0) got = 0;
  S.ReadBlocks = got;
  S.ReadText.resize(static_cast<size_t>(got) * kTxtSize);
  EndAtZeroByte();
}

// Some writers count a closing zero byte in the text: a zero byte ends the
// text, in every block it might lie in.
void THudsonMsgBase::EndAtZeroByte() {
  for (uint32_t block = 0; block < S.ReadBlocks; ++block) {
    uint8_t* b = S.ReadText.data() + static_cast<size_t>(block) * kTxtSize;
    const uint8_t* zero = std::find(b + 1, b + 1 + b[0], uint8_t{0});
    if (zero != b + 1 + b[0]) {
      b[0] = static_cast<uint8_t>(zero - (b + 1));
      S.ReadBlocks = block + 1;
      return;
    }
  }
}

bool THudsonMsgBase::ReadCursorValid(const TextCursor& c) const {
  return c.Block >= 1 && c.Block <= S.ReadBlocks;
}

void THudsonMsgBase::NormaliseReadCursor(TextCursor& c) const {
  if (c.Char == 0) c.Char = 1;  // index 0 is the length byte, never text
  while (ReadCursorValid(c) && S.ReadText[static_cast<size_t>(c.Block - 1) * kTxtSize] < c.Char) {
    ++c.Block;
    c.Char = 1;
  }
}

uint8_t THudsonMsgBase::NextTextChar() {
  if (ReadCursorValid(S.ReadCursor)) NormaliseReadCursor(S.ReadCursor);
  if (!ReadCursorValid(S.ReadCursor)) S.TextEnded = true;
  uint8_t result = 0;
  if (!S.TextEnded) {
    result = S.ReadText[static_cast<size_t>(S.ReadCursor.Block - 1) * kTxtSize + S.ReadCursor.Char];
  }
  if (S.ReadCursor.Char < 0xFFFF) ++S.ReadCursor.Char;
  return result;
}

bool THudsonMsgBase::TextEnded() { return S.TextEnded; }

// The characters of the blocks from the cursor on, as NextTextChar gives
// them one by one; the cursor then stands where it would after them.
uint16_t THudsonMsgBase::ReadWholeText(std::string* text) {
  text->clear();
  TextCursor& c = S.ReadCursor;
  if (!S.TextEnded) {
    if (ReadCursorValid(c)) NormaliseReadCursor(c);
    while (ReadCursorValid(c)) {
      const uint8_t* block = S.ReadText.data() + static_cast<size_t>(c.Block - 1) * kTxtSize;
      text->append(reinterpret_cast<const char*>(block) + c.Char, block[0] - c.Char + 1);
      c.Char = block[0] + 1u;
      NormaliseReadCursor(c);
    }
  }
  S.TextEnded = true;
  if (c.Char < 0xFFFF) ++c.Char;
  return 0;
}

std::string THudsonMsgBase::NextTextLine(uint16_t width) {
  TextCursor c = S.ReadCursor;
  NormaliseReadCursor(c);
  if (!ReadCursorValid(c)) S.TextEnded = true;
  bool wasWrapped = LineWrapped;
  LineWrapped = true;
  LineCollector line(width, wasWrapped, TextCharset);
  TextCursor afterBlank = c;
  bool crMet = false;
  while (ReadCursorValid(c) && !line.Full() && !crMet) {
    uint8_t ch = S.ReadText[static_cast<size_t>(c.Block - 1) * kTxtSize + c.Char];
    LineCollector::Took took = line.Take(ch);
    ++c.Char;
    NormaliseReadCursor(c);
    if (took == LineCollector::Took::Cr) {
      crMet = true;
      LineWrapped = false;
    } else if (took == LineCollector::Took::Blank) {
      afterBlank = c;
    }
  }
  std::string result = line.Line();
  if (crMet || !ReadCursorValid(c)) {
    S.ReadCursor = c;
    if (!crMet && result.empty()) S.TextEnded = true;
    return result;
  }
  if (line.HasBlank()) {
    line.CutAtLastBlank();
    result = line.Line();
    S.ReadCursor = afterBlank;
  } else {
    S.ReadCursor = c;
  }
  return result;
}

int32_t THudsonMsgBase::GetTextPos() {
  uint32_t value = (S.ReadCursor.Block << 16) | (S.ReadCursor.Char & 0xFFFF);
  return static_cast<int32_t>(value);
}

void THudsonMsgBase::PutTextPos(int32_t position) {
  uint32_t value = static_cast<uint32_t>(position);
  S.ReadCursor.Block = value >> 16;
  S.ReadCursor.Char = value & 0xFFFF;
}

uint8_t& THudsonMsgBase::WriteByte(uint32_t block, uint32_t index) {
  return S.WriteText[static_cast<size_t>(block - 1) * kTxtSize + index];
}

void THudsonMsgBase::AppendChar(uint8_t ch) {
  TextCursor& c = S.WriteCursor;
  if (c.Char >= kBlockChars && c.Block >= kMaxWriteBlocks) {
    // Full: nothing is cut silently, SaveMessage refuses such a text.
    S.TextOverflow = true;
    return;
  }
  if (c.Char >= kBlockChars) {
    WriteByte(c.Block, 0) = static_cast<uint8_t>(kBlockChars);
    ++c.Block;
    c.Char = 0;
  }
  if (ch == 13) {
    S.LastWasCr = true;
  } else if (ch != 10 && ch != 0x8D) {
    S.LastWasCr = false;
  }
  ++c.Char;
  WriteByte(c.Block, c.Char) = ch;
}

void THudsonMsgBase::AppendText(const std::string& text) {
  for (char ch : text) AppendChar(static_cast<uint8_t>(ch));
}

void THudsonMsgBase::AppendLine(const std::string& text) {
  AppendText(text);
  AppendChar(13);
}
