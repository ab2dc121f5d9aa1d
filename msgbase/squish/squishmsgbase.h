// TSquishMsgBase: a Squish message base, three files beside each other:
// base.sqd (base header, then a doubly linked chain of message frames and a
// chain of free frames), base.sqi (one 12-byte entry per message, oldest
// first) and base.sql (the last-read message id of each user). Tossers work
// on the same files at the same time; the base header, the chains and the
// index change only under the lock on byte 0 of the .sqd file.
//
// The path argument is the base path without extension
// ("/var/spool/fido/squish/netmail"); a typed .sqd, .sqi or .sql is cut,
// nothing else (echo bases carry dotted tags: "de.test.squish"). The files
// are found in any letter case; a last-read file added to an existing base
// takes the spelling of its data file.
//
// A message's kludges live in its frame's control area, ^A-separated.
// Reading gives them as control lines (^A, field, CR) before the text;
// saving moves the control lines of the composed text there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/attributeslots.h"
#include "msgbase/core/fileio.h"
#include "msgbase/squish/squishlayout.h"

// Result codes of this format besides the operating system's.
inline constexpr uint16_t SquishErrLocked = DosErrAccessDenied;  // lock not taken; nothing written
inline constexpr uint16_t SquishErrNoIndexFile = 100;  // OpenBase: the .sqi file did not open
inline constexpr uint16_t SquishErrShortRead = 100;    // a read ended at the end of the file
inline constexpr uint16_t SquishErrBaseOpen = 176;     // CreateBase on an open base
inline constexpr uint16_t SquishErrIndexSeek = 300;    // seeking or cutting the index file
inline constexpr uint16_t SquishErrNoIndex = 999;      // no index in memory (or no memory)
inline constexpr uint16_t SquishErrBadHeader = 1001;   // base header length or frame size unusable
inline constexpr uint16_t SquishErrDamagedFrame = 1002;  // a frame to change is not sound
inline constexpr uint16_t SquishErrBaseFull = 1003;  // the data file would pass 4 GB
// OpenBase: no Squish frame id where the base header says the frames begin:
// the files are not a Squish base (or one damaged past reading).
inline constexpr uint16_t SquishErrNotSquish = 1004;

class TSquishMsgBase : public TAttributeSlots<TSquishMsgBase> {
 public:
  TSquishMsgBase();
  ~TSquishMsgBase() override;

  void AssignPath(const std::string& path) override;
  uint16_t OpenBase() override;
  uint16_t CloseBase() override;
  uint16_t CreateBase(uint16_t maxMsgs, uint16_t keepDays) override;
  bool BaseExists() override;
  bool LockBase() override;
  bool UnlockBase() override;
  void PutDestAddr(const FidoAddress& address) override;
  void PutOrigAddr(const FidoAddress& address) override;
  void PutFromName(const std::string& name) override;
  void PutToName(const std::string& name) override;
  void PutSubject(const std::string& subject) override;
  void PutReplyTo(int32_t number) override;
  void PutReplyNext(int32_t number) override;
  void PutDateText(const std::string& date) override;
  void PutTimeText(const std::string& time) override;
  void AppendText(const std::string& text) override;
  void AppendChar(uint8_t ch) override;
  void AppendLine(const std::string& text) override;
  uint16_t SaveMessage() override;
  uint8_t NextTextChar() override;
  bool TextEnded() override;
  std::string GetFromName() override;
  std::string GetToName() override;
  std::string GetSubject() override;
  std::string GetDateText() override;
  std::string GetTimeText() override;
  int32_t GetReplyTo() override;
  int32_t GetReplyNext() override;
  int32_t GetMsgNumber() override;
  void GetOrigAddr(FidoAddress& address) override;
  void GetDestAddr(FidoAddress& address) override;
  int32_t GetMsgPosition() override;
  void PutMsgPosition(int32_t position) override;
  void ReadHeader() override;
  void RewindText() override;
  bool StartNewMessage() override;
  void SeekFrom(int32_t number) override;
  void SeekNext() override;
  void SeekPrevious() override;
  bool Found() override;
  void FindPersonalFirst(const std::string& name1, const std::string& name2) override;
  void FindPersonalNext() override;
  bool PersonalFound() override;
  int32_t GetHighMsgNumber() override;
  void PutMailType(uint8_t kind) override;
  uint16_t GetSubArea() override;
  void RewriteHeader() override;
  uint16_t DeleteMessage() override;
  void PutEcho(bool value) override;
  int32_t CountMessages() override;
  int32_t GetLastRead(int32_t user) override;
  void PutLastRead(int32_t user, int32_t number) override;
  int32_t GetDisplayNumber() override;
  int32_t GetTextPos() override;
  void PutTextPos(int32_t position) override;
  CheckReport CheckBase() override;
  std::string GetHeaderKludges() override;

 protected:
  bool TextInMemory(std::string_view* rest) override;
  void SkipText(size_t n, bool ended) override;

 public:
  // Operations of this format, after those of every format. The file steps
  // return their error code (0 = success) and also keep it in LastError.
  virtual uint16_t OpenDataFile();                                                        // 90
  virtual uint16_t OpenIndexFile();                                                       // 91
  virtual uint16_t CloseDataFile();                                                       // 92
  virtual uint16_t CloseIndexFile();                                                      // 93
  virtual uint16_t ReadBaseHeader();                                                      // 94
  virtual uint16_t WriteBaseHeader();                                                     // 95
  virtual uint32_t GetFirstFrame();                                                       // 96
  virtual uint32_t GetHighWater();                                                        // 97
  virtual uint16_t ReadCurrentFrameHeader(uint32_t offset);                               // 98
  virtual uint16_t ReadFrameHeader(squish::FrameHeader& header, uint32_t offset);         // 99
  virtual uint16_t WriteCurrentFrameHeader(uint32_t offset);                              // 100
  virtual uint16_t WriteFrameHeader(const squish::FrameHeader& header, uint32_t offset);  // 101
  virtual uint16_t UnlinkFrame(const squish::FrameHeader& header);                        // 102
  // 103: frame's NextFrame becomes next; header's PrevFrame becomes frame.
  virtual uint16_t LinkFrameAfter(squish::FrameHeader& header, uint32_t frame, uint32_t next);
  // length: in the bytes needed after the frame header; out the FrameLength
  // of the free frame taken, or 0 when the caller appends at offset.
  virtual uint16_t AllocateFrame(uint32_t& length, uint32_t& offset);  // 104
  virtual uint32_t GetNextFrame();                                     // 105
  virtual uint16_t ReadMsgHeader(uint32_t frameOffset);                // 106
  virtual uint16_t WriteMsgHeader(uint32_t frameOffset);               // 107
  virtual uint16_t WriteMsgText(uint32_t frameOffset);                 // 108
  virtual uint32_t NameHash(const std::string& name);                  // 109
  virtual uint16_t ReadMsgText(uint32_t frameOffset);                  // 110
  virtual void ResetTextPos();                                         // 111
  virtual uint16_t LoadIndex();                                        // 112
  virtual uint16_t SaveIndex();                                        // 113
  virtual int64_t GetCurrentFrameOffset();                             // 114 (-1: none)
  virtual uint32_t GetCurrentHash();                                   // 115
  virtual void SetAttrBits(bool set, uint32_t bits);                   // 116
  virtual void LoadFreeTable();                                        // 117
  virtual uint32_t GetMaxUmsgid();                                     // 118

  // For tests and tools: the state behind the slots.
  const squish::BaseHeader& BaseHeaderInMemory() const { return S.Base; }
  const std::vector<squish::IndexEntry>& IndexInMemory() const { return S.Index; }
  const std::string& GetBasePath() const { return S.BasePath; }
  uint16_t GetLastError() const { return S.LastError; }
  bool IsLocked() const { return S.Locked; }

 private:
  friend class TAttributeSlots<TSquishMsgBase>;

  // The message header's attribute word carries every attribute but two.
  static constexpr AttributeRules<TSquishMsgBase> kAttributeRules = {
      Bit(MsgAttribute::Local, 0, squish::kAttrLocal),
      Bit(MsgAttribute::Crash, 0, squish::kAttrCrash),
      Bit(MsgAttribute::KillSent, 0, squish::kAttrKillSent),
      Bit(MsgAttribute::Sent, 0, squish::kAttrSent),
      Bit(MsgAttribute::FileAttach, 0, squish::kAttrFileAttach),
      Bit(MsgAttribute::AuditRequest, 0, squish::kAttrAuditRequest),
      Bit(MsgAttribute::ReceiptRequest, 0, squish::kAttrReceiptRequest),
      Bit(MsgAttribute::IsReceipt, 0, squish::kAttrIsReceipt),
      Bit(MsgAttribute::Private, 0, squish::kAttrPrivate),
      NotStored(MsgAttribute::Deleted, false),  // a deleted message leaves the index
      Bit(MsgAttribute::Received, 0, squish::kAttrReceived),
      Bit(MsgAttribute::FileRequest, 0, squish::kAttrFileRequest),
      NegatedBit(MsgAttribute::Echoed, 0, squish::kAttrScanned),  // not yet scanned out
  };

  struct FreeEntry {
    uint32_t Offset = 0;  // 0: unused entry
    uint32_t Length = 0;
  };
  static constexpr size_t kFreeTableSize = 500;

  struct State {
    std::string BasePath;
    DosFile Data, Idx;
    // Header sizes in effect for this base, taken from its base header.
    uint16_t BaseHeaderLength = squish::kStandardBaseHeaderLength;
    uint16_t FrameHeaderSize = squish::kFrameHeaderFields;
    squish::BaseHeader Base;
    bool BaseValid = false;                   // Base was read whole enough to be written back
    uint16_t BaseError = SquishErrBadHeader;  // why it is not
    std::vector<squish::IndexEntry> Index;    // the messages, oldest first
    bool IndexValid = false;                  // Index reflects the file (or our changes to it)
    uint16_t IndexError = SquishErrNoIndex;   // why it does not
    uint32_t HighestId = 0;                   // no id in the index is above it
    std::vector<uint8_t> IndexReadBytes;      // what the index file held when read last
    bool Locked = false;
    uint16_t LastError = 0;

    std::array<FreeEntry, kFreeTableSize> FreeTable{};
    size_t FreeCount = 0;
    bool FreeLoaded = false;

    // The bytes from the offset of the frame ReadHeader read last: frame
    // header, message header and, while a walk reads texts, as much of the
    // control area and text as that one read took (the three are
    // contiguous). Any write to the data file forgets them.
    std::vector<uint8_t> FrameBytes;
    uint32_t FrameBytesOffset = 0;  // 0: none held
    bool TextsWanted = false;       // the text of the header read last was read
    // The data file's size as last seen: a read within it needs no look at
    // the file; one beyond it looks again. -1: not known.
    int64_t KnownDataSize = -1;

    // The message read last or being composed.
    squish::FrameHeader Frame;
    squish::MsgHeader Msg;
    bool HeaderLoaded = false;  // Frame and Msg belong to CurFrameOffset
    uint32_t CurFrameOffset = 0;
    uint32_t CurUmsgid = 0;
    int64_t CurPos = 0;  // 1-based position in Index; 0 before the first

    // Text: while composing, the bytes stored (TextPos of them); while
    // reading, the control area's fields as control lines, then the text of
    // the frame, TextPos the 1-based position of the next byte.
    std::vector<uint8_t> TextBuf;
    size_t TextZero = 0;  // while reading: the first zero byte of TextBuf (or its size)
    int64_t TextPos = 0;
    bool EndOfText = false;
    bool ComposeFailed = false;  // a character could not be stored
    // The new message's control area and text as stored in its frame.
    std::vector<uint8_t> FrameText;
    std::string DateText, TimeText;

    std::string SearchName1, SearchName2;
    uint32_t SearchHash1 = 0, SearchHash2 = 0;
  };

  std::string FileName(const char* extension) const { return S.BasePath + extension; }
  std::string LastReadFileName() const;
  uint16_t CheckFirstFrame();
  int64_t DataSize();
  // The bytes of the data file from offset up to end that exist, looking at
  // the file's size only when end lies beyond the size seen last.
  int64_t DataEndWithin(int64_t end);
  // Reads the frame at offset into FrameBytes (with read-ahead when wanted).
  uint16_t ReadFrameBytes(uint32_t offset, bool withText);
  void CheckBaseHeader();
  uint16_t ReadIndexEntries();
  uint16_t WriteIndexEntries();
  uint16_t CutIndex();
  uint16_t ReadAt(DosFile& file, int64_t offset, void* buffer, uint32_t count);
  uint16_t WriteAt(int64_t offset, const void* buffer, uint32_t count);
  uint16_t ReadLinkedFrame(uint32_t offset, bool wantFree, squish::FrameHeader& header);
  uint16_t UnlockWriting();
  uint32_t AttributeWord(uint8_t) { return S.Msg.U32(squish::kAttributes); }
  void SetAttributeWord(uint8_t, uint32_t value) { S.Msg.SetU32(squish::kAttributes, value); }
  uint16_t SaveLocked();
  uint16_t DeleteByUmsgid(uint32_t id);
  uint16_t DeleteAt(size_t index);
  uint16_t FindChainEnd(uint32_t& last, squish::FrameHeader& lastHeader);
  uint16_t PurgeToMaxMsg();
  void RecordFree(uint32_t offset, uint32_t length);
  void StampDates();

  State S;
};
