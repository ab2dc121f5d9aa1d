// The name hash and the attribute mapping of the Squish records.
#include "msgbase/squish/squishlayout.h"

#include <gtest/gtest.h>

namespace {

TEST(SquishNameHash, KnownValuesAndCaseFolding) {
  // Worked by hand from the hash steps: "ab" is 97 * 16 + 98.
  EXPECT_EQ(squish::NameHash(""), 0u);
  EXPECT_EQ(squish::NameHash("ab"), 1650u);
  EXPECT_EQ(squish::NameHash("Sysop"), 8063584u);
  EXPECT_EQ(squish::NameHash("SYSOP"), squish::NameHash("sysop"));
  // Long enough for the high bits to fold back.
  EXPECT_EQ(squish::NameHash("abcdefghij"), 0x1ABEFEFAu);
  EXPECT_EQ(squish::NameHash("Hans Meier"), 0x5577FFD2u);
  // Umlauts are not folded: 0xC4 and 0xE4 differ.
  EXPECT_NE(squish::NameHash("\xC4"), squish::NameHash("\xE4"));
  EXPECT_EQ(squish::NameHash("Joachim Ringelnatz-B\xF6tticher"), 0x5BFFDFD2u);
  for (int n = 1; n < 60; ++n) {
    EXPECT_EQ(squish::NameHash(std::string(n, '\xFF')) & 0x80000000u, 0u) << n;
  }
}

TEST(SquishAttributes, DeletedAndEchoedHaveNoBitOfTheirOwn) {
  EXPECT_EQ(squish::AttributeBit(MsgAttribute::Deleted), 0u);
  EXPECT_EQ(squish::AttributeBit(MsgAttribute::Echoed), 0u);
  EXPECT_EQ(squish::AttributeBit(MsgAttribute::IsReceipt), 0x2000u);
  EXPECT_EQ(squish::AttributeBit(MsgAttribute::Local), 0x100u);
}

TEST(SquishDates, HalvesSwapBothWays) {
  EXPECT_EQ(squish::SwapHalves(0x12345678u), 0x56781234u);
  EXPECT_EQ(squish::SwapHalves(squish::SwapHalves(0xCAFEBABEu)), 0xCAFEBABEu);
}

}  // namespace
