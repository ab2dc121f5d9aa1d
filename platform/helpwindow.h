// The help window: shows the built-in help pages, follows their links and
// goes back to the index.
#pragma once

#include <QWidget>

class QTextBrowser;

class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  explicit THelpWindow(QWidget* parent = nullptr);

  // Shows the page of a context (unknown contexts show the index).
  void ShowContext(int context);
  int CurrentContext() const { return context_; }
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_ = nullptr;
  int context_ = 0;
};
