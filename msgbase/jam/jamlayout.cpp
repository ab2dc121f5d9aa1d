#include "msgbase/jam/jamlayout.h"

#include "msgbase/core/crc32.h"
#include "msgbase/core/text.h"

namespace jam {

uint32_t AttributeBit(MsgAttribute attribute) {
  switch (attribute) {
    case MsgAttribute::Local: return AttrLocal;
    case MsgAttribute::Crash: return AttrCrash;
    case MsgAttribute::KillSent: return AttrKillSent;
    case MsgAttribute::Sent: return AttrSent;
    case MsgAttribute::FileAttach: return AttrFileAttach;
    case MsgAttribute::AuditRequest: return AttrConfirmRequest;
    case MsgAttribute::ReceiptRequest: return AttrReceiptRequest;
    case MsgAttribute::Private: return AttrPrivate;
    case MsgAttribute::Deleted: return AttrDeleted;
    case MsgAttribute::Received: return AttrReceived;
    case MsgAttribute::FileRequest: return AttrFileRequest;
    case MsgAttribute::IsReceipt:
    case MsgAttribute::Echoed:
      return 0;
  }
  return 0;
}

uint32_t NameCrc(const std::string& text) {
  uint32_t crc = 0xFFFFFFFF;
  for (char c : text) crc = Crc32Update(crc, static_cast<uint8_t>(LowerChar(c)));
  return crc;
}

}  // namespace jam
