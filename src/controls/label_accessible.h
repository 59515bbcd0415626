#pragma once
// What assistive technology reads of a CDynamicLabel: static text named by
// what the label shows, and the label of its buddy control.

#include <QAccessibleWidget>

namespace tovrelo {

class CDynamicLabel;

class LabelAccessible : public QAccessibleWidget {
  public:
    explicit LabelAccessible(CDynamicLabel* label);

    QString text(QAccessible::Text kind) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;

  private:
    const CDynamicLabel& Label() const;
};

}  // namespace tovrelo
