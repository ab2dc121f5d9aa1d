#include "reader/unreadsteps.h"

#include <algorithm>

#include "config/catalogue.h"
#include "msgbase/core/msgbase.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/areabase.h"
#include "reader/areaform.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/program.h"
#include "reader/unreadcount.h"
#include "reader/unreadcounter.h"

namespace {

const char* const kNextUnreadTitle = "Nächste ungelesene";

// The first message of the open area above `after`, 0 when none (or the
// base does not open: its box has been shown).
int32_t FirstOfOpenAreaAbove(TProgram& program, QWidget* owner, bool afterShown) {
  if (!HasActiveArea(program)) return 0;
  std::unique_ptr<TMsgBase> base = OpenAreaBase(program, AreaBaseUse::Other, owner);
  if (!base) return 0;
  int32_t after = base->GetLastRead(0);
  if (afterShown && program.MainForm != nullptr) {
    after = std::max(after, program.MainForm->CurrentMsgNumber());
  }
  const int32_t next = FirstMessageAbove(*base, after);
  base->CloseBase();
  return next;
}

}  // namespace

void OpenListedArea(TProgram& program, int32_t k, QWidget* owner) {
  if (program.AreaForm != nullptr && program.AreaForm->SelectPosition(k)) {
    program.AreaForm->AreaOutlineDblClick();
  } else {
    program.OpenArea(k, owner);
  }
}

bool ShowOpenAreaMessage(TProgram& program, int32_t n) {
  if (program.MessageForm == nullptr || program.MainForm == nullptr) return false;
  if (!program.MessageForm->SelectMessage(n)) return false;
  program.MainForm->ShowSelectedMessage();
  return true;
}

int32_t NextAreaWithUnread(TProgram& program) {
  if (!program.Unread) return 0;
  const std::vector<AreaRecord> areas = program.Areas().ReadAreas();
  const int32_t count = static_cast<int32_t>(areas.size());
  const int32_t open = program.ActiveAreaNumber();
  const int32_t from = open >= 1 && open <= count ? open : 0;
  for (int32_t step = 1; step <= count; ++step) {
    const int32_t k = (from - 1 + step + count) % count + 1;
    const std::string& id = areas[static_cast<size_t>(k - 1)].Full;
    if (k == open || id.empty() || id == program.ActiveAreaId()) continue;
    const AreaCount* c = program.Unread->Find(id);
    if (c != nullptr && c->Unread > 0) return k;
  }
  return 0;
}

void ShowNextUnread(TProgram& program, QWidget* owner) {
  const int32_t next = FirstOfOpenAreaAbove(program, owner, true);
  if (next != 0 && ShowOpenAreaMessage(program, next)) return;
  const int32_t k = NextAreaWithUnread(program);
  if (k == 0) {
    program.Ui.MessageBox(owner, QString::fromUtf8(kNextUnreadTitle),
                          "Keine ungelesenen Nachrichten mehr.", MsgButtons::Ok,
                          MsgIcon::Information);
    return;
  }
  const QString name = FromUtf8(program.Areas().Name(k));
  const int answer =
      program.Ui.MessageBox(owner, QString::fromUtf8(kNextUnreadTitle), "Weiter in " + name + "?",
                            MsgButtons::YesNo, MsgIcon::Question);
  if (answer != mrYes) return;
  OpenListedArea(program, k);
  // The area opened on its last-read message, which is read.
  const int32_t first = FirstOfOpenAreaAbove(program, owner, false);
  if (first != 0) ShowOpenAreaMessage(program, first);
}

bool CatchUpArea(TProgram& program, int32_t n, QWidget* owner) {
  std::unique_ptr<TMsgBase> base = OpenListedAreaBase(program, n, owner);
  if (!base) return false;
  const int32_t high = std::max(base->SeekLast(), 0);
  bool stored = true;
  if (base->GetLastRead(0) != high) {
    base->PutLastRead(0, high);
    stored = base->GetLastRead(0) == high;
  }
  base->CloseBase();
  base.reset();
  const std::string areaId = program.Areas().Full(n);
  if (!stored) {
    program.Ui.ErrorDialog(owner, QString::fromUtf8("Der Lesezeiger der Area %1 kann nicht "
                                                    "geschrieben werden.")
                                      .arg(FromUtf8(program.Areas().Name(n))));
    return false;
  }
  if (program.Unread) program.Unread->Recount(areaId);
  if (areaId == program.ActiveAreaId() && program.MessageForm != nullptr) {
    program.MessageForm->SetLastRead(high);
  }
  return true;
}
