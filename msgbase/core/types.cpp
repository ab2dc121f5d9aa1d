/*
 * Maps a message attribute to its single bit, so masks can be combined with OR: Private and Crash
 * together give 0x0003. An attribute without a bit yields 0 and leaves such a combination
 * unchanged.
 */
#include "msgbase/core/types.h"

uint16_t Fts0001AttributeMask(MsgAttribute attribute) {
  switch (attribute) {
    case MsgAttribute::Private: return 0x0001;
    case MsgAttribute::Crash: return 0x0002;
    case MsgAttribute::Received: return 0x0004;
    case MsgAttribute::Sent: return 0x0008;
    case MsgAttribute::FileAttach: return 0x0010;
    case MsgAttribute::KillSent: return 0x0080;
    case MsgAttribute::Local: return 0x0100;
    case MsgAttribute::FileRequest: return 0x0800;
    case MsgAttribute::ReceiptRequest: return 0x1000;
    case MsgAttribute::IsReceipt: return 0x2000;
    case MsgAttribute::AuditRequest: return 0x4000;
    case MsgAttribute::Deleted:
    case MsgAttribute::Echoed: return 0;
  }
  return 0;
}
