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
constexpr uint16_t kNotCreated = 0xFFFE;

// Whether a failure is to be shown now, and noted as shown.
bool Report(TProgram& program, AreaBaseUse use, uint16_t failure) {
  const bool again = use != AreaBaseUse::Command && program.ShownOpenFailure == failure;
  program.ShownOpenFailure = failure;
  return !again;
}

std::unique_ptr<TMsgBase> CreateFor(const BaseFactory& create, const std::string& areaId) {
  const char letter = areaId.empty() ? '\0' : areaId[0];
  if (letter == '\0') return nullptr;
  std::unique_ptr<TMsgBase> base = create ? create(letter) : CreateMsgBase(letter);
  // The location is a path: its bytes go to the file system as stored.
  if (base) base->AssignPath(AreaIdLocation(areaId));
  return base;
}

std::unique_ptr<TMsgBase> CreateFor(TProgram& program, const std::string& areaId) {
  return CreateFor(program.CreateBase, areaId);
}

// The path of an area as its settings show it.
QString AreaPathText(const AreaRecord& area) {
  return FromUtf8(area.PathFile.empty() ? AreaIdLocation(area.Full) : area.PathFile);
}

void ShowOpenFailure(TProgram& program, QWidget* owner, const AreaRecord& area, uint16_t code) {
  const QString reason = BaseFailureReason(area.Full.empty() ? '\0' : area.Full[0], code);
  program.Ui.ErrorDialog(owner, OpenFailureText(FromUtf8(area.Name), AreaPathText(area), reason),
                         true);
}

void ShowOpenFailure(TProgram& program, QWidget* owner, uint16_t code) {
  AreaRecord area;
  area.Name = ToUtf8(program.ActiveAreaName());
  area.PathFile = program.Areas().PathFile(program.ActiveAreaNumber());
  area.Full = program.ActiveAreaId();
  ShowOpenFailure(program, owner, area, code);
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
  return OpenBaseQuietly(program.ActiveAreaId(), program.CreateBase);
}

std::unique_ptr<TMsgBase> OpenBaseQuietly(const std::string& areaId, const BaseFactory& create) {
  std::unique_ptr<TMsgBase> base = CreateFor(create, areaId);
  if (!base || !base->BaseExists() || base->OpenBase() != 0) return nullptr;
  return base;
}

std::unique_ptr<TMsgBase> OpenListedAreaBase(TProgram& program, int32_t n, QWidget* owner) {
  const AreaRecord area = program.Areas().ReadArea(n);
  std::unique_ptr<TMsgBase> base = CreateFor(program, area.Full);
  if (!base) {
    program.Ui.ErrorDialog(owner, "Falsche Message Base: " + AreaTypeLetter(area.Full));
    return nullptr;
  }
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
