/*
 * Builds Ezycom areas on disk from literal offsets and reads them back, so that tests can hold the
 * message base against bytes it did not write. The constructor fixes the directory and file names
 * of one area, and the path methods and AddMessage work from them. Messages get in either as raw
 * records through AddMessage or through the message base itself with EzyTestSave; EzyTestParse and
 * EzyTestText read back the header and the text.
 */
#include "msgbase/ezycom/ezycomfixture.h"

#include <algorithm>
#include <filesystem>

#include "msgbase/core/byteimage.h"
#include "msgbase/core/msgbuilder.h"

namespace {

void AppendBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> all = ReadWholeFile(path);
  all.insert(all.end(), bytes.begin(), bytes.end());
  WriteWholeFile(path, all);
}

std::string Digits(int area) {
  std::string d = std::to_string(area);
  while (d.size() < 3) d = "0" + d;
  return d;
}

}  // namespace

std::vector<uint8_t> EzyTestRecord(const EzyTestHeader& h) {
  ByteImage r(186);
  r.U16(0, h.ReplyTo).U16(2, h.ReplyNext);
  r.U32(4, static_cast<uint32_t>(h.Start)).U32(8, static_cast<uint32_t>(h.Length));
  r.Address(12, h.Dest).Address(20, h.Orig).U16(28, h.Cost);
  r.U8(30, h.MsgAttr).U8(31, h.NetAttr).U32(33, h.Written).U32(37, h.Written);
  // Each string takes a length byte and its full capacity, so the fields meet without gaps: 41 +
  // 36 = 77, 77 + 36 = 113, and 113 + 73 = 186 ends the record.
  r.Counted(41, 35, h.To).Counted(77, 35, h.From).Counted(113, 72, h.Subject);
  return r.Bytes();
}

EzyTestHeader EzyTestParse(const std::vector<uint8_t>& bytes, size_t offset) {
  EzyTestHeader h;
  // A record that does not fit whole yields the default header, so a test sees zeros and empty
  // strings instead of a read past the end.
  if (offset + 186 > bytes.size()) return h;
  h.ReplyTo = GetU16At(bytes, offset);
  h.ReplyNext = GetU16At(bytes, offset + 2);
  h.Start = static_cast<int32_t>(GetU32At(bytes, offset + 4));
  h.Length = static_cast<int32_t>(GetU32At(bytes, offset + 8));
  h.Dest = GetAddressAt(bytes, offset + 12);
  h.Orig = GetAddressAt(bytes, offset + 20);
  h.Cost = GetU16At(bytes, offset + 28);
  h.MsgAttr = GetU8At(bytes, offset + 30);
  h.NetAttr = GetU8At(bytes, offset + 31);
  // Only the first of the two stamps is read; a difference in the one at offset 37 does not show
  // here.
  h.Written = GetU32At(bytes, offset + 33);
  h.To = GetCountedAt(bytes, offset + 41, 35);
  h.From = GetCountedAt(bytes, offset + 77, 35);
  h.Subject = GetCountedAt(bytes, offset + 113, 72);
  return h;
}

EzyTestBase::EzyTestBase(int area, bool makeAreaDir, bool lowerCase) : area_(area) {
  // Areas are grouped by the hundred, and the subtraction keeps the last of each hundred in its
  // group: area 100 gives 1, area 101 gives 2.
  std::string group = std::to_string((area - 1) / 100 + 1);
  areaDirName_ = (lowerCase ? "area" : "AREA") + group;
  headerName_ = (lowerCase ? "msgh" : "MsgH") + Digits(area) + (lowerCase ? ".bbs" : ".BBS");
  textName_ = (lowerCase ? "msgt" : "MsgT") + Digits(area) + (lowerCase ? ".bbs" : ".BBS");
  if (makeAreaDir) std::filesystem::create_directory(AreaDir());
}

std::string EzyTestBase::Location() const {
  std::string digits = std::to_string(area_);
  while (digits.size() < 4) digits = "0" + digits;
  return digits + dir_.Path();
}

std::string EzyTestBase::AreaDir() const { return BaseDir() + areaDirName_ + "/"; }
std::string EzyTestBase::HeaderPath() const { return AreaDir() + headerName_; }
std::string EzyTestBase::TextPath() const { return AreaDir() + textName_; }

int EzyTestBase::AddMessage(EzyTestHeader header, const std::string& text) {
  std::vector<uint8_t> body(text.begin(), text.end());
  body.push_back(0);
  // The old size of the text file is where the new text begins, so it must be taken before the
  // append. With 10 bytes there, the text "abc" gets Start 10 and Length 4, the zero byte
  // included.
  header.Start = static_cast<int32_t>(ReadWholeFile(TextPath()).size());
  header.Length = static_cast<int32_t>(body.size());
  AppendBytes(TextPath(), body);
  AppendBytes(HeaderPath(), EzyTestRecord(header));
  return static_cast<int>(ReadWholeFile(HeaderPath()).size() / 186);
}

void EzyTestBase::MakeIndexFiles() {
  WriteWholeFile(BaseFile("MsgFast.Bbs"), std::vector<uint8_t>());
  WriteWholeFile(BaseFile("MsgExprt.Bbs"), std::vector<uint8_t>(1024, 0));
  // AddMessage leaves these files alone, so the counts stay zero however many messages it appends.
  WriteWholeFile(BaseFile("MsgCount.Bbs"), std::vector<uint8_t>(2048, 0));
}

std::unique_ptr<TEzycomMsgBase> EzyTestBase::Open() const {
  auto base = std::make_unique<TEzycomMsgBase>();
  base->AssignPath(Location());
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

std::vector<std::string> EzyTestTree(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    names.push_back(std::filesystem::relative(e.path(), dir).string());
  }
  // Directory iteration has no fixed order; sorting makes two listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// Date in the high word, time in the low one. Seconds are halved, so an odd one is lost: 12:30:45
// packs as 24576 + 960 + 22 = 25558, which reads back as 12:30:44. A year before 1980 would wrap.
uint32_t EzyTestPacked(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) | (static_cast<uint32_t>(month) << 5) |
                  static_cast<uint32_t>(day);
  uint32_t time = (static_cast<uint32_t>(hour) << 11) | (static_cast<uint32_t>(minute) << 5) |
                  static_cast<uint32_t>(second / 2);
  return (date << 16) | time;
}

uint16_t EzyTestSave(TMsgBase& base, uint8_t mailType, const std::string& to,
                     const std::string& text, bool echo, bool received) {
  TestMessage m;
  m.MailType = mailType;
  m.From = "Sysop";
  m.To = to;
  m.Text = text;
  m.Echo = echo;
  m.Attributes = {MsgAttribute::Local};
  if (received) m.Attributes.insert(MsgAttribute::Received);
  return Post(base, m);
}

std::string EzyTestText(TMsgBase& base, uint16_t width) {
  std::vector<std::string> lines = TextLines(base, width, 1000000);
  // Just one empty line is dropped, so further blank lines at the end of a text still show in the
  // result.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the one after the last CR
  std::string all;
  for (size_t i = 0; i < lines.size(); ++i) all += (i ? "\n" : "") + lines[i];
  return all;
}
