#include "reader/areabase.h"

#include "msgbase/factory.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/program.h"

QString AreaTypeLetter(const std::string& areaId) {
  const QString id = FromUtf8(areaId);
  return id.isEmpty() ? QString() : id.left(1).toUpper();
}

bool HasActiveArea(TProgram& program) {
  return !program.ActiveAreaId().empty() ||
         !program.Areas().AreaKeys(program.ActiveAreaNumber()).empty();
}

std::unique_ptr<TMsgBase> OpenAreaBase(TProgram& program, AreaBaseUse use, QWidget* owner) {
  return OpenAreaBaseOf(program, program.ActiveAreaId(), use, owner);
}

std::unique_ptr<TMsgBase> OpenAreaBaseOf(TProgram& program, const std::string& areaId,
                                         AreaBaseUse use, QWidget* owner) {
  const char letter = areaId.empty() ? '\0' : areaId[0];
  std::unique_ptr<TMsgBase> base;
  if (letter != '\0') base = program.CreateBase ? program.CreateBase(letter) : CreateMsgBase(letter);
  if (!base) {
    const QString text = use == AreaBaseUse::Listing ? "Message Base unbekannt: " : "Falsche Message Base: ";
    program.Ui.ErrorDialog(owner, text + AreaTypeLetter(areaId));
    return nullptr;
  }
  // The location is a path: its bytes go to the file system as stored.
  base->AssignPath(AreaIdLocation(areaId));
  if (base->OpenBase() != 0) {
    program.Ui.ErrorDialog(owner, QString::fromUtf8("Fehler beim Öffnen der Area."), true);
    return nullptr;
  }
  return base;
}
