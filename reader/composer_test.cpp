/*
 * Drives the main window through its buttons, fields and menu entries and checks what a
 * composition stores and what the window shows afterwards. Some tests record the calls on a
 * message base in memory, which also lets them force errors when opening or saving; others write
 * real message bases into a test directory and read them back. Questions and errors go to a
 * scripted user interface, so an answer has to be queued before the click that leads to the
 * question. The loops over cases start a fresh program in each round and end it at the bottom.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include "msgbase/core/address.h"
#include "msgbase/core/fileio.h"
#include "msgbase/factory.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/readertest.h"
#include "reader/textbuffer.h"

namespace {

const std::string kPid = "\x01PID: Varnel 0.35b";
const std::string kTear = "--- Varnel 0.35";
// The area has no origin text of its own: the user's name stands there.
const std::string kOrigin = " * Origin: Max Mustermann (2:240/5.1)";
// The control lines every saved message gets after its PID line, the serial
// and the offset masked (see Masked).
const std::string kMsgId = "\x01MSGID: 2:240/5.1 ########";
// Written with the octal escape because "C" is a hex digit: "\x01C" would be read as the single
// character 0x1C.
const std::string kChrs = "\001CHRS: CP1252 2";
const std::string kTzutc = "\x01TZUTC: ####";

// The lines with the serial of a MSGID line and the offset of a TZUTC line
// masked, where they have their form: eight hex digits, [-]hhmm.
std::vector<std::string> Masked(std::vector<std::string> lines) {
  // The serial comes from a file or the clock and the offset from the time zone of the machine, so
  // neither can be compared literally. The patterns are anchored at both ends; a line in a wrong
  // form stays unmasked and the comparison fails.
  static const QRegularExpression msgId("^\x01MSGID: \\S+ [0-9a-f]{8}$");
  static const QRegularExpression tzutc("^\x01TZUTC: -?[0-9]{4}$");
  for (std::string& line : lines) {
    const QString text = QString::fromStdString(line);
    // Replaces only the last eight characters, so the address before the serial is still compared.
    if (msgId.match(text).hasMatch()) line.replace(line.size() - 8, 8, "########");
    if (tzutc.match(text).hasMatch()) line = kTzutc;
  }
  return lines;
}

// Adds the steps most tests share: typing a message the way a user would, and reading a stored one
// back through a base object of its own, independent of the program under test.
class ComposerTest : public ReaderTest {
 protected:
  // The user name appears as the sender and, where an area has no origin text, in the origin line.
  void SetUp() override { ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok()); }

  // A new message typed into the editor.
  void Compose(const QString& to, const QString& address, const QString& subject, const QString& text) {
    Main().WriteMailClick();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on, so later
    // failures may just follow from this one.
    ASSERT_TRUE(Main().InEditMode());
    Main().AnNameEdit->setText(to);
    Main().AnAdressEdit->setText(address);
    Main().SubjektEdit->setText(subject);
    // Replaces the whole text, including a quote if there is one.
    Main().Memo1->setPlainText(text);
  }
  TAttributForm& Boxes() { return *Program().AttributForm; }

  // The text of message n of a *.MSG area, line by line, as read back.
  std::vector<std::string> ReadBack(const std::string& name, int32_t n, std::string* to = nullptr,
                                    std::string* subject = nullptr, FidoAddress* orig = nullptr,
                                    FidoAddress* dest = nullptr) {
    // 'F' is the format letter of a *.MSG base, so this helper reads no other format.
    auto base = CreateMsgBase('F');
    base->AssignPath(Dir.File(name));
    EXPECT_EQ(base->OpenBase(), 0);
    base->SeekFrom(n);
    // The expectations here do not end the helper: a missing message shows up as a failure of its
    // own, besides those the comparisons then give.
    EXPECT_TRUE(base->Found());
    base->ReadHeader();
    if (to != nullptr) *to = base->GetToName();
    if (subject != nullptr) *subject = base->GetSubject();
    if (orig != nullptr) base->GetOrigAddr(*orig);
    if (dest != nullptr) base->GetDestAddr(*dest);
    std::vector<std::string> lines;
    // The text is read from its start after the header; lines come in pieces of at most 200
    // characters.
    base->RewindText();
    while (!base->TextEnded()) lines.push_back(base->NextTextLine(200));
    return lines;
  }
};

// Fixes the whole sequence of calls on the base for an echomail. A step moved or added in
// TComposer::Save() shows up here first.
TEST_F(ComposerTest, SavingCallsTheSlotsInTheOrderOfTheInterface) {
  // The argument is the kind of the area: 1 is echomail, 0 netmail.
  auto store = StartRecording(1);
  Compose("Erika Muster", "", "Hallo", QString::fromUtf8("Zeile 1\nGrüße"));
  // The attributes come from four boxes only.
  for (QCheckBox* box : {Boxes().msg_local, Boxes().msg_retrct, Boxes().msg_reqrct, Boxes().msg_priv,
                         Boxes().msg_crash, Boxes().msg_killsent}) {
    // All six boxes are ticked, though crash and kill-sent belong to netmail only. That no call
    // for those two is recorded proves they are skipped here.
    box->setChecked(true);
  }
  // Drops the calls made while composing, so the list starts with the opening of the base for the
  // save.
  store->Clear();
  Main().MailOKClick();
  // The ten AppendLine calls are the PID line, the three control lines, two typed lines, two empty
  // lines, tear and origin. PutDestAddr is absent because no address was typed, PutReplyTo because
  // nothing is answered.
  const std::vector<std::string> expected = {
      "AssignPath",  "OpenBase",     "PutMailType",      "StartNewMessage",   "PutFromName",
      "PutToName",   "PutSubject",   "PutOrigAddr",      "PutDateText",       "PutTimeText",
      "PutEcho",     "AppendLine",   "AppendLine",       "AppendLine",        "AppendLine",
      "AppendLine",  "AppendLine",   "AppendLine",       "AppendLine",        "AppendLine",
      "AppendLine",  "PutLocalFlag", "PutIsReceiptFlag", "PutReceiptReqFlag", "PutPrivateFlag",
      "SaveMessage", "CloseBase",    "Destroy"};
  EXPECT_EQ(store->Names(), expected);
  EXPECT_EQ(store->Args("PutMailType"), std::vector<std::string>{"1"});
  EXPECT_EQ(store->Args("PutFromName"), std::vector<std::string>{"Max Mustermann"});
  EXPECT_EQ(store->Args("PutToName"), std::vector<std::string>{"Erika Muster"});
  EXPECT_EQ(store->Args("PutOrigAddr"), std::vector<std::string>{"2:240/5.1"});
  EXPECT_EQ(store->Args("PutEcho"), std::vector<std::string>{"1"});
  const std::string date = store->Args("PutDateText").at(0);
  const std::string time = store->Args("PutTimeText").at(0);
  // The values come from the clock, so only their form is checked.
  EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d$").match(QString::fromStdString(date)).hasMatch()) << date;
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(QString::fromStdString(time)).hasMatch()) << time;
  // Echomail: the control lines, the typed lines (Windows-1252), two empty
  // lines, tear and origin.
  EXPECT_EQ(Masked(store->Args("AppendLine")),
            (std::vector<std::string>{kPid, kMsgId, kChrs, kTzutc, "Zeile 1",
                                      "Gr\xFC\xDF"
                                      "e",
                                      "", "", kTear, kOrigin}));
  for (const char* flag : {"PutLocalFlag", "PutIsReceiptFlag", "PutReceiptReqFlag", "PutPrivateFlag"}) {
    EXPECT_EQ(store->Args(flag), std::vector<std::string>{"1"}) << flag;
  }
  // The selected entry is displayed again, and the window is back in view mode.
  EXPECT_EQ(store->Names("SaveMessage").size(), 3u);
  // One path is assigned for the save and at least one more when list and display read the area
  // again.
  EXPECT_GE(store->Args("AssignPath").size(), 2u);
  EXPECT_FALSE(Main().InEditMode());
  EXPECT_FALSE(Main().MailOK->isEnabled());
  EXPECT_TRUE(Main().WriteMail->isEnabled());
  // Checked with ASSERT because the next line takes the first entry of the map.
  ASSERT_EQ(store->Messages.size(), 1u);
  EXPECT_EQ(store->Messages.begin()->second.Subject, "Hallo");
  EXPECT_EQ(Main().StatusZeile->text(), " Nachricht gespeichert");
}

// The counterpart for netmail: another mail type, a destination address, and no origin line after
// the tear line.
TEST_F(ComposerTest, NetmailEndsWithTheTearLineAndCarriesARecipientAddressWhenGiven) {
  auto store = StartRecording(0);
  Compose("Erika Muster", "2:2448/300.7", "Netz", "Text");
  EXPECT_TRUE(Main().AnAdressEdit->isVisible());
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutMailType"), std::vector<std::string>{"2"});
  EXPECT_EQ(store->Args("PutDestAddr"), std::vector<std::string>{"2:2448/300.7"});
  EXPECT_EQ(Masked(store->Args("AppendLine")),
            (std::vector<std::string>{kPid, kMsgId, kChrs, kTzutc, "Text", "", "", kTear}));
  EXPECT_EQ(Main().AnAdressLabel->text(), "2:2448/300.7");

  // Without an address no destination is given.
  Compose("Erika Muster", "", "Netz", "Text");
  // Cleared again, or the destination of the first message would still be counted below.
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutDestAddr").size(), 0u);
  EXPECT_EQ(store->Args("SaveMessage").size(), 1u);
}

// Follows a reply from the displayed message through the edit fields to the stored lines.
TEST_F(ComposerTest, AReplyQuotesWithTheSendersInitialsAndPrefixesTheSubject) {
  auto store = StartRecording(1);
  SampleMessage& original = store->Messages[1];
  original.Subject = "Re: Test";
  // The MSGID line is what the REPLY line must repeat later; as a control line it must not appear
  // in the quote.
  original.Lines = {"\x01MSGID: 2:240/77.3 12345678", "Erste Zeile", "", "Zweite Zeile"};
  // The store was changed behind the window's back, so the list is built again before a line is
  // selected.
  List().BuildMessageList(1);
  ASSERT_TRUE(List().SelectPosition(1));
  Main().ShowSelectedMessage();
  Main().ReplyMailClick();
  EXPECT_TRUE(Main().InEditMode());
  EXPECT_EQ(Main().AnNameEdit->text(), "Hans Meier");
  // The address field is filled although it stays hidden in echomail; the save below relies on
  // that.
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77.3");
  EXPECT_FALSE(Main().AnAdressEdit->isVisible());  // echomail
  EXPECT_EQ(Main().SubjektEdit->text(), "Re: Re: Test");
  EXPECT_EQ(Main().VonNameLabel->text(), "Max Mustermann");
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
  // No bare prefix trails the quote; the answer starts below an empty line.
  EXPECT_EQ(BufferLines(Main().Memo1),
            (QStringList{" HM> Erste Zeile", " HM> ", " HM> Zweite Zeile", ""}));
  EXPECT_TRUE(Main().Memo1->textCursor().atEnd());

  store->Clear();
  // Three empty lines are expected between quote and tear line: the one left for the answer, and
  // the two that Save() puts after the text.
  Main().MailOKClick();
  // An echomail reply still names the replied-to sender's address.
  EXPECT_EQ(store->Args("PutDestAddr"), std::vector<std::string>{"2:240/77.3"});
  EXPECT_EQ(store->Args("PutSubject"), std::vector<std::string>{"Re: Re: Test"});
  // It answers the original: its MSGID in REPLY, and the link to it.
  EXPECT_EQ(Masked(store->Args("AppendLine")),
            (std::vector<std::string>{kPid, kMsgId, "\x01REPLY: 2:240/77.3 12345678", kChrs, kTzutc,
                                      " HM> Erste Zeile", " HM> ", " HM> Zweite Zeile", "", "", "",
                                      kTear, kOrigin}));
  // The link is the number of the original, possible because the reply goes into the same area.
  EXPECT_EQ(store->Args("PutReplyTo"), std::vector<std::string>{"1"});
}

// A message without a sender name must still give a usable quote prefix.
TEST_F(ComposerTest, TheInitialsOfAnEmptyNameAreQuestionMarks) {
  auto store = StartRecording(1);
  store->Messages[1].From = "";
  store->Messages[1].Lines = {"x"};
  List().BuildMessageList(1);
  ASSERT_TRUE(List().SelectPosition(1));
  Main().ShowSelectedMessage();
  Main().ReplyMailClick();
  EXPECT_EQ(BufferLines(Main().Memo1).first(), " ?\?> x");
}

// Takes each way a save can fail, checks the message shown, and then that the composition is back
// in the editor, unchanged and able to be saved.
TEST_F(ComposerTest, AFailedSaveGivesTheCompositionBackAsTyped) {
  struct Case {
    const char* what;
    std::string ownAddress;
    QString recipientAddress;
    // The codes the recording base returns from opening and from saving; 0 is success. The two
    // must give different messages, the one for opening with area and path.
    uint16_t open, save;
    const char* message;
  } cases[] = {
      {"no own address", "", "", 0, 0, "Eingabeformat Netzadresse: 9:9999/9999.9"},
      {"bad recipient address", kOwnAddress, "2:abc", 0, 0, "Eingabeformat Netzadresse: 9:9999/9999.9"},
      {"base does not open", kOwnAddress, "", 5, 0,
       "Fehler beim Öffnen der Area.\n\nArea: Doppel\nPfad: /doppel\nGrund: Zugriff verweigert: "
       "keine Schreibrechte, oder ein anderes Programm sperrt die Base."},
      {"save fails", kOwnAddress, "", 0, 39,
       "Fehler beim Schreiben der Nachricht.\n\nGrund: Der Datenträger ist voll."},
      // An address of zeros names no node.
      {"own address 0:0/0", "0:0/0", "", 0, 0, "Die Adresse 0:0/0 ist keine gültige Netzadresse."},
      {"recipient 0:0/0.0", kOwnAddress, "0:0/0.0", 0, 0,
       "Die Adresse 0:0/0 ist keine gültige Netzadresse."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = StartRecording(0);
    // Set before composing, because the own address is copied into the header when the composition
    // starts.
    ASSERT_TRUE(Areas().SetAdresse(1, c.ownAddress).Ok());
    // The text ends with a line break on purpose; the editor's lines below are still two, with no
    // empty third.
    Compose("Erika Muster", c.recipientAddress, "Wichtig", "Zeile 1\nZeile 2\n");
    // The error codes are set only after composing, so they take effect in the save.
    store->OpenResult = c.open;
    store->SaveResult = c.save;
    Ui.Shown.clear();
    Main().MailOKClick();
    // ASSERT, because back() on an empty list would be undefined.
    ASSERT_FALSE(Ui.Messages().empty());
    EXPECT_EQ(Ui.Messages().back().Text, QString::fromUtf8(c.message));
    // Back in edit mode with everything as typed.
    EXPECT_TRUE(Main().InEditMode());
    EXPECT_TRUE(Main().Memo1->isVisible());
    EXPECT_TRUE(Main().AnNameEdit->isVisible());
    EXPECT_TRUE(Main().AnAdressEdit->isVisible());
    EXPECT_TRUE(Main().MailOK->isEnabled());
    EXPECT_TRUE(Main().MailAbort->isEnabled());
    EXPECT_FALSE(Main().WriteMail->isEnabled());
    // The message list stays locked while composing, also after the failed save.
    EXPECT_FALSE(List().isEnabled());
    EXPECT_EQ(Main().AnNameEdit->text(), "Erika Muster");
    EXPECT_EQ(Main().AnAdressEdit->text(), c.recipientAddress);
    EXPECT_EQ(Main().SubjektEdit->text(), "Wichtig");
    EXPECT_EQ(BufferLines(Main().Memo1), (QStringList{"Zeile 1", "Zeile 2"}));
    // A failure at any stage must leave nothing behind in the base.
    EXPECT_TRUE(store->Messages.empty());

    // Corrected, it saves. (The own address is the area's, taken when the
    // composition began; that one can only be cancelled.)
    if (c.ownAddress == kOwnAddress) {
      // Gives every remaining case a valid recipient, also those whose failure came from the base.
      Main().AnAdressEdit->setText("2:2448/300.7");
      store->OpenResult = store->SaveResult = 0;
      Main().MailOKClick();
      EXPECT_FALSE(Main().InEditMode());
      ASSERT_EQ(store->Messages.size(), 1u);
      EXPECT_EQ(Masked(store->Messages.begin()->second.Lines),
                (std::vector<std::string>{kPid, kMsgId, kChrs, kTzutc, "Zeile 1", "Zeile 2", "", "",
                                          kTear}));
    }
    EndWithoutAreas();
  }
}

// Goes through the ways out of a composition and checks when a question comes and what each answer
// leads to.
TEST_F(ComposerTest, NothingComposedIsThrownAwayWithoutAsking) {
  const QString kQuestion = "Die Nachricht wurde nicht gespeichert. Verwerfen?";
  // How the composition is left, whether it was changed, and the answer.
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> leave;
    bool change;
    // Doubles as the script: with a value the answer is queued and exactly one question is
    // expected, without one none may appear.
    std::optional<int> answer;  // none: no question
  };
  const auto abort = [](TMainForm& m) { m.MailAbortClick(); };
  // The exit button is tried with an unchanged reply and still expects a question: ending the
  // program asks every time, cancelling only after a change.
  const Case cases[] = {
      {"unchanged, cancelled", abort, false, std::nullopt},
      {"changed, cancelled, No", abort, true, mrNo},
      {"changed, cancelled, Yes", abort, true, mrYes},
      {"the exit button, No", [](TMainForm& m) { m.SpeedButton2->click(); }, false, mrNo},
      {"the menu entry, No", [](TMainForm& m) { m.Beenden1->trigger(); }, true, mrNo},
      {"the close box, No", [](TMainForm& m) { m.close(); }, true, mrNo},
      {"the close box, Yes", [](TMainForm& m) { m.close(); }, true, mrYes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = StartRecording(1);
    SampleMessage& shown = store->Messages[1];
    shown.Subject = "Gelesen";
    // These two flags give the attribute line "  rcvd  privat" that must be back at the end.
    shown.Private = shown.Received = true;
    shown.Lines = {"Angezeigt"};
    Main().ShowLastReadMessage();
    ASSERT_EQ(Main().SubjektLabel->text(), "Gelesen");
    Main().ReplyMailClick();
    // The time of the displayed message has to go, since the reply has none yet.
    EXPECT_EQ(Main().VonZeitLabel->text(), "");
    // Changes subject, text and one attribute together, so the case does not tell which of them
    // led to the question.
    if (c.change) {
      Main().SubjektEdit->setText("Anders");
      Main().Memo1->appendPlainText("Neu");
      Program().AttributForm->msg_reqrct->setChecked(true);
    }
    const QStringList typed = BufferLines(Main().Memo1);
    if (c.answer) Ui.AnswerMessage(*c.answer);
    store->Clear();
    Ui.Shown.clear();
    c.leave(Main());

    // ASSERT, because the first message is read right after it.
    ASSERT_EQ(Ui.Messages().size(), c.answer ? 1u : 0u);
    if (c.answer) {
      EXPECT_EQ(Ui.Messages()[0].Text, kQuestion);
      EXPECT_EQ(Ui.Messages()[0].Buttons, MsgButtons::YesNo);
    }
    EXPECT_TRUE(store->Names("SaveMessage").empty());
    // An empty optional never equals mrNo, so the case without a question takes the second branch
    // together with the answer Yes.
    if (c.answer == mrNo) {
      // Back in the editor, everything as it was.
      EXPECT_TRUE(Main().isVisible());
      EXPECT_TRUE(Main().InEditMode());
      EXPECT_TRUE(Main().Memo1->isVisible());
      EXPECT_EQ(BufferLines(Main().Memo1), typed);
      EXPECT_EQ(Main().SubjektEdit->text(), c.change ? "Anders" : "Re: Gelesen");
      EXPECT_EQ(Main().VonNameLabel->text(), "Max Mustermann");
    } else {
      // The shown message again: its header, text and attributes.
      EXPECT_FALSE(Main().InEditMode());
      EXPECT_FALSE(Main().Memo1->isVisible());
      EXPECT_FALSE(Main().AnNameEdit->isVisible());
      EXPECT_EQ(Main().VonNameLabel->text(), "Hans Meier");
      EXPECT_EQ(Main().AnNameLabel->text(), "Erika Muster");
      EXPECT_EQ(Main().SubjektLabel->text(), "Gelesen");
      EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
      EXPECT_EQ(Main().VonZeitLabel->text(), "03-07-96   09:05");
      EXPECT_EQ(BufferLines(Main().Memo1), QStringList{"Angezeigt"});
      EXPECT_EQ(Main().AttribPanel->Caption(), "  rcvd  privat");
      // The tick set during the composition must not stay behind on the displayed message.
      EXPECT_FALSE(Program().AttributForm->msg_reqrct->isChecked());
      EXPECT_EQ(Main().CurrentMsgNumber(), 1);
      EXPECT_TRUE(Main().ReplyMail->isEnabled());
    }
    EndWithoutAreas();
  }
}

// Checks that the kind of an area opened by the program's start is known to the composer, once for
// *.MSG and once for Hudson.
TEST_F(ComposerTest, ANetmailWrittenRightAfterStartIsSavedAsNetmail) {
  // The stored area is a netmail area; nothing is opened by hand.
  const std::string hudson = BuildAreaId("Hudson", 1, Dir.File("hmb"));
  ASSERT_TRUE(std::filesystem::create_directories(Dir.File("hmb")));
  for (const std::string& id : {FidoId("net"), hudson}) {
    SCOPED_TRACE(id);
    const int n = AddTestArea("Netmail", id[0] == 'F' ? "*.MSG" : "Hudson", id, 0);
    // The sample takes number 1, so the composed netmail is number 2; that is the number read back
    // below.
    ASSERT_NE(PostSample(id, SampleMessage{}), 0);
    // Stored before the start, so the program opens this area by itself.
    ASSERT_TRUE(Ini().SetAktiveArea(n).Ok());
    StartProgram();
    EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::Netmail);
    Compose("Erika Muster", "1:105/42", "Netz", "Text");
    EXPECT_TRUE(Main().AnAdressEdit->isVisible());
    Main().MailOKClick();
    EXPECT_FALSE(Main().InEditMode());
    EndProgram();
  }
  // *.MSG: the addressing lines, and no origin line.
  FidoAddress orig, dest;
  const std::vector<std::string> lines = ReadBack("net", 2, nullptr, nullptr, &orig, &dest);
  EXPECT_EQ(AddressToText(orig), "2:240/5.1");
  EXPECT_EQ(AddressToText(dest), "1:105/42");
  // The INTL line names destination and origin without the point: 2:240/5.1 appears as 2:240/5.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\x01INTL 1:105/42 2:240/5"), lines.end());
  // rfind() with position 0 matches only at the start of a line, so a mention inside the text
  // would not count.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind(" * Origin", 0) == 0; }),
            0);
  // Hudson: the message enters the netmail export list (one record).
  const std::string exportList = ResolvePathCase(Dir.File("hmb/NETMAIL.BBS"));
  // The file name is looked up regardless of upper and lower case before its existence is tested.
  ASSERT_TRUE(FileExists(exportList));
  EXPECT_EQ(FileSizeByName(exportList), 2);
}

// Tries both buttons and both menu entries; none of them may lead into edit mode.
TEST_F(ComposerTest, AnAreaOfKindThreeTakesNoMessages) {
  auto store = StartRecording(1);
  // The kind is changed in the area file, so the area has to be opened again before the program
  // works with it. The stored value 2 is the read-only kind.
  ASSERT_TRUE(Areas().SetKind(Program().ActiveAreaNumber(), 2).Ok());
  Program().OpenArea(Program().ActiveAreaNumber());
  ASSERT_EQ(Program().ActiveAreaKind(), AreaKind::ReadOnly);
  Main().WriteMailClick();
  EXPECT_FALSE(Main().InEditMode());
  Main().Erstellen1->trigger();
  Main().ReplyMailClick();
  Main().Antworten1->trigger();
  EXPECT_FALSE(Main().InEditMode());
}

// The same path as the recorded reply, but through real files, so the conversion of the text and
// the list are checked as well.
TEST_F(ComposerTest, AReplySavedIntoAMsgAreaReadsBackWithQuotesAndTheFixedLines) {
  const int n = AddFidoArea("echo", 1);
  SampleMessage original;
  original.Subject = "Re: Test";
  original.To = "Max Mustermann";
  // The point is 0 here, while the header later shows 2:240/77.3: the 3 can only come from the
  // MSGID line.
  original.Orig = {2, 240, 77, 0};
  original.Lines = {"\x01MSGID: 2:240/77.3 12345678", "Wie geht es?"};
  ASSERT_EQ(PostSample(FidoId("echo"), original), 1);
  StartProgram();
  OpenArea(n);
  ShowLine(1);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/77.3");
  Main().ReplyMailClick();
  // The quote is kept and one line added below it, as a user would answer.
  QStringList text = BufferLines(Main().Memo1);
  text.push_back(QString::fromUtf8("Danke, gut. Grüße aus Köln"));
  SetBufferLines(Main().Memo1, text);
  Main().MailOKClick();
  EXPECT_FALSE(Main().InEditMode());

  std::string to, subject;
  FidoAddress orig, dest;
  const std::vector<std::string> lines = ReadBack("echo", 2, &to, &subject, &orig, &dest);
  EXPECT_EQ(to, "Hans Meier");
  EXPECT_EQ(subject, "Re: Re: Test");
  EXPECT_EQ(orig.Net, 240);
  EXPECT_EQ(orig.Node, 5);
  // ASSERT, because the next check takes an iterator six lines into the text.
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(Masked({lines.begin(), lines.begin() + 6}),
            (std::vector<std::string>{kPid, kMsgId, "\x01REPLY: 2:240/77.3 12345678", kChrs, kTzutc,
                                      " HM> Wie geht es?"}));
  // The quote, an empty line, then the typed line in Windows-1252.
  const auto typed = std::find(lines.begin(), lines.end(), "Danke, gut. Gr\xFC\xDF" "e aus K\xF6ln");
  ASSERT_NE(typed, lines.end());
  EXPECT_EQ(*(typed - 1), "");
  EXPECT_EQ(*(typed - 2), " HM> Wie geht es?");
  const auto tear = std::find(lines.begin(), lines.end(), kTear);
  ASSERT_NE(tear, lines.end());
  // Makes sure a line follows the tear line before it is read.
  ASSERT_NE(tear + 1, lines.end());
  EXPECT_EQ(*(tear + 1), kOrigin);
  // The list shows the new message; the display the one it showed.
  EXPECT_EQ(List().Count(), 2);
  // The message number is cut out of the fixed columns of the list line, six characters from
  // column 3.
  EXPECT_EQ(List().LineAt(2).mid(3, 6).trimmed(), "2");
  EXPECT_EQ(Main().SubjektLabel->text(), "Re: Test");
  EXPECT_EQ(Main().CurrentMsgNumber(), 1);
}

// The zone and point of both addresses must survive the way through the file, not only net and
// node.
TEST_F(ComposerTest, ANetmailSavedIntoAMsgAreaKeepsBothAddresses) {
  const int n = AddFidoArea("net", 0);
  // The directory exists but is empty, so the first message saved gets number 1.
  ASSERT_TRUE(std::filesystem::create_directory(Dir.File("net")));
  StartProgram();
  OpenArea(n);
  Compose("Erika Muster", "2:2448/300.7", "Hallo Erika", "Text");
  Main().MailOKClick();
  FidoAddress orig, dest;
  std::string to;
  const std::vector<std::string> lines = ReadBack("net", 1, &to, nullptr, &orig, &dest);
  EXPECT_EQ(to, "Erika Muster");
  EXPECT_EQ(AddressToText(orig), "2:240/5.1");
  EXPECT_EQ(AddressToText(dest), "2:2448/300.7");
  EXPECT_NE(std::find(lines.begin(), lines.end(), kTear), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), kOrigin), lines.end());
}

// The flags of the displayed message and the boxes ticked by the user must not leak into the
// composition, and both must be back afterwards.
TEST_F(ComposerTest, ACompositionStartsWithItsOwnAttributes) {
  // The message shown before carries every flag the boxes show; none of
  // them may reach what is written next.
  struct Case {
    const char* what;
    int kind;
    bool reply;
    const char* line;
    const char* privateFlag;
  } cases[] = {
      {"echomail, new", 1, false, "  local", "0"},
      {"echomail, reply", 1, true, "  local", "0"},
      {"netmail, new", 0, false, "  local  privat", "1"},
      {"netmail, reply", 0, true, "  local  privat", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = StartRecording(c.kind);
    SampleMessage& shown = store->Messages[1];
    shown.Private = shown.Received = shown.Sent = shown.Crash = true;
    Main().ShowLastReadMessage();
    // These boxes are ticked by hand, on top of the flags that came with the message, so both
    // sources of leftover ticks are covered.
    for (QCheckBox* box : {Boxes().msg_retrct, Boxes().msg_reqaud, Boxes().msg_reqrct})
      box->setChecked(true);
    ASSERT_TRUE(Main().AttribPanel->Caption().contains("rcvd"));
    if (c.reply) {
      Main().ReplyMailClick();
    } else {
      Compose("Erika Muster", "", "Neu", "Text");
    }
    ASSERT_TRUE(Main().InEditMode());
    EXPECT_EQ(Main().AttribPanel->Caption(), c.line);
    // Runs over every check box of the dialog, so a box added later is covered without a change
    // here. Only local is expected, plus private in netmail.
    for (QCheckBox* box : Boxes().findChildren<QCheckBox*>()) {
      const bool expected = box == Boxes().msg_local || (box == Boxes().msg_priv && c.kind == 0);
      EXPECT_EQ(box->isChecked(), expected) << box->objectName().toStdString();
    }
    store->Clear();
    Main().MailOKClick();
    ASSERT_FALSE(Main().InEditMode());
    EXPECT_EQ(store->Args("PutLocalFlag"), std::vector<std::string>{"1"});
    EXPECT_EQ(store->Args("PutPrivateFlag"), std::vector<std::string>{c.privateFlag});
    // The box was ticked before composing began; a 0 here shows that the save took the
    // composition's own state.
    EXPECT_EQ(store->Args("PutIsReceiptFlag"), std::vector<std::string>{"0"});
    EXPECT_EQ(store->Args("PutReceiptReqFlag"), std::vector<std::string>{"0"});
    // The shown message's attributes are back on the line; the user's two
    // boxes as they were before composing.
    EXPECT_TRUE(Main().AttribPanel->Caption().contains("rcvd"));
    EXPECT_TRUE(Boxes().msg_retrct->isChecked());
    EXPECT_TRUE(Boxes().msg_reqaud->isChecked());
    EndWithoutAreas();
  }
  // What the user ticks while composing is saved.
  auto store = StartRecording(1);
  Compose("Erika Muster", "", "Neu", "Text");
  Boxes().msg_reqrct->setChecked(true);
  // Local is only a starting value: the user can take it away, and the save must then store 0.
  Boxes().msg_local->setChecked(false);
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutReceiptReqFlag"), std::vector<std::string>{"1"});
  EXPECT_EQ(store->Args("PutLocalFlag"), std::vector<std::string>{"0"});
}

// The origin text is chosen and cut in two places, the composer and the line rules; the stored
// line shows both at work.
TEST_F(ComposerTest, TheOriginLineCarriesTheAreasOriginOrTheUsersName) {
  // Longer than any line allows, to force the cut. " * Origin: " takes 11 of the 79 characters and
  // " (2:240/5.1)" takes 12, so 56 remain for the text and the address stays whole.
  const std::string longText(100, 'x');
  struct Case {
    const char* what;
    std::string origin;
    std::string expected;
  } cases[] = {
      {"the area's origin", "Mein Point in K\xC3\xB6ln",
       " * Origin: Mein Point in K\xF6ln (2:240/5.1)"},
      {"no origin: the user's name", "", " * Origin: Max Mustermann (2:240/5.1)"},
      {"only blanks: the user's name", "   ", " * Origin: Max Mustermann (2:240/5.1)"},
      {"too long: the text is cut", longText,
       " * Origin: " + std::string(79 - 11 - 12, 'x') + " (2:240/5.1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = StartRecording(1);
    ASSERT_TRUE(Areas().SetOrigin(1, c.origin).Ok());
    Compose("Erika Muster", "", "Hallo", "Text");
    Main().MailOKClick();
    ASSERT_EQ(store->Messages.size(), 1u);
    const std::vector<std::string>& lines = store->Messages.begin()->second.Lines;
    // The origin must be the very last line of the message.
    EXPECT_EQ(lines.back(), c.expected);
    EXPECT_LE(lines.back().size(), 79u);
    EndWithoutAreas();
  }
}

// Texts put in by the program may be longer than what can be typed; neither name nor subject may
// be shortened on the way into the reply.
TEST_F(ComposerTest, AReplyKeepsTheFullNameAndSubject) {
  auto store = StartRecording(0);
  const std::string name = "Hans-Christian Meier-Oberndorfer Jr";  // 35 characters
  // 90 characters, 94 with the prefix of the reply.
  const std::string subject = std::string("Re: ") + std::string(86, 's');
  store->Messages[1].From = name;
  store->Messages[1].Subject = subject;
  Main().ShowLastReadMessage();
  Main().ReplyMailClick();
  EXPECT_EQ(Main().AnNameEdit->text().toStdString(), name);
  EXPECT_EQ(Main().SubjektEdit->text().toStdString(), "Re: " + subject);
  // Typing stops at the field's limit, also in a field that holds more.
  QTest::keyClicks(Main().AnNameEdit, "xyz");
  EXPECT_EQ(Main().AnNameEdit->text().toStdString(), name);
  Main().AnNameEdit->clear();
  // Forty keys are sent into the empty field and thirty arrive.
  QTest::keyClicks(Main().AnNameEdit, QString(40, 'n'));
  EXPECT_EQ(Main().AnNameEdit->text(), QString(30, 'n'));
  // Puts the name back that the typing test removed, since it is expected in the stored header.
  Main().AnNameEdit->setText(QString::fromStdString(name));
  store->Clear();
  // The subject is longer than the area keeps: stored as the user agrees.
  Ui.AnswerMessage(mrYes);
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutToName"), std::vector<std::string>{name});
  // The base receives all 94 characters: in an 8-bit charset the cut is left to the setter of the
  // format.
  EXPECT_EQ(store->Args("PutSubject"), std::vector<std::string>{"Re: " + subject});
}

// Control lines, tear, origin and routing lines stay out of the quote, whether or not the display
// shows them.
TEST_F(ComposerTest, TheQuoteCarriesNoControlDataAlsoWithTheAdditionsShown) {
  auto store = StartRecording(1);
  // One control line stands between two text lines; it must vanish without leaving a gap. The
  // empty line at the end is the composer's own, not a quoted one.
  store->Messages[1].Lines = {"\x01MSGID: 2:240/77.3 12345678",
                              "Hallo,",
                              "\x01REPLY: 1 2",
                              "so ist es.",
                              "",
                              "--- Tosser 1.0",
                              " * Origin: Irgendwo (2:240/77.3)",
                              "SEEN-BY: 240/5 77",
                              "\x01PATH: 240/77",
                              ""};
  for (bool additions : {false, true}) {
    SCOPED_TRACE(additions ? "additions shown" : "additions hidden");
    // Clicks only when the setting differs from the wanted one, because the click switches it
    // over.
    if (List().ShowsZusaetze() != additions) List().ZusaetzeClick();
    Main().ShowLastReadMessage();
    Main().ReplyMailClick();
    EXPECT_EQ(BufferLines(Main().Memo1), (QStringList{" HM> Hallo,", " HM> so ist es.", ""}));
    // Nothing was changed, so this leaves without a question and the next round can start.
    Main().MailAbortClick();
    ASSERT_FALSE(Main().InEditMode());
  }
}
}  // namespace

namespace {

// A subject longer than the format keeps is stored cut only when the user
// agrees (*.MSG keeps 71 characters; the field takes 80 typed).
TEST_F(ComposerTest, ASubjectTooLongForTheFormatIsCutOnlyWhenTheUserAgrees) {
  const int n = AddFidoArea("echo", 1);
  std::filesystem::create_directory(Dir.File("echo"));
  StartProgram();
  OpenArea(n);
  // 75 characters, each one byte in Windows-1252. Of them 71 fit, so the "ä" is the last to stay
  // and "öüßz" is lost.
  const QString subject = QString(70, 'x') + QString::fromUtf8("äöüßz");
  Compose("Erika Muster", "", subject, "Text");
  Ui.AnswerMessage(mrNo);
  Main().MailOKClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_TRUE(Ui.Messages()[0].Text.contains(QString::fromUtf8("Der Betreff ist länger")));
  // The question must show the shortened subject, ending with the "ä" and the closing quotation
  // mark.
  EXPECT_TRUE(Ui.Messages()[0].Text.contains(QString(70, 'x') + QString::fromUtf8("ä“")));
  EXPECT_TRUE(Main().InEditMode());
  // After No there must not even be an empty message file.
  EXPECT_FALSE(std::filesystem::exists(Dir.File("echo/1.msg")));

  Ui.AnswerMessage(mrYes);
  // The subject was not shortened in the editor, so the same question comes a second time.
  Main().MailOKClick();
  EXPECT_FALSE(Main().InEditMode());
  std::string stored;
  ReadBack("echo", 1, nullptr, &stored);
  // The "ä" is stored as the single byte 0xE4, the 71st of the field.
  EXPECT_EQ(stored, std::string(70, 'x') + "\xe4");
  // Two questions in all, one for each attempt; the successful save shows no further message box.
  EXPECT_EQ(Ui.Messages().size(), 2u);
}

}  // namespace
