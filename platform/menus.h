// Context-menu entries with a shortcut that works as a key while the menu
// is closed, shown with the German key name the windows use ("Strg+E").
#pragma once

#include <QKeySequence>
#include <QString>
#include <Qt>

class QAction;
class QMenu;
class QWidget;

// Adds an entry "caption<TAB>shortcutText" to the menu and registers the
// action with keyOwner so its keys work in the given context.
QAction* PopupEntry(QWidget* keyOwner, QMenu* menu, const char* name, const QString& caption,
                    const char* shortcutText, const QKeySequence& keys,
                    Qt::ShortcutContext context = Qt::WindowShortcut);
