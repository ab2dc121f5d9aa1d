/*
 * Shows one page of a help book at a time in a text browser. The index button, the links inside a
 * page and outside callers all go through ShowContext, which looks the page up in the window's own
 * book and updates context, text and title together.
 */
#include "platform/helpwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>


THelpWindow::THelpWindow(HelpBook book, QWidget* parent)
    : QWidget(parent, Qt::Window), book_(std::move(book)) {
  setObjectName("HelpWindow");
  setWindowTitle("Varnel-Hilfe");
  // Help left open does not keep the program running once its other windows are closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(520, 440);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* index = new QPushButton("&Inhalt", this);
  buttons->addWidget(index);
  buttons->addStretch();
  layout->addLayout(buttons);
  browser_ = new QTextBrowser(this);
  // The browser would otherwise try to load "help:3" as a document; now it only reports the click.
  browser_->setOpenLinks(false);
  layout->addWidget(browser_);
  connect(index, &QPushButton::clicked, this, [this] { ShowContext(kHelpIndexContext); });
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // "help:3" has the scheme "help" and the path "3"; links with other schemes do nothing.
    if (url.scheme() == "help") ShowContext(url.path().toInt());
  });
}

void THelpWindow::ShowContext(int context) {
  const HelpPage& page = FindHelpPage(book_, context);
  // Takes the context of the page found, not the one asked for: after a fallback it is the
  // index's.
  context_ = page.Context;
  browser_->setHtml("<h2>" + page.Title.toHtmlEscaped() + "</h2>" + page.Html);
  setWindowTitle("Varnel-Hilfe - " + page.Title);
}
