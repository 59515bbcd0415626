#pragma once
// What assistive technology reads of the game list. The rows are painted
// whole, so Qt's own reading of the table (an empty icon cell, a header
// named "1") says little; this one reads a table of the shown games with a
// "Game" column (the description) and a "Size" column (the size text), the
// row's description as the row's name, and, while the list shows its hint
// instead of rows, the hint. The children are the two column headers, then
// the hint's area while it shows, then the cells row by row.

#include <QAccessibleTableInterface>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <unordered_map>

namespace tovrelo {

class GameListView;

class GameListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
    Q_DECLARE_TR_FUNCTIONS(GameListAccessible)

  public:
    static constexpr int kGameColumn = 0;
    static constexpr int kSizeColumn = 1;
    static constexpr int kColumnCount = 2;

    explicit GameListAccessible(GameListView* view);
    ~GameListAccessible() override;

    // The child that is the cell; rows and columns as the table counts them.
    static int CellChild(int row, int column);
    static QString ColumnName(int column);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text kind) const override;
    // The current row's game while the list has the focus.
    QAccessibleInterface* focusChild() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    int columnCount() const override { return kColumnCount; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

  private:
    GameListView& View() const;
    // The header (row -1) or cell, made once and kept until the rows change.
    QAccessibleInterface* Cell(int row, int column) const;
    void ForgetCells();

    // Qt's registry owns the interfaces; this remembers which are whose.
    mutable std::unordered_map<int, QAccessible::Id> cells_;
};

// Tell assistive technology that the row's game has the focus, or that the
// selection moved from one row to another (-1: none).
void AnnounceFocusedRow(GameListView* view, int row);
void AnnounceSelectedRow(GameListView* view, int selected, int deselected);

}  // namespace tovrelo
