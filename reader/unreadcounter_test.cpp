// The unread counts of the area list: every format, computed off the GUI
// thread, kept current by the file watch while another process writes, and
// counted anew with F5.
#include "reader/unreadcounter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <atomic>
#include <functional>
#include <future>

#include "msgbase/jam/jamlayout.h"
#include "platform/widgets.h"
#include "reader/bolddelegate.h"
#include "reader/messagelistmodel.h"
#include "reader/nbform.h"
#include "reader/unreadtest.h"

namespace {

class UnreadCountTest : public UnreadTest {
 protected:
  // Runs the change in a process of its own, as a tosser does; true when it
  // succeeded there.
  static bool InAnotherProcess(const std::function<bool()>& change) {
    const pid_t child = fork();
    if (child == 0) _exit(change() ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Areas Eins and Zwei of these formats, with so many messages; their ids.
  std::pair<std::string, std::string> EinsZwei(const Format& one, int inOne, const Format& two,
                                               int inTwo) {
    const std::string a = Id(one.Letter, "eins");
    const std::string b = Id(two.Letter, "zwei");
    Post(a, inOne);
    Post(b, inTwo);
    Add("Eins", one, a);
    Add("Zwei", two, b);
    return {a, b};
  }
  bool UnreadRow(int row) {
    return List().MsgOutline->model()->index(row, 0).data(TMessageListModel::UnreadRole).toBool();
  }
};

TEST_F(UnreadCountTest, EveryFormatShowsUnreadAndTotalAndIsBoldWithUnreadMail) {
  struct Case {
    int posted;
    int32_t lastRead;
    const char* shown;  // after the name
    bool bold;
  } cases[] = {{3, 1, "   2/3", true}, {2, 2, "   0/2", false}, {1, 0, "   1/1", true}};
  for (const Format& format : kFormats) {
    SCOPED_TRACE(format.Type);
    int k = 0;
    for (const Case& c : cases) {
      const std::string name = std::string(1, format.Letter) + std::to_string(++k);
      const std::string id = Id(format.Letter, name);
      Post(id, c.posted);
      SetLastRead(id, c.lastRead);
      Add(name, format, id);
    }
    // A base that does not exist (yet) shows its name alone.
    const std::string missing = std::string(1, format.Letter) +
                                (format.Letter == 'H'   ? "001"
                                 : format.Letter == 'E' ? "0001"
                                                        : "") +
                                Dir.File("fehlt");
    Add("fehlt", format, missing);
    StartProgram();
    for (size_t i = 0; i < std::size(cases); ++i) {
      const int entry = static_cast<int>(i + 1);
      EXPECT_EQ(Entry(entry), QString::fromStdString(std::string(1, format.Letter) +
                                                     std::to_string(entry) + cases[i].shown));
      EXPECT_EQ(Bold(entry), cases[i].bold) << entry;
    }
    EXPECT_EQ(Entry(4), "fehlt");
    EXPECT_FALSE(Bold(4));
    EXPECT_EQ(Counts().Find(missing), nullptr);
    // Counting made nothing: the missing base is still missing.
    std::unique_ptr<TMsgBase> base = CreateMsgBase(format.Letter);
    base->AssignPath(AreaIdLocation(missing));
    EXPECT_FALSE(base->BaseExists());
    EndProgram();
    ASSERT_EQ(EraseFile(Areas().Path()), 0);
  }
}

TEST_F(UnreadCountTest, UnreadEntriesAndMessagesAreDrawnBoldInTheListsFont) {
  const std::string read = Id('S', "gelesen");
  const std::string unread = Id('S', "neu");
  Post(read, 1);
  SetLastRead(read, 1);
  Post(unread, 3);
  SetLastRead(unread, 1);
  Add("Gelesen", kFormats[1], read);
  ASSERT_TRUE(Ini().SetAktiveArea(Add("Neu", kFormats[1], unread)).Ok());
  StartProgram();
  const auto boldAt = [](QAbstractItemView* view, const QModelIndex& index) {
    auto* delegate = dynamic_cast<TBoldDelegate*>(view->itemDelegate());
    EXPECT_NE(delegate, nullptr);
    QStyleOptionViewItem option;
    option.font = view->font();
    delegate->initStyleOption(&option, index);
    EXPECT_EQ(option.font.family(), view->font().family());
    return option.font.bold();
  };
  QListWidget* entries = Program().AreaForm->AreaOutline;
  EXPECT_FALSE(boldAt(entries, entries->model()->index(0, 0)));
  EXPECT_TRUE(boldAt(entries, entries->model()->index(1, 0)));
  QTreeView* messages = List().MsgOutline;
  EXPECT_FALSE(boldAt(messages, messages->model()->index(0, 0)));
  EXPECT_TRUE(boldAt(messages, messages->model()->index(1, 0)));
  EXPECT_TRUE(boldAt(messages, messages->model()->index(2, 0)));
}

TEST_F(UnreadCountTest, CountingAloneWritesNothingAndCountsNothingAgain) {
  int k = 0;
  for (const Format& format : kFormats) {
    const std::string id = Id(format.Letter, std::string("ruhig") + format.Letter);
    Post(id, 2);
    SetLastRead(id, 1);
    Add(std::string("Ruhig ") + format.Type, format, id);
    ++k;
  }
  StartProgram();
  const int counted = Counts().CountsFinished();
  EXPECT_GE(counted, k);
  EXPECT_FALSE(Counts().WatchedPaths().isEmpty());
  // Were counting a change of the files, the watch would count again.
  Counts().SetSettleTime(20);
  QTest::qWait(300);
  EXPECT_TRUE(Counts().Idle());
  EXPECT_EQ(Counts().CountsFinished(), counted);
  for (int n = 1; n <= k; ++n) EXPECT_TRUE(Entry(n).endsWith("   1/2")) << Entry(n).toStdString();
}

TEST_F(UnreadCountTest, WhatAnotherProcessWritesIsSeenThroughTheWatch) {
  // A directory of *.MSG files, and a Squish base changed in place.
  const std::string fido = Id('F', "netmail");
  const std::string squish = Id('S', "echo");
  Post(fido, 2);
  Post(squish, 2);
  SetLastRead(squish, 2);
  Add("Netmail", kFormats[0], fido);
  const int echo = Add("Echo", kFormats[1], squish);
  ASSERT_TRUE(Ini().SetAktiveArea(echo).Ok());
  StartProgram();
  Counts().SetSettleTime(50);
  ASSERT_EQ(Entry(1), "Netmail   2/2");
  ASSERT_EQ(Entry(2), "Echo   0/2");
  ASSERT_EQ(List().Count(), 2);
  EXPECT_FALSE(UnreadRow(1));

  // The tosser brings a message into each area.
  ASSERT_TRUE(InAnotherProcess([&] {
    SampleMessage m;
    m.Subject = "Neu";
    return PostSample(fido, m) != 0 && PostSample(squish, m) != 0;
  }));
  EXPECT_TRUE(EntryBecomes(1, "Netmail   3/3"));
  EXPECT_TRUE(EntryBecomes(2, "Echo   1/3"));
  EXPECT_TRUE(Bold(2));
  // The open area's list has the new message, bold.
  EXPECT_TRUE(QTest::qWaitFor([&] { return List().Count() == 3; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return UnreadRow(2); }, 10000));
  EXPECT_FALSE(UnreadRow(1));
  // The main window counts the new message too, still showing message 2.
  EXPECT_EQ(Main().NumPanel->Caption(), "2 von 3");

  // Another reader reads everything: nothing is unread, nothing bold.
  ASSERT_TRUE(InAnotherProcess([&] {
    SetLastRead(squish, 3);
    return true;
  }));
  EXPECT_TRUE(EntryBecomes(2, "Echo   0/3"));
  EXPECT_FALSE(Bold(2));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !UnreadRow(2); }, 10000));
}

TEST_F(UnreadCountTest, F5CountsEveryAreaAnewInEveryWindow) {
  const auto [a, b] = EinsZwei(kFormats[2], 1, kFormats[0], 1);
  StartProgram();
  ASSERT_EQ(Entry(1), "Eins   1/1");
  // The watch waits so long that only F5 can show a change.
  Counts().SetSettleTime(24 * 3600 * 1000);
  int posted = 1;
  for (QWidget* window :
       {static_cast<QWidget*>(&Main()), static_cast<QWidget*>(Program().AreaForm)}) {
    SCOPED_TRACE(window->objectName().toStdString());
    Post(a, 1, "Erika Muster", ++posted);
    Post(b, 1, "Erika Muster", posted);
    Activate(window);
    PressKey(window, Qt::Key_F5);
    const QString both = QString("   %1/%1").arg(posted);
    EXPECT_TRUE(EntryBecomes(1, "Eins" + both));
    EXPECT_TRUE(EntryBecomes(2, "Zwei" + both));
  }
  // The context menu's entry does the same.
  Post(b, 1, "Erika Muster", ++posted);
  Program().AreaForm->AreaNeuEinlesen->trigger();
  EXPECT_TRUE(EntryBecomes(2, QString("Zwei   %1/%1").arg(posted)));
}

TEST_F(UnreadCountTest, TheCountsReadTheUsersOwnPointerWhereAnotherReaderKeepsOneByName) {
  // Another JAM reader keeps the user's pointer in a record of the name's
  // CRC; the program's own record is behind it.
  ASSERT_TRUE(Ini().SetUserName("Erika Muster").Ok());
  const std::string id = Id('J', "jam");
  Post(id, 5);
  SetLastRead(id, 1);
  {
    std::unique_ptr<TMsgBase> base = CreateMsgBase('J');
    base->AssignPath(AreaIdLocation(id));
    ASSERT_EQ(base->OpenBase(), 0);
    base->PutLastRead(static_cast<int32_t>(jam::NameCrc("Erika Muster")), 4);
    base->CloseBase();
  }
  Add("Jam", kFormats[2], id);
  StartProgram();
  EXPECT_EQ(Entry(1), "Jam   1/5");
  // Under another name in the settings, the program's own pointer counts.
  Ui.AnswerModal([&](QDialog& d) {
    static_cast<TNBForm&>(d).RName->setText("Hans Meier");
    static_cast<TNBForm&>(d).BitBtn2->click();
  });
  Main().Einstellungen1Click();
  EXPECT_TRUE(EntryBecomes(1, "Jam   4/5"));
}

TEST_F(UnreadCountTest, TheCountsKeepToTheirAreasWhenTheListChanges) {
  EinsZwei(kFormats[1], 1, kFormats[1], 2);
  StartProgram();
  const int counted = Counts().CountsFinished();
  ASSERT_EQ(Entry(2), "Zwei   2/2");
  Ui.AnswerMessage(mrYes);
  ASSERT_TRUE(Program().AreaForm->SelectPosition(1));
  Program().AreaForm->AreaEraseClick();
  ASSERT_TRUE(WaitForCounts());
  EXPECT_EQ(Entry(1), "Zwei   2/2");
  // Nothing needed counting again, and the deleted area is no longer watched.
  EXPECT_EQ(Counts().CountsFinished(), counted);
  for (const QString& path : Counts().WatchedPaths()) {
    EXPECT_FALSE(path.endsWith("eins.sqd")) << path.toStdString();
  }
}

TEST_F(UnreadCountTest, TheAreaListShowsTheCountingAndCancelStopsIt) {
  for (int i = 1; i <= 3; ++i) {
    const std::string id = Id('F', "a" + std::to_string(i));
    Post(id, 1);
    Add("A" + std::to_string(i), kFormats[0], id);
  }
  StartProgram();
  TAreaForm& areas = *Program().AreaForm;
  EXPECT_TRUE(areas.CountProgress->text().isEmpty());
  // Asked for all three, cancelled before the worker took more than one.
  Counts().RecountAll();
  EXPECT_EQ(areas.CountProgress->text(), QString::fromUtf8("Ungelesene werden gezählt … 0 von 3"));
  EXPECT_FALSE(areas.CountCancel->isHidden());
  areas.CountCancel->click();
  ASSERT_TRUE(WaitForCounts());
  EXPECT_TRUE(areas.CountProgress->text().isEmpty());
  EXPECT_TRUE(areas.CountCancel->isHidden());
}

TEST_F(UnreadCountTest, CancelDropsWhatWaitsAndTheAreaBeingCountedFinishes) {
  std::vector<std::string> ids;
  for (int i = 1; i <= 3; ++i) {
    ids.push_back(Id('F', "c" + std::to_string(i)));
    Post(ids.back(), i);
  }
  // One worker, kept in its first area until the test lets it go on (also
  // when an assertion ends the test early).
  std::promise<void> go;
  std::shared_future<void> gone = go.get_future().share();
  std::atomic<int> made{0};
  TUnreadCounter counter(
      [&](char letter) {
        if (made++ == 0) gone.wait();
        return CreateMsgBase(letter);
      },
      1);
  // Let go before the counter ends its worker.
  struct Release {
    std::promise<void>& go;
    bool done = false;
    void Now() {
      if (!done) go.set_value();
      done = true;
    }
    ~Release() { Now(); }
  } release{go};
  int idles = 0;
  QObject::connect(&counter, &TUnreadCounter::idle, [&] { ++idles; });
  counter.SetAreas(ids);
  EXPECT_EQ(counter.Asked(), 3);
  EXPECT_FALSE(counter.Idle());
  ASSERT_TRUE(QTest::qWaitFor([&] { return made.load() == 1; }, 10000));
  counter.Cancel();
  EXPECT_EQ(counter.Asked(), 1);
  EXPECT_FALSE(counter.Idle());
  release.Now();
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.Idle(); }, 10000));
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(counter.Done(), 1);
  ASSERT_NE(counter.Find(ids[0]), nullptr);
  EXPECT_EQ(*counter.Find(ids[0]), (AreaCount{1, 1, 0}));
  EXPECT_EQ(counter.Find(ids[1]), nullptr);
  // Asked again, the dropped ones are counted.
  counter.RecountAll();
  ASSERT_TRUE(QTest::qWaitFor([&] { return counter.Idle(); }, 10000));
  EXPECT_EQ(*counter.Find(ids[2]), (AreaCount{3, 3, 0}));
}

}  // namespace
