/*
 * LabelAccessible reads its CDynamicLabel through the widget the base class keeps. text supplies
 * the name from the label's text unless the widget has an accessible name of its own, and
 * relations adds the buddy as the control this label labels.
 */
#include "controls/label_accessible.h"

#include "controls/dynamic_label.h"
#include "controls/mnemonic_text.h"

namespace tovrelo {

LabelAccessible::LabelAccessible(CDynamicLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

const CDynamicLabel& LabelAccessible::Label() const {
    return *static_cast<const CDynamicLabel*>(widget());
}

QString LabelAccessible::text(QAccessible::Text kind) const {
    // An accessible name set on the widget wins; otherwise "&Find" is read as "Find".
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return WithoutMnemonicMarks(Label().LabelText());
    }
    return QAccessibleWidget::text(kind);
}

// The pair says how the other object relates to this one: the buddy is
// labelled by this label.
QList<QPair<QAccessibleInterface*, QAccessible::Relation>> LabelAccessible::relations(
    QAccessible::Relation match) const {
    auto related = QAccessibleWidget::relations(match);
    QWidget* buddy = Label().Buddy();
    // The buddy is added only when the asked relations include Labelled, and left out when Qt has
    // no interface for it.
    if ((match & QAccessible::Labelled) && buddy != nullptr) {
        if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(buddy)) {
            related.append({named, QAccessible::Labelled});
        }
    }
    return related;
}

}  // namespace tovrelo
