#pragma once
// What assistive technology reads of an item of a menu or the menu bar.
// Qt's own reading names an item by its whole text, so "&Run\tEnter" reads
// as "Run<tab>Enter", and gives a shortcut by Qt's short key names ("Ins").
// This one names the item by the text before the tab and gives as its keys
// what the menu shows after the tab, else its shortcut, else its letter.

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

namespace tovrelo {

class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // owner: the menu or menu bar that shows the action.
    MenuItemAccessible(QWidget* owner, QAction* action);

    // The owner of an action, or nullptr for one that no menu shows.
    static QWidget* OwnerOf(const QAction& action);
    static QString ItemName(const QString& text);
    // The keys the menu shows beside the item: after the tab, else its shortcut.
    static QString ItemKeys(const QAction& action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString& name) const override;

  private:
    QAction* ActiveAction() const;
    // The letter that chooses the item: Alt and it on the menu bar, the
    // letter alone in an open menu.
    QString MnemonicKeys() const;

    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

}  // namespace tovrelo
