// TEzycomMsgBase: one area of an Ezycom message base. The area's headers
// (186-byte records, message n at record n - 1) and texts lie in
// AREAg/MSGHnnn.BBS and AREAg/MSGTnnn.BBS under the base directory; the
// base directory holds the recipient index MSGFAST.BBS, the export flags
// MSGEXPRT.BBS, the message counts MSGCOUNT.BBS and the combined last-read
// file LASTCOMB.BBS. Nothing is ever removed: deleting sets an attribute,
// and walks, seeks, the personal search and the count pass over messages
// so marked.
//
// Files are found in any letter case. The files of a new base are made in
// upper case (the spelling other programs of this format open on Linux);
// files added to an existing area follow the case of the files it has.
//
// Writers exclude each other with a lock of the area's word in
// MSGCOUNT.BBS (bytes (area - 1) * 2, length 2), held from taking the text
// file's size to the last index update; when another program holds it past
// the retries the save fails with 5 and writes nothing.
//
// The format has no signature: an area whose sampled header records are
// mostly impossible (names longer than their fields, texts outside the text
// file, dates that are none), also when looked at again under the lock, is
// reported as EzycomErrDamaged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/attributeslots.h"
#include "msgbase/core/fileio.h"
#include "msgbase/ezycom/ezycomlayout.h"

// Result codes of this format besides the operating system's.
inline constexpr uint16_t EzycomErrNotOpen = DosErrFileNotOpen;  // the base is not open
inline constexpr uint16_t EzycomErrTextStart = 400;   // a header's text lies outside the text file
inline constexpr uint16_t EzycomErrAreaNumber = 401;  // area number outside 1..1024
inline constexpr uint16_t EzycomErrNoMessage = 402;   // no current message to change
inline constexpr uint16_t EzycomErrTextFull = 403;    // the text file would pass 2 GiB
inline constexpr uint16_t EzycomErrDamaged = 404;     // damaged, or not an Ezycom area

class TEzycomMsgBase : public TAttributeSlots<TEzycomMsgBase> {
 public:
  TEzycomMsgBase() = default;
  ~TEzycomMsgBase() override = default;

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
  CheckReport CheckBase() override;

 protected:
  bool TextInMemory(std::string_view* rest) override;
  void SkipText(size_t n, bool ended) override;

 public:
  // Where the object looks; for tests and tools.
  const std::string& BaseDirectory() const { return S.BaseDir; }
  const std::string& AreaDirectory() const { return S.AreaDir; }
  std::string HeaderPath() const;
  std::string TextPath() const;

  // Writes the current header over its record and reports the error; 0 and
  // nothing written when no header of an existing message is held.
  uint16_t WriteHeader();

 private:
  struct State {
    int Area = 0;
    std::string BaseDir;  // ends in "/" unless empty
    std::string AreaDir;
    DosFile HeaderFile;  // read and write while the base is open
    DosFile TextFile;    // read only while the base is open
    std::array<uint8_t, ezycom::kHeaderSize> Header{};
    int32_t Number = 0;        // the current message, record + 1
    int32_t HeaderNumber = 0;  // whose record the header holds, 0 none
    bool Found = false;
    std::vector<uint8_t> Text;  // the text read or being composed
    size_t TextZero = 0;        // while reading: its first zero byte (or its size)
    int32_t TextPos = 0;
    bool TextEnded = false;
    std::string DateText;
    std::string TimeText;
    uint8_t MailType = MailTypeLocal;
    bool LastAppendedCr = false;
    std::string Search1;
    std::string Search2;

    // What a walk knows of the area from its SeekFrom on: the number of
    // header records, and a block of them (the headers of messages that
    // follow each other lie together). Any header written forgets them.
    int32_t WalkRecords = -1;  // -1: not known
    std::vector<uint8_t> HeaderBlock;
    int32_t HeaderBlockFirst = 0;  // number of its first message; 0: none
    // The text file's size as last seen: looked at again only for a text
    // that reaches past it.
    int64_t KnownTextSize = -1;
  };

  // Makes what is missing of the area and the base, emptying nothing.
  uint16_t CreateAreaFiles();
  // The path of a file added to the base: its traditional name in the case
  // of a file the area (area first) or the base directory already has,
  // upper case where there is none.
  std::string NewFilePath(const std::string& dir, const std::string& name, bool areaFirst);
  int32_t HeaderRecords();
  // The walk's count of header records, taken when first needed.
  int32_t WalkRecords();
  void ForgetWalk();
  // The header record of a message from the walk's block (read around it
  // when needed): 0, or the error (30 when the record is not whole).
  uint16_t ReadWalkRecord(int32_t number, std::array<uint8_t, ezycom::kHeaderSize>* record);
  // A message that exists and is not marked deleted.
  bool Live(int32_t number);
  // 0, or EzycomErrDamaged (or the lock's 5) for an area whose sampled
  // header records are mostly impossible, also under the lock.
  uint16_t CheckPlausible();
  bool Plausible();
  // Opens MSGCOUNT.BBS and takes the area's lock in it: 0, the error of
  // opening, or 5 when another program holds it past the retries.
  uint16_t LockArea(DosFile& counts);
  void UnlockArea(DosFile& counts);
  uint16_t SaveLocked(DosFile& counts);
  // Reads the header record of a message: 0, or the error (30 when the
  // record is not whole in the file).
  uint16_t ReadRecord(int32_t number, std::array<uint8_t, ezycom::kHeaderSize>* record);
  uint8_t EchoBit() const;
  void SetBit(size_t offset, uint8_t bit, bool value);
  bool GetBit(size_t offset, uint8_t bit) const;
  // Word 0 is the message attribute byte, word 1 the net attribute byte.
  uint32_t AttributeWord(uint8_t word);
  void SetAttributeWord(uint8_t word, uint32_t value);
  // Echoed is the echo bit of the area's mail type.
  bool EchoMark(MsgAttribute);
  std::string BasePath(const char* name) const;
  uint16_t WriteText(DosFile& textFile);
  void UpdateIndexes(DosFile& counts);

  friend class TAttributeSlots<TEzycomMsgBase>;

  static constexpr AttributeRules<TEzycomMsgBase> kAttributeRules = {
      Bit(MsgAttribute::Local, 0, ezycom::kMsgLocal),
      Bit(MsgAttribute::Crash, 1, ezycom::kNetCrash),
      Bit(MsgAttribute::KillSent, 1, ezycom::kNetKillSent),
      Bit(MsgAttribute::Sent, 1, ezycom::kNetSent),
      Bit(MsgAttribute::FileAttach, 1, ezycom::kNetFileAttach),
      NotStored(MsgAttribute::AuditRequest, false),  // not stored in this format
      Bit(MsgAttribute::ReceiptRequest, 1, ezycom::kNetReceiptRequest),
      Bit(MsgAttribute::IsReceipt, 1, ezycom::kNetIsReceipt),
      Bit(MsgAttribute::Private, 0, ezycom::kMsgPrivate),
      Bit(MsgAttribute::Deleted, 0, ezycom::kMsgDeleted),
      Bit(MsgAttribute::Received, 0, ezycom::kMsgReceived),
      Bit(MsgAttribute::FileRequest, 1, ezycom::kNetFileRequest),
      Member(MsgAttribute::Echoed, &TEzycomMsgBase::EchoMark),
  };

  State S;
};
