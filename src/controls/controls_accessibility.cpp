#include "controls/controls_accessibility.h"

#include <QAccessible>

#include "controls/dynamic_label.h"
#include "controls/label_accessible.h"
#include "controls/status_bar_accessible.h"
#include "controls/status_bar_ex.h"

namespace tovrelo {
namespace {

// Qt asks with the name of each class the object is, from its own upward.
QAccessibleInterface* ControlsAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(CDynamicLabel::staticMetaObject.className())) {
        return new LabelAccessible(static_cast<CDynamicLabel*>(object));
    }
    if (className == QLatin1String(CStatusBarEx::staticMetaObject.className())) {
        return new StatusBarAccessible(static_cast<CStatusBarEx*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallControlsAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ControlsAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace tovrelo
