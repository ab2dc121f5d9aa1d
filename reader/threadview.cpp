// The message list's view "Threads" and the main window's thread keys:
// Strg+Rechts and Strg+Links step through the thread of the shown message,
// Strg+Runter goes to the first message of the next thread, in either view.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMetaObject>
#include <QTreeView>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "msgbase/core/msgbase.h"
#include "msgbase/search.h"
#include "msgbase/threads.h"
#include "platform/text1252.h"
#include "reader/areabase.h"
#include "reader/mainform.h"
#include "reader/messageform.h"
#include "reader/messagelistmodel.h"
#include "reader/program.h"
#include "reader/threadbuild.h"
#include "reader/threadlistmodel.h"

// Defined here, where TThreadBuild is complete, as its deletion needs. That deletion stops and
// joins a running build.
TMessageForm::~TMessageForm() = default;

void TMessageForm::BuildThreadView() {
  threadModel_ = new TThreadListModel(this);
  threadBuild_ = std::make_unique<TThreadBuild>();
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
  // threadView_ is the view chosen, ThreadsShown() the model really in the tree; they differ while
  // a build runs.
  threadView_ = Program.Ini().NachrichtenThreads();
  (threadView_ ? AnsichtThreads : AnsichtListe)->setChecked(true);
  // triggered rather than toggled: setChecked() does not emit it, so SetThreadView can set the
  // check mark without calling itself.
  connect(AnsichtListe, &QAction::triggered, this, [this] { SetThreadView(false); });
  connect(AnsichtThreads, &QAction::triggered, this, [this] { SetThreadView(true); });
}

int32_t TMessageForm::NumberOf(const QModelIndex& index) const {
  if (!index.isValid()) return 0;
  return index.model() == threadModel_ ? threadModel_->NumberAt(index) : model_->NumberAt(index);
}

bool TMessageForm::ThreadsShown() const { return MsgOutline->model() == threadModel_; }

void TMessageForm::SetThreadView(bool threads) {
  (threads ? AnsichtThreads : AnsichtListe)->setChecked(true);
  if (threads == threadView_) return;
  Program.Remember(Program.Ini().SetNachrichtenThreads(threads), this);
  threadView_ = threads;
  if (!threads) {
    // Read before setModel, which drops the current index. The threads stay in threadModel_, and a
    // running build goes on, for a quick way back.
    const int32_t selected = MsgOutline->currentIndex().isValid() ? SelectedNumber() : 0;
    MsgOutline->setModel(model_);
    if (selected != 0) FollowShownMessage(selected);
  } else if (threadModel_->Built()) {
    TakeThreads();
  } else if (!threadBuild_->Running()) {
    // Neither built nor under way. With a build still running nothing is needed here, as
    // ThreadsReady shows its result.
    std::unique_ptr<TMsgBase> base = OpenAreaBaseQuietly(Program);
    LoadThreads(base.get());
    if (base) base->CloseBase();
  }
}

void TMessageForm::LoadThreads(TMsgBase* base) {
  // What was read of the area before is gone; the list of one line per
  // message shows until the threads are there again.
  ++threadGeneration_;
  // Joins the thread, so the window waits until the build has noticed the cancel.
  threadBuild_->Stop();
  const bool shown = ThreadsShown();
  const int32_t selected = shown && MsgOutline->currentIndex().isValid() ? SelectedNumber() : 0;
  if (shown) MsgOutline->setModel(model_);
  threadModel_->Clear();
  if (selected != 0) FollowShownMessage(selected);
  // The old threads are gone by now in either view. In the plain list nothing is built ahead;
  // EnsureThreads reads them when a thread key asks.
  if (base == nullptr || !threadView_) return;
  SearchAreaRef area;
  area.Number = Program.ActiveAreaNumber();
  area.AreaId = Program.ActiveAreaId();
  // As the list read the area (Load), without reading the files again.
  area.Charsets = model_->Charsets();
  area.OwnAddress = Program.Areas().Adresse(area.Number);
  area.UserName = BaseUserName(Program);
  const uint64_t generation = threadGeneration_;
  // base is used only for the last read number, since the build opens its own; the caller may
  // close it right after. The callback runs on the build's thread, so it merely queues
  // ThreadsReady to the window's thread.
  threadBuild_->Start(area, base->GetLastRead(0), [this, generation] {
    QMetaObject::invokeMethod(
        this, [this, generation] { ThreadsReady(generation); }, Qt::QueuedConnection);
  });
}

void TMessageForm::ThreadsReady(uint64_t generation) {
  // A call can be outdated in two ways. If LoadThreads has run since, say from generation 4 to 5,
  // the queued 4 is dropped; otherwise Take would block on the newer build. If WaitForThreads took
  // the result already, the generation still fits but Running() is false.
  if (generation != threadGeneration_ || !threadBuild_->Running()) return;
  std::optional<TThreadBuild::Result> result = threadBuild_->Take();
  if (!result) return;
  threadModel_->Assign(result->Inputs, std::move(result->Forest));
  if (threadView_) TakeThreads();
}

// The threads into the view, the selected message still selected.
void TMessageForm::TakeThreads() {
  if (ThreadsShown()) return;
  const int32_t selected = MsgOutline->currentIndex().isValid() ? SelectedNumber() : 0;
  MsgOutline->setModel(threadModel_);
  // A newly set model starts collapsed, so the expanding comes after setModel.
  MsgOutline->expandAll();
  if (selected != 0) FollowShownMessage(selected);
}

void TMessageForm::WaitForThreads() {
  // Does not wait for the queued call: Take joins the thread, and that call later finds nothing to
  // do.
  if (threadBuild_->Running()) ThreadsReady(threadGeneration_);
}

// Waits for a running build, else uses the threads at hand, else reads them here on the window's
// thread. What it reads stays until LoadThreads clears it, so further key presses cost no reading.
bool TMessageForm::EnsureThreads() {
  WaitForThreads();
  if (threadModel_->Built()) return true;
  if (!HasActiveArea(Program)) return false;
  std::unique_ptr<TMsgBase> base = OpenAreaBaseQuietly(Program);
  if (!base) return false;
  threadModel_->Assign(ReadThreadInputs(*base, base->GetLastRead(0), model_->Charsets()));
  base->CloseBase();
  return true;
}

// 0 means no step: no message shown, no threads to be had, or none in that direction.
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

// Returns whether the key is a thread key, not whether a message was reached: at the end of a
// thread it is still true.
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
  // The list moves first, since ShowSelectedMessage is given no number.
  list->FollowShownMessage(n);
  ShowSelectedMessage();
  return true;
}
