/*
 * Lays out message files at literal offsets instead of the constants of the fido code, so a wrong
 * constant there shows up in the tests.
 */
#include "msgbase/fido/fidofixture.h"

#include "msgbase/core/byteimage.h"

std::vector<uint8_t> StoredMessage::Bytes() const {
  ByteImage b(190);
  b.Fixed(0, 36, From).Fixed(36, 36, To).Fixed(72, 72, Subject).Fixed(144, 20, DateField);
  b.U16(166, DestNode).U16(168, OrigNode).U16(170, Cost).U16(172, OrigNet).U16(174, DestNet);
  b.U32(176, Written).U32(180, Arrived);
  b.U16(184, ReplyTo).U16(186, Attributes).U16(188, ReplyNext);
  b.Append(Text);
  // Built with a count because the literal "\0" would convert to an empty string and append
  // nothing.
  if (Terminated) b.Append(std::string(1, '\0'));
  return b.Bytes();
}

void WriteMessageFile(const TestDir& dir, const std::string& name, const StoredMessage& m) {
  WriteWholeFile(dir.File(name), m.Bytes());
}

OpenedBase::OpenedBase(const std::string& dir) : Base(std::make_unique<TFidoMsgBase>()) {
  Base->AssignPath(dir);
  OpenResult = Base->OpenBase();
}

std::string AllLines(TMsgBase& base, uint16_t width) {
  // The first line is read unconditionally, so an empty text gives an empty string without a "|".
  std::string all = base.NextTextLine(width);
  while (!base.TextEnded()) all += "|" + base.NextTextLine(width);
  return all;
}
