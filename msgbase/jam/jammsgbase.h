// TJamMsgBase: a JAM message base, the four files base.jhr (base header and
// message headers with their subfields), base.jdt (texts), base.jdx (one
// index record per message number) and base.jlr (last-read records).
//
// The path is the base path without extension, taken whole (echo bases are
// named after dotted tags: "de.test.jam"); the files are found in any letter
// case, and a last-read file added to an existing base takes the spelling
// of its header file.
//
// Message numbers are positions in the index: record p belongs to number
// BaseMsgNum + p. A message is deleted when its index record says so or its
// header has the Deleted attribute (other tools mark only the header).
// Changes are made under a one-byte lock at offset 0 of the header file; the
// base header is re-read when the lock is taken and written back before the
// outermost lock is released.
//
// A message's text is read as its control lines (from the subfields), the
// text of the text file up to its end or a zero byte, then its SEEN-BY and
// PATH lines (from their subfields), where packets carry them.
//
// Last-read records: the reader's own under user key 0; where the user's
// name is given (PutUserName) and a record keyed by its CRC exists, as other
// JAM readers keep them, that one is read and updated too.
//
// Reading lives in jamread.cpp (headers, subfields), jamtext.cpp (the text),
// jamcursor.cpp (files, lock, index window, positioning), jamlastread.cpp
// and jampersonal.cpp; writing in jamcompose.cpp (the new message) and
// jamwrite.cpp (save, delete, rewrite, create).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/core/attributeslots.h"
#include "msgbase/core/fileio.h"
#include "msgbase/jam/jamlayout.h"

// Result codes of this format besides the operating system's.
inline constexpr uint16_t JamErrNoMessage = DosErrFileNotFound;  // no message, or not the one read
inline constexpr uint16_t JamErrLockFailed = DosErrAccessDenied;  // the base lock was not taken
inline constexpr uint16_t JamErrBadBaseHeader = 11;  // the header file cannot hold the base header
inline constexpr uint16_t JamErrNoHeader = DosErrReadFault;  // a header outside the header file
inline constexpr uint16_t JamErrBaseFull = DosErrDiskFull;   // past what the 32-bit fields address
// OpenBase: the header file does not begin with the JAM signature: the files
// are not a JAM base (or one damaged past reading).
inline constexpr uint16_t JamErrNotJam = 1001;

class TJamMsgBase : public TAttributeSlots<TJamMsgBase> {
 public:
  TJamMsgBase();
  ~TJamMsgBase() override;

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
  void AppendKludge(const std::string& text) override;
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
  int32_t GetNextSeeAlso() override;
  void PutNextSeeAlso(int32_t number) override;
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
  int32_t CountMessages() override;
  int32_t GetLastRead(int32_t user) override;
  void PutLastRead(int32_t user, int32_t number) override;
  int32_t GetTextPos() override;
  void PutTextPos(int32_t position) override;
  void PutUserName(const std::string& name) override;
  CheckReport CheckBase() override;
  // Hold, direct and immediate are bits of the header (jamdelivery.cpp).
  void PutDeliveryRequest(const DeliveryRequest& request) override;
  DeliveryRequest GetDeliveryRequest() override;
  std::string GetHeaderKludges() override;

 private:
  struct IndexEntry {
    uint32_t ToCrc = jam::kDeletedIndexValue;
    uint32_t HeaderOffset = jam::kDeletedIndexValue;
    bool Deleted() const { return jam::IndexEntryDeleted(ToCrc, HeaderOffset); }
  };
  struct Subfield {
    uint16_t Id = 0;
    std::string Data;
  };
  // A message header as read from the header file, with its subfield area.
  struct RawHeader {
    std::array<uint8_t, jam::kMsgHeaderSize> Fixed{};
    std::vector<uint8_t> Subfields;
  };

  // The files as a walk over one open base sees them: the number of index
  // records, the size of the text file and a block of the header file
  // (consecutive headers lie together there), valid while the base
  // header's ModCounter stays as it was.
  struct WalkView {
    bool Known = false;
    uint32_t ModCounter = 0;
    int64_t IndexRecords = 0;
    int64_t TextFileSize = -1;  // -1: not looked at
    std::vector<uint8_t> Headers;
    int64_t HeadersStart = 0;
    bool HeadersToEnd = false;  // the block reached the end of the file
  };

  // Files, lock and index (jamcursor.cpp).
  std::string FileName(const char* ext) const { return S.BasePath + ext; }
  uint32_t BaseMsgNum() const;
  int64_t HighNumber();
  bool InRange(int64_t number);
  // Makes the index window hold the record of the number; *entry is set
  // when the record exists. The result is the error of reading the window.
  uint16_t PositionIndexWindow(int64_t number, IndexEntry* entry, bool* have);
  // Forgets the index window and what the walk knew of the files.
  void ForgetIndexWindow() {
    S.IndexCount = 0;
    S.Walk = WalkView{};
  }
  // What a walk knows of the files, taken when it is first needed.
  WalkView& Walk();
  // At the start of a walk and at each index window read: when another
  // program has saved or deleted since (the base header's ModCounter
  // moved), what the walk knew is forgotten. Nothing changes under our lock.
  void CheckWalk();
  bool ModCounterInFile(uint32_t* value);
  // The bytes of the header file from offset on, at least need of them
  // where the file holds them (*have: how many there are), from the block
  // the walk read last or from a new block read at offset; null when none
  // can be read. The error of the read goes to *error.
  const uint8_t* HeaderBytes(uint32_t offset, size_t need, size_t* have, uint16_t* error);
  // Whether an index record marks its message deleted. A record marked
  // only by its recipient CRC may belong to a message without recipient
  // name (whose CRC is that same value): its header decides.
  bool IndexMarksDeleted(const IndexEntry& entry);
  // Whether the message of an index record is deleted: marked so by the
  // record or by the Deleted attribute of its header.
  bool CountsAsDeleted(const IndexEntry& entry);
  // The Deleted attribute of the header at the offset; none when the
  // header cannot be read.
  std::optional<bool> HeaderDeleted(uint32_t offset);
  // Takes or releases the base lock with an error code (0 = done).
  uint16_t AcquireLock();
  uint16_t ReleaseLock();
  uint32_t BaseField(size_t offset) const;
  void SetBaseField(size_t offset, uint32_t value);

  // Headers and text (jamread.cpp).
  uint32_t Field(size_t offset) const;
  void SetField(size_t offset, uint32_t value);
  bool HasAttr(uint32_t bit) const { return (Field(jam::kMhAttributes) & bit) != 0; }
  void SetAttr(uint32_t bit, bool value);
  uint32_t AttributeWord(uint8_t) { return Field(jam::kMhAttributes); }
  void SetAttributeWord(uint8_t, uint32_t value) { SetField(jam::kMhAttributes, value); }
  // Reads the header and subfields at the offset; an error code, or 30
  // when not even the fixed header lies inside the file.
  uint16_t ReadRawHeader(uint32_t offset, RawHeader* raw);
  // Reads the current message's header into the object (names, subject,
  // addresses, control lines, dates); on any error the object holds an
  // empty header and the error is the result.
  uint16_t LoadCurrentHeader(IndexEntry* entry);
  void ClearHeaderState();
  void ParseSubfields(const std::vector<uint8_t>& area);
  void ForgetTextWindow() { S.TextWindowLen = 0; }
  uint16_t WriteFixedHeaderAt(uint32_t offset);
  // The size of the text file, looked at again only when end lies beyond
  // the size seen last.
  int64_t TextFileSizeFor(int64_t end);

  // The text (jamtext.cpp).
  // The end of a text whose length runs past the end of the text file: the
  // nearest text of another header behind its offset, else the file end.
  int64_t TextBound(int64_t offset, int64_t fileSize);
  bool InBody(int64_t pos) const { return pos >= S.TextOffset && pos <= S.TextEnd; }
  bool InTrailer(int64_t pos) const {
    return pos >= S.TrailerStart &&
           pos < static_cast<int64_t>(S.TrailerStart) + static_cast<int64_t>(S.Trailer.size());
  }
  // Makes the text window hold the byte at pos; false when it cannot.
  bool LoadTextWindow(int64_t pos);
  // Reads the bytes from..to (inclusive) of the text file into the window
  // in one read.
  void LoadTextSpan(int64_t from, int64_t to);
  // Moves from the text to the lines after it (their leading CR only when
  // the text did not end with one).
  void EnterTrailer();
  // At a zero byte, or a byte that cannot be read, the text ends: reading
  // goes on with the lines after it.
  void SettleOnTextEnd();

  // Composing (jamcompose.cpp).
  void AddSubfield(uint16_t id, const std::string& data);

  // Last-read records (jamlastread.cpp): finds the record whose field (at
  // offset field of the record) holds key, *index = -1 when there is none.
  uint16_t FindLastReadRecord(DosFile& file, size_t field, uint32_t key, int64_t* index);
  // The record of the user's name, where PutUserName gave one.
  uint16_t FindNameRecord(DosFile& file, int64_t* index);

  struct State {
    std::string BasePath;
    DosFile HeaderFile;
    DosFile TextFile;
    DosFile IndexFile;
    std::array<uint8_t, jam::kBaseHeaderSize> BaseHeader{};
    bool BaseHeaderChanged = false;
    int32_t LockCount = 0;

    // The header read last, or the one being composed.
    std::array<uint8_t, jam::kMsgHeaderSize> Header{};
    // Which message Header was read from: RewriteHeader writes it back only
    // over that message's header (-1: none, e.g. while composing).
    int64_t LoadedNumber = -1;
    uint32_t LoadedOffset = 0;
    FidoAddress OrigAddr;
    FidoAddress DestAddr;
    std::string FromName;
    std::string ToName;
    std::string Subject;
    std::string DateText;
    std::string TimeText;
    // Control lines of the message read last, each ended by CR; read before
    // the text.
    std::string Kludges;
    // Its SEEN-BY and PATH lines, each ended by CR, behind a CR; read after
    // the text.
    std::string Trailer;

    int64_t CurMsgNum = 0;

    std::vector<uint8_t> IndexWindow;
    int64_t IndexStart = 0;
    uint32_t IndexCount = 0;
    WalkView Walk;
    uint32_t SeenModCounter = 0;  // the base header's ModCounter as last read

    // Reading the text: positions in the text file, negative inside
    // Kludges, from TrailerStart on inside Trailer.
    int32_t TextPos = 0;
    int32_t TextOffset = 0;
    int32_t TextEnd = -1;  // last byte of the text
    int32_t TrailerStart = 0;
    bool LastWasCr = true;  // the byte read last ended a line
    std::vector<uint8_t> TextWindow;
    int64_t TextWindowStart = 0;
    size_t TextWindowLen = 0;

    // The message being composed.
    uint8_t MailType = 0;
    std::string Body;
    bool LastCharNotCr = false;
    std::vector<Subfield> ComposedSubfields;

    std::string SearchName1;
    std::string SearchName2;
    uint32_t SearchCrc1 = 0;
    uint32_t SearchCrc2 = 0;

    // The user whose last-read record other readers key by name.
    std::string UserName;

    uint16_t LastResult = 0;
  };

  friend class TAttributeSlots<TJamMsgBase>;

  static constexpr AttributeRules<TJamMsgBase> kAttributeRules = {
      Bit(MsgAttribute::Local, 0, jam::kAttrLocal),
      Bit(MsgAttribute::Crash, 0, jam::kAttrCrash),
      Bit(MsgAttribute::KillSent, 0, jam::kAttrKillSent),
      Bit(MsgAttribute::Sent, 0, jam::kAttrSent),
      Bit(MsgAttribute::FileAttach, 0, jam::kAttrFileAttach),
      Bit(MsgAttribute::AuditRequest, 0, jam::kAttrConfirmRequest),
      Bit(MsgAttribute::ReceiptRequest, 0, jam::kAttrReceiptRequest),
      NotStored(MsgAttribute::IsReceipt, false),  // JAM has no bit for it
      Bit(MsgAttribute::Private, 0, jam::kAttrPrivate),
      Bit(MsgAttribute::Deleted, 0, jam::kAttrDeleted),
      Bit(MsgAttribute::Received, 0, jam::kAttrReceived),
      Bit(MsgAttribute::FileRequest, 0, jam::kAttrFileRequest),
      NotStored(MsgAttribute::Echoed, true),  // every message counts as exported
  };

  State S;
};
