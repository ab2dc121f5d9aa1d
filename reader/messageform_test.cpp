#include "reader/messageform.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/colors.h"
#include "reader/linerules.h"
#include "reader/readertest.h"

namespace {

class MessageListTest : public ReaderTest {
 protected:
  // Numbers of the list lines, by position.
  std::vector<int32_t> ListedNumbers() {
    std::vector<int32_t> numbers;
    for (int p = 1; p <= List().Count(); ++p) numbers.push_back(Program().MsgNumberTable[p]);
    return numbers;
  }
  int Messages() {
    int n = 0;
    for (int p = 1; p <= List().Count(); ++p) n += List().LevelAt(p) == 1 ? 1 : 0;
    return n;
  }
  size_t FilesIn(const std::string& name) {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Dir.File(name))) {
      n += entry.path().extension() == ".msg" ? 1 : 0;
    }
    return n;
  }
};

TEST_F(MessageListTest, AnAreaOf250MessagesListsItsFirstHundred) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 250);
  StartProgram();
  OpenArea(n);
  ASSERT_EQ(List().Count(), 100);
  EXPECT_EQ(Messages(), 100);
  for (int p = 1; p <= 100; ++p) ASSERT_EQ(Program().MsgNumberTable[p], p);
  EXPECT_EQ(Program().MsgNumberTable[0], 1);
  EXPECT_EQ(List().LineAt(1), MessageListLine(1, "Hans Meier", "Erika Muster", "Nachricht 1"));
}

TEST_F(MessageListTest, ReplyLinksGiveOneChildLineEachAndFewerMessages) {
  // The first message has no link; the next 50 each reply to the one before
  // (and so have a replied-to message with a link of its own).
  const int n = AddFidoArea("echo");
  for (int i = 1; i <= 80; ++i) {
    SampleMessage m;
    m.Subject = "Nr " + std::to_string(i);
    m.ReplyTo = i >= 2 && i <= 51 ? i - 1 : 0;
    ASSERT_EQ(PostSample(FidoId("echo"), m), i);
  }
  StartProgram();
  OpenArea(n);
  EXPECT_EQ(List().Count(), 101);
  EXPECT_EQ(Messages(), 51);
  EXPECT_EQ(List().LevelAt(1), 1);
  EXPECT_EQ(List().LevelAt(2), 1);
  EXPECT_EQ(List().LevelAt(3), 2);
  EXPECT_EQ(List().LineAt(3), MessageListLine(1, "Hans Meier", "Erika Muster", "Nr 1"));
  // Message 51 at the limit still gets its child line.
  EXPECT_EQ(Program().MsgNumberTable[100], 51);
  EXPECT_EQ(Program().MsgNumberTable[101], 50);
  EXPECT_EQ(List().LevelAt(101), 2);
}

TEST_F(MessageListTest, WhenEveryMessageRepliesFiftyFillAHundredLines) {
  auto store = StartRecording();
  for (int32_t i = 1; i <= 70; ++i) store->Messages[i].ReplyTo = i == 1 ? 70 : i - 1;
  List().BuildMessageList(1);
  EXPECT_EQ(List().Count(), 100);
  EXPECT_EQ(Messages(), 50);
}

TEST_F(MessageListTest, ReplyLinksAreThirtyTwoBitNumbers) {
  auto store = StartRecording();
  store->Messages[40000].Subject = "alt";
  store->Messages[70000].ReplyTo = 40000;
  store->Messages[70000].Subject = "neu";
  List().BuildMessageList(1);
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{40000, 70000, 40000}));
  EXPECT_EQ(List().LineAt(3), MessageListLine(40000, "Hans Meier", "Erika Muster", "alt"));
}

TEST_F(MessageListTest, TheListReadsUnderTheLockInTheOrderOfTheInterface) {
  auto store = StartRecording();
  store->Messages[1];
  store->Messages[3].ReplyTo = 2;  // 2 does not exist: 3 itself is the next one
  store->Clear();
  List().BuildMessageList(1);
  const std::vector<std::string> expected = {
      "AssignPath", "OpenBase", "LockBase", "SeekFrom", "Found",
      "ReadHeader", "GetMsgNumber", "GetFromName", "GetToName", "GetSubject", "GetReplyTo",
      "SeekNext", "Found",
      "ReadHeader", "GetMsgNumber", "GetFromName", "GetToName", "GetSubject", "GetReplyTo",
      "SeekFrom", "ReadHeader", "GetMsgNumber", "GetFromName", "GetToName", "GetSubject",
      "SeekFrom", "SeekNext", "Found",
      "UnlockBase", "CloseBase", "Destroy"};
  EXPECT_EQ(store->Names(), expected);
  // The link to a missing message shows the next existing one; the list
  // goes on from the listed message.
  EXPECT_EQ(store->Args("SeekFrom"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1, 3, 3}));
}

TEST_F(MessageListTest, ALongSenderShiftsTheFollowingColumns) {
  const int n = AddFidoArea("echo");
  SampleMessage m;
  m.From = std::string(35, 'S');
  ASSERT_EQ(PostSample(FidoId("echo"), m), 1);
  StartProgram();
  OpenArea(n);
  const QString line = List().LineAt(1);
  EXPECT_EQ(line, "   1     " + QString(35, 'S') + QString("Erika Muster").leftJustified(30) + "Test");
  EXPECT_EQ(line.indexOf("Erika"), 3 + 6 + 35);
}

TEST_F(MessageListTest, AnAreaThatCannotBeOpenedLeavesTheListEmpty) {
  struct Case {
    std::string full;
    const char* text;
    bool help;
  } cases[] = {
      {"X" + Dir.File("x"), "Message Base unbekannt: X", false},
      {"q" + Dir.File("x"), "Message Base unbekannt: Q", false},
      {"", "Message Base unbekannt: ", false},
      {FidoId("fehlt"), "Fehler beim Öffnen der Area.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    const int n = AddArea("A", "*.MSG", c.full, 1);
    StartProgram();
    OpenArea(n);
    EXPECT_EQ(List().Count(), 0);
    const std::vector<ShownDialog> boxes = Ui.Messages();
    ASSERT_GE(boxes.size(), 1u);
    // The first box is the list's; the display reports its own.
    const ShownDialog& box = boxes[boxes.size() - 2];
    EXPECT_EQ(box.Text, QString::fromUtf8(c.text));
    EXPECT_EQ(box.Icon, MsgIcon::Error);
    EXPECT_EQ(box.Buttons, c.help ? MsgButtons::OkHelp : MsgButtons::Ok);
    EndProgram();
    Ui.Shown.clear();
  }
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
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1, 3}));
  // The display moves on to the next message, which the next delete takes.
  EXPECT_EQ(Main().CurrentMsgNumber(), 3);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");

  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  EXPECT_EQ(FilesIn("echo"), 1u);
  EXPECT_EQ(ListedNumbers(), (std::vector<int32_t>{1}));
}

TEST_F(MessageListTest, DeletingInAnUnknownFormatReportsAndForgetsTheNumber) {
  auto store = StartRecording();
  store->Messages[5];
  // The area's identifier changed by hand, and the area opened again.
  Program().CreateBase = nullptr;
  ASSERT_TRUE(Areas().SetFull(Program().ActiveAreaNumber(), "Z/irgendwo").Ok());
  ASSERT_TRUE(Program().OpenArea(Program().ActiveAreaNumber()));
  Main().SetCurrentMsgNumber(5);
  Ui.Shown.clear();
  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  const std::vector<ShownDialog> boxes = Ui.Messages();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[1].Text, "Falsche Message Base: Z");
  EXPECT_EQ(boxes[2].Text, "Message Base unbekannt: Z");
  EXPECT_EQ(Main().CurrentMsgNumber(), 0);
  EXPECT_EQ(store->Messages.count(5), 1u);
}

TEST_F(MessageListTest, AClickAtTheHundredthLineShowsTheNextPage) {
  const int n = AddFidoArea("echo");
  FillFido("echo", 250);
  StartProgram();
  OpenArea(n);
  // Below the last lines a click only selects.
  ASSERT_TRUE(List().SelectPosition(99));
  List().MsgOutlineClick();
  EXPECT_EQ(Program().MsgNumberTable[1], 1);

  ASSERT_TRUE(List().SelectPosition(100));
  List().MsgOutlineClick();
  EXPECT_EQ(List().Count(), 100);
  EXPECT_EQ(Program().MsgNumberTable[1], 100);
  EXPECT_EQ(Program().MsgNumberTable[100], 199);
  EXPECT_EQ(List().SelectedPosition(), 1);
  ASSERT_TRUE(List().SelectPosition(100));
  List().MsgOutlineClick();
  EXPECT_EQ(Program().MsgNumberTable[1], 199);
  EXPECT_EQ(List().Count(), 52);

  // Entering the list starts again from message 1.
  List().MsgOutlineEnter();
  EXPECT_EQ(Program().MsgNumberTable[1], 1);
  EXPECT_EQ(List().Count(), 100);
}

TEST_F(MessageListTest, FocusFromWithinOrAfterShowingRebuildsButReturningActivationDoesNot) {
  auto store = StartRecording();
  for (int32_t i = 1; i <= 3; ++i) store->Messages[i];
  List().show();
  QApplication::processEvents();
  auto focusIn = [this](Qt::FocusReason reason) {
    QFocusEvent event(QEvent::FocusIn, reason);
    QApplication::sendEvent(List().MsgOutline, &event);
    QApplication::processEvents();
  };
  List().BuildMessageList(3);
  ASSERT_EQ(List().Count(), 1);
  focusIn(Qt::TabFocusReason);
  EXPECT_EQ(List().Count(), 3);
  List().BuildMessageList(3);
  focusIn(Qt::ActiveWindowFocusReason);  // the window comes back
  EXPECT_EQ(List().Count(), 1);
  List().FormShow();
  focusIn(Qt::ActiveWindowFocusReason);  // the first focus after showing
  EXPECT_EQ(List().Count(), 3);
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
  List().MsgOutlineKeyPress('a');
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");
  List().MsgOutlineKeyPress(13);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 2");
}

TEST_F(MessageListTest, LookAndPlacementLiveInTheIniFile) {
  ASSERT_TRUE(Ini().SetNachrichtenHintergrund(ColorSilver).Ok());
  ASSERT_TRUE(Ini().SetNachrichtenFont({ColorRed, "Courier", 12}).Ok());
  ASSERT_TRUE(Ini().SetNachrichtenZusaetze(true).Ok());
  ASSERT_TRUE(Ini().SetNachrichtGeometry({20, 30, 400, 300}).Ok());
  ASSERT_TRUE(Ini().SetNachrichtVisible(true).Ok());
  StartProgram();
  EXPECT_TRUE(List().isVisible());
  EXPECT_EQ(List().pos(), QPoint(20, 30));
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
  EXPECT_TRUE(Ui.Last(ShownDialog::Font)->FontOptions.FixedPitchOnly);
  EXPECT_EQ(Ui.Last(ShownDialog::Font)->FontShown.Name, "Fixed");
  EXPECT_EQ(List().ListFont().Name, "Courier");
  EXPECT_EQ(Ini().NachrichtenFont({}), (FontLook{ColorBlue, "Fixed", 14}));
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
  EXPECT_EQ(Ini().File().ReadString("Nachrichten", "Vordergrund", "-"), "-");

  List().FormClose();
  EXPECT_FALSE(Ini().NachrichtVisible());
  List().move(50, 60);
  List().resize(500, 400);
  EndProgram();
  EXPECT_EQ(Ini().NachrichtGeometry({}), (WindowGeometry{50, 60, 500, 400}));
}

TEST_F(MessageListTest, PopupEntriesAndShortcuts) {
  StartProgram();
  const QList<QAction*> entries = List().MsgPopup->actions();
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[0]->text(), "Schriftart ...\tStrg+S");
  EXPECT_EQ(entries[1]->text(), "Hintergrund ...\tStrg+H");
  EXPECT_EQ(entries[2]->text(), QString::fromUtf8("Zusätze einlesen\tStrg+Z"));
  EXPECT_EQ(entries[3]->text(), "Immer im Vordergrund\tStrg+V");
  EXPECT_EQ(entries[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
  EXPECT_TRUE(entries[2]->isCheckable());
}

}  // namespace
