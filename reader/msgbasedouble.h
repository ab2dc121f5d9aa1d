// Test helpers of the reader: a message base in memory that records every
// slot call in order (for the tests where the order of calls matters), and
// a writer of sample messages into a real area through the factory.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/stubmsgbase.h"

// One message of the test areas.
struct SampleMessage {
  std::string From = "Hans Meier";
  std::string To = "Erika Muster";
  std::string Subject = "Test";
  FidoAddress Orig{2, 240, 5, 1};
  FidoAddress Dest{2, 2448, 300, 7};
  int32_t ReplyTo = 0;
  uint8_t MailType = MailTypeEcho;
  std::string Date = "03-07-96";
  std::string Time = "09:05";
  // Text lines (Windows-1252 bytes).
  std::vector<std::string> Lines;
  bool Local = false;
  bool Private = false;
  bool Received = false;
  bool Sent = false;
  bool Crash = false;
};

// One slot call: its name and its argument as text ("" when none).
struct SlotCall {
  std::string Name;
  std::string Arg;
};

// What the recording bases of one test share: the stored messages, the
// results to give, and the log of every call of every object.
struct RecordingStore {
  std::map<int32_t, SampleMessage> Messages;
  // The base exists (BaseExists, not logged); CreateBase makes it exist.
  bool Exists = true;
  uint16_t OpenResult = 0;
  uint16_t SaveResult = 0;
  uint16_t DeleteResult = 0;
  int32_t LastRead = 0;
  std::vector<SlotCall> Calls;

  // The names of the calls, in order; from the first call of the given name
  // (from the start when empty) up to and including the next "Destroy".
  std::vector<std::string> Names(const std::string& from = "") const;
  // The arguments of every call of a name, in order.
  std::vector<std::string> Args(const std::string& name) const;
  void Clear() { Calls.clear(); }
};

class RecordingMsgBase : public TStubMsgBase {
 public:
  explicit RecordingMsgBase(std::shared_ptr<RecordingStore> store);
  ~RecordingMsgBase() override;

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
  void PutDateText(const std::string& date) override;
  void PutTimeText(const std::string& time) override;
  void PutReplyTo(int32_t number) override;
  void AppendLine(const std::string& text) override;
  uint16_t SaveMessage() override;
  bool TextEnded() override;
  std::string NextTextLine(uint16_t width) override;
  std::string GetFromName() override;
  std::string GetToName() override;
  std::string GetSubject() override;
  std::string GetDateText() override;
  std::string GetTimeText() override;
  int32_t GetReplyTo() override;
  int32_t GetMsgNumber() override;
  void GetOrigAddr(FidoAddress& address) override;
  void GetDestAddr(FidoAddress& address) override;
  void ReadHeader() override;
  void RewindText() override;
  bool StartNewMessage() override;
  void SeekFrom(int32_t number) override;
  void SeekNext() override;
  bool Found() override;
  int32_t GetHighMsgNumber() override;
  void PutMailType(uint8_t kind) override;
  uint16_t DeleteMessage() override;
  int32_t CountMessages() override;
  void PutEcho(bool value) override;
  int32_t GetLastRead(int32_t user) override;
  void PutLastRead(int32_t user, int32_t number) override;

 protected:
  // The attribute slots: the setters log and compose, the getters read the
  // current message.
  bool GetFlag(MsgAttribute attribute) override;
  void PutFlag(MsgAttribute attribute, bool value) override;

 private:
  void Log(const std::string& name, const std::string& arg = "");
  const SampleMessage* Current() const;

  std::shared_ptr<RecordingStore> store_;
  int32_t current_ = 0;  // 0: none
  size_t textLine_ = 0;
  SampleMessage composed_;
};

// Posts a message into the area of the identifier through the factory
// (creating the area when needed); returns its number, 0 on failure.
int32_t PostSample(const std::string& areaId, const SampleMessage& message);
