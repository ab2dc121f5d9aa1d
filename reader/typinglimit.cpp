#include "reader/typinglimit.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace {

// The field validates every change, also a text set by the program; only
// the user's changes mark the field as modified. The length before a change
// it learns from textChanged, which follows each accepted change.
class TypingLimit : public QValidator {
 public:
  TypingLimit(QLineEdit* edit, int limit) : QValidator(edit), edit_(edit), limit_(limit) {
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { known_ = text.size(); });
    known_ = edit->text().size();
  }

  State validate(QString& input, int& pos) const override {
    if (!edit_->isModified()) return Acceptable;
    const qsizetype allowed = std::max<qsizetype>(limit_, known_);
    if (input.size() <= allowed) return Acceptable;
    // What was inserted ends at the cursor: its end goes, as far as needed.
    const qsizetype from = std::max<qsizetype>(0, pos - (input.size() - allowed));
    input.remove(from, pos - from);
    pos = static_cast<int>(from);
    return input.size() <= allowed ? Acceptable : Invalid;
  }

 private:
  QLineEdit* edit_;
  int limit_;
  qsizetype known_ = 0;
};

}  // namespace

void LimitTyping(QLineEdit* edit, int limit) {
  edit->setMaxLength(32767);
  edit->setValidator(new TypingLimit(edit, limit));
}
