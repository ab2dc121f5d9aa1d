/*
 * Makes the message base object for a one-letter format code, and cuts the location out of an area
 * id. The VARNEL_HAVE_ macros decide which letters are known, so a format left out of the build
 * gives null just like an unknown letter.
 */
#include "msgbase/core/factory.h"

#ifdef VARNEL_HAVE_EZYCOM
#include "msgbase/ezycom/ezycommsgbase.h"
#endif
#ifdef VARNEL_HAVE_FIDO
#include "msgbase/fido/fidomsgbase.h"
#endif
#ifdef VARNEL_HAVE_HUDSON
#include "msgbase/hudson/hudsonmsgbase.h"
#endif
#ifdef VARNEL_HAVE_JAM
#include "msgbase/jam/jammsgbase.h"
#endif
#ifdef VARNEL_HAVE_SQUISH
#include "msgbase/squish/squishmsgbase.h"
#endif

std::unique_ptr<TMsgBase> CreateMsgBase(char typeLetter) {
  char letter = (typeLetter >= 'a' && typeLetter <= 'z') ? static_cast<char>(typeLetter - 32)
                                                          : typeLetter;
  switch (letter) {
#ifdef VARNEL_HAVE_EZYCOM
    case 'E': return std::make_unique<TEzycomMsgBase>();
#endif
#ifdef VARNEL_HAVE_FIDO
    case 'F': return std::make_unique<TFidoMsgBase>();
#endif
#ifdef VARNEL_HAVE_HUDSON
    case 'H': return std::make_unique<THudsonMsgBase>();
#endif
#ifdef VARNEL_HAVE_JAM
    case 'J': return std::make_unique<TJamMsgBase>();
#endif
#ifdef VARNEL_HAVE_SQUISH
    case 'S': return std::make_unique<TSquishMsgBase>();
#endif
    default: return nullptr;
  }
}

std::string AreaIdLocation(const std::string& areaId) {
  if (areaId.size() <= 1) return std::string();
  // Drops the first character and keeps at most 128 after it: an id of 200 characters loses its
  // last 71.
  return areaId.substr(1, 128);
}
