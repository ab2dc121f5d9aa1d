/*
 * Builds, addresses and opens the message base behind an area identifier. The openers share one
 * path: the first character of the identifier picks the format, the location and user name are put
 * in, and then the base is tested for existence and opened. Those that start from a program also
 * put in the area's address. They differ in what the user sees: two ask and report through
 * ShownOpenFailure, two stay silent, and the one for the area list shows each failure but makes
 * nothing.
 */
#include "reader/areabase.h"

#include "config/catalogue.h"
#include "msgbase/core/doserrors.h"
#include "msgbase/factory.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/basefailures.h"
#include "reader/program.h"

namespace {

// What ShownOpenFailure holds for the failures that have no code.
constexpr uint16_t kUnknownFormat = 0xFFFF;
// Both markers share one field with the codes of the bases, where 0 means that no failure is
// noted.
constexpr uint16_t kNotCreated = 0xFFFE;

// Whether a failure is to be shown now, and noted as shown.
bool Report(TProgram& program, AreaBaseUse use, uint16_t failure) {
  // A Command is never a repeat, but its code is noted too: after a Command showed 5, a Listing
  // that meets 5 stays silent. Only the latest code is kept, so 5, 2, 5 shows three boxes.
  const bool again = use != AreaBaseUse::Command && program.ShownOpenFailure == failure;
  program.ShownOpenFailure = failure;
  return !again;
}

std::unique_ptr<TMsgBase> MakeBase(const BaseFactory& create, const std::string& areaId,
                                   const std::string& userName) {
  // An empty identifier ends here, so neither the caller's function nor the factory is asked for a
  // format without a letter.
  const char letter = areaId.empty() ? '\0' : areaId[0];
  if (letter == '\0') return nullptr;
  std::unique_ptr<TMsgBase> base = create ? create(letter) : CreateMsgBase(letter);
  if (!base) return nullptr;
  // The location is a path: its bytes go to the file system as stored.
  base->AssignPath(AreaIdLocation(areaId));
  // Formats that share last-read pointers with other readers by name.
  base->PutUserName(userName);
  return base;
}

// The area a base is opened for: its number in the area file and its
// AreaId.
struct AreaRef {
  int32_t Number;
  // Only a reference: the string must outlive the AreaRef, which is why OpenListedAreaBase holds
  // its identifier in a local.
  const std::string& Id;
};

std::unique_ptr<TMsgBase> CreateFor(TProgram& program, const AreaRef& area) {
  std::unique_ptr<TMsgBase> base = MakeBase(program.CreateBase, area.Id, BaseUserName(program));
  // The address is looked up by number and the format by identifier, so both must belong to the
  // same area.
  if (base) PutAreaAddress(*base, program.Areas().Adresse(area.Number));
  return base;
}

// The path of an area as its settings show it.
QString AreaPathText(TProgram& program, const AreaRef& area) {
  const std::string typed = program.Areas().PathFile(area.Number);
  return FromUtf8(typed.empty() ? AreaIdLocation(area.Id) : typed);
}

void ShowOpenFailure(TProgram& program, QWidget* owner, const AreaRef& area, uint16_t code) {
  const QString reason = BaseFailureReason(area.Id.empty() ? '\0' : area.Id[0], code);
  // The open area is named as the program names it, any other by its entry in the area file.
  const QString name = area.Number == program.ActiveAreaNumber()
                           ? program.ActiveAreaName()
                           : FromUtf8(program.Areas().Name(area.Number));
  program.Ui.ErrorDialog(owner, OpenFailureText(name, AreaPathText(program, area), reason), true);
}

// A base that does not exist yet is made when the user wants it; false
// when there is none afterwards.
bool CreateMissingBase(TProgram& program, TMsgBase& base, const AreaRef& area, AreaBaseUse use,
                       QWidget* owner) {
  // The question counts as a shown failure: after a No, Listing and Other return without asking
  // again until the noted value changes, while a Command asks each time.
  if (!Report(program, use, kNotCreated)) return false;
  const int answer = program.Ui.MessageBox(owner, QString::fromUtf8("Message Base anlegen"),
                                           "Die Message Base gibt es noch nicht. Anlegen?",
                                           MsgButtons::YesNo, MsgIcon::Question);
  if (answer != mrYes) return false;
  // Zero is success. A failed creation is shown without Report, so the noted value stays
  // kNotCreated.
  if (const uint16_t code = base.CreateBase(0, 0)) {
    ShowOpenFailure(program, owner, area, code);
    return false;
  }
  return true;
}

}  // namespace

std::string BaseUserName(TProgram& program) { return ToCp1252(FromUtf8(program.Ini().UserName())); }

QString AreaTypeLetter(const std::string& areaId) {
  // Decoded before the first character is cut off, so a character of two UTF-8 bytes stays whole.
  const QString id = FromUtf8(areaId);
  return id.isEmpty() ? QString() : id.left(1).toUpper();
}

bool HasActiveArea(TProgram& program) {
  // An entry with other keys but no identifier still counts as an area.
  return !program.ActiveAreaId().empty() ||
         !program.Areas().AreaKeys(program.ActiveAreaNumber()).empty();
}

std::unique_ptr<TMsgBase> OpenAreaBase(TProgram& program, AreaBaseUse use, QWidget* owner) {
  return OpenAreaBaseOf(program, program.ActiveAreaNumber(), program.ActiveAreaId(), use, owner);
}

std::unique_ptr<TMsgBase> OpenAreaBaseOf(TProgram& program, int32_t areaNumber,
                                         const std::string& areaId, AreaBaseUse use,
                                         QWidget* owner) {
  const AreaRef area{areaNumber, areaId};
  std::unique_ptr<TMsgBase> base = CreateFor(program, area);
  if (!base) {
    if (Report(program, use, kUnknownFormat)) {
      const QString text =
          use == AreaBaseUse::Listing ? "Message Base unbekannt: " : "Falsche Message Base: ";
      program.Ui.ErrorDialog(owner, text + AreaTypeLetter(areaId));
    }
    return nullptr;
  }
  // After a Yes the same object, now with its files made, goes on to OpenBase.
  if (!base->BaseExists() && !CreateMissingBase(program, *base, area, use, owner)) return nullptr;
  if (const uint16_t code = base->OpenBase()) {
    if (Report(program, use, code)) ShowOpenFailure(program, owner, area, code);
    return nullptr;
  }
  // Forgetting the noted failure lets the same code be shown again if it returns after this
  // success.
  program.ShownOpenFailure = 0;
  return base;
}

std::unique_ptr<TMsgBase> OpenAreaBaseQuietly(TProgram& program) {
  std::unique_ptr<TMsgBase> base =
      CreateFor(program, {program.ActiveAreaNumber(), program.ActiveAreaId()});
  // The order matters: the object is tested before it is used, and a missing base is never opened.
  if (!base || !base->BaseExists() || base->OpenBase() != 0) return nullptr;
  return base;
}

// Works without a TProgram, so unlike CreateFor it puts in no area address.
std::unique_ptr<TMsgBase> OpenBaseQuietly(const std::string& areaId, const BaseFactory& create,
                                          const std::string& userName) {
  std::unique_ptr<TMsgBase> base = MakeBase(create, areaId, userName);
  if (!base || !base->BaseExists() || base->OpenBase() != 0) return nullptr;
  return base;
}

std::unique_ptr<TMsgBase> OpenListedAreaBase(TProgram& program, int32_t n, QWidget* owner) {
  const std::string areaId = program.Areas().Full(n);
  const AreaRef area{n, areaId};
  std::unique_ptr<TMsgBase> base = CreateFor(program, area);
  if (!base) {
    program.Ui.ErrorDialog(owner, "Falsche Message Base: " + AreaTypeLetter(areaId));
    return nullptr;
  }
  // A missing base is given the code for a missing file, so it takes the same way to the failure
  // box as a failed open.
  const uint16_t code = base->BaseExists() ? base->OpenBase() : DosErrFileNotFound;
  if (code != 0) {
    ShowOpenFailure(program, owner, area, code);
    return nullptr;
  }
  return base;
}

bool CheckAreaForComposing(TProgram& program, QWidget* owner) {
  if (HasActiveArea(program)) return true;
  program.Ui.MessageBox(owner, "Keine Area",
                        QString::fromUtf8("Es ist keine Area geöffnet. Öffnen Sie zuerst eine Area "
                                          "in der Area-Liste (F3)."),
                        MsgButtons::Ok, MsgIcon::Information);
  return false;
}
