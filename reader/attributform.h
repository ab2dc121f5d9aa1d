// The attribute dialog: one check box per message attribute. The display
// ticks the boxes from the shown message, the attribute line is built from
// them, and they give the attributes of the next saved message: four in
// echomail, every request in netmail. Netmail has three boxes more, for
// the delivery requests without an attribute (hold, direct, immediate),
// shown in a strip of their own below the others.
#pragma once

#include "platform/forms.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TPanel;
class TProgram;

class TAttributForm : public TDialogForm {
  Q_OBJECT
 public:
  explicit TAttributForm(TProgram& program);

  TProgram& Program;

  QLabel* Label1 = nullptr;
  TPanel* Panel1 = nullptr;
  QCheckBox* msg_local = nullptr;
  QCheckBox* msg_crash = nullptr;
  QCheckBox* msg_killsent = nullptr;
  QCheckBox* msg_sent = nullptr;
  QCheckBox* msg_fattach = nullptr;
  QCheckBox* msg_reqrct = nullptr;
  QCheckBox* msg_reqaud = nullptr;
  QCheckBox* msg_retrct = nullptr;
  QCheckBox* msg_filereq = nullptr;
  QCheckBox* msg_rcvd = nullptr;
  QCheckBox* msg_priv = nullptr;
  QCheckBox* msg_deleted = nullptr;
  QCheckBox* msg_echoed = nullptr;
  TPanel* Panel2 = nullptr;  // the netmail strip
  QCheckBox* msg_hold = nullptr;
  QCheckBox* msg_direct = nullptr;
  QCheckBox* msg_immediate = nullptr;
  QPushButton* BitBtn1 = nullptr;

  void FormCreate();
  void FormDestroy();
  // The netmail strip shown (the dialog grows by it) or not.
  void ShowNetmailBoxes(bool shown);
};
