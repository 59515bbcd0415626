#pragma once
// One cell of the game list as assistive technology reads it: a game's
// description or size in a shown row, or, in row -1, a column header. It
// reads the row's entry whenever it is asked, so that it stays right while
// the filter changes which game a row shows.

#include <QAccessibleInterface>
#include <QAccessibleTableCellInterface>
#include <QPointer>

namespace tovrelo {

class GameListView;

class GameCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    GameCellAccessible(GameListView* view, int row, int column);

    bool IsHeader() const { return row_ < 0; }
    const GameListView* View() const { return view_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

  private:
    // Where the cell is drawn in the list's viewport: the size at the right
    // of the row, the game on the rest of it.
    QRect ViewportRect() const;

    QPointer<GameListView> view_;
    int row_;
    int column_;
};

}  // namespace tovrelo
