#include "msgbase/factory.h"

#include "msgbase/core/address.h"
#include "msgbase/ezycom/ezycommsgbase.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/hudson/hudsonmsgbase.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/squish/squishmsgbase.h"

std::unique_ptr<TMsgBase> CreateMsgBase(char typeLetter) {
  char letter = (typeLetter >= 'a' && typeLetter <= 'z') ? static_cast<char>(typeLetter - 32)
                                                          : typeLetter;
  switch (letter) {
    case 'E': return std::make_unique<TEzycomMsgBase>();
    case 'F': return std::make_unique<TFidoMsgBase>();
    case 'H': return std::make_unique<THudsonMsgBase>();
    case 'J': return std::make_unique<TJamMsgBase>();
    case 'S': return std::make_unique<TSquishMsgBase>();
    default: return nullptr;
  }
}

std::string AreaIdLocation(const std::string& areaId) {
  if (areaId.size() <= 1) return std::string();
  return areaId.substr(1);
}

void PutAreaAddress(TMsgBase& base, const std::string& ownAddress) {
  FidoAddress address;
  if (!ParseAddressLenient(ownAddress, FidoAddress{}, &address) || address.Zone == 0) return;
  if (auto* fido = dynamic_cast<TFidoMsgBase*>(&base)) fido->PutDefaultZone(address.Zone);
}
