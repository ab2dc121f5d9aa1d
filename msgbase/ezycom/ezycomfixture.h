// Test fixtures for Ezycom areas, written byte by byte from the record
// layout (offsets spelled out here, independent of the implementation).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/core/testdir.h"
#include "msgbase/core/types.h"
#include "msgbase/ezycom/ezycommsgbase.h"

// One header record as the tests describe it.
struct EzyTestHeader {
  uint16_t ReplyTo = 0;
  uint16_t ReplyNext = 0;
  int32_t Start = 0;
  int32_t Length = 0;
  FidoAddress Dest;
  FidoAddress Orig;
  uint16_t Cost = 0;
  uint8_t MsgAttr = 0;
  uint8_t NetAttr = 0;
  uint32_t Written = 0;
  std::string To;
  std::string From;
  std::string Subject;

  EzyTestHeader& WithAttr(uint8_t msgAttr, uint8_t netAttr = 0) {
    MsgAttr = msgAttr;
    NetAttr = netAttr;
    return *this;
  }
  EzyTestHeader& WithTo(const std::string& to) {
    To = to;
    return *this;
  }
  EzyTestHeader& WithSubject(const std::string& subject) {
    Subject = subject;
    return *this;
  }
  EzyTestHeader& WithText(int32_t start, int32_t length) {
    Start = start;
    Length = length;
    return *this;
  }
};

// The 186 bytes of the record.
std::vector<uint8_t> EzyTestRecord(const EzyTestHeader& h);
// Fields read back from 186 bytes at an offset of a byte vector.
EzyTestHeader EzyTestParse(const std::vector<uint8_t>& bytes, size_t offset);

// A base directory in a scratch directory with the directory of one area.
class EzyTestBase {
 public:
  // makeAreaDir: create AREAg for the area (as "AREAg", or lower case).
  explicit EzyTestBase(int area = 7, bool makeAreaDir = true, bool lowerCase = false);

  int Area() const { return area_; }
  // The base directory with its trailing "/".
  std::string BaseDir() const { return dir_.Path() + "/"; }
  // The location part of the AreaId: four digits and the base directory.
  std::string Location() const;
  std::string AreaDir() const;
  std::string HeaderPath() const;
  std::string TextPath() const;
  std::string BaseFile(const std::string& name) const { return BaseDir() + name; }

  // Appends a message: the text (a zero byte is added) to the text file and
  // a header with start and length set to it. Returns its number.
  int AddMessage(EzyTestHeader header, const std::string& text);
  // The index files as a new base has them.
  void MakeIndexFiles();

  // A fresh object on the area, opened; nullptr when OpenBase fails.
  std::unique_ptr<TEzycomMsgBase> Open() const;

 private:
  TestDir dir_;
  int area_;
  std::string areaDirName_;
  std::string headerName_;
  std::string textName_;
};

// Every file and directory below a directory, as paths relative to it
// ("AREA1/MSGH007.BBS"), sorted.
std::vector<std::string> EzyTestTree(const std::string& dir);

// Packed DOS date and time from its parts.
uint32_t EzyTestPacked(int year, int month, int day, int hour, int minute, int second = 0);

// Saves one message through the slots; the result of SaveMessage.
uint16_t EzyTestSave(TMsgBase& base, uint8_t mailType, const std::string& to,
                     const std::string& text, bool echo = false, bool received = false);

// Every line of the current message's text after RewindText, joined with "\n".
std::string EzyTestText(TMsgBase& base, uint16_t width = 79);
