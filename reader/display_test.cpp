/*
 * Drives the reader's main window through its own handlers, buttons and keys, and compares header
 * labels, text buffer, number panel and stored last-read pointer with what was posted. Most tests
 * add an area, post messages to it as files and set its pointer, and only then start the program
 * and open the area, because opening decides which message is shown. A recording base takes the
 * place of the files where the order of calls or very large numbers matter, and a recording canvas
 * where drawing does. Dialogs are answered from the Ui object, so an answer has to be given before
 * the command that asks for it.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "msgbase/factory.h"
#include "msgbase/core/fileio.h"
#include "platform/colors.h"
#include "platform/recordingcanvas.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/readertest.h"
#include "reader/textbuffer.h"

namespace {

// The byte that opens a control line. Joining it with + keeps it apart from the text behind it: a
// hex escape takes in every hex digit that follows, so a name starting with A to F written
// directly after it would change the character.
const std::string K = "\x01";

class DisplayTest : public ReaderTest {
 protected:
  // Reads the pointer through a second base opened on the same path, so it sees what was stored
  // and not what the window remembers. The open is checked with EXPECT because gtest's ASSERT
  // macros return without a value and cannot stand in a function that returns one.
  int32_t LastReadOf(const std::string& name) {
    auto base = CreateMsgBase('F');
    base->AssignPath(Dir.File(name));
    EXPECT_EQ(base->OpenBase(), 0);
    return base->GetLastRead(0);
  }
  // Has to run before OpenArea when a test wants to choose the message shown on opening. A failed
  // ASSERT here leaves only this helper; the calling test runs on.
  void PutLastReadOf(const std::string& name, int32_t n) {
    auto base = CreateMsgBase('F');
    base->AssignPath(Dir.File(name));
    ASSERT_EQ(base->OpenBase(), 0);
    base->PutLastRead(0, n);
  }
  QStringList Buffer() { return BufferLines(Main().Memo1); }
  TAttributForm& Boxes() { return *Program().AttributForm; }
};

TEST_F(DisplayTest, TheLastReadMessageFillsTheHeaderWithoutMovingThePointer) {
  const int n = AddFidoArea("net", 0);
  for (int i = 1; i <= 3; ++i) {
    SampleMessage m;
    m.MailType = MailTypeNet;
    // The literal is split after the second escape because the following "e" is a hex digit and
    // would otherwise be read as part of it. The two bytes are the single-byte codes of ü and ß,
    // which the header has to show as proper Unicode.
    m.Subject = "Gr\xFC\xDF" "e " + std::to_string(i);
    m.Lines = {"Zeile " + std::to_string(i)};
    // PostSample returns the number the message got. Checking it here lets the rest of the test
    // name messages by number.
    ASSERT_EQ(PostSample(FidoId("net"), m), i);
  }
  // A pointer in the middle tells the last-read message apart from both the first and the last
  // one.
  PutLastReadOf("net", 2);
  StartProgram();
  OpenArea(n);
  EXPECT_EQ(Main().VonNameLabel->text(), "Hans Meier");
  EXPECT_EQ(Main().AnNameLabel->text(), "Erika Muster");
  EXPECT_EQ(Main().SubjektLabel->text(), QString::fromUtf8("Grüße 2"));
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
  EXPECT_EQ(Main().AnAdressLabel->text(), "2:2448/300.7");
  EXPECT_EQ(Main().VonZeitLabel->text(), "03-07-96   09:05");
  EXPECT_EQ(Main().NumPanel->Caption(), "2 von 3");
  EXPECT_EQ(Main().CurrentMsgNumber(), 2);
  // The addressing lines of the netmail are control lines: hidden. (The
  // format gives an empty line after the last line break of the text.)
  EXPECT_EQ(Buffer(), (QStringList{"Zeile 2", ""}));
  EXPECT_EQ(LastReadOf("net"), 2);

  // Displaying by the list stores the last-read pointer.
  ShowLine(3);
  EXPECT_EQ(Main().SubjektLabel->text(), QString::fromUtf8("Grüße 3"));
  EXPECT_EQ(LastReadOf("net"), 3);
}

TEST_F(DisplayTest, EchomailShowsNoRecipientAddress) {
  const int n = AddFidoArea("echo", 1);
  FillFido("echo", 1);
  StartProgram();
  OpenArea(n);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 1");
  EXPECT_EQ(Main().AnAdressLabel->text(), "");
}

TEST_F(DisplayTest, TheMsgIdOriginWinsAndAdditionsAreHiddenUnlessWanted) {
  const int n = AddFidoArea("echo", 1);
  SampleMessage m;
  // Three sender addresses compete: 2:240/99 in the header, 2:240/5.1 in the first MSGID line and
  // 2:240/5.7 in the second. The last MSGID line wins, so 2:240/5.7 is expected, although both
  // lines are hidden from the text.
  m.Orig = {2, 240, 99, 0};
  m.Lines = {K + "MSGID: 2:240/5.1 1a2b3c4d", "Hallo", K + "MSGID: 2:240/5.7 00000001", "SEEN-BY: 240/5 99",
             K + "PATH: 240/5", "Tsch\xFC\xDF"};
  ASSERT_EQ(PostSample(FidoId("echo"), m), 1);
  SampleMessage onlyKludges;
  onlyKludges.Lines = {K + "MSGID: 2:240/5.2 1", K + "PID: x"};
  ASSERT_EQ(PostSample(FidoId("echo"), onlyKludges), 2);
  StartProgram();
  OpenArea(n);
  ShowLine(1);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.7");
  EXPECT_EQ(Buffer(), (QStringList{"Hallo", QString::fromUtf8("Tschüß"), ""}));

  // A message of control lines only shows an empty text area.
  ShowLine(2);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.2");
  EXPECT_EQ(Buffer().join("").trimmed(), "");

  // "Zusätze einlesen" keeps them and shows the selected entry again.
  ASSERT_TRUE(List().SelectPosition(1));
  // The text area still shows message 2 while position 1 is selected. The click reads the selected
  // entry anew, which is why the selection has to be set first.
  List().ZusaetzeClick();
  // The six posted lines plus the empty one after the last line break. With the additions hidden,
  // four of the six drop out and three lines remain.
  EXPECT_EQ(Buffer().size(), 7);
  EXPECT_EQ(Buffer().at(3), "SEEN-BY: 240/5 99");
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.7");
}

TEST_F(DisplayTest, WithoutMsgIdTheSenderIsTheCompleteHeaderOrTheOriginLine) {
  const int n = AddFidoArea("echo", 1);
  SampleMessage zeros;  // a tosser's header without net and node
  // A header of zeros gives no usable address, so the one in brackets at the end of the Origin
  // line is taken.
  zeros.Orig = {0, 0, 0, 0};
  zeros.Lines = {"Hallo", "--- Tosser", " * Origin: Demo (2:2448/300.7)"};
  ASSERT_EQ(PostSample(FidoId("echo"), zeros), 1);
  SampleMessage header;  // net and node; the zone is the area's own address's
  // Net and node are enough for the header to win over the Origin line's 2:2448/300.7. Only the
  // zone is filled in, giving 2:240/7; a point of 0 is not written out.
  header.Orig = {0, 240, 7, 0};
  header.Lines = {"Hallo", " * Origin: Demo (2:2448/300.7)"};
  ASSERT_EQ(PostSample(FidoId("echo"), header), 2);
  StartProgram();
  OpenArea(n);
  ShowLine(1);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:2448/300.7");
  ShowLine(2);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/7");
}

TEST_F(DisplayTest, TheDisplayCallsTheBaseInTheOrderOfTheInterface) {
  auto store = StartRecording();
  // Number 4 stands at list position 1, so the recorded argument "0,4" further down shows that the
  // pointer gets the message's number and not its position.
  store->Messages[4].Lines = {"a", "b"};
  List().BuildMessageList(1);
  ASSERT_TRUE(List().SelectPosition(1));
  // Drops the calls made by building the list and selecting, so that the comparison covers the
  // display's calls alone. The messages themselves stay in the store.
  store->Clear();
  Main().ShowSelectedMessage();
  // The pointer is stored once the message is found, with its own number.
  const std::vector<std::string> expected = {
      "AssignPath",  "OpenBase",    "SeekFrom",    "Found",       "ReadHeader",  "GetMsgNumber",
      "PutLastRead", "GetFromName", "GetToName",   "GetSubject",  "GetOrigAddr", "GetDestAddr",
      "RewindText",  "NextTextLine", "NextTextLine", "GetDateText", "GetTimeText",
      "GetHighMsgNumber", "CloseBase", "Destroy"};
  // The whole sequence is compared, so an added, missing or moved call fails the test. Two text
  // lines take exactly two NextTextLine calls, with no extra read to find the end, and the highest
  // number is fetched while the base is still open.
  EXPECT_EQ(store->Names(), expected);
  EXPECT_EQ(store->Args("PutLastRead"), std::vector<std::string>{"0,4"});
  EXPECT_EQ(store->Args("NextTextLine"), (std::vector<std::string>{"90", "90"}));

  store->Clear();
  store->LastRead = 4;
  Main().ShowLastReadMessage();
  // Index 2 is the first call after AssignPath and OpenBase. This way of showing a message starts
  // from the stored pointer and must not write it back.
  EXPECT_EQ(store->Names()[2], "GetLastRead");
  EXPECT_EQ(store->Args("PutLastRead").size(), 0u);
  EXPECT_EQ(Main().CurrentMsgNumber(), 4);
}

TEST_F(DisplayTest, LinesAreDrawnInTheirClassColoursWithThePitchRule) {
  StartProgram();
  Main().ColorHintergrund = ColorSilver;
  SetBufferLines(Main().Memo1, {"Hallo", " HM> Zitat", "--- Varnel 0.35", " * Origin: Demo (2:240/5)",
                                QString(QChar(0x01)) + "PID: x", "SEEN-BY: 240/5", "----"});
  // Character height and the line pitch it has to give: one pixel more at 12, two more at 15 and
  // 16. At height 15 the third line is therefore drawn at 2 + 2 * 17 = 36.
  struct Case {
    int height;
    int pitch;
  } cases[] = {{12, 13}, {15, 17}, {16, 18}};
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    canvas.SetTextHeight(c.height);
    Main().PaintBox1Paint(canvas);
    const std::vector<CanvasOp> texts = canvas.Texts();
    // Seven buffer lines and one empty line drawn after them. ASSERT stops here on a wrong count,
    // before positions are compared line by line.
    ASSERT_EQ(texts.size(), 8u);
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i].X, 3);
      EXPECT_EQ(texts[i].Y, 2 + static_cast<int>(i) * c.pitch);
      EXPECT_EQ(texts[i].FontUsed.Name, Main().FontDialog1.Name);
    }
    // The scroll range counts the seven buffer lines without the empty one at the end: 7 * 13 = 91
    // at height 12.
    EXPECT_EQ(Main().ScrollBox1->Range(), 7 * c.pitch);
    EXPECT_EQ(Main().ScrollBox1->Increment(), c.pitch);
    EXPECT_FALSE(Program().Painting);
  }
  RecordingCanvas canvas;
  canvas.SetTextHeight(12);
  Main().PaintBox1Paint(canvas);
  // The font is set first and the background filled second. A fill after the texts would paint
  // over them.
  ASSERT_EQ(canvas.Ops().front().What, CanvasOp::Font);
  const CanvasOp& fill = canvas.Ops()[1];
  EXPECT_EQ(fill.What, CanvasOp::Fill);
  EXPECT_EQ(fill.Colour, ColorSilver);
  const std::vector<CanvasOp> texts = canvas.Texts();
  // One colour for each drawn line, in buffer order: plain text, quote, tearline, origin, two
  // control lines sharing one colour, plain text, and the empty last line. The seventh line,
  // "----", has one hyphen too many for a tearline and keeps the text colour.
  const int32_t expected[] = {ColorBlack, ColorBlue, ColorRed, ColorGreen, ColorGray, ColorGray, ColorBlack,
                              ColorBlack};
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].Colour, expected[i]) << i;
  EXPECT_EQ(texts.back().Str, "");
}

TEST_F(DisplayTest, SteppingGoesFromTheShownMessageThroughTheArea) {
  const int n = AddFidoArea("echo", 1);
  FillFido("echo", 2);
  SampleMessage reply;
  reply.Subject = "Nachricht 3";
  // Links message 3 to message 1 as a reply. Stepping must ignore the link and go by number, so
  // the way back from 4 is 3, 2, 1.
  reply.ReplyTo = 1;
  reply.Lines = {"Text 3"};
  ASSERT_EQ(PostSample(FidoId("echo"), reply), 3);
  SampleMessage fourth;
  fourth.Subject = "Nachricht 4";
  fourth.Lines = {"Text 4"};
  ASSERT_EQ(PostSample(FidoId("echo"), fourth), 4);
  PutLastReadOf("echo", 3);
  StartProgram();
  OpenArea(n);
  // Messages 1, 2, 3 (with its child line 1), 4; the last-read message 3 is
  // shown.
  ASSERT_EQ(List().Count(), 4);
  ASSERT_EQ(Main().CurrentMsgNumber(), 3);
  // Each step: the control, and the message it shows (0: nothing happens).
  struct Step {
    const char* what;
    std::function<void()> act;
    int32_t shown;
  };
  // Makes a step that presses a key. The key code is captured by value because the returned
  // function runs long after this call has ended.
  const auto key = [this](int k) { return [this, k] { PressKey(&Main(), k); }; };
  const Step steps[] = {
      {"next from the shown message", [this] { Main().NextMsg(); }, 4},
      {"next on the last", [this] { Main().NextMail->click(); }, 0},
      {"previous: no child line", key(Qt::Key_Left), 3},
      {"previous", [this] { Main().LastMail->click(); }, 2},
      {"previous", [this] { Main().LastMsg(); }, 1},
      {"previous on the first", key(Qt::Key_Left), 0},
      {"next", key(Qt::Key_Right), 2},
      {"the last message", [this] { Main().EndMail->click(); }, 4},
      {"the first message", [this] { Main().FirstMail->click(); }, 1},
  };
  Activate(&Main());
  // Carries the shown number from step to step and stays unchanged where a step does nothing. The
  // sequence runs from 3 over 4, 4, 3, 2, 1, 1, 2, 4 to 1.
  int32_t expected = 3;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Stepping beyond either end has to be silent, so the number of dialogs shown may not grow in
    // any step.
    const size_t shownBefore = Ui.Shown.size();
    // Overwrites the text with a marker. Without it, a step that does nothing could not be told
    // from one that shows the same message again.
    SetBufferLines(Main().Memo1, {"wie zuvor"});
    step.act();
    EXPECT_EQ(Ui.Shown.size(), shownBefore);
    if (step.shown == 0) {
      // Nothing happens: the text stays as it was.
      EXPECT_EQ(Buffer(), QStringList{"wie zuvor"});
    } else {
      expected = step.shown;
      EXPECT_EQ(Buffer().first(), "Text " + QString::number(expected));
    }
    EXPECT_EQ(Main().CurrentMsgNumber(), expected);
    EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht " + QString::number(expected));
    EXPECT_EQ(Main().NumPanel->Caption(), QString::number(expected) + " von 4");
    // The list's selection follows.
    EXPECT_EQ(List().SelectedNumber(), expected);
    // Stepping stores what it shows as last read.
    if (step.shown != 0) {
      EXPECT_EQ(LastReadOf("echo"), expected);
    }
  }
  // What the list shows again is the shown message.
  Main().NextMsg();
  List().ZusaetzeClick();
  EXPECT_EQ(Main().CurrentMsgNumber(), 2);
}

TEST_F(DisplayTest, NoMessageShowsNoHeaderAndDisablesWhatNeedsOne) {
  // The second case posts three messages, sets the pointer to 3 and erases file 3. Nothing exists
  // at or after 3, so the display is empty, yet stepping back still starts from 3 and finds 2.
  struct Case {
    const char* what;
    int messages;
    int32_t lastRead;
    bool eraseLast;
    int32_t previous;  // what Previous shows from there (0: nothing)
  } cases[] = {
      {"an empty area", 0, 0, false, 0},
      {"the last-read message was deleted, and was the last", 3, 3, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = AddFidoArea("echo", 1);
    // The directory has to exist even where no message is posted, since opening a base that is not
    // there asks whether to create it.
    ASSERT_TRUE(std::filesystem::create_directories(Dir.File("echo")));
    FillFido("echo", c.messages);
    if (c.lastRead != 0) PutLastReadOf("echo", c.lastRead);
    if (c.eraseLast) {
      ASSERT_EQ(EraseFile(Dir.File("echo/" + std::to_string(c.messages) + ".msg")), 0);
    }
    StartProgram();
    OpenArea(n);
    for (QLabel* label : {Main().VonNameLabel, Main().AnNameLabel, Main().SubjektLabel,
                          Main().VonAdressLabel, Main().AnAdressLabel, Main().VonZeitLabel}) {
      EXPECT_EQ(label->text(), "") << label->objectName().toStdString();
    }
    EXPECT_EQ(Main().NumPanel->Caption(), "");
    EXPECT_EQ(Main().AttribPanel->Caption(), "Attribute");
    EXPECT_EQ(Main().CurrentMsgNumber(), 0);
    EXPECT_FALSE(Main().HasMessage());
    for (QToolButton* b : {Main().ReplyMail, Main().DeleteMail, Main().PrintMail}) {
      EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_FALSE(Main().Antworten1->isEnabled());
    EXPECT_FALSE(Main().Drucken1->isEnabled());
    EXPECT_TRUE(Main().WriteMail->isEnabled());
    // Calls the handler directly, past the disabled button, so the handler itself has to refuse
    // when no message is shown.
    Main().ReplyMailClick();
    EXPECT_FALSE(Main().InEditMode());
    // Stepping starts where the pointer stood.
    Main().LastMsg();
    EXPECT_EQ(Main().CurrentMsgNumber(), c.previous);
    EXPECT_EQ(Main().HasMessage(), c.previous != 0);
    EXPECT_EQ(Main().ReplyMail->isEnabled(), c.previous != 0);
    EndWithoutAreas();
    // Each pass uses the same area name. Message files left behind would be counted into the next
    // case.
    std::filesystem::remove_all(Dir.File("echo"));
  }
}

// No pointer is stored here. The search takes the first message at or after the pointer, so from 0
// it reaches message 1, and panel and current number must say 1 and not 0.
TEST_F(DisplayTest, APointerOfZeroShowsTheFirstMessageUnderItsNumber) {
  const int n = AddFidoArea("echo", 1);
  FillFido("echo", 4);
  StartProgram();
  OpenArea(n);
  EXPECT_EQ(Main().NumPanel->Caption(), "1 von 4");
  EXPECT_EQ(Main().CurrentMsgNumber(), 1);
  EXPECT_TRUE(Main().DeleteMail->isEnabled());
}

TEST_F(DisplayTest, DeletingMovesOnToTheNextMessage) {
  const int n = AddFidoArea("echo", 1);
  FillFido("echo", 3);
  StartProgram();
  OpenArea(n);
  ShowLine(2);
  // Each deletion of the shown message, and what is shown after it
  // (0: nothing, the display cleared).
  for (const int32_t next : {3, 1, 0}) {
    SCOPED_TRACE(next);
    // Read before the click, because the deletion moves the current number on to the next message.
    const int32_t deleted = Main().CurrentMsgNumber();
    Ui.AnswerMessage(mrYes);
    Main().DeleteMailClick();
    EXPECT_FALSE(PathExists(Dir.File("echo/" + std::to_string(deleted) + ".msg")));
    EXPECT_EQ(Main().CurrentMsgNumber(), next);
    EXPECT_EQ(Main().HasMessage(), next != 0);
    EXPECT_EQ(Main().SubjektLabel->text(),
              next != 0 ? "Nachricht " + QString::number(next) : QString());
    if (next != 0) {
      EXPECT_EQ(LastReadOf("echo"), next);
    }
  }
  // A deleted message cannot be replied to, nor deleted again.
  EXPECT_FALSE(Main().ReplyMail->isEnabled());
  EXPECT_FALSE(Main().DeleteMail->isEnabled());
  Main().ReplyMailClick();
  EXPECT_FALSE(Main().InEditMode());
}

TEST_F(DisplayTest, TheNumberPanelFitsItsCaption) {
  auto store = StartRecording();
  store->Messages[99990].Subject = "weit hinten";
  // Naming the entry is enough to create it. With just a few messages in the store the caption
  // still ends in 100000: the second figure is the highest number, not a count.
  store->Messages[100000];
  store->LastRead = 99990;
  Main().ShowLastReadMessage();
  const QString caption = Main().NumPanel->Caption();
  ASSERT_EQ(caption, "99990 von 100000");
  EXPECT_GE(Main().NumPanel->contentsRect().width() - 6,
            Main().NumPanel->fontMetrics().horizontalAdvance(caption));
  // A short caption keeps the design width.
  store->LastRead = 1;
  // Takes away the highest number, so the caption becomes shorter. The panel has to return to its
  // design width and not keep the room the longer caption needed.
  store->Messages.erase(100000);
  store->Messages[1];
  Main().ShowLastReadMessage();
  EXPECT_EQ(Main().NumPanel->width(), 107);
}

TEST_F(DisplayTest, ControlLinesShowTheirMarkAsAnAtSign) {
  const int n = AddFidoArea("echo", 1);
  SampleMessage m;
  m.Lines = {K + "MSGID: 2:240/5.1 1a2b3c4d", "Hallo"};
  ASSERT_EQ(PostSample(FidoId("echo"), m), 1);
  StartProgram();
  OpenArea(n);
  List().ZusaetzeClick();
  ASSERT_TRUE(List().ShowsZusaetze());
  // The buffer keeps the control byte as stored. The at sign appears only in what is drawn, so
  // code reading the buffer still finds the original mark.
  ASSERT_EQ(Buffer().first(), QString::fromStdString(K + "MSGID: 2:240/5.1 1a2b3c4d"));
  RecordingCanvas canvas;
  canvas.SetTextHeight(12);
  Main().PaintBox1Paint(canvas);
  const std::vector<CanvasOp> texts = canvas.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].Str, "@MSGID: 2:240/5.1 1a2b3c4d");
  EXPECT_EQ(texts[0].Colour, Main().ColorMsgId);
  EXPECT_EQ(texts[1].Str, "Hallo");
}

TEST_F(DisplayTest, AFailureKeepsWhatIsShownAndAMissingNumberShowsTheNextMessage) {
  const int n = AddFidoArea("echo", 1);
  FillFido("echo", 3);
  StartProgram();
  OpenArea(n);
  ShowLine(1);
  // Erased behind the list's back: the list is not rebuilt and goes on offering number 2.
  ASSERT_TRUE(EraseFile(Dir.File("echo/2.msg")) == 0);
  // The list still names 2: the next existing message is shown under it.
  ShowLine(2);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");
  // Two files are left, but the panel gives the highest number, so it still says "von 3".
  EXPECT_EQ(Main().NumPanel->Caption(), "3 von 3");
  EXPECT_EQ(Main().CurrentMsgNumber(), 3);

  // The base goes away: selecting still shows what it showed, with the
  // reason of the failure.
  std::filesystem::remove_all(Dir.File("echo"));
  Ui.Shown.clear();
  Ui.AnswerMessage(mrNo);  // not made anew
  Main().ShowSelectedMessage();
  EXPECT_EQ(Ui.Messages().back().Text, "Die Message Base gibt es noch nicht. Anlegen?");
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 3");
  EXPECT_EQ(Main().CurrentMsgNumber(), 3);
  // The area's identifier changed by hand, and the area opened again: the
  // list reports it, the display is cleared.
  ASSERT_TRUE(Areas().SetFull(n, "Q" + Dir.File("echo")).Ok());
  Ui.Shown.clear();
  Program().OpenArea(n);
  // List and display both meet the unknown identifier on opening, but it may be reported only
  // once.
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages().back().Text, "Message Base unbekannt: Q");
  EXPECT_EQ(Main().SubjektLabel->text(), "");
  EXPECT_EQ(Main().CurrentMsgNumber(), 0);
  // A command of the user is answered again.
  Ui.Shown.clear();
  // The cleared display left the number at 0. Setting one by hand lets the delete command get as
  // far as the base, where the unknown identifier is reported.
  Main().SetCurrentMsgNumber(1);
  Ui.AnswerMessage(mrYes);
  Main().DeleteMailClick();
  EXPECT_EQ(Ui.Messages().back().Text, "Falsche Message Base: Q");
}

TEST_F(DisplayTest, TheMessageTicksElevenAttributeBoxes) {
  const int n = AddFidoArea("echo", 1);
  SampleMessage flagged;
  flagged.Local = flagged.Private = flagged.Sent = flagged.Crash = true;
  ASSERT_EQ(PostSample(FidoId("echo"), flagged), 1);
  ASSERT_EQ(PostSample(FidoId("echo"), SampleMessage{}), 2);
  StartProgram();
  // These two boxes are ticked by the user and do not come from the message. They are set before
  // the area is opened to show that filling the boxes from a message leaves them alone.
  Boxes().msg_retrct->setChecked(true);
  Boxes().msg_reqaud->setChecked(true);
  OpenArea(n);
  ShowLine(1);
  EXPECT_TRUE(Boxes().msg_local->isChecked());
  EXPECT_TRUE(Boxes().msg_priv->isChecked());
  EXPECT_TRUE(Boxes().msg_sent->isChecked());
  EXPECT_TRUE(Boxes().msg_crash->isChecked());
  EXPECT_FALSE(Boxes().msg_rcvd->isChecked());
  // The panel names the ticked boxes in an order of its own, not in the order the message set
  // them, and the user's "rücksch" stands among them. Only the start of the caption is compared.
  EXPECT_TRUE(Main().AttribPanel->Caption().startsWith(QString::fromUtf8("  local  crash  sent  rücksch  privat")));
  ShowLine(2);
  for (QCheckBox* box : {Boxes().msg_local, Boxes().msg_priv, Boxes().msg_sent, Boxes().msg_crash}) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
  // The two boxes of the user stay.
  EXPECT_TRUE(Boxes().msg_retrct->isChecked());
  EXPECT_TRUE(Boxes().msg_reqaud->isChecked());
  EXPECT_TRUE(Main().AttribPanel->Caption().startsWith(QString::fromUtf8("  rücksch")));
}

TEST_F(DisplayTest, ColourCommandsWriteTheirKeyAlsoWhenCancelled) {
  StartProgram();
  // The menu entry, the window's colour it changes, held as a pointer so that its value is read
  // after each command, and the key it is stored under.
  struct Case {
    QAction* entry;
    int32_t* colour;
    const char* key;
  } cases[] = {
      {Main().Hintergrund1, &Main().ColorHintergrund, "Hintergrund"},
      {Main().Originfarbe1, &Main().ColorOrigin, "Origin"},
      {Main().Tearlinefarbe1, &Main().ColorTear, "Tearline"},
      {Main().Quotingfarbe1, &Main().ColorQuote, "Quoting"},
      {Main().Sonstige1, &Main().ColorMsgId, "Sonstige"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Changes the key while the program runs. The command has to read it again before opening the
    // dialog, so the dialog starts with teal, and after Cancel both the window's colour and the
    // key hold teal.
    ASSERT_TRUE(Ini().File().WriteInteger("Editor", c.key, ColorTeal).Ok());
    Ui.CancelColor();
    c.entry->trigger();
    EXPECT_EQ(Ui.Last(ShownDialog::Color)->Colour, ColorTeal);
    EXPECT_EQ(*c.colour, ColorTeal);
    EXPECT_EQ(Ini().File().ReadInteger("Editor", c.key, 0), ColorTeal);
    Ui.AnswerColor(ColorMaroon);
    c.entry->trigger();
    EXPECT_EQ(*c.colour, ColorMaroon);
    EXPECT_EQ(Ini().File().ReadInteger("Editor", c.key, 0), ColorMaroon);
  }

  ASSERT_TRUE(Ini().SetEditorFont({ColorNavy, "Courier New", 11}).Ok());
  Ui.CancelFont();
  Main().Schriftart1->trigger();
  EXPECT_EQ(Main().FontDialog1.Name, "Courier New");
  EXPECT_EQ(Main().FontDialog1.Color, ColorNavy);
  // The font dialog offers proportional fonts as well.
  EXPECT_FALSE(Ui.Last(ShownDialog::Font)->FontOptions.FixedPitchOnly);
  FontSpec chosen = Main().FontDialog1;
  chosen.Size = 14;
  Ui.AnswerFont(chosen);
  Main().Schriftart1->trigger();
  EXPECT_EQ(Ini().EditorFont({}), (FontLook{ColorNavy, "Courier New", 14}));

  const QList<QAction*> entries = Main().PopupMenu1->actions();
  // The settings, then finding in the text.
  ASSERT_EQ(entries.size(), 8);
  // The order of the entries is checked along with their wording. Qt menus show the part after the
  // tab in the shortcut column.
  const char* captions[] = {"Schriftart\tStrg+S",         "Hintergrund\tStrg+H",
                            "Originfarbe\tStrg+O",        "Tearlinefarbe\tStrg+T",
                            "Quotingfarbe\tStrg+Q",       "Sonstige\tStrg+A",
                            "Im Text suchen ...\tStrg+F", "Weitersuchen\tStrg+G"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(entries[i]->text(), captions[i]);
}

}  // namespace

namespace {

TEST_F(DisplayTest, TheEditorKeepsItsOwnKeysOverTheContextMenuShortcuts) {
  ASSERT_TRUE(Ini().SetAktiveArea(AddFidoArea("echo", 1)).Ok());
  FillFido("echo", 1);
  StartProgram();
  Activate(&Main());
  Main().WriteMailClick();
  Main().Memo1->setPlainText("eins\nzwei");
  Main().Memo1->setFocus();
  PressKey(&Main(), Qt::Key_A, Qt::ControlModifier);
  // Strg+A has to select all of the text instead of opening the colour dialog of "Sonstige". Qt
  // returns a line break within a selection as a paragraph separator, so a comparison with "\n"
  // would fail.
  EXPECT_EQ(Main().Memo1->textCursor().selectedText(), QString("eins") + QChar::ParagraphSeparator + "zwei");
  EXPECT_EQ(Ui.Count(ShownDialog::Color), 0);
  // Nor do the other keys of the display's settings.
  PressKey(&Main(), Qt::Key_S, Qt::ControlModifier);
  PressKey(&Main(), Qt::Key_H, Qt::ControlModifier);
  EXPECT_EQ(Ui.Count(ShownDialog::Font), 0);
  EXPECT_EQ(Ui.Count(ShownDialog::Color), 0);
  EXPECT_TRUE(Main().InEditMode());
  Ui.AnswerMessage(mrYes);  // the typed text is thrown away
  Main().MailAbortClick();
  // In view mode the shortcut runs its command.
  Main().MessagePanel->setFocus();
  PressKey(&Main(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Ui.Count(ShownDialog::Color), 1);
}

}  // namespace

TEST_F(DisplayTest, AProfileWithoutAreasStartsWithoutAnError) {
  // A new profile: no area to show or list, so nothing to report.
  StartProgram();
  // List and display are each called directly, as both would otherwise go on to open a base. The
  // check for messages below covers the program's start as well.
  Program().MessageForm->BuildMessageList(1);
  Main().ShowLastReadMessage();
  EXPECT_TRUE(Ui.Messages().empty());
  EXPECT_EQ(Main().SubjektLabel->text(), "");
  EndProgram();
}
