/*
 * Builds the accessible table for the game list on one flat child numbering (two column headers,
 * then the hint's viewport while the hint shows, otherwise the cells row by row), which child,
 * indexOfChild and the announce functions share through CellChild. Cell creates each header or
 * cell on first request, hands it to Qt's accessibility registry and remembers its id under its
 * child number in cells_. modelChange drops the row cells but keeps the headers. Selection and
 * focus come from the view's selected row and current index.
 */
#include "windows/game_list_accessible.h"

#include "games/game_list_model.h"
#include "windows/game_cell_accessible.h"
#include "windows/game_list_view.h"

namespace tovrelo {
namespace {

// The headers are children 0 and 1, one per column.
constexpr int kHeaderChildren = GameListAccessible::kColumnCount;
// The hint's area comes after the headers, while it shows; then there are no rows.
constexpr int kHintChild = kHeaderChildren;

// Rows past the end have no cell to name in an event.
bool IsShownRow(const GameListView& view, int row) {
    return row >= 0 && row < view.ShownRowCount();
}

}  // namespace

GameListAccessible::GameListAccessible(GameListView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

GameListAccessible::~GameListAccessible() {
    // The registry owns the interfaces, so each remembered id, headers included, is deleted
    // through it.
    for (const auto& [index, id] : cells_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

GameListView& GameListAccessible::View() const {
    return *static_cast<GameListView*>(widget());
}

// Row 3, column 1 gives 2 + 6 + 1 = 9; header row -1, column 0 gives 0, so header keys equal their
// child indexes. The hint's child is not counted because the hint shows only when there are no
// rows.
int GameListAccessible::CellChild(int row, int column) {
    return kHeaderChildren + row * kColumnCount + column;
}

QString GameListAccessible::ColumnName(int column) {
    return column == kGameColumn ? tr("Game") : tr("Size");
}

QAccessible::Role GameListAccessible::role() const {
    return QAccessible::Table;
}

QString GameListAccessible::text(QAccessible::Text kind) const {
    const QWidget& view = View();
    if (kind == QAccessible::Name && view.accessibleName().isEmpty()) {
        return tr("Games");
    }
    // What the list says in place of rows is read with it.
    if (kind == QAccessible::Description && view.accessibleDescription().isEmpty() &&
        View().ShowsHint()) {
        const EmptyListHint& hint = View().EmptyHint();
        // The hint's title and text are read as one description, separated by a newline.
        return hint.title + u'\n' + hint.text;
    }
    return QAccessibleWidget::text(kind);
}

QAccessibleInterface* GameListAccessible::focusChild() const {
    const GameListView& view = View();
    if (!view.hasFocus() || !view.currentIndex().isValid()) {
        return nullptr;
    }
    return Cell(view.currentIndex().row(), kGameColumn);
}

int GameListAccessible::childCount() const {
    // Three rows without the hint give 2 + 0 + 6 = 8; the hint with no rows gives 3.
    return kHeaderChildren + (View().ShowsHint() ? 1 : 0) + rowCount() * kColumnCount;
}

QAccessibleInterface* GameListAccessible::child(int index) const {
    if (index < 0) {
        return nullptr;
    }
    if (index < kHeaderChildren) {
        return Cell(-1, index);
    }
    // While the hint shows, index 2 is the only child past the headers.
    if (View().ShowsHint()) {
        return index == kHintChild ? QAccessible::queryAccessibleInterface(View().viewport())
                                   : nullptr;
    }
    // Index 7 is cell 5, which is row 2, column 1.
    const int cell = index - kHeaderChildren;
    return Cell(cell / kColumnCount, cell % kColumnCount);
}

int GameListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child == nullptr) {
        return -1;
    }
    // Of the children, only the hint's viewport has an object; cells return nullptr.
    if (child->object() != nullptr) {
        return child->object() == View().viewport() && View().ShowsHint() ? kHintChild : -1;
    }
    const auto* cell = dynamic_cast<const GameCellAccessible*>(child);
    // A cell from another view, or one that reports itself invalid, is not a child here.
    if (cell == nullptr || cell->View() != &View() || !cell->isValid()) {
        return -1;
    }
    // Headers come first, so a header's index is its column.
    return cell->IsHeader() ? cell->columnIndex()
                            : CellChild(cell->rowIndex(), cell->columnIndex());
}

QAccessibleInterface* GameListAccessible::childAt(int x, int y) const {
    const GameListView& view = View();
    // childAt receives screen coordinates, which are mapped into the viewport to find the row.
    const QPoint local = view.viewport()->mapFromGlobal(QPoint(x, y));
    if (!view.viewport()->rect().contains(local)) {
        return nullptr;
    }
    if (view.ShowsHint()) {
        return child(kHintChild);
    }
    const int row = view.indexAt(local).row();
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    QAccessibleInterface* size = Cell(row, kSizeColumn);
    // The size cell's rect is tested in screen coordinates; any other point in the row belongs to
    // the game cell.
    return size->rect().contains(x, y) ? size : Cell(row, kGameColumn);
}

void* GameListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) {
        return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* GameListAccessible::Cell(int row, int column) const {
    // Row -1 is allowed for headers; rows past the shown count get no cell.
    if (column < 0 || column >= kColumnCount || row < -1 || row >= rowCount()) {
        return nullptr;
    }
    const int key = CellChild(row, column);
    const auto found = cells_.find(key);
    if (found != cells_.end()) {
        // The registry returns null for an id deleted elsewhere; the stale entry is then erased
        // and a new cell made.
        if (QAccessibleInterface* kept = QAccessible::accessibleInterface(found->second)) {
            return kept;
        }
        cells_.erase(found);
    }
    auto* cell = new GameCellAccessible(&View(), row, column);
    // Ownership passes to the registry; only the id is kept.
    cells_.emplace(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

void GameListAccessible::ForgetCells() {
    for (auto it = cells_.begin(); it != cells_.end();) {
        // Keys below kHeaderChildren are the headers, which stay correct when the rows change.
        if (it->first >= kHeaderChildren) {
            QAccessible::deleteAccessibleInterface(it->second);
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
}

QAccessibleInterface* GameListAccessible::cellAt(int row, int column) const {
    // Header row -1 is reachable only through child(), not as a table cell.
    return row < 0 ? nullptr : Cell(row, column);
}

int GameListAccessible::selectedCellCount() const {
    // Every selected row selects both of its cells, so one selected row gives 2.
    return selectedRowCount() * kColumnCount;
}

QList<QAccessibleInterface*> GameListAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows()) {
        for (int column = 0; column < kColumnCount; ++column) {
            cells << Cell(row, column);
        }
    }
    return cells;
}

QString GameListAccessible::columnDescription(int column) const {
    return column >= 0 && column < kColumnCount ? ColumnName(column) : QString();
}

QString GameListAccessible::rowDescription(int row) const {
    QAccessibleInterface* game = cellAt(row, kGameColumn);
    return game == nullptr ? QString() : game->text(QAccessible::Name);
}

int GameListAccessible::selectedRowCount() const {
    return static_cast<int>(selectedRows().size());
}

int GameListAccessible::rowCount() const {
    return View().ShownRowCount();
}

QList<int> GameListAccessible::selectedRows() const {
    // The view's selected row may lie past the shown rows, and then none counts as selected.
    const int row = View().SelectedRow();
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    return {row};
}

bool GameListAccessible::isRowSelected(int row) const {
    return row >= 0 && View().SelectedRow() == row;
}

bool GameListAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount()) {
        return false;
    }
    View().SelectRow(row);
    return true;
}

bool GameListAccessible::unselectRow(int row) {
    // It fails unless the row is selected; otherwise the view's whole selection is cleared.
    if (!isRowSelected(row)) {
        return false;
    }
    View().clearSelection();
    return true;
}

// Every change of the rows is a new catalogue or filter: a row may show
// another game, and rows past the end are gone.
void GameListAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Dropping the row cells makes Cell build fresh ones that read the new rows.
    ForgetCells();
}

void AnnounceFocusedRow(GameListView* view, int row) {
    if (!IsShownRow(*view, row)) {
        return;
    }
    QAccessibleEvent focused(view, QAccessible::Focus);
    // The game cell's child number, the same one child() resolves when no hint shows.
    focused.setChild(GameListAccessible::CellChild(row, GameListAccessible::kGameColumn));
    QAccessible::updateAccessibility(&focused);
}

void AnnounceSelectedRow(GameListView* view, int selected, int deselected) {
    if (IsShownRow(*view, deselected)) {
        QAccessibleEvent removed(view, QAccessible::SelectionRemove);
        removed.setChild(
            GameListAccessible::CellChild(deselected, GameListAccessible::kGameColumn));
        QAccessible::updateAccessibility(&removed);
    }
    if (IsShownRow(*view, selected)) {
        QAccessibleEvent added(view, QAccessible::SelectionAdd);
        added.setChild(GameListAccessible::CellChild(selected, GameListAccessible::kGameColumn));
        QAccessible::updateAccessibility(&added);
    }
    // Sent even when neither row is shown, so the list is always told its selection changed.
    QAccessibleEvent within(view, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&within);
}

}  // namespace tovrelo
