/*
 * Searches the lines of the shown message for a term and remembers the hit for drawing. Both menu
 * entries lead through FindInLines to GoToMatch, which stores the hit with its message number,
 * scrolls and asks for a repaint. ShownMatch checks the stored hit against the current text, and
 * MarkMatch fills its rectangle. Positions count in the VisibleLine text, not in the raw line.
 */
#include "reader/textfind.h"

#include <QAction>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/menus.h"
#include "platform/uiservices.h"
#include "platform/widgets.h"
#include "reader/display.h"
#include "reader/linerules.h"
#include "reader/mainform.h"
#include "reader/program.h"
#include "reader/textbuffer.h"

namespace {

// The mark behind a found place: yellow (stored encoding 00BBGGRR).
constexpr int32_t kMarkColor = 0x0000FFFF;
// Lines shown above the found one when the display scrolls to it.
constexpr int kLinesAbove = 3;

}  // namespace

TextMatch FindInLines(const QStringList& lines, const QString& term, int fromLine, int fromColumn) {
  if (term.isEmpty()) return {};
  for (int i = std::max(fromLine, 0); i < lines.size(); ++i) {
    // The column holds for the starting line only; later lines are searched from 0. A term split
    // over two lines is not found, and the search does not wrap to the top.
    const int at =
        VisibleLine(lines.at(i)).indexOf(term, i == fromLine ? fromColumn : 0, Qt::CaseInsensitive);
    if (at >= 0) return {i, at, static_cast<int>(term.size())};
  }
  return {};
}

void TDisplay::AddFindEntries() {
  QAction* find =
      PopupEntry(&form_, form_.PopupMenu1, "ImTextSuchen1", QString::fromUtf8("Im Text suchen ..."),
                 "Strg+F", QKeySequence(Qt::CTRL | Qt::Key_F));
  QAction* next = PopupEntry(&form_, form_.PopupMenu1, "Weitersuchen1", "Weitersuchen", "Strg+G",
                             QKeySequence(Qt::CTRL | Qt::Key_G));
  QObject::connect(find, &QAction::triggered, &form_, [this] { FindInText(); });
  QObject::connect(next, &QAction::triggered, &form_, [this] { FindNextInText(); });
}

void TDisplay::FindInText() {
  if (!form_.HasMessage()) return;
  QInputDialog dialog(&form_);
  dialog.setObjectName("ImTextSuchen");
  dialog.setWindowTitle("Im Text suchen");
  dialog.setLabelText("Suchbegriff:");
  dialog.setTextValue(findTerm_);
  if (program_.Ui.RunModal(dialog) != QDialog::Accepted || dialog.textValue().isEmpty()) return;
  // Stored before the search, since GoToMatch names the term and ShownMatch compares with it.
  findTerm_ = dialog.textValue();
  GoToMatch(FindInLines(BufferLines(form_.Memo1), findTerm_, 0, 0));
}

void TDisplay::FindNextInText() {
  if (!form_.HasMessage()) return;
  if (findTerm_.isEmpty()) {
    FindInText();
    return;
  }
  const bool here = match_.Line >= 0 && matchMessage_ == form_.CurrentMsgNumber();
  // One past the last start, not past its end, so overlapping places count: "anan" in "ananan" is
  // found at 0, then at 2.
  GoToMatch(FindInLines(BufferLines(form_.Memo1), findTerm_, here ? match_.Line : 0,
                        here ? match_.Start + 1 : 0));
}

void TDisplay::GoToMatch(const TextMatch& match) {
  // A failed search leaves match_ alone, so an earlier place can stay marked.
  if (match.Line < 0) {
    program_.Ui.MessageBox(&form_, "Im Text suchen",
                           QString::fromUtf8("\u201E%1\u201C kommt im Text nicht %2vor.")
                               .arg(findTerm_, match_.Line >= 0 ? "weiter " : ""),
                           MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  match_ = match;
  matchMessage_ = form_.CurrentMsgNumber();
  const int step = form_.ScrollBox1->Increment();
  form_.ScrollBox1->SetPosition(std::max(match.Line - kLinesAbove, 0) * step);
  form_.PaintBox1->update();
}

TextMatch TDisplay::ShownMatch(const QStringList& lines) const {
  if (match_.Line < 0 || match_.Line >= lines.size() || matchMessage_ != form_.CurrentMsgNumber()) {
    return {};
  }
  // The text may have changed since (shown again with its control lines).
  const QString found = VisibleLine(lines.at(match_.Line)).mid(match_.Start, match_.Length);
  // Also drops the old mark once findTerm_ holds another term that was not found.
  return found.compare(findTerm_, Qt::CaseInsensitive) == 0 ? match_ : TextMatch{};
}

// Takes match_ unchecked; visible must be the text of its line, as Start and Length count in it.
void TDisplay::MarkMatch(Canvas& canvas, const QString& visible, int y, int height) const {
  const QFontMetrics metrics(ToQFont(form_.FontDialog1));
  const int x = metrics.horizontalAdvance(visible.left(match_.Start));
  const int width = metrics.horizontalAdvance(visible.mid(match_.Start, match_.Length));
  canvas.FillRect(QRect(3 + x, y, width, height), kMarkColor);
}
