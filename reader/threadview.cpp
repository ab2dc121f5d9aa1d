// The message list's view "Threads" and the main window's thread keys:
// Strg+Rechts and Strg+Links step through the thread of the shown message,
// Strg+Runter goes to the first message of the next thread, in either view.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QTreeView>

#include "msgbase/core/msgbase.h"
#include "msgbase/threads.h"
#include "reader/areabase.h"
#include "reader/charsets.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/messagelistmodel.h"
#include "reader/program.h"
#include "reader/threadlistmodel.h"

void TMessageForm::BuildThreadView() {
  threadModel_ = new TThreadListModel(this);
  Ansicht1 = MsgPopup->addMenu("Ansicht");
  Ansicht1->setObjectName("Ansicht1");
  auto* views = new QActionGroup(Ansicht1);
  AnsichtListe = Ansicht1->addAction("Liste");
  AnsichtListe->setObjectName("AnsichtListe");
  AnsichtThreads = Ansicht1->addAction("Threads");
  AnsichtThreads->setObjectName("AnsichtThreads");
  for (QAction* view : {AnsichtListe, AnsichtThreads}) {
    view->setCheckable(true);
    views->addAction(view);
  }
  threadView_ = Program.Ini().NachrichtenThreads();
  (threadView_ ? AnsichtThreads : AnsichtListe)->setChecked(true);
  if (threadView_) MsgOutline->setModel(threadModel_);
  connect(AnsichtListe, &QAction::triggered, this, [this] { SetThreadView(false); });
  connect(AnsichtThreads, &QAction::triggered, this, [this] { SetThreadView(true); });
}

int32_t TMessageForm::NumberOf(const QModelIndex& index) const {
  if (!index.isValid()) return 0;
  return index.model() == threadModel_ ? threadModel_->NumberAt(index) : model_->NumberAt(index);
}

void TMessageForm::SetThreadView(bool threads) {
  (threads ? AnsichtThreads : AnsichtListe)->setChecked(true);
  if (threads == threadView_) return;
  Program.Remember(Program.Ini().SetNachrichtenThreads(threads), this);
  const int32_t selected = MsgOutline->currentIndex().isValid() ? SelectedNumber() : 0;
  threadView_ = threads;
  if (threads) EnsureThreads();
  MsgOutline->setModel(threads ? static_cast<QAbstractItemModel*>(threadModel_) : model_);
  if (threads) MsgOutline->expandAll();
  if (selected != 0) FollowShownMessage(selected);
}

void TMessageForm::LoadThreads(TMsgBase* base) {
  if (base == nullptr || !threadView_) {
    threadModel_->Clear();
    return;
  }
  threadModel_->Assign(ReadThreadInputs(*base, base->GetLastRead(0), ActiveAreaCharsets(Program)));
  MsgOutline->expandAll();
}

bool TMessageForm::EnsureThreads() {
  if (threadModel_->Built()) return true;
  if (!HasActiveArea(Program)) return false;
  std::unique_ptr<TMsgBase> base = OpenAreaBaseQuietly(Program);
  if (!base) return false;
  threadModel_->Assign(ReadThreadInputs(*base, base->GetLastRead(0), ActiveAreaCharsets(Program)));
  base->CloseBase();
  return true;
}

int32_t TMessageForm::ThreadStep(ThreadMove move, int32_t n) {
  if (n == 0 || !EnsureThreads()) return 0;
  const ThreadForest& forest = threadModel_->Forest();
  switch (move) {
    case ThreadMove::Next:
      return forest.NextInThread(n);
    case ThreadMove::Previous:
      return forest.PreviousInThread(n);
    case ThreadMove::NextThread:
      return forest.FirstOfNextThread(n);
  }
  return 0;
}

bool TMainForm::ThreadKey(int key) {
  TMessageForm* list = Program.MessageForm;
  TMessageForm::ThreadMove move;
  switch (key) {
    case Qt::Key_Right:
      move = TMessageForm::ThreadMove::Next;
      break;
    case Qt::Key_Left:
      move = TMessageForm::ThreadMove::Previous;
      break;
    case Qt::Key_Down:
      move = TMessageForm::ThreadMove::NextThread;
      break;
    default:
      return false;
  }
  if (list == nullptr) return true;
  const int32_t n = list->ThreadStep(move, CurrentMsgNumber());
  if (n == 0) return true;
  list->FollowShownMessage(n);
  ShowSelectedMessage();
  return true;
}
