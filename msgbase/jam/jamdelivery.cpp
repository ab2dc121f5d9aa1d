// The delivery requests of a JAM netmail: the format has bits for hold,
// direct and immediate, so no FLAGS control line is written for them.
#include "msgbase/jam/jammsgbase.h"

void TJamMsgBase::PutDeliveryRequest(const DeliveryRequest& request) {
  SetAttr(jam::kAttrHold, request.Hold);
  SetAttr(jam::kAttrDirect, request.Direct);
  SetAttr(jam::kAttrImmediate, request.Immediate);
}

DeliveryRequest TJamMsgBase::GetDeliveryRequest() {
  return {HasAttr(jam::kAttrHold), HasAttr(jam::kAttrDirect), HasAttr(jam::kAttrImmediate)};
}
