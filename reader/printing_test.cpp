#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/recordingcanvas.h"
#include "reader/readertest.h"
#include "reader/suchform.h"
#include "reader/textbuffer.h"

namespace {

class PrintingTest : public ReaderTest {
 protected:
  // The screen's character height, as the display last drew the text.
  void DrawnWithCharHeight(int height) {
    RecordingCanvas screen;
    screen.SetTextHeight(height);
    Main().PaintBox1Paint(screen);
  }
  // Texts of the print job, split at its page breaks.
  std::vector<std::vector<CanvasOp>> PrintedPages() {
    std::vector<std::vector<CanvasOp>> pages(1);
    for (const CanvasOp& op : Ui.Printed.back()->Ops()) {
      if (op.What == CanvasOp::Page) pages.emplace_back();
      if (op.What == CanvasOp::Text) pages.back().push_back(op);
    }
    return pages;
  }
};

TEST_F(PrintingTest, CancellingThePrintDialogPrintsNothing) {
  StartProgram();
  Main().PrintMailClick();
  EXPECT_EQ(Ui.Count(ShownDialog::Print), 1);
  EXPECT_TRUE(Ui.Printed.empty());
}

TEST_F(PrintingTest, TwelveLinesPrintThirteenStepsFourCharacterHeightsApart) {
  StartProgram();
  QStringList lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("Zeile " + QString::number(i));
  SetBufferLines(Main().Memo1, lines);
  DrawnWithCharHeight(12);
  Ui.AnswerPrint(true);
  Main().Drucken1Click();
  ASSERT_EQ(Ui.Printed.size(), 1u);
  const std::vector<std::vector<CanvasOp>> pages = PrintedPages();
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<CanvasOp>& texts = pages[0];
  ASSERT_EQ(texts.size(), 13u);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].X, 3);
    EXPECT_EQ(texts[i].Y, 2 + 48 * static_cast<int>(i));
    EXPECT_EQ(texts[i].FontUsed.Name, Main().FontDialog1.Name);
  }
  EXPECT_EQ(texts.back().Str, "");
  EXPECT_FALSE(Program().Painting);
}

TEST_F(PrintingTest, LinesPrintInTheirScreenColours) {
  StartProgram();
  Main().ColorQuote = ColorTeal;
  SetBufferLines(Main().Memo1, {"Text", " HM> Zitat", "--- Varnel 0.35", " * Origin: Demo (2:240/5)", "SEEN-BY: 1"});
  DrawnWithCharHeight(12);
  Ui.AnswerPrint(true);
  Main().PrintMailClick();
  const std::vector<CanvasOp> texts = PrintedPages().at(0);
  ASSERT_EQ(texts.size(), 6u);
  const int32_t expected[] = {ColorBlack, ColorTeal, ColorRed, ColorGreen, ColorGray, ColorBlack};
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].Colour, expected[i]) << i;
}

TEST_F(PrintingTest, ALongTextContinuesOnTheNextPages) {
  StartProgram();
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines.push_back("Zeile " + QString::number(i));
  SetBufferLines(Main().Memo1, lines);
  DrawnWithCharHeight(12);
  Ui.AnswerPrint(true);
  Main().PrintMailClick();
  // The recording page is 3508 pixels high: 73 lines of 48 fit on a page.
  const std::vector<std::vector<CanvasOp>> pages = PrintedPages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].size(), 73u);
  EXPECT_EQ(pages[1].size(), 73u);
  EXPECT_EQ(pages[2].size(), 201u - 146u);
  for (const auto& page : pages) {
    EXPECT_EQ(page.front().Y, 2);
    EXPECT_LE(page.back().Y + 48, 3508);
    for (size_t i = 1; i < page.size(); ++i) EXPECT_EQ(page[i].Y - page[i - 1].Y, 48);
  }
  EXPECT_EQ(pages[1].front().Str, "Zeile 73");
  EXPECT_EQ(pages[2].back().Str, "");
}

TEST_F(PrintingTest, WithoutADrawingThePrintMeasuresTheDisplayFont) {
  // Not shown: nothing has been drawn.
  StartProgram(false);
  SetBufferLines(Main().Memo1, {"a"});
  Ui.AnswerPrint(true);
  Main().PrintMailClick();
  const std::vector<CanvasOp> texts = PrintedPages().at(0);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_GT(texts[1].Y - texts[0].Y, 0);
  EXPECT_EQ((texts[1].Y - texts[0].Y) % 4, 0);
}

TEST_F(PrintingTest, PrinterSetUpAndTheSearchDialogAreShown) {
  StartProgram();
  Main().Druckereinstellen->trigger();
  EXPECT_EQ(Ui.Count(ShownDialog::PrinterSetup), 1);
  EXPECT_TRUE(Main().SearchMail->isEnabled());
  EXPECT_TRUE(Main().Suchen1->isEnabled());
  EXPECT_EQ(Main().Suchen1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_S));
  Main().SearchMailClick();
  ASSERT_NE(Ui.Last(ShownDialog::Modal), nullptr);
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Name, "SuchForm");
}

TEST_F(PrintingTest, TheSearchDialogCollectsItsOptionsAndKeepsThem) {
  StartProgram();
  TSuchForm& f = *Program().SuchForm;
  EXPECT_EQ(f.windowTitle(), "Suchen");
  EXPECT_EQ(f.GroupBox1->title(), "Suchbegriff");
  EXPECT_EQ(f.Edit1->text(), "");
  EXPECT_EQ(f.CheckBox1->text(), QString::fromUtf8("Persönliche Nachrichten"));
  EXPECT_FALSE(f.CheckBox1->isChecked());
  struct Group {
    QGroupBox* group;
    const char* title;
    QStringList items;
    int chosen;
  } groups[] = {
      {f.RadioGroup1, "Suchbereich", {"Von", "An", "Thema", "Text", "Allgemein"}, 4},
      {f.RadioGroup2,
       "Nachrichten-Status",
       {"Alle Nachrichten", "Nur Ungelesene", "Nur Gelesene"},
       0},
      {f.RadioGroup3,
       "Nachrichten-Areas",
       {"Alle Areas", "Nur Netmails", "Nur Echomails", "Diese Area"},
       0},
  };
  for (const Group& g : groups) {
    EXPECT_EQ(g.group->title(), g.title);
    QStringList items;
    for (QRadioButton* button : g.group->findChildren<QRadioButton*>()) items.push_back(button->text());
    EXPECT_EQ(items, g.items);
    EXPECT_EQ(TSuchForm::ItemIndex(g.group), g.chosen);
  }
  EXPECT_EQ(f.BitBtn1->text(), "Suchen");
  EXPECT_EQ(f.BitBtn2->text(), "Abbruch");
  EXPECT_EQ(f.BitBtn1->size(), QSize(89, 33));
  EXPECT_EQ(f.BitBtn1->mapTo(&f, QPoint(0, 0)).x(), 138);
  EXPECT_EQ(f.BitBtn2->mapTo(&f, QPoint(0, 0)).x(), 234);

  // Typed text is kept in lower case.
  f.Edit1->clear();
  QTest::keyClicks(f.Edit1, QString::fromUtf8("Hans MEIER Ärger"));
  EXPECT_EQ(f.Edit1->text(), QString::fromUtf8("hans meier ärger"));

  Ui.AnswerModal([&f](QDialog&) {
    TSuchForm::SetItemIndex(f.RadioGroup2, 1);
    f.BitBtn2->click();
  });
  Main().SearchMailClick();
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Result, mrCancel);
  Ui.AnswerModal([&f](QDialog&) { f.BitBtn1->click(); });
  Main().SearchMailClick();
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Result, mrOk);
  EXPECT_EQ(TSuchForm::ItemIndex(f.RadioGroup2), 1);
  EXPECT_EQ(f.Edit1->text(), QString::fromUtf8("hans meier ärger"));
}

TEST_F(PrintingTest, AHeaderStandsAboveTheText) {
  struct Case {
    const char* what;
    int kind;
    QStringList header;
  } cases[] = {
      {"netmail",
       0,
       {"Area:  Doppel", "Von:   Hans Meier (2:240/5.1)", "An:    Erika Muster (2:2448/300.7)",
        "Thema: Betreff", "Datum: 03-07-96   09:05", ""}},
      {"echomail",
       1,
       {"Area:  Doppel", "Von:   Hans Meier (2:240/5.1)", "An:    Erika Muster", "Thema: Betreff",
        "Datum: 03-07-96   09:05", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = StartRecording(c.kind);
    store->Messages[1].Subject = "Betreff";
    store->Messages[1].Lines = {"Text",
                                "\x01"
                                "PID: x"};
    if (!List().ShowsZusaetze()) List().ZusaetzeClick();  // control lines shown, and printed
    Main().ShowLastReadMessage();
    DrawnWithCharHeight(12);
    Ui.AnswerPrint(true);
    ASSERT_TRUE(Main().PrintMail->isEnabled());
    Main().PrintMail->click();
    const std::vector<CanvasOp> texts = PrintedPages().at(0);
    ASSERT_EQ(texts.size(), static_cast<size_t>(c.header.size()) + 3);
    for (qsizetype i = 0; i < c.header.size(); ++i) {
      EXPECT_EQ(texts[i].Str, c.header[i]);
      EXPECT_EQ(texts[i].Colour, Main().FontDialog1.Color);
      EXPECT_EQ(texts[i].Y, 2 + 48 * static_cast<int>(i));
    }
    EXPECT_EQ(texts[c.header.size()].Str, "Text");
    EXPECT_EQ(texts[c.header.size() + 1].Str, "@PID: x");
    EXPECT_EQ(texts[c.header.size() + 1].Colour, Main().ColorMsgId);
    EndWithoutAreas();
    Ui.Printed.clear();
  }
  // Without a message there is nothing to print.
  StartProgram();
  EXPECT_FALSE(Main().PrintMail->isEnabled());
  EXPECT_FALSE(Main().Drucken1->isEnabled());
  EXPECT_TRUE(Main().PrintedHeader().isEmpty());
}

}  // namespace
