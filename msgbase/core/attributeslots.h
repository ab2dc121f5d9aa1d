// The 24 attribute slots (setters 18..28, getters 52..64) written once. A
// format derives from TAttributeSlots<itself> and gives, in a constexpr
// table kAttributeRules, how it keeps each of the thirteen attributes: a bit
// of one of its attribute words, a bit stored negated, no place at all (the
// setter does nothing, the getter gives a fixed value), or member functions
// of its own for the odd ones. Every exception of a format stands in its
// table.
//
// The format gives TAttributeSlots access (friend) to the table, and, when a
// rule uses words, to AttributeWord(word) and SetAttributeWord(word, value)
// over the header it holds; formats without words leave the defaults here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "msgbase/core/msgbase.h"
#include "msgbase/core/types.h"

template <class Format>
struct AttributeRule {
  enum class Kind : uint8_t {
    Bit,         // the attribute is set when the bit is
    NegatedBit,  // the attribute is set when the bit is clear
    NotStored,   // the setter does nothing, the getter gives Value
    Member,      // the format's Get and Put (Put may be absent: does nothing)
  };
  MsgAttribute Attribute{};
  Kind How = Kind::NotStored;
  uint8_t Word = 0;
  uint32_t Mask = 0;
  bool Value = false;
  bool (Format::*Get)(MsgAttribute) = nullptr;
  void (Format::*Put)(MsgAttribute, bool) = nullptr;
};

// One rule per attribute, in the order of MsgAttribute.
template <class Format>
using AttributeRules = std::array<AttributeRule<Format>, kMsgAttributeCount>;

template <class Format>
class TAttributeSlots : public TMsgBase {
 public:
  void PutLocalFlag(bool value) override { Put(MsgAttribute::Local, value); }
  void PutReceivedFlag(bool value) override { Put(MsgAttribute::Received, value); }
  void PutPrivateFlag(bool value) override { Put(MsgAttribute::Private, value); }
  void PutCrashFlag(bool value) override { Put(MsgAttribute::Crash, value); }
  void PutKillSentFlag(bool value) override { Put(MsgAttribute::KillSent, value); }
  void PutSentFlag(bool value) override { Put(MsgAttribute::Sent, value); }
  void PutFileAttachFlag(bool value) override { Put(MsgAttribute::FileAttach, value); }
  void PutReceiptReqFlag(bool value) override { Put(MsgAttribute::ReceiptRequest, value); }
  void PutAuditReqFlag(bool value) override { Put(MsgAttribute::AuditRequest, value); }
  void PutIsReceiptFlag(bool value) override { Put(MsgAttribute::IsReceipt, value); }
  void PutFileRequestFlag(bool value) override { Put(MsgAttribute::FileRequest, value); }

  bool GetLocalFlag() override { return Get(MsgAttribute::Local); }
  bool GetCrashFlag() override { return Get(MsgAttribute::Crash); }
  bool GetKillSentFlag() override { return Get(MsgAttribute::KillSent); }
  bool GetSentFlag() override { return Get(MsgAttribute::Sent); }
  bool GetFileAttachFlag() override { return Get(MsgAttribute::FileAttach); }
  bool GetReceiptReqFlag() override { return Get(MsgAttribute::ReceiptRequest); }
  bool GetAuditReqFlag() override { return Get(MsgAttribute::AuditRequest); }
  bool GetIsReceiptFlag() override { return Get(MsgAttribute::IsReceipt); }
  bool GetFileRequestFlag() override { return Get(MsgAttribute::FileRequest); }
  bool GetReceivedFlag() override { return Get(MsgAttribute::Received); }
  bool GetPrivateFlag() override { return Get(MsgAttribute::Private); }
  bool GetDeletedFlag() override { return Get(MsgAttribute::Deleted); }
  bool GetEchoedFlag() override { return Get(MsgAttribute::Echoed); }

  // Whether the format keeps the attribute at all (its rule is not
  // NotStored), read off its table.
  static constexpr bool StoresAttribute(MsgAttribute a) {
    return Format::kAttributeRules[static_cast<size_t>(a)].How != Rule::Kind::NotStored;
  }

 protected:
  using Rule = AttributeRule<Format>;

  // The rules of a table.
  static constexpr Rule Bit(MsgAttribute a, uint8_t word, uint32_t mask) {
    return Rule{a, Rule::Kind::Bit, word, mask};
  }
  static constexpr Rule NegatedBit(MsgAttribute a, uint8_t word, uint32_t mask) {
    return Rule{a, Rule::Kind::NegatedBit, word, mask};
  }
  static constexpr Rule NotStored(MsgAttribute a, bool reads) {
    return Rule{a, Rule::Kind::NotStored, 0, 0, reads};
  }
  static constexpr Rule Member(MsgAttribute a, bool (Format::*get)(MsgAttribute),
                               void (Format::*put)(MsgAttribute, bool) = nullptr) {
    return Rule{a, Rule::Kind::Member, 0, 0, false, get, put};
  }
  // Every attribute through the same two member functions (test doubles).
  static constexpr AttributeRules<Format> EveryAttribute(bool (Format::*get)(MsgAttribute),
                                                         void (Format::*put)(MsgAttribute, bool)) {
    AttributeRules<Format> rules{};
    for (size_t i = 0; i < rules.size(); ++i) {
      rules[i] = Member(static_cast<MsgAttribute>(i), get, put);
    }
    return rules;
  }
  // A bit of the FTS-0001 attribute word kept as two bytes: word 0 the low
  // byte, word 1 the high one.
  static constexpr Rule Fts0001Bit(MsgAttribute a) {
    const uint16_t mask = Fts0001AttributeMask(a);
    return (mask & 0x00FF) != 0 ? Bit(a, 0, mask) : Bit(a, 1, mask >> 8);
  }

  // Defaults for formats whose rules use no words; the others hide them.
  uint32_t AttributeWord(uint8_t /*word*/) { return 0; }
  void SetAttributeWord(uint8_t /*word*/, uint32_t /*value*/) {}

 private:
  static constexpr bool InAttributeOrder(const AttributeRules<Format>& rules) {
    for (size_t i = 0; i < rules.size(); ++i) {
      if (static_cast<size_t>(rules[i].Attribute) != i) return false;
    }
    return true;
  }

  static const Rule& RuleOf(MsgAttribute a) {
    static_assert(InAttributeOrder(Format::kAttributeRules),
                  "kAttributeRules lists the attributes in the order of MsgAttribute");
    return Format::kAttributeRules[static_cast<size_t>(a)];
  }

  Format& Self() { return static_cast<Format&>(*this); }

  bool Get(MsgAttribute a) {
    const Rule& rule = RuleOf(a);
    switch (rule.How) {
      case Rule::Kind::Bit:
        return (Self().AttributeWord(rule.Word) & rule.Mask) != 0;
      case Rule::Kind::NegatedBit:
        return (Self().AttributeWord(rule.Word) & rule.Mask) == 0;
      case Rule::Kind::NotStored:
        return rule.Value;
      case Rule::Kind::Member:
        return (Self().*rule.Get)(a);
    }
    return false;
  }

  void Put(MsgAttribute a, bool value) {
    const Rule& rule = RuleOf(a);
    switch (rule.How) {
      case Rule::Kind::NegatedBit:
        value = !value;
        [[fallthrough]];
      case Rule::Kind::Bit: {
        const uint32_t word = Self().AttributeWord(rule.Word);
        Self().SetAttributeWord(rule.Word, value ? word | rule.Mask : word & ~rule.Mask);
        break;
      }
      case Rule::Kind::NotStored:
        break;
      case Rule::Kind::Member:
        if (rule.Put != nullptr) (Self().*rule.Put)(a, value);
        break;
    }
  }
};
