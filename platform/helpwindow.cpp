#include "platform/helpwindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/helppages.h"

THelpWindow::THelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("HelpWindow");
  setWindowTitle("Varnel-Hilfe");
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(520, 440);
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* index = new QPushButton("&Inhalt", this);
  buttons->addWidget(index);
  buttons->addStretch();
  layout->addLayout(buttons);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(false);
  layout->addWidget(browser_);
  connect(index, &QPushButton::clicked, this, [this] { ShowContext(HelpIndex); });
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (url.scheme() == "help") ShowContext(url.path().toInt());
  });
}

void THelpWindow::ShowContext(int context) {
  const HelpPage& page = FindHelpPage(context);
  context_ = page.Context;
  browser_->setHtml("<h2>" + page.Title.toHtmlEscaped() + "</h2>" + page.Html);
  setWindowTitle("Varnel-Hilfe - " + page.Title);
}
