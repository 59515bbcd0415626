/*
 * Describes one item of a QMenu or QMenuBar to assistive tools: its name, role, state and screen
 * rectangle, one child for a submenu, and one action, either press or show menu. Both pointers are
 * QPointer, so the methods check them and answer empty or invalid once the action or its owner is
 * deleted. Keys come from ItemKeys, which takes the text after the tab, else the shortcut in the
 * platform's own key names. When neither exists, MnemonicKeys supplies them, adding Alt only on
 * the menu bar.
 */
#include "windows/menu_item_accessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

#include "controls/mnemonic_text.h"

namespace tovrelo {

MenuItemAccessible::MenuItemAccessible(QWidget* owner, QAction* action)
    : owner_(owner), action_(action) {}

QWidget* MenuItemAccessible::OwnerOf(const QAction& action) {
    // The first menu or menu bar among the objects showing the action wins; an action shown
    // nowhere else of that kind gives nullptr, and no interface is made for it.
    for (QObject* shown : action.associatedObjects()) {
        if (qobject_cast<QMenu*>(shown) != nullptr || qobject_cast<QMenuBar*>(shown) != nullptr) {
            return static_cast<QWidget*>(shown);
        }
    }
    return nullptr;
}

QString MenuItemAccessible::ItemName(const QString& text) {
    // Only the text before the first tab is kept, and then its mnemonic marks are removed.
    return WithoutMnemonicMarks(text.section(u'\t', 0, 0));
}

QString MenuItemAccessible::ItemKeys(const QAction& action) {
    // The tab part of the text wins over the shortcut, because it is what the menu shows:
    // "Open\tCtrl+O" gives "Ctrl+O".
    const qsizetype tab = action.text().indexOf(u'\t');
    if (tab >= 0) {
        return action.text().mid(tab + 1);
    }
    // NativeText gives the platform's key names rather than Qt's short ones; with no tab and no
    // shortcut the result is "".
    return action.shortcut().toString(QKeySequence::NativeText);
}

bool MenuItemAccessible::isValid() const {
    return owner_ != nullptr && action_ != nullptr;
}

QObject* MenuItemAccessible::object() const {
    return action_;
}

QWindow* MenuItemAccessible::window() const {
    // Uses the owner's top-level widget; its native window handle is null until that window has
    // been created.
    return owner_ == nullptr ? nullptr : owner_->window()->windowHandle();
}

QAccessibleInterface* MenuItemAccessible::parent() const {
    return owner_ == nullptr ? nullptr : QAccessible::queryAccessibleInterface(owner_.data());
}

// An item that opens a menu has that menu as its one child.
QAccessibleInterface* MenuItemAccessible::child(int index) const {
    if (index != 0 || action_ == nullptr || action_->menu() == nullptr) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(action_->menu());
}

int MenuItemAccessible::childCount() const {
    return action_ != nullptr && action_->menu() != nullptr ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Only the submenu is a child, at index 0; anything else, a null child included, gives -1.
    return child != nullptr && childCount() == 1 && child->object() == action_->menu() ? 0 : -1;
}

QString MenuItemAccessible::text(QAccessible::Text kind) const {
    if (action_ == nullptr) {
        return {};
    }
    switch (kind) {
        case QAccessible::Name:
            return ItemName(action_->text());
        case QAccessible::Accelerator:
            return ItemKeys(*action_);
        default:
            return {};
    }
}

QRect MenuItemAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    QRect area;
    if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
        // actionGeometry is in the owner's coordinates and is mapped to global below; an owner of
        // neither kind leaves an empty rectangle at the owner's origin.
        area = menu->actionGeometry(action_);
    } else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
        area = bar->actionGeometry(action_);
    }
    return QRect(owner_->mapToGlobal(area.topLeft()), area.size());
}

QAccessible::Role MenuItemAccessible::role() const {
    return action_ != nullptr && action_->isSeparator() ? QAccessible::Separator
                                                        : QAccessible::MenuItem;
}

QAction* MenuItemAccessible::ActiveAction() const {
    if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
        return menu->activeAction();
    }
    if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
        return bar->activeAction();
    }
    return nullptr;
}

QAccessible::State MenuItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.focusable = true;
    // Separators are reported as disabled, like disabled actions.
    state.disabled = !action_->isEnabled() || action_->isSeparator();
    // An item counts as invisible whenever its menu is hidden, even if the action itself is
    // visible.
    state.invisible = !action_->isVisible() || !owner_->isVisible();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    state.hasPopup = action_->menu() != nullptr;
    // Focus follows the owner's active action.
    state.focused = ActiveAction() == action_;
    return state;
}

void* MenuItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) {
        // The static_cast adjusts the pointer to the QAccessibleActionInterface base before it
        // goes out as void*.
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const {
    if (action_ == nullptr || action_->isSeparator()) {
        return {};
    }
    // Exactly one name: show menu for an item with a submenu, press for any other item.
    return {action_->menu() != nullptr ? showMenuAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString& name) {
    if (!isValid() || !action_->isEnabled()) {
        return;
    }
    // Press only triggers a plain item; a press asked of a submenu item falls through to the check
    // below and does nothing.
    if (name == pressAction() && action_->menu() == nullptr) {
        action_->trigger();
        return;
    }
    if (name != showMenuAction() || action_->menu() == nullptr) {
        return;
    }
    // Show menu toggles: an open submenu is hidden; otherwise the item becomes its owner's active
    // action.
    if (action_->menu()->isVisible()) {
        action_->menu()->hide();
    } else if (auto* menu = qobject_cast<QMenu*>(owner_.data())) {
        menu->setActiveAction(action_);
    } else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data())) {
        bar->setActiveAction(action_);
    }
}

QString MenuItemAccessible::MnemonicKeys() const {
    // The letter is taken from the text before the tab, the part that names the item.
    const QString letter = MnemonicLetter(action_->text().section(u'\t', 0, 0));
    if (letter.isEmpty() || qobject_cast<QMenuBar*>(owner_.data()) == nullptr) {
        return letter;
    }
    // On the menu bar a letter such as R gives Alt+R in the platform's key names; in an open menu
    // the bare letter is returned.
    return QKeySequence(QStringLiteral("Alt+") + letter).toString(QKeySequence::NativeText);
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString& name) const {
    // Only a name that actionNames offers gets keys, so separators and unknown names give none.
    if (!isValid() || !actionNames().contains(name)) {
        return {};
    }
    QString keys = ItemKeys(*action_);
    if (keys.isEmpty()) {
        keys = MnemonicKeys();
    }
    return keys.isEmpty() ? QStringList() : QStringList{keys};
}

}  // namespace tovrelo
