#include "windows/windows_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>

#include "windows/form_info.h"
#include "windows/form_tovrelo.h"
#include "windows/game_list_accessible.h"
#include "windows/game_list_view.h"
#include "windows/menu_item_accessible.h"

namespace tovrelo {
namespace {

bool Is(const QString& className, const QMetaObject& type) {
    return className == QLatin1String(type.className());
}

// Qt asks with the name of each class the object is, from its own upward.
// The main window is a dialog to Qt but the program's one window to the
// user: a frame. The information window is read whole when it opens, as a
// dialog is.
QAccessibleInterface* WindowsAccessible(const QString& className, QObject* object) {
    if (Is(className, FormTovrelo::staticMetaObject)) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (Is(className, FormInfo::staticMetaObject)) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    }
    if (Is(className, GameListView::staticMetaObject)) {
        return new GameListAccessible(static_cast<GameListView*>(object));
    }
    if (Is(className, QAction::staticMetaObject)) {
        auto* action = static_cast<QAction*>(object);
        if (QWidget* owner = MenuItemAccessible::OwnerOf(*action)) {
            return new MenuItemAccessible(owner, action);
        }
    }
    return nullptr;
}

}  // namespace

void InstallWindowsAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&WindowsAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace tovrelo
