#include "msgbase/fido/fidofixture.h"

#include "msgbase/core/bytes.h"

std::vector<uint8_t> StoredMessage::Bytes() const {
  std::vector<uint8_t> b(190, 0);
  auto text = [&b](size_t at, const std::string& s, size_t size) {
    for (size_t i = 0; i < s.size() && i < size; ++i) b[at + i] = static_cast<uint8_t>(s[i]);
  };
  text(0, From, 36);
  text(36, To, 36);
  text(72, Subject, 72);
  text(144, DateField, 20);
  PutU16(&b[166], DestNode);
  PutU16(&b[168], OrigNode);
  PutU16(&b[170], Cost);
  PutU16(&b[172], OrigNet);
  PutU16(&b[174], DestNet);
  PutU32(&b[176], Written);
  PutU32(&b[180], Arrived);
  PutU16(&b[184], ReplyTo);
  PutU16(&b[186], Attributes);
  PutU16(&b[188], ReplyNext);
  b.insert(b.end(), Text.begin(), Text.end());
  if (Terminated) b.push_back(0);
  return b;
}

void WriteMessageFile(const TestDir& dir, const std::string& name, const StoredMessage& m) {
  WriteWholeFile(dir.File(name), m.Bytes());
}

OpenedBase::OpenedBase(const std::string& dir) : Base(std::make_unique<TFidoMsgBase>()) {
  Base->AssignPath(dir);
  OpenResult = Base->OpenBase();
}

std::string AllLines(TMsgBase& base, uint16_t width) {
  std::string all = base.NextTextLine(width);
  while (!base.TextEnded()) all += "|" + base.NextTextLine(width);
  return all;
}
