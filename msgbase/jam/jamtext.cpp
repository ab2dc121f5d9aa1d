// Reading a message's text: its control lines first, then the text from the
// text file up to its last byte or a zero byte, then the SEEN-BY and PATH
// lines of its subfields. One position counts through all three: negative
// inside the control lines, the text file's offsets for the text, and from
// behind the text's last byte for the lines after it.
#include <algorithm>
#include <climits>
#include <new>

#include "msgbase/core/bytes.h"
#include "msgbase/jam/jammsgbase.h"

namespace {

// The text window: bytes read from the text file, starting a little before
// the reading position.
constexpr size_t kTextWindowSize = 4001;
constexpr int64_t kTextWindowBack = 80;

}  // namespace

// Only a length that runs past the file costs this walk: the text ends
// where the next text of another message begins (texts are not in number
// order), found through the headers in the header file and those the index
// names.
int64_t TJamMsgBase::TextBound(int64_t offset, int64_t fileSize) {
  int64_t bound = fileSize;
  auto consider = [&](int64_t headerOffset, const uint8_t* fixed) {
    if (headerOffset == S.LoadedOffset) return;
    const int64_t other = GetU32(fixed + jam::kMhTextOffset);
    if (other > offset && other < bound) bound = other;
  };
  const int64_t headerSize = FileSizeBytes(S.HeaderFile);
  std::vector<uint8_t> headers;
  uint32_t got = 0;
  if (headerSize > 0 && headerSize <= INT32_MAX) {
    headers.resize(static_cast<size_t>(headerSize));
    if (ReadRecordsAt(S.HeaderFile, 0, headers.data(), static_cast<uint32_t>(headers.size()),
                      &got) != 0) {
      got = 0;
    }
    headers.resize(got);
  }
  for (size_t p = jam::kBaseHeaderSize;
       p <= headers.size() && headers.size() - p >= jam::kMsgHeaderSize;) {
    const uint8_t* fixed = headers.data() + p;
    if (GetU32(fixed + jam::kMhSignature) != jam::kSignature) break;
    consider(static_cast<int64_t>(p), fixed);
    p += jam::kMsgHeaderSize + static_cast<size_t>(GetU32(fixed + jam::kMhSubfieldLength));
  }
  const int64_t records = FileSizeRecords(S.IndexFile);
  std::vector<uint8_t> index(static_cast<size_t>(std::max<int64_t>(records, 0)) *
                             jam::kIndexRecordSize);
  uint32_t count = 0;
  if (!index.empty() &&
      ReadRecordsAt(S.IndexFile, 0, index.data(), static_cast<uint32_t>(records), &count) != 0) {
    count = 0;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = GetU32(index.data() + i * jam::kIndexRecordSize + jam::kIxHeaderOffset);
    if (static_cast<uint64_t>(at) + jam::kMsgHeaderSize <= headers.size()) {
      consider(at, headers.data() + at);
    }
  }
  return bound;
}

int64_t TJamMsgBase::TextFileSizeFor(int64_t end) {
  WalkView& walk = Walk();
  if (walk.TextFileSize < 0 || end > walk.TextFileSize) {
    walk.TextFileSize = S.TextFile.IsOpen() ? std::max<int64_t>(FileSizeBytes(S.TextFile), 0) : 0;
  }
  return walk.TextFileSize;
}

void TJamMsgBase::RewindText() {
  LineWrapped = false;
  ForgetTextWindow();
  const int64_t offset = Field(jam::kMhTextOffset);
  int64_t end = offset + static_cast<int64_t>(Field(jam::kMhTextLength));
  const int64_t fileSize = TextFileSizeFor(end);
  // A length past the end of the file (as crashmaint leaves on the messages
  // it deletes) must not run into the texts of other messages.
  if (end > fileSize) end = TextBound(offset, fileSize);
  if (offset > INT32_MAX - 1 || end > INT32_MAX || end < offset) {
    S.TextOffset = 0;
    S.TextEnd = -1;
  } else {
    S.TextOffset = static_cast<int32_t>(offset);
    S.TextEnd = static_cast<int32_t>(end - 1);
  }
  S.TrailerStart = S.TextEnd + 1;
  const int64_t room = static_cast<int64_t>(INT32_MAX) - S.TrailerStart;
  if (static_cast<int64_t>(S.Trailer.size()) > room) S.Trailer.resize(static_cast<size_t>(room));
  S.LastWasCr = true;
  // The whole text in one read.
  if (S.TextEnd >= S.TextOffset) LoadTextSpan(S.TextOffset, S.TextEnd);
  if (!S.Kludges.empty()) {
    S.TextPos = -static_cast<int32_t>(S.Kludges.size());
  } else if (InBody(S.TextOffset)) {
    S.TextPos = S.TextOffset;
  } else {
    EnterTrailer();
  }
}

void TJamMsgBase::LoadTextSpan(int64_t from, int64_t to) {
  const size_t count = static_cast<size_t>(to - from + 1);
  S.TextWindowLen = 0;
  S.TextWindowStart = from;
  try {
    S.TextWindow.resize(std::max(count, kTextWindowSize));
  } catch (const std::bad_alloc&) {
    return;
  }
  uint32_t got = 0;
  S.LastResult =
      ReadRecordsAt(S.TextFile, from, S.TextWindow.data(), static_cast<uint32_t>(count), &got);
  S.TextWindowLen = S.LastResult == 0 ? got : 0;
}

void TJamMsgBase::EnterTrailer() { S.TextPos = S.TrailerStart + (S.LastWasCr ? 1 : 0); }

bool TJamMsgBase::LoadTextWindow(int64_t pos) {
  if (pos >= S.TextWindowStart && pos < S.TextWindowStart + static_cast<int64_t>(S.TextWindowLen)) {
    return true;
  }
  S.TextWindow.resize(std::max(S.TextWindow.size(), kTextWindowSize));
  S.TextWindowLen = 0;
  S.TextWindowStart = std::max<int64_t>(pos - kTextWindowBack, 0);
  uint32_t got = 0;
  S.LastResult =
      ReadRecordsAt(S.TextFile, S.TextWindowStart, S.TextWindow.data(), kTextWindowSize, &got);
  S.TextWindowLen = S.LastResult == 0 ? got : 0;
  return pos < S.TextWindowStart + static_cast<int64_t>(S.TextWindowLen);
}

// Unreadable, or the file became shorter, or a zero byte: the text ends.
void TJamMsgBase::SettleOnTextEnd() {
  if (!InBody(S.TextPos)) return;
  if (!LoadTextWindow(S.TextPos) ||
      S.TextWindow[static_cast<size_t>(S.TextPos - S.TextWindowStart)] == 0) {
    EnterTrailer();
  }
}

bool TJamMsgBase::TextEnded() {
  if (S.TextPos < 0) return false;
  SettleOnTextEnd();
  return !InBody(S.TextPos) && !InTrailer(S.TextPos);
}

uint8_t TJamMsgBase::NextTextChar() {
  if (S.TextPos < 0) {
    const size_t back = static_cast<size_t>(-static_cast<int64_t>(S.TextPos));
    const uint8_t c = static_cast<uint8_t>(S.Kludges[S.Kludges.size() - back]);
    S.LastWasCr = c == 13;
    if (++S.TextPos == 0) {
      S.TextPos = S.TextOffset;
      if (!InBody(S.TextPos)) EnterTrailer();
    }
    return c;
  }
  SettleOnTextEnd();
  if (InBody(S.TextPos)) {
    const uint8_t c = S.TextWindow[static_cast<size_t>(S.TextPos - S.TextWindowStart)];
    S.LastWasCr = c == 13;
    if (++S.TextPos > S.TextEnd) EnterTrailer();
    return c;
  }
  if (InTrailer(S.TextPos)) {
    return static_cast<uint8_t>(S.Trailer[static_cast<size_t>(S.TextPos++ - S.TrailerStart)]);
  }
  return 0;
}

uint16_t TJamMsgBase::ReadWholeText(std::string* text) {
  text->clear();
  if (S.TextPos < 0) {
    text->append(S.Kludges,
                 S.Kludges.size() - static_cast<size_t>(-static_cast<int64_t>(S.TextPos)),
                 std::string::npos);
    S.LastWasCr = !text->empty() && text->back() == '\r';
    S.TextPos = S.TextOffset;
    if (!InBody(S.TextPos)) EnterTrailer();
  }
  uint16_t result = 0;
  if (InBody(S.TextPos)) {
    // The text up to its last byte or a zero byte: from the window where it
    // holds them (RewindText read them there), else read now.
    const int64_t inWindow = S.TextWindowStart + static_cast<int64_t>(S.TextWindowLen) - S.TextPos;
    if (S.TextPos < S.TextWindowStart || inWindow < int64_t{S.TextEnd} - S.TextPos + 1) {
      LoadTextSpan(S.TextPos, S.TextEnd);
      result = S.LastResult;
    }
    const int64_t from = S.TextPos - S.TextWindowStart;
    const int64_t available =
        std::clamp<int64_t>(S.TextWindowStart + static_cast<int64_t>(S.TextWindowLen) - S.TextPos,
                            0, int64_t{S.TextEnd} - S.TextPos + 1);
    const uint8_t* begin = S.TextWindow.data() + from;
    const uint8_t* end = FindZero(begin, static_cast<size_t>(available));
    text->append(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
    if (end > begin) S.LastWasCr = end[-1] == 13;
    EnterTrailer();
  }
  if (InTrailer(S.TextPos)) {
    text->append(S.Trailer, static_cast<size_t>(S.TextPos - S.TrailerStart), std::string::npos);
    S.TextPos = S.TrailerStart + static_cast<int32_t>(S.Trailer.size());
  }
  return result;
}

std::string TJamMsgBase::NextTextLine(uint16_t width) {
  if (TextEnded()) return std::string();
  LineCollector line(width, LineWrapped, TextCharset);
  LineWrapped = true;
  int32_t afterBlank = S.TextPos;
  bool endedByCr = false;
  // The end test comes before each character, so the last byte of the text
  // ends up in a line and nothing is read ahead.
  while (!endedByCr && !line.Full() && !TextEnded()) {
    switch (line.Take(NextTextChar())) {
      case LineCollector::Took::Cr:
        endedByCr = true;
        LineWrapped = false;
        break;
      case LineCollector::Took::Blank:
        afterBlank = S.TextPos;
        break;
      default:
        break;
    }
  }
  if (!endedByCr && line.Full() && !TextEnded() && line.HasBlank()) {
    line.CutAtLastBlank();
    S.TextPos = afterBlank;
  }
  return line.Line();
}

int32_t TJamMsgBase::GetTextPos() { return S.TextPos; }

void TJamMsgBase::PutTextPos(int32_t position) {
  // A position before the control lines starts at their first byte.
  if (position < 0 && -static_cast<int64_t>(position) > static_cast<int64_t>(S.Kludges.size())) {
    position = S.Kludges.empty() ? S.TextOffset : -static_cast<int32_t>(S.Kludges.size());
  }
  S.TextPos = position;
  if (position == S.TextOffset && !InBody(position) && !InTrailer(position)) {
    S.LastWasCr = true;
    EnterTrailer();
  }
}
