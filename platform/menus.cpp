#include "platform/menus.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

QAction* PopupEntry(QWidget* keyOwner, QMenu* menu, const char* name, const QString& caption,
                    const char* shortcutText, const QKeySequence& keys, Qt::ShortcutContext context) {
  // The shortcut is shown as the design writes it, whatever Qt's own
  // translation of key names says.
  QAction* action = menu->addAction(caption + "\t" + QString::fromUtf8(shortcutText));
  action->setObjectName(name);
  action->setShortcut(keys);
  action->setShortcutContext(context);
  keyOwner->addAction(action);
  return action;
}
