#include "msgbase/ezycom/ezycomfixture.h"

#include <filesystem>

#include "msgbase/core/bytes.h"

namespace {

void PutAddr(uint8_t* p, const FidoAddress& a) {
  PutU16(p, a.Zone);
  PutU16(p + 2, a.Net);
  PutU16(p + 4, a.Node);
  PutU16(p + 6, a.Point);
}

FidoAddress GetAddr(const uint8_t* p) {
  return FidoAddress{GetU16(p), GetU16(p + 2), GetU16(p + 4), GetU16(p + 6)};
}

void PutStr(uint8_t* p, size_t capacity, const std::string& s) {
  size_t n = s.size() < capacity ? s.size() : capacity;
  p[0] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) p[1 + i] = static_cast<uint8_t>(s[i]);
}

std::string GetStr(const uint8_t* p, size_t capacity) {
  size_t n = p[0] < capacity ? p[0] : capacity;
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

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
  std::vector<uint8_t> r(186, 0);
  PutU16(&r[0], h.ReplyTo);
  PutU16(&r[2], h.ReplyNext);
  PutI32(&r[4], h.Start);
  PutI32(&r[8], h.Length);
  PutAddr(&r[12], h.Dest);
  PutAddr(&r[20], h.Orig);
  PutU16(&r[28], h.Cost);
  r[30] = h.MsgAttr;
  r[31] = h.NetAttr;
  PutU32(&r[33], h.Written);
  PutU32(&r[37], h.Written);
  PutStr(&r[41], 35, h.To);
  PutStr(&r[77], 35, h.From);
  PutStr(&r[113], 72, h.Subject);
  return r;
}

EzyTestHeader EzyTestParse(const std::vector<uint8_t>& bytes, size_t offset) {
  EzyTestHeader h;
  if (offset + 186 > bytes.size()) return h;
  const uint8_t* r = bytes.data() + offset;
  h.ReplyTo = GetU16(r);
  h.ReplyNext = GetU16(r + 2);
  h.Start = GetI32(r + 4);
  h.Length = GetI32(r + 8);
  h.Dest = GetAddr(r + 12);
  h.Orig = GetAddr(r + 20);
  h.Cost = GetU16(r + 28);
  h.MsgAttr = r[30];
  h.NetAttr = r[31];
  h.Written = GetU32(r + 33);
  h.To = GetStr(r + 41, 35);
  h.From = GetStr(r + 77, 35);
  h.Subject = GetStr(r + 113, 72);
  return h;
}

EzyTestBase::EzyTestBase(int area, bool makeAreaDir, bool lowerCase) : area_(area) {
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
  header.Start = static_cast<int32_t>(ReadWholeFile(TextPath()).size());
  header.Length = static_cast<int32_t>(body.size());
  AppendBytes(TextPath(), body);
  AppendBytes(HeaderPath(), EzyTestRecord(header));
  return static_cast<int>(ReadWholeFile(HeaderPath()).size() / 186);
}

void EzyTestBase::MakeIndexFiles() {
  WriteWholeFile(BaseFile("MsgFast.Bbs"), std::vector<uint8_t>());
  WriteWholeFile(BaseFile("MsgExprt.Bbs"), std::vector<uint8_t>(1024, 0));
  WriteWholeFile(BaseFile("MsgCount.Bbs"), std::vector<uint8_t>(2048, 0));
}

std::unique_ptr<TEzycomMsgBase> EzyTestBase::Open() const {
  auto base = std::make_unique<TEzycomMsgBase>();
  base->AssignPath(Location());
  if (base->OpenBase() != 0) return nullptr;
  return base;
}

uint32_t EzyTestPacked(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) | (static_cast<uint32_t>(month) << 5) |
                  static_cast<uint32_t>(day);
  uint32_t time = (static_cast<uint32_t>(hour) << 11) | (static_cast<uint32_t>(minute) << 5) |
                  static_cast<uint32_t>(second / 2);
  return (date << 16) | time;
}

uint16_t EzyTestSave(TMsgBase& base, uint8_t mailType, const std::string& to,
                     const std::string& text, bool echo, bool received) {
  base.PutMailType(mailType);
  base.StartNewMessage();
  base.PutFromName("Sysop");
  base.PutToName(to);
  base.PutSubject("Test");
  base.PutDateText("03-07-96");
  base.PutTimeText("09:05");
  base.AppendText(text);
  base.PutLocalFlag(true);
  if (echo) base.PutEcho(true);
  if (received) base.PutReceivedFlag(true);
  return base.SaveMessage();
}

std::string EzyTestText(TMsgBase& base, uint16_t width) {
  base.RewindText();
  std::string all;
  bool first = true;
  for (int guard = 0; !base.TextEnded() && guard < 1000000; ++guard) {
    std::string line = base.NextTextLine(width);
    if (base.TextEnded() && line.empty()) break;
    if (!first) all += "\n";
    all += line;
    first = false;
  }
  return all;
}
