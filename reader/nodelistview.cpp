// The main window follows the nodelist: the gauge in the status line while
// an index is built, what the build gave in the status line, and the
// nodelist's words on the shown sender once an index is in use.
#include <QProgressBar>

#include "reader/display.h"
#include "reader/mainform.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"

void TMainForm::FollowNodelist() {
  TNodelistService* nodelist = Program.Nodelist.get();
  connect(nodelist, &TNodelistService::progress, this, [this](int percent) {
    NodelistGauge->setValue(percent);
    NodelistGauge->show();
  });
  connect(nodelist, &TNodelistService::finished, this, [this, nodelist] {
    NodelistGauge->hide();
    StatusHint(nodelist->Summary());
    display_->ShowNodeInfo();
  });
}
