// The search from the main window: the dialog's choices drive it, results
// come into the result window from the worker, a result opens its message
// in its area, and "Abbrechen" stops a long search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "msgbase/core/charset.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/factory.h"
#include "reader/readertest.h"
#include "reader/suchergebnisform.h"
#include "reader/suchform.h"

namespace {

// Three messages are the stock of every test here: two in the echo, one in the netmail area. All
// are to Erika Muster, so a search for personal mail finds all three.
class SearchTest : public ReaderTest {
 protected:
  // A JAM echo area in CP850 (by the area's setting) and a *.MSG netmail
  // area in CP1252; the netmail area is open.
  void SetUp() override {
    jam = AddTestArea("Echo", "Jam", "J" + Dir.File("echo"), 1);
    ASSERT_TRUE(Areas().WriteCharsetSetting(jam, {"CP850", false}).Ok());
    net = AddFidoArea("netmail", 0);
    ASSERT_TRUE(Ini().SetUserName("Erika Muster").Ok());
    // The base takes raw bytes, so the umlauts are encoded here as the area's setting says. The
    // netmail below holds the same word in CP1252, where ü is another byte; one search term can
    // match both only if each area is decoded by its own charset.
    PostJam(EncodeText(Charset::Cp850, "Jürgen").Bytes, EncodeText(Charset::Cp850, "Grüße").Bytes,
            "Hallo aus Bonn\r");
    PostJam("Hans Meier", "Bonn", EncodeText(Charset::Cp850, "Schöne Grüße\r").Bytes);
    SampleMessage m;
    m.Subject = "Treffen";
    m.Lines = {EncodeText(Charset::Cp1252, "Grüße aus Köln").Bytes};
    ASSERT_NE(PostSample(FidoId("netmail"), m), 0);
    ASSERT_TRUE(Ini().SetAktiveArea(net).Ok());
  }

  // Creates the base on the first call for a name and appends on later ones, so message numbers
  // follow the order of the calls. A failed ASSERT leaves just this helper, not the calling test.
  void PostJam(const std::string& from, const std::string& subject, const std::string& text,
               const std::string& name = "echo", int count = 1) {
    auto base = CreateMsgBase('J');
    base->AssignPath(Dir.File(name));
    if (!base->BaseExists()) {
      ASSERT_EQ(base->CreateBase(0, 0), 0);
    }
    ASSERT_EQ(base->OpenBase(), 0);
    TestMessage m;
    m.From = from;
    m.Subject = subject;
    m.Text = text;
    for (int i = 0; i < count; ++i) ASSERT_EQ(Post(*base, m), 0);
    base->CloseBase();
  }

  TSuchForm& Such() { return *Program().SuchForm; }
  TSuchErgebnisForm& Results() { return *Such().Ergebnis; }

  // Runs the search as the user does: the button, the choices, "Suchen".
  void Search(const QString& term, int field, int areas, bool personal = false) {
    // The answer is set up before the click that opens the dialog. The term is captured by copy,
    // so the answer does not hang on the caller's reference.
    Ui.AnswerModal([=, this](QDialog&) {
      Such().Edit1->setText(term);
      TSuchForm::SetItemIndex(Such().RadioGroup1, field);
      TSuchForm::SetItemIndex(Such().RadioGroup3, areas);
      Such().CheckBox1->setChecked(personal);
      Such().BitBtn1->click();
    });
    Main().SearchMail->click();
    // Results() dereferences this pointer, so it is checked first.
    ASSERT_NE(Such().Ergebnis, nullptr);
    // Rows arrive through the event loop; without the wait a test would look at a partly filled
    // list.
    Results().WaitForSearch();
  }

  // Every result row: its columns joined by "|".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    QTreeWidget* list = Results().ErgebnisListe;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList columns;
      for (int c = 0; c < list->columnCount(); ++c) columns << list->topLevelItem(i)->text(c);
      rows.push_back(columns.join("|").toStdString());
    }
    return rows;
  }

  int jam = 0, net = 0;
};

TEST_F(SearchTest, TheDialogsChoicesFindMessagesInEveryAreaDecoded) {
  StartProgram();
  EXPECT_EQ(Such().Edit1->text(), "");
  Search(QString::fromUtf8("grüße"), 4, 0);
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"Echo|1|Jürgen|Erika Muster|Grüße|07.03.96  9:05",
                                      "Echo|2|Hans Meier|Erika Muster|Bonn|07.03.96  9:05",
                                      "netmail|1|Hans Meier|Erika Muster|Treffen|03-07-96 09:05"}));
  EXPECT_EQ(Results().StatusLabel->text(), "3 Nachrichten gefunden.");
  EXPECT_FALSE(Results().AbbrechenBtn->isEnabled());
  EXPECT_TRUE(Results().isVisible());

  // The rows expected follow from the stock: "bonn" is in the subject of the second echo message
  // and in the text of the first, so subject and text give 1 each and all fields 2. An empty term
  // matches every message of the chosen areas.
  struct Case {
    const char* term;
    int field, areas;
    bool personal;
    size_t rows;
  } cases[] = {
      {"bonn", 2, 0, false, 1},    // subject
      {"bonn", 3, 0, false, 1},    // text
      {"bonn", 4, 0, false, 2},    // all
      {"JÜRGEN", 0, 0, false, 1},  // from
      {"erika", 1, 1, false, 1},   // to, netmail only
      {"", 4, 2, false, 2},        // echomail only
      {"", 4, 3, false, 1},        // this area: the netmail area is open
      {"", 4, 0, true, 3},         // to the user
  };
  // The same dialog serves all cases, which is why Search sets every choice anew, the check box
  // included.
  for (const Case& c : cases) {
    Search(QString::fromUtf8(c.term), c.field, c.areas, c.personal);
    EXPECT_EQ(Rows().size(), c.rows) << c.term << " " << c.field << " " << c.areas;
  }
  EndProgram();
}

TEST_F(SearchTest, AreasThatDoNotOpenAreNamed) {
  // Nothing is posted to this area and its base does not open. The search must go on without it:
  // both hits for "bonn" in the echo are still expected, and the status names the area left out.
  AddTestArea("Kaputt", "Squish", "X" + Dir.File("kaputt"), 1);
  StartProgram();
  Search("bonn", 4, 0);
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Results().StatusLabel->text(), "2 Nachrichten gefunden. Nicht durchsucht: Kaputt");
  EndProgram();
}

TEST_F(SearchTest, AResultOpensItsMessageInItsArea) {
  StartProgram();
  // The netmail area is active at first, so the later change to the echo can come only from
  // opening the result.
  EXPECT_EQ(Program().ActiveAreaNumber(), net);
  Search("bonn", 2, 0);
  ASSERT_EQ(Rows().size(), 1u);
  // The argument is the row in the list, from 0, not the message number: row 0 is message 2 of the
  // echo. With one row listed, row 5 must be refused.
  ASSERT_TRUE(Results().OpenResult(0));
  EXPECT_EQ(Program().ActiveAreaNumber(), jam);
  EXPECT_EQ(Main().CurrentMsgNumber(), 2);
  EXPECT_EQ(Main().SubjektLabel->text(), "Bonn");
  EXPECT_EQ(List().SelectedNumber(), 2);
  EXPECT_FALSE(Results().OpenResult(5));
  EndProgram();
}

TEST_F(SearchTest, AbbrechenStopsALongSearch) {
  AddTestArea("Gross", "Jam", "J" + Dir.File("gross"), 1);
  PostJam("Hans Meier", "Viele", "Viel Text\r", "gross", 20000);
  StartProgram();
  // Search() is not used here, as it waits for the end and would leave nothing to stop.
  Ui.AnswerModal([=, this](QDialog&) {
    Such().Edit1->setText("");
    Such().BitBtn1->click();
  });
  Main().SearchMail->click();
  ASSERT_TRUE(Results().Searching());
  EXPECT_TRUE(Results().AbbrechenBtn->isEnabled());
  Results().AbbrechenBtn->click();
  Results().WaitForSearch();
  EXPECT_FALSE(Results().Searching());
  EXPECT_TRUE(Results().StatusLabel->text().startsWith("Abgebrochen: "))
      << Results().StatusLabel->text().toStdString();
  // A full run would list 20000 + 2 + 1 = 20003 rows, so fewer show that the search ended early.
  EXPECT_LT(Rows().size(), 20003u);
  EndProgram();
}

}  // namespace
