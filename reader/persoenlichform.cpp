#include "reader/persoenlichform.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/catalogue.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/areaform.h"
#include "reader/program.h"
#include "reader/screenfit.h"
#include "reader/unreadsteps.h"

TPersoenlichForm::TPersoenlichForm(TProgram& program, QWidget* owner)
    : TWindowForm(owner), Program(program) {
  setObjectName("PersoenlichForm");
  setWindowTitle(QString::fromUtf8("Persönliche Post"));
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(560, 220);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PostList = new QTreeWidget(this);
  PostList->setObjectName("PostList");
  PostList->setHeaderLabels({"Area", "Von", "Betreff", "Datum"});
  PostList->setRootIsDecorated(false);
  PostList->setUniformRowHeights(true);
  PostList->setSelectionMode(QAbstractItemView::SingleSelection);
  PostList->header()->setStretchLastSection(false);
  PostList->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  layout->addWidget(PostList);
  // A double click or Enter. Showing may ask to make a base; that happens
  // after the view is done with the click.
  connect(
      PostList, &QTreeWidget::itemActivated, this, [this] { PostListDblClick(); },
      Qt::QueuedConnection);
  // Escape closes the window, as it does a dialog.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TPersoenlichForm::Fill(const std::vector<PersonalMessage>& mail) {
  mail_ = mail;
  PostList->clear();
  const std::vector<AreaRecord> areas = Program.Areas().ReadAreas();
  for (const PersonalMessage& message : mail_) {
    const int32_t k = AreaNumberOf(message, areas);
    auto* row = new QTreeWidgetItem(PostList);
    row->setText(0, k == 0 ? QString() : FromUtf8(areas[static_cast<size_t>(k - 1)].Name));
    const Charset charset = message.Hit.TextCharset;
    row->setText(1, FromCharset(charset, message.Hit.From));
    row->setText(2, FromCharset(charset, message.Hit.Subject));
    row->setText(3, FromCp1252(message.Hit.Date) + " " + FromCp1252(message.Hit.Time));
  }
  // Widths from the font, not from every row: the list may be long.
  const QFontMetrics metrics(PostList->font());
  PostList->setColumnWidth(0, metrics.horizontalAdvance(QString(22, 'n')));
  PostList->setColumnWidth(1, metrics.horizontalAdvance(QString(18, 'n')));
  PostList->setColumnWidth(3, metrics.horizontalAdvance("00-00-00 00:00:00  "));
  if (PostList->topLevelItemCount() > 0) PostList->setCurrentItem(PostList->topLevelItem(0));
}

int32_t TPersoenlichForm::AreaNumberOf(const PersonalMessage& message,
                                       const std::vector<AreaRecord>& areas) {
  const auto at = [&](int32_t k) {
    return k >= 1 && static_cast<size_t>(k) <= areas.size() &&
           areas[static_cast<size_t>(k - 1)].Full == message.AreaId;
  };
  if (at(message.AreaNumber)) return message.AreaNumber;
  for (size_t i = 0; i < areas.size(); ++i) {
    if (areas[i].Full == message.AreaId) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

void TPersoenlichForm::PostListDblClick() {
  const int row = PostList->indexOfTopLevelItem(PostList->currentItem());
  if (row < 0 || static_cast<size_t>(row) >= mail_.size()) return;
  const PersonalMessage& message = mail_[static_cast<size_t>(row)];
  const int32_t k = AreaNumberOf(message, Program.Areas().ReadAreas());
  if (k == 0) {
    Program.Ui.ErrorDialog(this, "Die Area dieser Nachricht gibt es nicht mehr.");
    return;
  }
  if (k != Program.ActiveAreaNumber() || Program.ActiveAreaId() != message.AreaId) {
    OpenListedArea(Program, k, this);
  }
  if (!ShowOpenAreaMessage(Program, message.Hit.Number)) {
    Program.Ui.ErrorDialog(this, "Die Nachricht gibt es nicht mehr.");
  }
}

void TPersoenlichForm::PlaceBeside(const QWidget& main) {
  const QRect frame = main.frameGeometry();
  const QRect wanted(frame.right() - width() - 16, frame.bottom() - height() - 16, width(),
                     height());
  QList<QRect> screens;
  if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
  for (QScreen* screen : QGuiApplication::screens()) screens << screen->availableGeometry();
  move(FitOntoScreens(wanted, screens).topLeft());
}
