#include "config/areaid.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildAreaId, LetterNumberAndPath) {
  struct Case {
    const char* type;
    int32_t number;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"Hudson", 7, "C:\\HMB", "H007C:\\HMB"},
      {"Hudson", 5, "C:\\MB", "H005C:\\MB"},
      {"Hudson", 45, "C:\\MB", "H045C:\\MB"},
      {"Hudson", 123, "C:\\MB", "H123C:\\MB"},
      {"Hudson", 0, "C:\\MB", "H000C:\\MB"},
      {"Hudson", 1000, "/mb", "H1000/mb"},  // more digits are kept, never cut
      {"Ezycom", 12, "D:\\EZY", "E0012D:\\EZY"},
      {"Ezycom", 42, "D:\\EZY", "E0042D:\\EZY"},
      {"Ezycom", 345, "D:\\EZY", "E0345D:\\EZY"},
      {"Ezycom", 1024, "/ezy", "E1024/ezy"},
      {"Ezycom", 3, "/ezy", "E0003/ezy"},
      {"*.MSG", 0, "C:\\NET", "FC:\\NET"},
      {"*.MSG", 17, "/fido/netmail", "F/fido/netmail"},  // the number belongs to H and E only
      {"Squish", 0, "C:\\SQ\\AREA1", "SC:\\SQ\\AREA1"},
      {"Jam", 0, "C:\\JAM\\AREA1", "JC:\\JAM\\AREA1"},
      {"Hudson", 5, "/home/fido/hmb", "H005/home/fido/hmb"},
      // Hand-typed types: the first character as it is; nothing for none.
      {"", 3, "/x", "/x"},
      {"Xyz", 3, "/x", "X/x"},
      {"hudson", 5, "/x", "h/x"},
      {"Hudson", 5, "", "H005"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildAreaId(c.type, c.number, c.path), c.expected)
        << c.type << " " << c.number << " " << c.path;
  }
}

}  // namespace
