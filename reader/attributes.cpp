// The attribute line of the header: the short names of the ticked boxes of
// the attribute dialog, and the dialog opened by a click on the line.
#include <QCheckBox>
#include <array>
#include <utility>

#include "platform/colors.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/mainform.h"
#include "reader/program.h"

namespace {

// The thirteen boxes of the dialog in its order, then the three of the
// netmail strip.
std::array<QCheckBox*, 16> AllBoxes(const TAttributForm& f) {
  return {f.msg_local,  f.msg_crash,  f.msg_killsent, f.msg_sent,     f.msg_fattach, f.msg_reqrct,
          f.msg_reqaud, f.msg_retrct, f.msg_filereq,  f.msg_rcvd,     f.msg_priv,    f.msg_deleted,
          f.msg_echoed, f.msg_hold,   f.msg_direct,   f.msg_immediate};
}

}  // namespace

std::vector<bool> TMainForm::AttributeTicks() const {
  std::vector<bool> ticks;
  if (const TAttributForm* f = Program.AttributForm) {
    for (const QCheckBox* box : AllBoxes(*f)) ticks.push_back(box->isChecked());
  }
  return ticks;
}

void TMainForm::SetAttributeTicks(const std::vector<bool>& ticks) {
  if (const TAttributForm* f = Program.AttributForm) {
    const std::array<QCheckBox*, 16> boxes = AllBoxes(*f);
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setChecked(i < ticks.size() && ticks[i]);
  }
  ZeigeAttribute();
}

void TMainForm::ZeigeAttribute() {
  QString caption;
  attributeMask_ = 0;
  if (TAttributForm* f = Program.AttributForm) {
    // The boxes in the order of the line, with their weights; f/reqrct and
    // f/reqaud have none and are not shown.
    const std::pair<QCheckBox*, int32_t> boxes[] = {
        {f->msg_local, 1},     {f->msg_crash, 2},    {f->msg_killsent, 4}, {f->msg_sent, 8},
        {f->msg_fattach, 16},  {f->msg_retrct, 32},  {f->msg_filereq, 64}, {f->msg_rcvd, 128},
        {f->msg_priv, 256},    {f->msg_deleted, 512}, {f->msg_echoed, 1024},
    };
    // The netmail strip's boxes follow, in netmail only.
    const std::pair<QCheckBox*, int32_t> netmailBoxes[] = {
        {f->msg_hold, 2048}, {f->msg_direct, 4096}, {f->msg_immediate, 8192}};
    auto show = [&](QCheckBox* box, int32_t weight) {
      if (!box->isChecked()) return;
      caption += "  " + box->text();
      attributeMask_ += weight;
    };
    for (const auto& [box, weight] : boxes) show(box, weight);
    if (IsNetmail()) {
      for (const auto& [box, weight] : netmailBoxes) show(box, weight);
    }
  }
  if (attributeMask_ != 0) {
    SetTextColorValue(AttribPanel, ColorNavy);
    AttribPanel->SetAlignment(Qt::AlignLeft);
  } else {
    SetTextColorValue(AttribPanel, ColorGray);
    AttribPanel->SetAlignment(Qt::AlignCenter);
    caption = "Attribute";
  }
  AttribPanel->SetCaption(caption);
}

void TMainForm::AttribPanelMouseDown() {
  AttribPanel->SetBevels(TPanel::Bevel::Lowered, TPanel::Bevel::None);
  SetBackgroundValue(AttribPanel, ColorBtnFace);
  SetTextColorValue(AttribPanel, attributeMask_ != 0 ? ColorBlue : ColorWhite);
}

void TMainForm::AttribPanelClick() {
  TAttributForm* dialog = Program.AttributForm;
  if (dialog == nullptr) return;
  dialog->ShowNetmailBoxes(IsNetmail());
  CenterOnScreen(dialog);
  Program.Ui.RunModal(*dialog);
}

void TMainForm::AttribPanelMouseUp() {
  AttribPanel->SetBevels(TPanel::Bevel::Raised, TPanel::Bevel::Lowered);
  SetBackgroundValue(AttribPanel, ColorBtnFace);
  ZeigeAttribute();
}
