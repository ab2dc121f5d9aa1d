// The help window: shows the pages of a help book, follows their links and
// goes back to the index.
#pragma once

#include <QWidget>

#include "platform/helpbook.h"

class QTextBrowser;

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  // book: not empty.
  explicit THelpWindow(HelpBook book, QWidget* parent = nullptr);

  // Shows the page of a context (unknown contexts show the index).
  void ShowContext(int context);
  int CurrentContext() const { return context_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  HelpBook book_;
  QTextBrowser* browser_ = nullptr;
  int context_ = 0;
};
