// The message list: every message of the active area, one line each, with
// the message a message replies to as a child line under it. Picking an
// entry displays it in the main window; the selection follows the message
// the main window shows. The window also deletes the current message.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/fonts.h"
#include "platform/forms.h"

class QAction;
class QMenu;
class QModelIndex;
class QTreeView;
class TMessageListModel;
class TMsgBase;
class TThreadListModel;
class TProgram;

class TThreadBuild;

class TMessageForm : public TWindowForm {
  Q_OBJECT
 public:
  explicit TMessageForm(TProgram& program);
  ~TMessageForm() override;

  TProgram& Program;

  QTreeView* MsgOutline = nullptr;
  QMenu* MsgPopup = nullptr;
  QAction* Schriftart1 = nullptr;     // "Schriftart ..."
  QAction* Farbe1 = nullptr;          // "Hintergrund ..."
  QAction* Zusaetze = nullptr;        // "Zusätze einlesen" (check item)
  QAction* MsgVordergrund = nullptr;  // "Immer im Vordergrund" (check item)
  // The font of the list's font dialog.
  FontSpec FontDialog1;

  // The list's look (stored encodings).
  int32_t ListColor() const { return listColor_; }
  void SetListColor(int32_t colour);
  const FontSpec& ListFont() const { return listFont_; }
  void SetListFont(const FontSpec& font);

  // Handlers.
  void FormCreate();
  void FormActivate() override;
  void FormClose() override;
  void FormDestroy();
  void MsgOutlineEnter();
  void MsgOutlineClick();
  void MsgOutlineDblClick();
  void MsgOutlineKeyPress(int character);
  void Schriftart1Click();
  void Farbe1Click();
  void ZusaetzeClick();
  void MsgVordergrundClick();

  // Reads the active area anew: every message of it, the headers as their
  // lines come into view. The first message numbered start or above comes
  // into view.
  void BuildMessageList(int32_t start);
  // Reads the area anew, keeping the selected message and the message at
  // the top of the view where they still exist.
  void Refresh();
  // Refresh when another program changed the base since it was read.
  void CheckForChanges();
  // Selects the line of message n (the main window shows it), or of the
  // next one when n is not listed; 0 selects nothing.
  void FollowShownMessage(int32_t n);
  // The same for a message to be shown; false when no line was selected
  // (the area holds nothing from n on).
  bool SelectMessage(int32_t n);
  // The area's last-read pointer moved: the messages above it are drawn
  // bold.
  void SetLastRead(int32_t lastRead);
  // Deletes the message shown in the main window; false when there was
  // none, its base did not open or the delete failed (the error has been
  // shown).
  bool DeleteCurrentMessage();

  // Positions count the messages from 1 (child lines are not positions);
  // 0 is none.
  int Count() const;
  // The position of the selected line's message (for a child line, of the
  // message it stands under); 0 when none is selected.
  int SelectedPosition() const;
  // Selects message p (0 selects the first); false when there is no such
  // message.
  bool SelectPosition(int p);
  // 1 for a message position, 0 when there is none.
  int LevelAt(int p) const;
  // The line of message p and the child line under it ("" when none).
  QString LineAt(int p);
  QString ChildLineAt(int p);
  // Selects the child line of message p; false when it has none.
  bool SelectChildLine(int p);
  // The number of the selected line's message (a child line: the
  // replied-to message); message 1 when nothing is selected.
  int32_t SelectedNumber() const;
  // The number of the message at the top of the view; 0 when empty.
  int32_t TopNumber() const;
  // Control and SEEN-BY lines are kept in the display.
  bool ShowsZusaetze() const;
  bool StaysInFront() const;

  // The view "Threads" beside the list of one line per message, chosen in
  // the context menu's "Ansicht" and stored in VARNEL.INI (threadview.cpp).
  QMenu* Ansicht1 = nullptr;
  QAction* AnsichtListe = nullptr;    // "Liste"
  QAction* AnsichtThreads = nullptr;  // "Threads"
  bool ShowsThreads() const { return threadView_; }
  void SetThreadView(bool threads);
  // The threads are read in the background, the list of one line per
  // message shown until they are there; waits for them (tests).
  void WaitForThreads();
  // The thread keys from message n: the next and previous message of its
  // thread, the first of the next thread; 0 where there is none. The
  // threads are read when needed, in either view.
  enum class ThreadMove { Next, Previous, NextThread };
  int32_t ThreadStep(ThreadMove move, int32_t n);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetStaysInFront(bool inFront);
  // Reads the area into the model; false when its base did not open.
  bool Load();
  void Select(const QModelIndex& index);
  void ShowAtTop(int32_t number);
  // threadview.cpp: the menu, the threads of the open base (read when the
  // view shows them, else forgotten), the number of a row of either model.
  void BuildThreadView();
  void LoadThreads(TMsgBase* base);
  bool EnsureThreads();
  void ThreadsReady(uint64_t generation);
  void TakeThreads();
  int32_t NumberOf(const QModelIndex& index) const;
  bool ThreadsShown() const;

  TThreadListModel* threadModel_ = nullptr;
  std::unique_ptr<TThreadBuild> threadBuild_;
  uint64_t threadGeneration_ = 0;
  bool threadView_ = false;

  TMessageListModel* model_ = nullptr;
  int32_t listColor_;
  FontSpec listFont_;
  bool entering_ = false;
};
