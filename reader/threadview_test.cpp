// The message list's view "Threads" and the thread keys of the main
// window, in both views.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTreeView>

#include "msgbase/core/msgbuilder.h"
#include "msgbase/factory.h"
#include "reader/messagelistmodel.h"
#include "reader/readertest.h"
#include "reader/threadlistmodel.h"

namespace {

class ThreadViewTest : public ReaderTest {
 protected:
  // 1 "Treffen", 2 "Anderes", 3 answers 1 by REPLY, 4 "Re: Anderes",
  // 5 answers 3: the threads 2(4) and 1(3(5)), the newest last; 5 unread.
  void SetUp() override {
    area = AddTestArea("Echo", "Jam", "J" + Dir.File("echo"), 1);
    auto base = CreateMsgBase('J');
    base->AssignPath(Dir.File("echo"));
    ASSERT_EQ(base->CreateBase(0, 0), 0);
    ASSERT_EQ(base->OpenBase(), 0);
    const std::vector<std::tuple<std::string, std::string, std::string>> messages = {
        {"Treffen", "2:240/5 00000001", ""},
        {"Anderes", "2:240/5 00000002", ""},
        {"Re: Treffen", "2:240/5 00000003", "2:240/5 00000001"},
        {"Re: Anderes", "", ""},
        {"Re: Re: Treffen", "2:240/5 00000005", "2:240/5 00000003"}};
    for (const auto& [subject, msgId, reply] : messages) {
      TestMessage m;
      m.Subject = subject;
      if (!msgId.empty()) m.Kludges.push_back("\x01MSGID: " + msgId);
      if (!reply.empty()) m.Kludges.push_back("\x01REPLY: " + reply);
      // 3 is linked to 1 as well: the plain list shows 1 on a line under 3.
      if (subject == "Re: Treffen") m.ReplyTo = 1;
      ASSERT_EQ(Post(*base, m), 0);
    }
    base->PutLastRead(0, 4);
    base->CloseBase();
    ASSERT_TRUE(Ini().SetAktiveArea(area).Ok());
  }

  // The tree as text: numbers, answers in parentheses, bold ones with "*".
  std::string Tree(const QModelIndex& parent = QModelIndex()) {
    QAbstractItemModel* model = List().MsgOutline->model();
    std::string s;
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      s += (row ? " " : "") + std::to_string(index.data(TMessageListModel::NumberRole).toInt());
      if (index.data(Qt::FontRole).value<QFont>().bold()) s += "*";
      if (model->rowCount(index) > 0) s += "(" + Tree(index) + ")";
    }
    return s;
  }

  void CtrlKey(int key) { PressKey(&Main(), key, Qt::ControlModifier); }

  int area = 0;
};

TEST_F(ThreadViewTest, ThreadsAreTreesNewestLastUnreadBoldAndTheViewIsStored) {
  StartProgram();
  EXPECT_FALSE(List().ShowsThreads());
  EXPECT_TRUE(List().AnsichtListe->isChecked());
  List().AnsichtThreads->trigger();
  EXPECT_TRUE(List().ShowsThreads());
  EXPECT_TRUE(Ini().NachrichtenThreads());
  // Read in the background: the list of one line per message meanwhile.
  EXPECT_EQ(List().MsgOutline->model()->rowCount(), 5);
  List().WaitForThreads();
  EXPECT_EQ(Tree(), "2(4) 1*(3(5*))");
  // Lines as in the list, in the message's charset.
  const QModelIndex first = List().MsgOutline->model()->index(0, 0);
  EXPECT_TRUE(first.data().toString().contains("Anderes"));

  // The shown message is selected among the threads, and a picked line shows.
  Main().FirstMailClick();
  EXPECT_EQ(List().SelectedNumber(), 1);
  const QModelIndex three =
      List().MsgOutline->model()->index(0, 0, List().MsgOutline->model()->index(1, 0));
  List().MsgOutline->setCurrentIndex(three);
  List().MsgOutlineDblClick();
  EXPECT_EQ(Main().CurrentMsgNumber(), 3);
  EXPECT_EQ(Main().SubjektLabel->text(), "Re: Treffen");
  // The tosser brings a message: the answer shown stays selected, in the
  // plain list meanwhile and in the threads built anew.
  {
    auto base = CreateMsgBase('J');
    base->AssignPath(Dir.File("echo"));
    ASSERT_EQ(base->OpenBase(), 0);
    TestMessage m;
    m.Subject = "Neu";
    ASSERT_EQ(Post(*base, m), 0);
    base->CloseBase();
  }
  List().CheckForChanges();
  EXPECT_EQ(List().SelectedNumber(), 3);
  List().WaitForThreads();
  EXPECT_EQ(Tree(), "2*(4*) 1*(3(5*)) 6*");
  EXPECT_EQ(List().SelectedNumber(), 3);
  EndProgram();

  // The next start shows the threads again.
  StartProgram();
  EXPECT_TRUE(List().ShowsThreads());
  EXPECT_TRUE(List().AnsichtThreads->isChecked());
  List().WaitForThreads();
  // Showing 3 made it the last read: 4 is unread now.
  EXPECT_EQ(Tree(), "2*(4*) 1*(3(5*)) 6*");
  List().AnsichtListe->trigger();
  EXPECT_FALSE(Ini().NachrichtenThreads());
  EXPECT_EQ(List().MsgOutline->model()->rowCount(), 6);
  EndProgram();
}

TEST_F(ThreadViewTest, StrgArrowsStepThroughThreadsInEitherView) {
  for (bool threads : {false, true}) {
    SCOPED_TRACE(threads ? "threads" : "list");
    ASSERT_TRUE(Ini().SetNachrichtenThreads(threads).Ok());
    StartProgram();
    Activate(&Main());
    Main().FirstMailClick();
    struct Step {
      int key;
      int32_t shown;
    } steps[] = {{Qt::Key_Right, 3},
                 {Qt::Key_Right, 5},
                 {Qt::Key_Right, 5},
                 {Qt::Key_Left, 3},
                 {Qt::Key_Left, 1},
                 {Qt::Key_Left, 1},
                 // 1's thread is the last one.
                 {Qt::Key_Down, 1}};
    for (const Step& s : steps) {
      CtrlKey(s.key);
      EXPECT_EQ(Main().CurrentMsgNumber(), s.shown) << s.key;
      EXPECT_EQ(List().SelectedNumber(), s.shown);
    }
    Main().NextMsg();
    ASSERT_EQ(Main().CurrentMsgNumber(), 2);
    CtrlKey(Qt::Key_Right);
    EXPECT_EQ(Main().CurrentMsgNumber(), 4);
    CtrlKey(Qt::Key_Down);
    EXPECT_EQ(Main().CurrentMsgNumber(), 1);
    // Plain arrows keep their meaning: the next message by number.
    PressKey(&Main(), Qt::Key_Right);
    EXPECT_EQ(Main().CurrentMsgNumber(), 2);
    EndProgram();
  }
}

}  // namespace
