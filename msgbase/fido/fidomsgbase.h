// TFidoMsgBase: the *.MSG message base, one directory per area and one
// FTS-0001 stored message per file ("1.msg", "2.msg", ...), plus a
// "LastRead" file. Header fields are read from and written to the message
// file directly through a buffered window; a new message is composed in a
// uniquely named temporary file and appears under its number only through a
// rename that never replaces an existing file. For netmail the addressing
// control lines INTL, FMPT and TOPT carry the zones and points that the
// header cannot hold.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "msgbase/core/attributeslots.h"
#include "msgbase/core/bufferedfile.h"
#include "msgbase/fido/fidonumbermap.h"

// Outcomes of ReadHeader / StartNewMessage, and the codes of SaveMessage
// and CreateBase beyond the file system's own.
inline constexpr uint16_t FidoErrCannotCreate = 1;         // CreateBase: no directory afterwards
inline constexpr uint16_t FidoErrMessageMissing = 200;     // the message file does not exist
inline constexpr uint16_t FidoErrBaseMissing = 500;        // the area directory does not exist
// OpenBase: neither the lowest nor the highest message file is a stored
// message (a directory of another program's or of damaged files).
inline constexpr uint16_t FidoErrNotMsgArea = 501;
inline constexpr uint16_t FidoErrCannotOpen = 1000;        // the message file cannot be opened
inline constexpr uint16_t FidoErrNoTempName = 1001;        // no temporary name for a new message
inline constexpr uint16_t FidoErrCannotOpenTemp = 1002;    // the temporary file cannot be opened
inline constexpr uint16_t FidoErrWriteFailed = 1003;       // writing the new message failed
inline constexpr uint16_t FidoErrNumbersExhausted = 1004;  // the highest number 31999 is taken

// Offsets in the stored message.
namespace fido {
inline constexpr int64_t kFromOffset = 0;
inline constexpr int64_t kToOffset = 36;
inline constexpr int64_t kSubjectOffset = 72;
inline constexpr int64_t kDateOffset = 144;
inline constexpr int64_t kTimeOffset = 155;
inline constexpr int64_t kDestNodeOffset = 166;
inline constexpr int64_t kOrigNodeOffset = 168;
inline constexpr int64_t kCostOffset = 170;
inline constexpr int64_t kOrigNetOffset = 172;
inline constexpr int64_t kDestNetOffset = 174;
inline constexpr int64_t kDateWrittenOffset = 176;
inline constexpr int64_t kDateArrivedOffset = 180;
inline constexpr int64_t kReplyToOffset = 184;
inline constexpr int64_t kAttributeOffset = 186;
inline constexpr int64_t kReplyNextOffset = 188;
inline constexpr int64_t kTextStart = 190;
inline constexpr uint32_t kWindowSize = 4000;
inline constexpr size_t kNameLength = 35;
inline constexpr size_t kSubjectLength = 71;
}  // namespace fido

class TFidoMsgBase : public TAttributeSlots<TFidoMsgBase> {
 public:
  TFidoMsgBase();
  ~TFidoMsgBase() override;

  void AssignPath(const std::string& path) override;
  uint16_t OpenBase() override;
  uint16_t CloseBase() override;
  uint16_t CreateBase(uint16_t maxMsgs, uint16_t keepDays) override;
  bool BaseExists() override;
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
  int32_t CountMessages() override;
  int32_t GetLastRead(int32_t user) override;
  void PutLastRead(int32_t user, int32_t number) override;
  int32_t GetTextPos() override;
  void PutTextPos(int32_t position) override;
  CheckReport CheckBase() override;

  // This format's own operations, after the shared ones.
  virtual void PutDefaultZone(uint16_t zone);                // 90
  virtual void SkipLineLead();                               // 91
  virtual void ParseIntlLine(const std::string& line);       // 92
  virtual void ParsePointLine(const std::string& line);      // 93
  virtual void ParseControlLine(const std::string& line);    // 94
  virtual bool ParseDateField();                             // 95
  virtual uint16_t ReadWordAt(int64_t offset);               // 96
  virtual uint8_t ReadByteAt(int64_t offset);                // 97
  virtual std::string ReadTextAt(int64_t offset, size_t maxLen);  // 98

  // The outcome of the last ReadHeader / StartNewMessage (0, 200, 1000,
  // 1001, 1002), for callers and tests that want to know why a message
  // reads empty.
  uint16_t ReadErrorCode() const { return S.ReadError; }

 private:
  struct State {
    std::unique_ptr<TBufferedFile> MsgFile =
        std::make_unique<TBufferedFile>(fido::kWindowSize);
    int64_t TextPos = fido::kTextStart;
    std::string TempName;
    bool TempOpen = false;
    bool MsgOpen = false;
    uint16_t ReadError = 0;
    std::string BasePath;
    FidoAddress DestAddr;
    FidoAddress OrigAddr;
    int64_t TextStart = fido::kTextStart;
    int64_t TextLimit = 0;
    uint16_t DefaultZone = 1;
    std::string DateText;
    std::string TimeText;
    bool TextEndedFlag = false;
    int32_t CurrentNumber = 0;
    std::string PersonalName1;
    std::string PersonalName2;
    uint8_t MailType = 0;
    FidoNumberMap NumberMap;
    // A write to the new message's file failed: SaveMessage must not store
    // a message that lacks part of what the caller gave it.
    bool ComposeFailed = false;
    std::string Scratch;  // the text, while ReadHeader looks for addressing lines
  };

  // Header and text access on whatever file MsgFile holds.
  void WriteByteAt(int64_t offset, uint8_t value);
  void WriteWordAt(int64_t offset, uint16_t value);
  void WriteLongAt(int64_t offset, uint32_t value);
  void WriteTextAt(int64_t offset, const std::string& text);
  void WriteBytesAt(int64_t offset, const uint8_t* bytes, uint32_t count);
  uint32_t ReadBytesAt(int64_t offset, uint8_t* bytes, uint32_t count);

  // The two bytes of the attribute word (0 low, 1 high) of the file held.
  uint32_t AttributeWord(uint8_t byte);
  void SetAttributeWord(uint8_t byte, uint32_t value);
  // A message is deleted when its file is gone.
  bool MessageFileGone(MsgAttribute);

  void AddAddressLine(const std::string& line);
  void CloseMessageFile();
  // Closes MsgFile; a file that cannot be closed cleanly is released all
  // the same. True when it closed without error.
  bool CloseMsgFile();
  void DeleteTempFile();
  void BuildNumberMap();
  // The lowest and the highest message file are read: false when each of
  // them that has content is no stored message (the format has no
  // signature; reading every file would make opening slow).
  bool LooksLikeMessageArea();
  bool MsgExists(int32_t number) const;
  std::string MessagePath(int32_t number) const;
  std::string LastReadPath() const;
  int64_t FindTextEnd(int64_t from, int64_t size);
  bool MayHoldAddressLines();
  uint16_t StoreUnderNextNumber();

  friend class TAttributeSlots<TFidoMsgBase>;

  // The FTS-0001 attribute word as it stands; Deleted and Echoed have no bit.
  static constexpr AttributeRules<TFidoMsgBase> kAttributeRules = {
      Fts0001Bit(MsgAttribute::Local),
      Fts0001Bit(MsgAttribute::Crash),
      Fts0001Bit(MsgAttribute::KillSent),
      Fts0001Bit(MsgAttribute::Sent),
      Fts0001Bit(MsgAttribute::FileAttach),
      Fts0001Bit(MsgAttribute::AuditRequest),
      Fts0001Bit(MsgAttribute::ReceiptRequest),
      Fts0001Bit(MsgAttribute::IsReceipt),
      Fts0001Bit(MsgAttribute::Private),
      Member(MsgAttribute::Deleted, &TFidoMsgBase::MessageFileGone),
      Fts0001Bit(MsgAttribute::Received),
      Fts0001Bit(MsgAttribute::FileRequest),
      NotStored(MsgAttribute::Echoed, true),  // every message counts as exported
  };

  State S;
};
