/*
 * Checks that the setters and getters of the attribute slots follow the rule table of a format.
 * BitsDouble has a table with all four kinds of rule and keeps its words public, so a test can
 * call a slot through TMsgBase and then look at the raw bits. kStoredSlots pairs each setter with
 * its getter, which lets the loops treat the slots alike; the last test runs the same pairs on
 * TStubMsgBase.
 */
#include "msgbase/core/attributeslots.h"

#include <gtest/gtest.h>

#include "msgbase/core/stubmsgbase.h"

namespace {

// The word and the bit of an attribute in the double below: a bit of its
// own, numbered as MsgAttribute, in one of two words by its parity.
constexpr uint8_t W(MsgAttribute a) { return static_cast<uint8_t>(a) % 2; }
// Crash is number 1, so it has mask 0x2 in word 1; FileAttach is number 4, with mask 0x10 in word
// 0.
constexpr uint32_t M(MsgAttribute a) { return 1u << static_cast<int>(a); }

class BitsDouble;
// Stands outside the class because a constexpr function of BitsDouble itself could not be called
// in the table's initializer, where the class is still incomplete.
constexpr AttributeRule<BitsDouble> OwnBit(MsgAttribute a) {
  return {a, AttributeRule<BitsDouble>::Kind::Bit, W(a), M(a)};
}

// Every kind of rule: bits, Deleted through a member, Echoed negated,
// IsReceipt not stored.
class BitsDouble : public TNeutralSlots<BitsDouble> {
 public:
  uint32_t Words[2] = {0, 0};
  bool Deleted = false;

 private:
  // Get and Put of the base reach the private table and the word functions through this.
  friend class TAttributeSlots<BitsDouble>;
  uint32_t AttributeWord(uint8_t word) { return Words[word]; }
  void SetAttributeWord(uint8_t word, uint32_t value) { Words[word] = value; }
  bool DeletedGet(MsgAttribute) { return Deleted; }

  // The table is indexed by the attribute's number, so RuleOf refuses to compile when an entry is
  // out of MsgAttribute order.
  static constexpr AttributeRules<BitsDouble> kAttributeRules = {
      OwnBit(MsgAttribute::Local),
      OwnBit(MsgAttribute::Crash),
      OwnBit(MsgAttribute::KillSent),
      OwnBit(MsgAttribute::Sent),
      OwnBit(MsgAttribute::FileAttach),
      OwnBit(MsgAttribute::AuditRequest),
      OwnBit(MsgAttribute::ReceiptRequest),
      NotStored(MsgAttribute::IsReceipt, true),
      OwnBit(MsgAttribute::Private),
      Member(MsgAttribute::Deleted, &BitsDouble::DeletedGet),
      OwnBit(MsgAttribute::Received),
      OwnBit(MsgAttribute::FileRequest),
      NegatedBit(MsgAttribute::Echoed, 0, 0x80000000u),
  };
};

struct Slot {
  MsgAttribute Attribute;
  void (TMsgBase::*Put)(bool);
  bool (TMsgBase::*Get)();
};

// The eleven attributes with a setter, with their two slots.
const Slot kStoredSlots[] = {
    {MsgAttribute::Local, &TMsgBase::PutLocalFlag, &TMsgBase::GetLocalFlag},
    {MsgAttribute::Received, &TMsgBase::PutReceivedFlag, &TMsgBase::GetReceivedFlag},
    {MsgAttribute::Private, &TMsgBase::PutPrivateFlag, &TMsgBase::GetPrivateFlag},
    {MsgAttribute::Crash, &TMsgBase::PutCrashFlag, &TMsgBase::GetCrashFlag},
    {MsgAttribute::KillSent, &TMsgBase::PutKillSentFlag, &TMsgBase::GetKillSentFlag},
    {MsgAttribute::Sent, &TMsgBase::PutSentFlag, &TMsgBase::GetSentFlag},
    {MsgAttribute::FileAttach, &TMsgBase::PutFileAttachFlag, &TMsgBase::GetFileAttachFlag},
    {MsgAttribute::ReceiptRequest, &TMsgBase::PutReceiptReqFlag, &TMsgBase::GetReceiptReqFlag},
    {MsgAttribute::AuditRequest, &TMsgBase::PutAuditReqFlag, &TMsgBase::GetAuditReqFlag},
    {MsgAttribute::IsReceipt, &TMsgBase::PutIsReceiptFlag, &TMsgBase::GetIsReceiptFlag},
    {MsgAttribute::FileRequest, &TMsgBase::PutFileRequestFlag, &TMsgBase::GetFileRequestFlag},
};

}  // namespace

TEST(AttributeSlotsTest, EachSetterChangesOnlyItsOwnBit) {
  for (const Slot& slot : kStoredSlots) {
    if (slot.Attribute == MsgAttribute::IsReceipt) continue;  // not stored here
    SCOPED_TRACE(static_cast<int>(slot.Attribute));
    BitsDouble d;
    TMsgBase& base = d;
    const uint32_t mask = M(slot.Attribute);
    const int word = W(slot.Attribute);
    // 0xF000 is bits 12 to 15, above the highest bit a setter uses here, 11 for FileRequest.
    d.Words[0] = d.Words[1] = 0x0000F000u & ~mask;  // other bits stay as they are
    (base.*slot.Put)(true);
    EXPECT_EQ(d.Words[word], (0x0000F000u & ~mask) | mask);
    // The other word must not move, which shows that the rule's word number is honoured and not
    // just its mask.
    EXPECT_EQ(d.Words[1 - word], 0x0000F000u & ~mask);
    EXPECT_TRUE((base.*slot.Get)());
    (base.*slot.Put)(false);
    EXPECT_EQ(d.Words[word], 0x0000F000u & ~mask);
    EXPECT_FALSE((base.*slot.Get)());
  }
}

TEST(AttributeSlotsTest, TheOtherKindsOfRules) {
  BitsDouble d;
  TMsgBase& base = d;
  base.PutIsReceiptFlag(false);  // not stored: nothing changes, the getter is fixed
  EXPECT_EQ(d.Words[0] | d.Words[1], 0u);
  EXPECT_TRUE(base.GetIsReceiptFlag());

  EXPECT_TRUE(base.GetEchoedFlag());  // negated: set while the bit is clear
  d.Words[0] = 0x80000000u;
  EXPECT_FALSE(base.GetEchoedFlag());

  EXPECT_FALSE(base.GetDeletedFlag());  // through the member
  d.Deleted = true;
  EXPECT_TRUE(base.GetDeletedFlag());
}

TEST(AttributeSlotsTest, TheStubKeepsEveryAttributeItIsGiven) {
  TStubMsgBase stub;
  TMsgBase& base = stub;
  for (const Slot& slot : kStoredSlots) EXPECT_FALSE((base.*slot.Get)());
  EXPECT_FALSE(base.GetDeletedFlag());
  EXPECT_FALSE(base.GetEchoedFlag());
  for (const Slot& slot : kStoredSlots) {
    (base.*slot.Put)(true);
    for (const Slot& other : kStoredSlots) {
      // No flag is cleared between rounds, and both references point into kStoredSlots, so
      // comparing addresses asks whether the setter of other has already run.
      EXPECT_EQ((base.*other.Get)(), &other <= &slot) << static_cast<int>(other.Attribute);
    }
  }
}
