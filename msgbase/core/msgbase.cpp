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

CheckReport TMsgBase::CheckBase() {
  CheckReport report;
  report.Error("Für diese Art von Message Base gibt es keine Prüfung.");
  return report;
}

LineCollector::LineCollector(uint16_t width, bool previousWrapped)
    : width_(width == 0 ? 1 : width), dropLeadingBlank_(previousWrapped) {}

LineCollector::Took LineCollector::Take(uint8_t byte) {
  switch (byte) {
    case 0:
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

std::string TMsgBase::NextTextLine(uint16_t width) {
  if (TextEnded()) return std::string();
  LineCollector collector(width, LineWrapped);
  LineWrapped = true;
  int32_t resumeAfterBlank = GetTextPos();
  int32_t beforeLast = GetTextPos();
  uint8_t ch = NextTextChar();
  bool endedByCr = false;
  while (!TextEnded() && !collector.Full() && !endedByCr) {
    switch (collector.Take(ch)) {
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
  if (!Found()) SeekPrevious();
  return Found() ? GetMsgNumber() : 0;
}
