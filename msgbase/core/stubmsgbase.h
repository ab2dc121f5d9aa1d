// A message base that does nothing: every slot gives its neutral result,
// and the attributes are a plain flag store (all clear at first). Tests
// derive from it and override what they exercise (a text over a byte
// string, a recorder of slot calls: GetFlag and PutFlag serve all 24
// attribute slots). A double with an attribute table of its own derives
// from TNeutralSlots<itself>.
#pragma once

#include <array>
#include <string>

#include "msgbase/core/attributeslots.h"

// Every slot but the attribute slots, neutral.
template <class Format>
class TNeutralSlots : public TAttributeSlots<Format> {
 public:
  void AssignPath(const std::string& /*path*/) override {}
  uint16_t OpenBase() override { return 0; }
  uint16_t CloseBase() override { return 0; }
  uint16_t CreateBase(uint16_t /*maxMsgs*/, uint16_t /*keepDays*/) override { return 0; }
  bool BaseExists() override { return false; }
  void PutDestAddr(const FidoAddress& /*address*/) override {}
  void PutOrigAddr(const FidoAddress& /*address*/) override {}
  void PutFromName(const std::string& /*name*/) override {}
  void PutToName(const std::string& /*name*/) override {}
  void PutSubject(const std::string& /*subject*/) override {}
  void PutReplyTo(int32_t /*number*/) override {}
  void PutReplyNext(int32_t /*number*/) override {}
  void PutDateText(const std::string& /*date*/) override {}
  void PutTimeText(const std::string& /*time*/) override {}
  void AppendText(const std::string& /*text*/) override {}
  void AppendChar(uint8_t /*ch*/) override {}
  void AppendLine(const std::string& /*text*/) override {}
  uint16_t SaveMessage() override { return 0; }
  uint8_t NextTextChar() override { return 0; }
  bool TextEnded() override { return false; }
  std::string GetFromName() override { return std::string(); }
  std::string GetToName() override { return std::string(); }
  std::string GetSubject() override { return std::string(); }
  std::string GetDateText() override { return std::string(); }
  std::string GetTimeText() override { return std::string(); }
  int32_t GetReplyTo() override { return 0; }
  int32_t GetReplyNext() override { return 0; }
  int32_t GetMsgNumber() override { return 0; }
  void GetOrigAddr(FidoAddress& address) override { address = FidoAddress{}; }
  void GetDestAddr(FidoAddress& address) override { address = FidoAddress{}; }
  int32_t GetMsgPosition() override { return 0; }
  void PutMsgPosition(int32_t /*position*/) override {}
  void ReadHeader() override {}
  void RewindText() override {}
  bool StartNewMessage() override { return false; }
  void SeekFrom(int32_t /*number*/) override {}
  void SeekNext() override {}
  void SeekPrevious() override {}
  bool Found() override { return false; }
  void FindPersonalFirst(const std::string& /*name1*/, const std::string& /*name2*/) override {}
  void FindPersonalNext() override {}
  bool PersonalFound() override { return false; }
  int32_t GetHighMsgNumber() override { return 0; }
  void PutMailType(uint8_t /*kind*/) override {}
  uint16_t GetSubArea() override { return 0; }
  void RewriteHeader() override {}
  uint16_t DeleteMessage() override { return 0; }
  int32_t CountMessages() override { return 0; }
  int32_t GetLastRead(int32_t /*user*/) override { return 0; }
  void PutLastRead(int32_t /*user*/, int32_t /*number*/) override {}
  int32_t GetTextPos() override { return 0; }
  void PutTextPos(int32_t /*position*/) override {}
};

class TStubMsgBase : public TNeutralSlots<TStubMsgBase> {
 protected:
  virtual bool GetFlag(MsgAttribute attribute) { return Flags[static_cast<size_t>(attribute)]; }
  virtual void PutFlag(MsgAttribute attribute, bool value) {
    Flags[static_cast<size_t>(attribute)] = value;
  }

 private:
  friend class TAttributeSlots<TStubMsgBase>;
  static constexpr AttributeRules<TStubMsgBase> kAttributeRules =
      EveryAttribute(&TStubMsgBase::GetFlag, &TStubMsgBase::PutFlag);

  std::array<bool, kMsgAttributeCount> Flags{};
};
