// The attribute dialog: one check box per message attribute. The display
// ticks the boxes from the shown message, the attribute line is built from
// them, and four of them give the attributes of the next saved message.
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
  QPushButton* BitBtn1 = nullptr;

  void FormCreate();
  void FormDestroy();
};
