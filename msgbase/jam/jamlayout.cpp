#include "msgbase/jam/jamlayout.h"

#include "msgbase/core/crc32.h"
#include "msgbase/core/text.h"

namespace jam {

uint32_t AttributeBit(MsgAttribute attribute) {
  switch (attribute) {
    case MsgAttribute::Local: return kAttrLocal;
    case MsgAttribute::Crash: return kAttrCrash;
    case MsgAttribute::KillSent: return kAttrKillSent;
    case MsgAttribute::Sent: return kAttrSent;
    case MsgAttribute::FileAttach: return kAttrFileAttach;
    case MsgAttribute::AuditRequest: return kAttrConfirmRequest;
    case MsgAttribute::ReceiptRequest: return kAttrReceiptRequest;
    case MsgAttribute::Private: return kAttrPrivate;
    case MsgAttribute::Deleted: return kAttrDeleted;
    case MsgAttribute::Received: return kAttrReceived;
    case MsgAttribute::FileRequest: return kAttrFileRequest;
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
