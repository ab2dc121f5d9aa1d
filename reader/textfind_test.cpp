// Strg+F and Strg+G in the display: the term asked for, its places found
// one after the other in any letter case, each marked where it is drawn.
#include "reader/textfind.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QInputDialog>

#include "msgbase/core/charset.h"
#include "platform/recordingcanvas.h"
#include "platform/widgets.h"
#include "reader/readertest.h"

namespace {

TEST(TextFind, FindsTheNextPlaceInAnyLetterCase) {
  const QStringList lines = {"Hallo Welt", "", "die zweite WELT, welt", "Ende"};
  // Each row gives the term, where to start and the place expected. Starting one past a hit leads
  // to the next: 0:7 skips "Welt" at 0:6 and reaches 2:11, and 2:12 reaches 2:17. From 2:18
  // nothing is left, as the search does not start over at the top.
  struct Case {
    const char* term;
    int line, column;
    int foundLine, start;
  } cases[] = {
      {"welt", 0, 0, 0, 6},      {"welt", 0, 7, 2, 11}, {"welt", 2, 12, 2, 17},
      {"welt", 2, 18, -1, 0},    {"ENDE", 0, 0, 3, 0},  {"", 0, 0, -1, 0},
      {"nirgends", 0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    const TextMatch m = FindInLines(lines, QString::fromUtf8(c.term), c.line, c.column);
    EXPECT_EQ(m.Line, c.foundLine) << c.term << " " << c.line << ":" << c.column;
    if (c.foundLine >= 0) {
      EXPECT_EQ(m.Start, c.start) << c.term;
    }
  }
}

class TextFindTest : public ReaderTest {
 protected:
  void SetUp() override {
    AddFidoArea("echo");
    SampleMessage m;
    for (const char* line : {"Erste Zeile", "Grüße aus Köln", "noch einmal köln"}) {
      m.Lines.push_back(EncodeText(Charset::Cp1252, line).Bytes);
    }
    for (int i = 0; i < 40; ++i) m.Lines.push_back("Zeile");
    m.Lines.push_back(EncodeText(Charset::Cp1252, "zuletzt KÖLN").Bytes);
    ASSERT_EQ(PostSample(FidoId("echo"), m), 1);
    ASSERT_TRUE(Ini().SetAktiveArea(1).Ok());
    StartProgram();
    // A message must be shown first, otherwise FindInText returns before asking.
    Main().FirstMailClick();
  }

  QAction* Entry(const char* name) { return Main().findChild<QAction*>(name); }

  // The place marked: the line's y and the fill's x, or -1 when none.
  std::pair<int, int> Marked() {
    RecordingCanvas canvas;
    canvas.SetTextHeight(12);
    Main().PaintBox1Paint(canvas);
    const std::vector<CanvasOp>& ops = canvas.Ops();
    for (const CanvasOp& op : ops) {
      // The value of kMarkColor, which is local to textfind.cpp; the two have to change together.
      if (op.What == CanvasOp::Fill && op.Colour == 0x0000FFFF) return {op.Rect.y(), op.Rect.x()};
    }
    return {-1, -1};
  }

  int LineY(int line) {
    RecordingCanvas canvas;
    canvas.SetTextHeight(12);
    Main().PaintBox1Paint(canvas);
    return canvas.Texts().at(static_cast<size_t>(line)).Y;
  }
};

TEST_F(TextFindTest, StrgFMarksTheFirstPlaceAndStrgGTheNext) {
  ASSERT_NE(Entry("ImTextSuchen1"), nullptr);
  EXPECT_EQ(Entry("ImTextSuchen1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_EQ(Entry("Weitersuchen1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  EXPECT_EQ(Marked().first, -1);
  // The answer is set up before the trigger, because the dialog runs inside it. The cast relies on
  // FindInText passing a QInputDialog.
  Ui.AnswerModal([](QDialog& dialog) {
    auto& input = static_cast<QInputDialog&>(dialog);
    input.setTextValue(QString::fromUtf8("KÖLN"));
    input.accept();
  });
  Entry("ImTextSuchen1")->trigger();
  const int first = LineY(1);
  EXPECT_EQ(Marked().first, first);
  // "Grüße aus " stands before the hit, so the fill starts right of 3, where a hit at column 0
  // would start.
  EXPECT_GT(Marked().second, 3);
  Entry("Weitersuchen1")->trigger();
  EXPECT_EQ(Marked().first, LineY(2));
  Entry("Weitersuchen1")->trigger();
  EXPECT_EQ(Marked().first, LineY(43));
  // Scrolled so the place is in view.
  EXPECT_GT(Main().ScrollBox1->Position(), 0);
  // No further place: said so, the mark stays.
  Entry("Weitersuchen1")->trigger();
  ASSERT_FALSE(Ui.Messages().empty());
  EXPECT_EQ(Ui.Messages().back().Text, QString::fromUtf8("„KÖLN“ kommt im Text nicht weiter vor."));
  EXPECT_EQ(Marked().first, LineY(43));
  EndProgram();
}

TEST_F(TextFindTest, ATermNotThereIsSaidAndCancelChangesNothing) {
  // Cancelling returns before the term is stored or searched, hence neither mark nor message.
  Ui.AnswerModal(QDialog::Rejected);
  Entry("ImTextSuchen1")->trigger();
  EXPECT_EQ(Marked().first, -1);
  EXPECT_TRUE(Ui.Messages().empty());
  Ui.AnswerModal([](QDialog& dialog) {
    static_cast<QInputDialog&>(dialog).setTextValue("Berlin");
    static_cast<QInputDialog&>(dialog).accept();
  });
  Entry("ImTextSuchen1")->trigger();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  // No place was found before, so the text comes without "weiter".
  EXPECT_EQ(Ui.Messages().back().Text, QString::fromUtf8("„Berlin“ kommt im Text nicht vor."));
  EndProgram();
}

}  // namespace
