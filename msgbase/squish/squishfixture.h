// Test support: Squish bases built byte by byte from the layout tables with
// the kit's byte images (independent of the format's code), and readers that
// take the written files apart again for assertions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/types.h"

namespace squishtest {

// Base header offsets.
enum : size_t {
  HeaderLengthAt = 0,
  NumMsgAt = 4,
  HighMsgAt = 8,
  SkipMsgAt = 12,
  HighWaterAt = 16,
  NextUidAt = 20,
  BaseNameAt = 24,
  BeginFrameAt = 104,
  LastFrameAt = 108,
  FreeFrameAt = 112,
  LastFreeFrameAt = 116,
  EndFrameAt = 120,
  MaxMsgAt = 124,
  KeepDaysAt = 128,
  FrameHeaderSizeAt = 130,
};

struct Message {
  std::string From = "Hans Meier";
  std::string To = "Sysop";
  std::string Subject = "Hallo";
  std::string Control;  // bytes of the control area
  std::string Text = "Text\r";
  bool Terminate = true;  // a zero byte after the text
  uint32_t Attributes = 0;
  uint32_t DateWritten = 0;  // date low, time high
  FidoAddress Orig{2, 240, 5, 0};
  FidoAddress Dest{2, 240, 1, 7};
  uint32_t ReplyTo = 0;
  uint32_t ReplyNext = 0;
  uint32_t Slack = 0;               // frame bytes beyond those in use
  uint32_t Umsgid = 0;              // 0: the base's next id
  uint32_t IndexHash = 0xFFFFFFFF;  // 0xFFFFFFFF: the name hash of To
};

// The frame header as it lies on disk.
struct Frame {
  uint32_t Id = 0, Next = 0, Prev = 0, FrameLength = 0, MsgLength = 0, ControlLength = 0;
  uint16_t Type = 0, Reserved = 0;
};

// Builds .sqd and .sqi contents. Frames are appended in the order added;
// messages join the message chain and the index, free frames the free chain.
class Builder {
 public:
  explicit Builder(uint16_t frameHeaderSize = 28, uint16_t headerLength = 256);

  std::vector<uint8_t> Sqd;  // base header first
  std::vector<uint8_t> Sqi;

  uint32_t AddMessage(const Message& m);
  // A free frame owning `frameLength` bytes after its frame header.
  uint32_t AddFreeFrame(uint32_t frameLength);

  void SetBase32(size_t off, uint32_t v) { PutU32At(Sqd, off, v); }
  uint32_t Base32(size_t off) const { return GetU32At(Sqd, off); }

  // Writes base.sqd and base.sqi (with the given extensions).
  void Write(const std::string& base, const std::string& sqd = ".sqd",
             const std::string& sqi = ".sqi") const;

 private:
  uint32_t AppendFrame(uint32_t frameLength, uint16_t type);
  uint16_t frameHeaderSize_;
};

Frame ReadFrame(const std::vector<uint8_t>& sqd, uint32_t offset);
void WriteFrame(std::vector<uint8_t>& sqd, uint32_t offset, const Frame& f);

struct IndexRecord {
  uint32_t Offset = 0, Umsgid = 0, Hash = 0;
  friend bool operator==(const IndexRecord&, const IndexRecord&) = default;
};
std::vector<IndexRecord> ReadIndex(const std::vector<uint8_t>& sqi);

// Frame offsets along a chain from its head (stops after `limit` steps).
std::vector<uint32_t> WalkChain(const std::vector<uint8_t>& sqd, uint32_t head,
                                size_t limit = 100000);

}  // namespace squishtest
