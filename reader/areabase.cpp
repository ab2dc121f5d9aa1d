#include "reader/areabase.h"

#include "msgbase/factory.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/basefailures.h"
#include "reader/program.h"

namespace {

// What ShownOpenFailure holds for the failures that have no code.
constexpr uint16_t kUnknownFormat = 0xFFFF;
constexpr uint16_t kNotCreated = 0xFFFE;

// Whether a failure is to be shown now, and noted as shown.
bool Report(TProgram& program, AreaBaseUse use, uint16_t failure) {
  const bool again = use != AreaBaseUse::Command && program.ShownOpenFailure == failure;
  program.ShownOpenFailure = failure;
  return !again;
}

std::unique_ptr<TMsgBase> CreateFor(TProgram& program, const std::string& areaId) {
  const char letter = areaId.empty() ? '\0' : areaId[0];
  if (letter == '\0') return nullptr;
  std::unique_ptr<TMsgBase> base =
      program.CreateBase ? program.CreateBase(letter) : CreateMsgBase(letter);
  if (!base) return nullptr;
  // The location is a path: its bytes go to the file system as stored.
  base->AssignPath(AreaIdLocation(areaId));
  // Formats that share last-read pointers with other readers by name.
  base->PutUserName(ToCp1252(FromUtf8(program.Ini().UserName())));
  PutAreaAddress(*base, program.Areas().Adresse(program.ActiveAreaNumber()));
  return base;
}

// The path of the open area as its settings show it.
QString AreaPathText(TProgram& program) {
  const std::string typed = program.Areas().PathFile(program.ActiveAreaNumber());
  return FromUtf8(typed.empty() ? AreaIdLocation(program.ActiveAreaId()) : typed);
}

void ShowOpenFailure(TProgram& program, QWidget* owner, uint16_t code) {
  const std::string& areaId = program.ActiveAreaId();
  const QString reason = BaseFailureReason(areaId.empty() ? '\0' : areaId[0], code);
  program.Ui.ErrorDialog(
      owner, OpenFailureText(program.ActiveAreaName(), AreaPathText(program), reason), true);
}

// A base that does not exist yet is made when the user wants it; false
// when there is none afterwards.
bool CreateMissingBase(TProgram& program, TMsgBase& base, AreaBaseUse use, QWidget* owner) {
  if (!Report(program, use, kNotCreated)) return false;
  const int answer = program.Ui.MessageBox(owner, QString::fromUtf8("Message Base anlegen"),
                                           "Die Message Base gibt es noch nicht. Anlegen?",
                                           MsgButtons::YesNo, MsgIcon::Question);
  if (answer != mrYes) return false;
  if (const uint16_t code = base.CreateBase(0, 0)) {
    ShowOpenFailure(program, owner, code);
    return false;
  }
  return true;
}

}  // namespace

QString AreaTypeLetter(const std::string& areaId) {
  const QString id = FromUtf8(areaId);
  return id.isEmpty() ? QString() : id.left(1).toUpper();
}

bool HasActiveArea(TProgram& program) {
  return !program.ActiveAreaId().empty() ||
         !program.Areas().AreaKeys(program.ActiveAreaNumber()).empty();
}

std::unique_ptr<TMsgBase> OpenAreaBase(TProgram& program, AreaBaseUse use, QWidget* owner) {
  const std::string& areaId = program.ActiveAreaId();
  std::unique_ptr<TMsgBase> base = CreateFor(program, areaId);
  if (!base) {
    if (Report(program, use, kUnknownFormat)) {
      const QString text =
          use == AreaBaseUse::Listing ? "Message Base unbekannt: " : "Falsche Message Base: ";
      program.Ui.ErrorDialog(owner, text + AreaTypeLetter(areaId));
    }
    return nullptr;
  }
  if (!base->BaseExists() && !CreateMissingBase(program, *base, use, owner)) return nullptr;
  if (const uint16_t code = base->OpenBase()) {
    if (Report(program, use, code)) ShowOpenFailure(program, owner, code);
    return nullptr;
  }
  program.ShownOpenFailure = 0;
  return base;
}

std::unique_ptr<TMsgBase> OpenAreaBaseQuietly(TProgram& program) {
  std::unique_ptr<TMsgBase> base = CreateFor(program, program.ActiveAreaId());
  if (!base || !base->BaseExists() || base->OpenBase() != 0) return nullptr;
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
