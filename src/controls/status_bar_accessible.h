#pragma once
// What assistive technology reads of a CStatusBarEx: a status bar named by
// the texts of its shown panes, so that reading the bar reads the counts.

#include <QAccessibleWidget>

namespace tovrelo {

class CStatusBarEx;

class StatusBarAccessible : public QAccessibleWidget {
  public:
    explicit StatusBarAccessible(CStatusBarEx* bar);

    QString text(QAccessible::Text kind) const override;

  private:
    const CStatusBarEx& Bar() const;
};

}  // namespace tovrelo
