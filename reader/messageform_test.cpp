/*
 * Drives the message list as a user would and checks what it shows, what it selects and what it
 * asks of the message base. Some tests run on real bases written to a test directory, which shows
 * the effect of files changed by other programs. Others run on a recording store, which logs the
 * calls made to the base, so that order and number of reads can be checked. In both the list and
 * the main window are tied together: showing a message moves the selection, and a double click or
 * Enter shows the selected one. Call counts need a Clear of the store after the messages are
 * filled in. Posted events must be processed before rows that were only painted have their
 * headers.
 */
#include "reader/messageform.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "msgbase/core/fileio.h"
#include "msgbase/factory.h"
#include "platform/colors.h"
#include "platform/widgets.h"
#include "reader/linerules.h"
#include "reader/messagelistmodel.h"
#include "reader/readertest.h"
#include "reader/textbuffer.h"

namespace {

// The helpers look at the list from four sides: the number table, the files on disk, the calls the
// store logged and the rows in the view.
class MessageListTest : public ReaderTest {
 protected:
  // The numbers come from the table the program shares with the list model, so they are there
  // before any header has been read.
  std::vector<int32_t> ListedNumbers() { return Program().MsgNumberTable.Numbers(); }
  size_t FilesIn(const std::string& name) {
    // Counting by extension leaves out whatever else the base keeps in its directory. A missing
    // directory makes the iterator throw, which fails the test.
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.File(name))) {
      n += entry.path().extension() == ".msg" ? 1 : 0;
    }
    return n;
  }
  size_t CallsOf(const RecordingStore& store, const std::string& name) {
    // Counts the calls since the last Clear of the store; the name must match exactly.
    return static_cast<size_t>(std::count_if(store.Calls.begin(), store.Calls.end(),
                                             [&](const SlotCall& c) { return c.Name == name; }));
  }
  // Asked of the view at each call and not kept, so a test always speaks to the model the view has
  // at that moment.
  QAbstractItemModel& Model() { return *List().MsgOutline->model(); }
  // What the view shows on message row r now, without reading anything.
  QString Shown(int row) { return Model().index(row, 0).data().toString(); }
  // The rows the list window shows.
  std::pair<int, int> VisibleRows() {
    // The points lie just inside the upper and lower edge of the viewport. Where no row lies under
    // a point, as below the end of a short list, indexAt gives an invalid index and the row is -1.
    QTreeView* view = List().MsgOutline;
    const int first = view->indexAt(QPoint(1, 1)).row();
    const int last = view->indexAt(QPoint(1, view->viewport()->height() - 2)).row();
    return {first, last};
  }
  void ShowList() {
    // Painting a row that is not read yet only queues the read of its block. The second round of
    // events gives a read queued during the first its turn.
    List().show();
    QApplication::processEvents();
    QApplication::processEvents();
  }
  // The same subject that the filled Fido areas have, for messages put into the recording store by
  // hand.
  static std::string Hello(int i) { return "Nachricht " + std::to_string(i); }
};

// Positions and numbers agree here because the area was filled without gaps: message 250 stands at
// position 250.
TEST_F(MessageListTest, TheWholeAreaIsListedWithNumbersFromTheIndex) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 250);
  StartProgram();
  OpenArea(n);
  ASSERT_EQ(List().Count(), 250);
  for (int p = 1; p <= 250; ++p) ASSERT_EQ(Program().MsgNumberTable[p], p);
  // The two ends of the table differ: position 0 stands for the first message, while a position
  // past the last gives 0, no message.
  EXPECT_EQ(Program().MsgNumberTable[0], 1);
  EXPECT_EQ(Program().MsgNumberTable[251], 0);
  EXPECT_EQ(List().LevelAt(250), 1);
  EXPECT_EQ(List().LevelAt(251), 0);
  EXPECT_EQ(List().LineAt(1), MessageListLine(1, "Hans Meier", "Erika Muster", "Nachricht 1"));
  EXPECT_EQ(List().LineAt(250),
            MessageListLine(250, "Hans Meier", "Erika Muster", "Nachricht 250"));
  // Double click far below the old pages shows that message.
  ASSERT_TRUE(List().SelectPosition(230));
  List().MsgOutlineDblClick();
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 230");
}

TEST_F(MessageListTest, HeadersAreReadAsRowsComeIntoViewAndKeptUntilTheAreaChanges) {
  auto store = StartRecording();
  // Naming a number in the store's map creates that message with default names; only the subject
  // is set, so each row can be told from the others.
  for (int32_t i = 1; i <= 100000; ++i) store->Messages[i].Subject = Hello(i);
  // Drops the calls logged so far but keeps the messages, so that the counts below start with
  // BuildMessageList.
  store->Clear();
  List().BuildMessageList(1);
  ASSERT_EQ(List().Count(), 100000);
  // The numbers come from walking the index: no header is read.
  EXPECT_EQ(CallsOf(*store, "ReadHeader"), 0u);
  // The last number proves that the walk reached the end of the area, although only the index was
  // used.
  EXPECT_EQ(ListedNumbers().back(), 100000);

  ShowList();
  // The first visible row must be 0 and several rows must be in view, or the loop below would
  // prove little.
  const auto [first, last] = VisibleRows();
  ASSERT_EQ(first, 0);
  ASSERT_GT(last, 5);
  for (int row = first; row <= last; ++row) {
    ASSERT_EQ(Shown(row), MessageListLine(row + 1, "Hans Meier", "Erika Muster",
                                          QString::fromStdString(Hello(row + 1))));
  }
  // Only a block around what was seen; a row far below shows its number.
  const size_t read = CallsOf(*store, "ReadHeader");
  // Blocks have 64 rows and no message here is a reply, so a row costs one header. The limit
  // leaves room for three blocks, 192 headers, and is far below the 100000 of the area.
  EXPECT_LE(read, 200u);
  // Even this question queues a read: 70000 / 64 is block 1093, rows 69952 to 70015. Nothing is
  // read until events run, so the row still has empty names and subject.
  EXPECT_EQ(Shown(70000), MessageListLine(70001, {}, {}, {}));

  // Scrolled there, its block is read.
  List().MsgOutline->scrollTo(Model().index(70000, 0), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(Shown(70000), MessageListLine(70001, "Hans Meier", "Erika Muster",
                                          QString::fromStdString(Hello(70001))));
  // The limit is counted from the first reading, so rows between the top and row 70000 cannot have
  // been read on the way.
  EXPECT_LE(CallsOf(*store, "ReadHeader"), read + 200u);

  // Coming back reads nothing again; focus without a change reads nothing.
  store->Clear();
  // The rows at the top are marked as read and keep their lines, so painting them again needs no
  // base.
  List().MsgOutline->scrollToTop();
  QApplication::processEvents();
  // The event is sent straight to the view, so the test does not depend on the desktop really
  // giving the window the focus.
  QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(List().MsgOutline, &focus);
  EXPECT_EQ(CallsOf(*store, "ReadHeader"), 0u);
  // A new walk over the area would show up as SeekNext, even if it read no header.
  EXPECT_EQ(CallsOf(*store, "SeekNext"), 0u);
}

TEST_F(MessageListTest, TheUnreadRoleMarksTheMessagesAboveTheLastReadPointer) {
  auto store = StartRecording();
  for (int32_t i = 1; i <= 5; ++i) store->Messages[i];
  // The pointer is set before the list is built, as the list takes it from the base while it
  // loads.
  store->LastRead = 3;
  List().BuildMessageList(1);
  std::vector<bool> unread;
  for (int row = 0; row < 5; ++row) {
    unread.push_back(Model().index(row, 0).data(TMessageListModel::UnreadRole).toBool());
  }
  // Rows count from 0 and numbers from 1: with the pointer at 3, messages 4 and 5 are unread,
  // which are rows 3 and 4. The message the pointer names counts as read.
  EXPECT_EQ(unread, (std::vector<bool>{false, false, false, true, true}));
  // The roles answer from the number table, so they hold for rows whose headers have not been
  // read.
  EXPECT_EQ(Model().index(3, 0).data(TMessageListModel::NumberRole).toInt(), 4);
}

TEST_F(MessageListTest, AReplyGetsTheRepliedToMessageAsItsChildLine) {
  // 2 replies to 1; 4 to 3, which is gone (the next one, 4 itself, stands
  // in); 6 to a message above 32767.
  auto store = StartRecording();
  store->Messages[1].Subject = "eins";
  store->Messages[2].ReplyTo = 1;
  store->Messages[4].ReplyTo = 3;
  store->Messages[6].ReplyTo = 40000;
  store->Messages[40000].Subject = "alt";
  List().BuildMessageList(1);
  // Numbers have gaps here, so positions and numbers part: position 3 is message 4 and position 4
  // is message 6.
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1, 2, 4, 6, 40000}));
  // Asking for a child line reads the whole block of the row. This first call therefore reads all
  // five messages and inserts the child rows counted further down.
  EXPECT_EQ(List().ChildLineAt(1), "");
  EXPECT_EQ(List().ChildLineAt(2), MessageListLine(1, "Hans Meier", "Erika Muster", "eins"));
  // Message 4 replies to 3. Seeking 3 lands on 4, so the message appears as its own child line,
  // with the default subject.
  EXPECT_EQ(List().ChildLineAt(3), MessageListLine(4, "Hans Meier", "Erika Muster", "Test"));
  EXPECT_EQ(List().ChildLineAt(4), MessageListLine(40000, "Hans Meier", "Erika Muster", "alt"));
  // The view has the child rows, each under its message.
  EXPECT_EQ(Model().rowCount(Model().index(0, 0)), 0);
  EXPECT_EQ(Model().rowCount(Model().index(1, 0)), 1);
  EXPECT_TRUE(Model().hasChildren(Model().index(3, 0)));

  // A child line stands for the replied-to message.
  ASSERT_TRUE(List().SelectChildLine(2));
  EXPECT_EQ(List().SelectedNumber(), 1);
  // Number and position part on a child line: the number is that of message 1, the position that
  // of message 2, under which the line stands.
  EXPECT_EQ(List().SelectedPosition(), 2);
  List().MsgOutlineDblClick();
  EXPECT_EQ(Main().SubjektLabel->text(), "eins");
  EXPECT_EQ(Main().CurrentMsgNumber(), 1);
  // ... and showing it keeps the child line selected.
  EXPECT_EQ(List().MsgOutline->currentIndex().parent().row(), 1);
}

TEST_F(MessageListTest, RowsAreReadUnderTheLockInTheOrderOfTheInterface) {
  // The exact order of calls is compared, so an added, dropped or moved call to the base fails
  // here even when the lines shown stay right.
  auto store = StartRecording();
  store->Messages[1];
  store->Messages[3].ReplyTo = 2;  // 2 does not exist: 3 itself is the next one
  store->Clear();
  List().BuildMessageList(1);
  // Two messages give two rounds of Found and GetMsgNumber, and the third Found ends the walk. The
  // numbers and the highest number are taken under one lock; the last-read pointer is fetched
  // after it. CountMessages, which Load also calls, does not appear in the log.
  const std::vector<std::string> walk = {
      "AssignPath", "OpenBase",    "LockBase",     "SeekFrom", "Found", "GetMsgNumber",
      "SeekNext",   "Found",       "GetMsgNumber", "SeekNext", "Found", "GetHighMsgNumber",
      "UnlockBase", "GetLastRead", "CloseBase",    "Destroy"};
  EXPECT_EQ(store->Names(), walk);
  store->Clear();
  // The line of position 2 is asked for, but its whole block is read, so message 1 is read first.
  EXPECT_EQ(List().LineAt(2), MessageListLine(3, "Hans Meier", "Erika Muster", "Test"));
  // Message 1 needs one seek, as its GetReplyTo gives 0. Message 3 has a link, so a second seek
  // and header follow, and GetMsgNumber tells which message was found. GetHighMsgNumber near the
  // end belongs to the check whether the base has changed.
  const std::vector<std::string> rows = {
      "AssignPath",   "OpenBase",    "LockBase",   "SeekFrom",    "Found",
      "ReadHeader",   "GetFromName", "GetToName",  "GetSubject",  "GetReplyTo",
      "SeekFrom",     "Found",       "ReadHeader", "GetFromName", "GetToName",
      "GetSubject",   "GetReplyTo",  "SeekFrom",   "Found",       "ReadHeader",
      "GetMsgNumber", "GetFromName", "GetToName",  "GetSubject",  "GetHighMsgNumber",
      "UnlockBase",   "CloseBase",   "Destroy"};
  EXPECT_EQ(store->Names(), rows);
  // 1 and 3 are the rows themselves; 2 is the link of message 3, sought as it stands although that
  // message is gone.
  EXPECT_EQ(store->Args("SeekFrom"), (std::vector<std::string>{"1", "3", "2"}));
}

TEST_F(MessageListTest, ACursorThatNeedsTheHeaderForItsNumberIsWalkedWithIt) {
  // A Hudson board knows a message's number only from its header.
  const std::string id = "H001" + Dir.File("hmb");
  const int n = AddTestArea("Hudson", "Hudson", id, 1);
  for (int i = 1; i <= 3; ++i) {
    SampleMessage m;
    m.Subject = Hello(i);
    // PostSample gives the number of the stored message, and 0 means that it was not stored.
    ASSERT_NE(PostSample(id, m), 0);
  }
  StartProgram();
  OpenArea(n);
  // Were the cursor's number taken without reading the header, the walk could not tell these three
  // messages apart.
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(List().LineAt(3), MessageListLine(3, "Hans Meier", "Erika Muster", "Nachricht 3"));
}

TEST_F(MessageListTest, ALongSenderShiftsTheFollowingColumns) {
  const int n = AddFidoArea("echo");
  SampleMessage m;
  // Five characters longer than the 30 to which the next column is padded.
  m.From = std::string(35, 'S');
  ASSERT_EQ(PostSample(FidoId("echo"), m), 1);
  StartProgram();
  OpenArea(n);
  const QString line = List().LineAt(1);
  EXPECT_EQ(line,
            "   1     " + QString(35, 'S') + QString("Erika Muster").leftJustified(30) + "Test");
  // The number part takes 3 + 6 characters and the sender all of its 35, so the receiver starts at
  // 44. Nothing is cut off to keep the columns in line.
  EXPECT_EQ(line.indexOf("Erika"), 3 + 6 + 35);
}

TEST_F(MessageListTest, TheListFollowsTheShownMessage) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 250);
  {
    // The pointer is written through a base of its own, closed and destroyed at the end of the
    // block, so the program started below finds it on disk.
    std::unique_ptr<TMsgBase> base = CreateMsgBase('F');
    base->AssignPath(Dir.File("echo"));
    ASSERT_EQ(base->OpenBase(), 0);
    base->PutLastRead(0, 200);
    base->CloseBase();
  }
  StartProgram();
  OpenArea(n);
  ShowList();
  // The last-read message is shown, and its line is selected and in view.
  ASSERT_EQ(Main().SubjektLabel->text(), "Nachricht 200");
  EXPECT_EQ(List().SelectedPosition(), 200);
  const auto [first, last] = VisibleRows();
  // Message 200 is row 199, as rows count from 0; it has to lie between the first and the last
  // visible row.
  EXPECT_LE(first, 199);
  EXPECT_GE(last, 199);

  // Stepping and other shown messages move the selection with them.
  Main().NextMsg();
  EXPECT_EQ(List().SelectedPosition(), 201);
  Main().ShowSelectedMessage();
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 201");

  // A number that is gone selects the message shown for it, the next one.
  ASSERT_EQ(EraseFile(Dir.File("echo/5.msg")), 0);
  QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(List().MsgOutline, &focus);
  // The focus made the list compare the base with what it had read; the erased file lowers the
  // count, so the area was read anew.
  ASSERT_EQ(List().Count(), 249);
  Main().SetCurrentMsgNumber(5);
  // With 5 gone, message 6 has moved up to position 5. The test goes through the table because
  // position and number no longer agree.
  EXPECT_EQ(Program().MsgNumberTable[static_cast<size_t>(List().SelectedPosition())], 6);
  // No message shown: nothing selected.
  Main().SetCurrentMsgNumber(0);
  EXPECT_EQ(List().SelectedPosition(), 0);

  // A message another program stored meanwhile: the list reads the area
  // anew and selects it.
  SampleMessage m;
  m.Subject = "Neu";
  // The new message gets the number after the highest one; the gap at 5 is not filled.
  ASSERT_EQ(PostSample(FidoId("echo"), m), 251);
  Main().SetCurrentMsgNumber(251);
  // 249 were left and one came in. The highest number is still 251, one more than the count.
  EXPECT_EQ(List().Count(), 250);  // 5 is gone
  EXPECT_EQ(List().SelectedNumber(), 251);
}

TEST_F(MessageListTest, ChangesOfAnotherProgramAreReadWithoutLosingPlaceOrSelection) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 250);
  StartProgram();
  OpenArea(n);
  ShowList();
  // Row 99 is message 100. The selection goes to a different line, 120, so that place and
  // selection are checked apart from each other.
  List().MsgOutline->scrollTo(Model().index(99, 0), QAbstractItemView::PositionAtTop);
  ASSERT_TRUE(List().SelectPosition(120));
  const int32_t top = List().TopNumber();
  // Selecting 120 must not have scrolled the view, or the comparisons below would start from
  // another place.
  ASSERT_EQ(top, 100);

  // Gaining the focus without a change keeps everything as it is.
  QFocusEvent focus(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(List().MsgOutline, &focus);
  EXPECT_EQ(List().TopNumber(), 100);
  EXPECT_EQ(List().SelectedPosition(), 120);

  // The tosser brings two messages and the user deletes one elsewhere.
  for (int i = 0; i < 2; ++i) ASSERT_NE(PostSample(FidoId("echo"), SampleMessage{}), 0);
  ASSERT_EQ(EraseFile(Dir.File("echo/3.msg")), 0);
  QApplication::sendEvent(List().MsgOutline, &focus);
  EXPECT_EQ(List().Count(), 251);
  EXPECT_EQ(List().TopNumber(), 100);
  // Message 120 is now at position 119. Its number is what has to survive, which is why the
  // position is not compared here.
  EXPECT_EQ(List().SelectedNumber(), 120);
  // The new messages are 251 and 252. With 3 gone each stands one position higher, so position 251
  // holds 252.
  EXPECT_EQ(List().LineAt(251), MessageListLine(252, "Hans Meier", "Erika Muster", "Test"));
}

TEST_F(MessageListTest, AnAreaThatCannotBeOpenedShowsOneBoxAndNothingOfTheAreaBefore) {
  // A Squish "base" of garbage bytes.
  std::filesystem::create_directories(Dir.File("kaputt"));
  WriteWholeFile(Dir.File("kaputt/base.sqd"), std::string(600, '\xA7'));
  WriteWholeFile(Dir.File("kaputt/base.sqi"), std::string(36, '\x11'));
  struct Case {
    std::string full;
    QString text;
    MsgButtons buttons;
  } cases[] = {
      {"X" + Dir.File("x"), "Message Base unbekannt: X", MsgButtons::Ok},
      {"q" + Dir.File("x"), "Message Base unbekannt: Q", MsgButtons::Ok},
      {"", "Message Base unbekannt: ", MsgButtons::Ok},
      {"S" + Dir.File("kaputt/base"),
       QString::fromUtf8("Fehler beim Öffnen der Area.\n\nArea: Kaputt\nPfad: ") +
           QString::fromStdString(Dir.File("kaputt/base")) +
           QString::fromUtf8("\nGrund: Der Kopf der Datei .sqd ist unbrauchbar: beschädigt oder "
                             "keine Squish-Base."),
       MsgButtons::OkHelp},
  };
  // Each round starts its own program and first shows a message of a good area; only then does an
  // empty display prove that the bad area cleared it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    const int good = AddFidoArea("echo");
    FillFido("echo", 2);
    const int bad = AddArea("Kaputt", "Squish", c.full, 1);
    StartProgram();
    OpenArea(good);
    ASSERT_EQ(Main().SubjektLabel->text(), "Nachricht 1");
    // Forgets earlier dialogs, so that the count below is that of opening the bad area alone.
    Ui.Shown.clear();
    OpenArea(bad);
    const std::vector<ShownDialog> boxes = Ui.Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, c.text);
    EXPECT_EQ(boxes[0].Icon, MsgIcon::Error);
    EXPECT_EQ(boxes[0].Buttons, c.buttons);
    // List, labels, panel and text must all be empty, and Reply is off, since there is no message
    // left to answer.
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(Main().SubjektLabel->text(), "");
    EXPECT_EQ(Main().VonNameLabel->text(), "");
    EXPECT_EQ(Main().NumPanel->Caption(), "");
    EXPECT_TRUE(BufferLines(Main().Memo1).isEmpty());
    EXPECT_FALSE(Main().ReplyMail->isEnabled());
    // Back in a good area, Reply works again.
    OpenArea(good);
    EXPECT_TRUE(Main().ReplyMail->isEnabled());
    // The program ends before its files are removed. Area list and echo go too, so that the next
    // round fills a new area and not a longer one.
    EndProgram();
    Ui.Shown.clear();
    std::filesystem::remove(Areas().Path());
    std::filesystem::remove_all(Dir.File("echo"));
  }
}

TEST_F(MessageListTest, AStartOnAnAreaThatCannotBeOpenedShowsOneBox) {
  const int n = AddArea("Fremd", "*.MSG", "Z/irgendwo", 1);
  // The area is made the active one before the start, so the program opens it by itself, without a
  // call of OpenArea here.
  ASSERT_TRUE(Ini().SetAktiveArea(n).Ok());
  StartProgram();
  // The main window and the list both depend on this area, yet the failure may be reported only
  // once.
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Message Base unbekannt: Z");
  EXPECT_FALSE(Main().ReplyMail->isEnabled());
}

TEST_F(MessageListTest, ABaseThatDoesNotExistYetIsMadeWhenTheUserWantsIt) {
  struct Case {
    const char* name;
    std::string full;
    std::string made;  // a file or directory there afterwards
  } cases[] = {
      {"*.MSG", FidoId("neu"), Dir.File("neu")},
      {"Squish", "S" + Dir.File("sq/neu"), Dir.File("sq/neu.sqd")},
      {"Jam", "J" + Dir.File("jam/neu"), Dir.File("jam/neu.jhr")},
      {"Hudson", "H007" + Dir.File("hmb"), Dir.File("hmb/msginfo.bbs")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No comes first: it must leave nothing behind, or the round with Yes would find a base and
    // not ask.
    for (int answer : {mrNo, mrYes}) {
      const int n = AddTestArea("Neu", c.name, c.full, 1);
      // The directories for the Squish and Jam files are there beforehand. Making them again in
      // the second round does no harm.
      std::filesystem::create_directories(Dir.File("sq"));
      std::filesystem::create_directories(Dir.File("jam"));
      StartProgram();
      Ui.Shown.clear();
      // The answer has to be set before OpenArea, because the question is asked and answered
      // within that call.
      Ui.AnswerMessage(answer);
      OpenArea(n);
      const std::vector<ShownDialog> boxes = Ui.Messages();
      ASSERT_EQ(boxes.size(), 1u) << answer;
      EXPECT_EQ(boxes[0].Text, "Die Message Base gibt es noch nicht. Anlegen?");
      EXPECT_EQ(boxes[0].Buttons, MsgButtons::YesNo);
      EXPECT_EQ(PathExists(ResolvePathCase(c.made)), answer == mrYes) << answer;
      // A new base holds no messages, so list and display are empty after either answer.
      EXPECT_EQ(List().Count(), 0);
      EXPECT_EQ(Main().SubjektLabel->text(), "");
      EndProgram();
      std::filesystem::remove(Areas().Path());
    }
  }
}

TEST_F(MessageListTest, ANewBaseIsMadeWithoutLimits) {
  auto store = StartRecording();
  // The store now acts as a base that is not there yet, and opening the active area again brings
  // up the question.
  store->Exists = false;
  Ui.AnswerMessage(mrYes);
  Program().OpenArea(Program().ActiveAreaNumber());
  // The store logs both arguments of CreateBase as one text, so this is a single call with two
  // zeros.
  EXPECT_EQ(store->Args("CreateBase"), (std::vector<std::string>{"0,0"}));
  EXPECT_EQ(Ui.Messages().back().Text, "Die Message Base gibt es noch nicht. Anlegen?");
}

TEST_F(MessageListTest, DeletingAsksAndRemovesTheShownMessage) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 3);
  StartProgram();
  OpenArea(n);
  ShowLine(2);
  ASSERT_EQ(Main().CurrentMsgNumber(), 2);

  // No keeps the message.
  Main().DeleteMailClick();
  EXPECT_EQ(Ui.Messages().back().Title, "Nachricht löschen");
  EXPECT_EQ(Ui.Messages().back().Text, "Wirklich löschen ?");
  EXPECT_EQ(Ui.Messages().back().Buttons, MsgButtons::YesNo);
  EXPECT_EQ(FilesIn("echo"), 3u);
  EXPECT_EQ(Main().CurrentMsgNumber(), 2);

  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  EXPECT_EQ(FilesIn("echo"), 2u);
  EXPECT_FALSE(PathExists(Dir.File("echo/2.msg")));
  // The list was read anew after the delete: number 2 is missing and 3 keeps its number.
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1, 3}));
  // The display moves on to the next message, which the next delete takes.
  EXPECT_EQ(Main().CurrentMsgNumber(), 3);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");

  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  EXPECT_EQ(FilesIn("echo"), 1u);
  // Message 3 was the last one, so here no later message can take its place.
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1}));
}

TEST_F(MessageListTest, ADeleteThatCannotBeDoneSaysWhyAndTouchesNoOtherMessage) {
  auto store = StartRecording();
  for (int32_t i = 1; i <= 3; ++i) store->Messages[i];
  List().BuildMessageList(1);

  // The base refuses.
  store->DeleteResult = 5;
  Main().SetCurrentMsgNumber(2);
  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  EXPECT_EQ(
      Ui.Messages().back().Text,
      QString::fromUtf8("Die Nachricht kann nicht gelöscht werden.\n\nGrund: Zugriff verweigert: "
                        "keine Schreibrechte, oder ein anderes Programm sperrt die Base."));
  // The message is still in the store after the refused delete.
  EXPECT_EQ(store->Messages.count(2), 1u);

  // Another program removed it: seeking it would land on the next one.
  store->DeleteResult = 0;
  store->Messages.erase(2);
  Main().SetCurrentMsgNumber(2);
  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  EXPECT_EQ(Ui.Messages().back().Text, "Die Nachricht gibt es nicht mehr.");
  EXPECT_EQ(store->Messages.size(), 2u);
  // The first attempt may have logged a call for 2. A 3 as the last argument would mean that the
  // next message was deleted in its place.
  EXPECT_TRUE(store->Args("DeleteMessage").empty() || store->Args("DeleteMessage").back() == "2");
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1, 3}));
}

TEST_F(MessageListTest, DeletingInAnUnknownFormatReportsAndForgetsTheNumber) {
  auto store = StartRecording();
  store->Messages[5];
  // The area's identifier changed by hand, and the area opened again.
  Program().CreateBase = nullptr;
  ASSERT_TRUE(Areas().SetFull(Program().ActiveAreaNumber(), "Z/irgendwo").Ok());
  Program().OpenArea(Program().ActiveAreaNumber());
  EXPECT_EQ(Ui.Messages().back().Text, "Message Base unbekannt: Z");
  // Opening failed and no message is shown, so a number is set by hand to give the delete
  // something to work on.
  Main().SetCurrentMsgNumber(5);
  Ui.Shown.clear();
  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  // The user's command is answered; the list says nothing more.
  const std::vector<ShownDialog> boxes = Ui.Messages();
  // The first box is the question, the second the error. A third would mean that the list had
  // reported the same area again.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].Text, "Falsche Message Base: Z");
  // The number is dropped, so a further delete does not try the same message again.
  EXPECT_EQ(Main().CurrentMsgNumber(), 0);
  EXPECT_EQ(store->Messages.count(5), 1u);
}

TEST_F(MessageListTest, DoubleClickAndEnterDisplayTheSelectedEntry) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 3);
  StartProgram();
  OpenArea(n);
  ASSERT_TRUE(List().SelectPosition(3));
  List().MsgOutlineDblClick();
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");
  ASSERT_TRUE(List().SelectPosition(2));
  // A key other than Enter leaves the display alone: message 2 is selected, but 3 stays shown.
  // Selecting by itself shows nothing.
  List().MsgOutlineKeyPress('a');
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");
  // 13 is the carriage return that the Enter key gives.
  List().MsgOutlineKeyPress(13);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 2");
}

TEST_F(MessageListTest, LookAndPlacementLiveInTheIniFile) {
  // The settings are written before the start, because the program takes place and visibility of
  // the window from them while it starts.
  ASSERT_TRUE(Ini().SetNachrichtenHintergrund(ColorSilver).Ok());
  ASSERT_TRUE(Ini().SetNachrichtenFont({ColorRed, "Courier", 12}).Ok());
  ASSERT_TRUE(Ini().SetNachrichtenZusaetze(true).Ok());
  ASSERT_TRUE(Ini().SetNachrichtGeometry({20, 30, 400, 300}).Ok());
  ASSERT_TRUE(Ini().SetNachrichtVisible(true).Ok());
  StartProgram();
  EXPECT_TRUE(List().isVisible());
  EXPECT_EQ(List().pos(), QPoint(20, 30));
  // Colour, font and check item are compared after an activation, called by hand so as not to
  // depend on the desktop.
  List().FormActivate();
  EXPECT_EQ(List().ListColor(), ColorSilver);
  EXPECT_EQ(List().ListFont().Name, "Courier");
  EXPECT_EQ(List().ListFont().Color, ColorRed);
  EXPECT_EQ(List().FontDialog1.Size, 12);
  EXPECT_TRUE(List().ShowsZusaetze());

  // Cancelled dialogs still write what they were loaded with.
  ASSERT_TRUE(Ini().SetNachrichtenFont({ColorBlue, "Fixed", 14}).Ok());
  Ui.CancelFont();
  List().Schriftart1Click();
  // The list aligns its columns with spaces, which line up only in a font of fixed width.
  EXPECT_TRUE(Ui.Last(ShownDialog::Font)->FontOptions.FixedPitchOnly);
  EXPECT_EQ(Ui.Last(ShownDialog::Font)->FontShown.Name, "Fixed");
  EXPECT_EQ(List().ListFont().Name, "Courier");
  EXPECT_EQ(Ini().NachrichtenFont({}), (FontLook{ColorBlue, "Fixed", 14}));
  // Starts from what the dialog last held and changes only the name, so colour and size pass
  // through the dialog as they are.
  FontSpec chosen = List().FontDialog1;
  chosen.Name = "Mono";
  Ui.AnswerFont(chosen);
  List().Schriftart1Click();
  EXPECT_EQ(List().ListFont().Name, "Mono");
  EXPECT_EQ(Ini().NachrichtenFont({}).Face, "Mono");

  Ui.AnswerColor(ColorGreen);
  List().Farbe1Click();
  EXPECT_EQ(List().ListColor(), ColorGreen);
  EXPECT_EQ(Ini().NachrichtenHintergrund(0), ColorGreen);

  // The click turns the item over. It was on from the INI file, so it is now off, in the form and
  // in the file.
  List().ZusaetzeClick();
  EXPECT_FALSE(List().ShowsZusaetze());
  EXPECT_FALSE(Ini().NachrichtenZusaetze());
  EXPECT_EQ(Ini().File().ReadString("Nachrichten", "Zusaetze", ""), "0");

  // Stay in front is not stored.
  List().MsgVordergrundClick();
  EXPECT_TRUE(List().StaysInFront());
  EXPECT_TRUE(List().MsgVordergrund->isChecked());
  List().MsgVordergrundClick();
  EXPECT_FALSE(List().StaysInFront());
  // The dash is the default given here, so getting it back shows that no such key was written.
  EXPECT_EQ(Ini().File().ReadString("Nachrichten", "Vordergrund", "-"), "-");

  List().FormClose();
  // Closing stores at once that the window is hidden; place and size follow only when the program
  // ends, so the move below still counts.
  EXPECT_FALSE(Ini().NachrichtVisible());
  List().move(50, 60);
  List().resize(500, 400);
  EndProgram();
  EXPECT_EQ(Ini().NachrichtGeometry({}), (WindowGeometry{50, 60, 500, 400}));
}

TEST_F(MessageListTest, PopupEntriesAndShortcuts) {
  StartProgram();
  const QList<QAction*> entries = List().MsgPopup->actions();
  ASSERT_EQ(entries.size(), 5);
  // Qt shows the text after the tab in the shortcut column of the menu. It is text only; the key
  // that works is checked separately below.
  EXPECT_EQ(entries[0]->text(), "Schriftart ...\tStrg+S");
  EXPECT_EQ(entries[1]->text(), "Hintergrund ...\tStrg+H");
  EXPECT_EQ(entries[2]->text(), QString::fromUtf8("Zusätze einlesen\tStrg+Z"));
  EXPECT_EQ(entries[3]->text(), "Immer im Vordergrund\tStrg+V");
  EXPECT_EQ(entries[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_TRUE(entries[2]->isCheckable());
  // The last entry opens a submenu and has no command of its own.
  ASSERT_NE(entries[4]->menu(), nullptr);
  EXPECT_EQ(entries[4]->text(), "Ansicht");
  QStringList views;
  for (QAction* view : entries[4]->menu()->actions()) views << view->text();
  EXPECT_EQ(views, (QStringList{"Liste", "Threads"}));
}

}  // namespace
