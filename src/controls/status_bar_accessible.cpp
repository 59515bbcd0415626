/*
 * Names the status bar for assistive technology by the non-empty texts of its shown panes, joined
 * by single spaces, unless the widget was given an explicit accessible name.
 */
#include "controls/status_bar_accessible.h"

#include <QStringList>

#include "controls/status_bar_ex.h"

namespace tovrelo {

StatusBarAccessible::StatusBarAccessible(CStatusBarEx* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

const CStatusBarEx& StatusBarAccessible::Bar() const {
    return *static_cast<const CStatusBarEx*>(widget());
}

QString StatusBarAccessible::text(QAccessible::Text kind) const {
    // Other kinds of text, and a name set explicitly, come from the base class unchanged.
    if (kind != QAccessible::Name || !widget()->accessibleName().isEmpty()) {
        return QAccessibleWidget::text(kind);
    }
    QStringList texts;
    // E.g. shown panes "12 items", "" and "Ready." give "12 items Ready."
    for (int i = 0; i < Bar().ShownPaneCount(); ++i) {
        if (!Bar().Pane(i).text.isEmpty()) {
            texts << Bar().Pane(i).text;
        }
    }
    return texts.join(u' ');
}

}  // namespace tovrelo
