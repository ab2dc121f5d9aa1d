// THudsonMsgBase: one board of a Hudson message base. The five files
// MSGINFO.BBS, MSGIDX.BBS, MSGTOIDX.BBS, MSGHDR.BBS and MSGTXT.BBS in one
// directory hold the messages of up to 200 boards; tossers and bulletin-board
// programs use them at the same time, so every file is opened shared and the
// counters in MSGINFO.BBS change only under the lock of its bytes 406 and
// 407.
//
// The path argument is the board number in three digits, then the directory
// ("005/var/spool/fido/hudson").
//
// Opening while another program saves or creates: sizes of MSGHDR.BBS,
// MSGIDX.BBS and MSGTOIDX.BBS that do not agree are looked at again under
// the lock. A base still being made is finished there (never emptying a file
// another program has just made). Record counts that differ by one under the
// lock are a save that was cut short: the base opens with the records all
// three files hold, and the next save writes over the rest. Anything else,
// and files that have the right sizes but counters or index records no base
// can have, is HudsonErrDamaged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/attributeslots.h"
#include "msgbase/core/fileio.h"
#include "msgbase/core/namecase.h"
#include "msgbase/hudson/hudsonformat.h"

// Result codes of this format besides the operating system's. OpenBase
// gives HudsonErrLock too, when files that disagree cannot be looked at
// again because another program keeps the lock past the retries.
inline constexpr uint16_t HudsonErrCounters = 1;       // counters unreadable, or no directory
inline constexpr uint16_t HudsonErrLock = DosErrAccessDenied;  // lock not taken or not released
inline constexpr uint16_t HudsonErrTextFull = 99;      // MSGTXT.BBS (or MSGHDR.BBS) is full
inline constexpr uint16_t HudsonErrDamaged = 5000;     // damaged, or not a Hudson base
inline constexpr uint16_t HudsonErrBadBoard = 5001;    // board outside 1..200
inline constexpr uint16_t HudsonErrTextTooLong = 5002; // text beyond 64 blocks
inline constexpr uint16_t HudsonErrNoNumber = 5003;    // no number left below 65535
inline constexpr uint16_t HudsonErrNoMessage = 5004;   // no stored message under the cursor

class THudsonMsgBase : public TAttributeSlots<THudsonMsgBase> {
 public:
  THudsonMsgBase();
  ~THudsonMsgBase() override;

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
  void PutCost(uint16_t cost) override;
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
  std::string NextTextLine(uint16_t width) override;
  uint16_t ReadWholeText(std::string* text) override;
  std::string GetFromName() override;
  std::string GetToName() override;
  std::string GetSubject() override;
  uint16_t GetCost() override;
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
  int32_t GetTextPos() override;
  void PutTextPos(int32_t position) override;
  int32_t SeekLast() override;
  CheckReport CheckBase() override;

  // Operations of this format, after those of every format.
  virtual uint16_t SeekFilesToEnd();                                        // 90
  virtual uint16_t SeekRecord(int32_t record);                              // 91
  // 0 consistent, 1 no base (none of the five files), 2 not consistent:
  // damaged, a save cut short, or a base still being made.
  virtual uint8_t CheckFiles();                                             // 92
  virtual uint16_t AppendExportRecord(const std::string& fileName, int32_t position);  // 93
  virtual int32_t GetIndexRecordCount();                                    // 94
  virtual int32_t GetTotalMessages();                                       // 95
  virtual int32_t GetLowMsgNumber();                                        // 96
  virtual void ReadLastReadRecord(int32_t user,
                                  std::array<uint8_t, hudson::kLastReadSize>& record);  // 97
  virtual void GetHighestPerBoard(std::array<uint16_t, hudson::kBoards>& highest);  // 98

 private:
  // A read or write position in a text: block from 1, character from 1
  // when reading (from 0 when writing).
  struct TextCursor {
    uint32_t Block = 1;
    uint32_t Char = 1;
  };

  // What the five files are, by their sizes and a look at their contents.
  enum class BaseState {
    Consistent,
    Missing,     // none of the five files
    Unfinished,  // MSGINFO.BBS empty, the others missing or empty: being made
    Torn,        // the record counts differ by one: a save cut short
    Damaged,
  };

  struct State {
    int Board = 0;
    std::string Directory;  // with a trailing "/" unless empty
    // The letter case of the base's names, once MSGINFO.BBS is seen.
    NameCase Case = NameCase::Lower;
    bool CaseKnown = false;
    DosFile Info, Txt, Hdr, ToIdx, Idx;
    bool Open = false;
    bool Locked = false;
    hudson::Header Header{};
    // The position the header in memory was read from or saved at; -1 when
    // it belongs to no stored record (so it is never written over another).
    int64_t HeaderPosition = -1;
    hudson::Counters Counters{};
    int64_t Position = -1;

    // The window on MSGIDX.BBS used for seeking.
    std::vector<uint8_t> Chunk;
    int64_t ChunkBase = 0;
    int64_t ChunkCount = 0;
    int64_t ChunkCursor = 0;  // from 1
    bool EndReached = true;
    int64_t Reference = 0;    // number the next step compares with

    // A block of MSGHDR.BBS records read for one walk (from SeekFrom, or a
    // position set), the headers of messages that follow each other; any
    // record written forgets it.
    std::vector<uint8_t> HeaderBlock;
    int64_t HeaderBlockFirst = -1;  // position of its first record; -1: none
    // MSGTXT.BBS's blocks as last counted: counted again only for a text
    // that reaches past them.
    int64_t KnownTextBlocks = -1;

    // The text being read: the blocks of the current message that exist.
    std::vector<uint8_t> ReadText;
    uint32_t ReadBlocks = 0;
    TextCursor ReadCursor;
    bool TextEnded = false;

    // The text being composed: at most 64 blocks.
    std::vector<uint8_t> WriteText;
    TextCursor WriteCursor{1, 0};
    bool LastWasCr = true;
    bool TextOverflow = false;

    uint16_t OrigPoint = 0;
    uint16_t DestPoint = 0;
    bool Echo = false;
    uint8_t MailType = 0;

    // The personal search.
    std::string PersonalName1, PersonalName2;
    std::vector<uint8_t> PersonalChunk;
    int64_t PersonalBase = 0;
    int64_t PersonalCount = 0;
    int64_t PersonalCursor = 1;
    bool PersonalFound = false;
  };

  // A file of the base under a traditional name, in the case of the base's
  // MSGINFO.BBS (lower case for a new base).
  std::string FilePath(const std::string& name);
  NameCase BaseCase();
  void AssignFiles();
  BaseState Inspect();
  bool PlausibleContents(int64_t records, int64_t longest);
  uint16_t Settle(BaseState seen);
  uint16_t FinishCreation(DosFile& info);
  void CloseAll();
  uint16_t ReadCounters();
  uint16_t WriteCounters();
  void ReleaseLock();

  // Word 0 is the message attribute byte, word 1 the net attribute byte.
  uint32_t AttributeWord(uint8_t word);
  void SetAttributeWord(uint8_t word, uint32_t value);
  // Echoed tells whether PutEcho asked to export the new message.
  bool EchoRequested(MsgAttribute);

  void ReadChunk(uint32_t records);
  void ForgetHeaderBlock() { S.HeaderBlockFirst = -1; }
  // Reads the header at a position from the walk's block (read around it
  // when needed); false when it cannot be read.
  bool ReadHeaderRecord(int64_t position, hudson::Header* header);
  bool ChunkQualifies(int64_t cursor, uint16_t* number) const;
  void SearchForward(bool acceptEqual);
  void UpdatePosition();

  void EndAtZeroByte();
  void NormaliseReadCursor(TextCursor& c) const;
  bool ReadCursorValid(const TextCursor& c) const;
  uint8_t& WriteByte(uint32_t block, uint32_t index);

  bool FullText() const;
  int64_t StoredRecords();
  uint16_t HighestIndexNumber(int64_t records, uint16_t* highest);
  uint16_t WriteMessageRecords(const hudson::Header& header, const std::string& name,
                               uint16_t indexNumber);
  uint16_t AppendExport(const std::string& fileName, int32_t position, int64_t* oldRecords);

  friend class TAttributeSlots<THudsonMsgBase>;

  static constexpr AttributeRules<THudsonMsgBase> kAttributeRules = {
      Bit(MsgAttribute::Local, 0, hudson::kMsgLocal),
      Bit(MsgAttribute::Crash, 1, hudson::kNetCrash),
      Bit(MsgAttribute::KillSent, 1, hudson::kNetKillSent),
      Bit(MsgAttribute::Sent, 1, hudson::kNetSent),
      Bit(MsgAttribute::FileAttach, 1, hudson::kNetFileAttach),
      Bit(MsgAttribute::AuditRequest, 1, hudson::kNetAuditReq),
      Bit(MsgAttribute::ReceiptRequest, 1, hudson::kNetReceiptReq),
      Bit(MsgAttribute::IsReceipt, 1, hudson::kNetIsReceipt),
      Bit(MsgAttribute::Private, 0, hudson::kMsgPrivate),
      Bit(MsgAttribute::Deleted, 0, hudson::kMsgDeleted),
      Bit(MsgAttribute::Received, 0, hudson::kMsgReceived),
      Bit(MsgAttribute::FileRequest, 1, hudson::kNetFileRequest),
      Member(MsgAttribute::Echoed, &THudsonMsgBase::EchoRequested),
  };

  State S;
};
