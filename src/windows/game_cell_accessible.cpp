/*
 * Exposes one cell of the game list to assistive technology, identified by the view, a row and a
 * column. Each call re-checks the cell against the list's current shown rows, so an interface that
 * outlives a rebuild turns invalid instead of reading past the end. Texts come from the list's
 * model: the description for the game column and the already known size text for the size column.
 * Positions are derived from where the row delegate draws the title cell, with the size text at
 * its right end and the game cell taking the rest.
 */
#include "windows/game_cell_accessible.h"

#include <QFontMetrics>
#include <QWidget>
#include <QWindow>

#include "games/game_list_model.h"
#include "windows/game_list_accessible.h"
#include "windows/game_list_view.h"

namespace tovrelo {
namespace {

// As the row delegate draws the texts: 2 pixels in from the title column's edges.
constexpr int kTextInset = 2;

}  // namespace

GameCellAccessible::GameCellAccessible(GameListView* view, int row, int column)
    : view_(view), row_(row), column_(column) {}

bool GameCellAccessible::isValid() const {
    // The row count is checked on every call because the list can shrink after this object was
    // made; header cells do not depend on it.
    if (view_ == nullptr || column_ < 0 || column_ >= GameListAccessible::kColumnCount) {
        return false;
    }
    return IsHeader() || row_ < view_->ShownRowCount();
}

QWindow* GameCellAccessible::window() const {
    return view_ == nullptr ? nullptr : view_->window()->windowHandle();
}

QAccessibleInterface* GameCellAccessible::parent() const {
    return view_ == nullptr ? nullptr : QAccessible::queryAccessibleInterface(view_.data());
}

QAccessibleInterface* GameCellAccessible::table() const {
    return parent();
}

QString GameCellAccessible::text(QAccessible::Text kind) const {
    if (kind != QAccessible::Name || !isValid()) {
        return {};
    }
    if (IsHeader()) {
        return GameListAccessible::ColumnName(column_);
    }
    const auto row = static_cast<std::size_t>(row_);
    const GameListModel& games = view_->Games();
    if (column_ == GameListAccessible::kGameColumn) {
        return QString::fromStdU16String(games.ShownEntry(row).description);
    }
    // Read as it is drawn, never from the disk here: a client walking every row
    // would have the window wait for each set. A size not known yet is asked
    // for, and reads once it has come.
    const std::u16string size = games.KnownSizeText(row);
    // Empty means not known yet: a lookup is started for this one row only, and the name stays
    // empty until the size has come.
    if (size.empty()) {
        games.LookUpSizes(row, row + 1);
    }
    return QString::fromStdU16String(size);
}

QRect GameCellAccessible::ViewportRect() const {
    const QAbstractItemModel& rows = *view_->model();
    const QRect icon = view_->visualRect(rows.index(row_, 0));
    const QRect title = view_->visualRect(rows.index(row_, 1));
    const QString size =
        QString::fromStdU16String(view_->Games().KnownSizeText(static_cast<std::size_t>(row_)));
    const int sizeWidth = QFontMetrics(view_->font()).horizontalAdvance(size);
    // Worked example: a title cell ending at x 399 with a 50-pixel size text gives sizeLeft 348,
    // so the size cell covers 348 to 397 and the game cell ends at 347.
    const int sizeLeft = title.right() - kTextInset - sizeWidth + 1;
    if (column_ == GameListAccessible::kSizeColumn) {
        return QRect(sizeLeft, title.top(), sizeWidth, title.height());
    }
    // The game cell spans the icon column and the title up to just left of the size text, so the
    // two cells never overlap.
    return QRect(QPoint(icon.left(), icon.top()), QPoint(sizeLeft - 1, title.bottom()));
}

// A hidden header has no place on the screen.
QRect GameCellAccessible::rect() const {
    if (!isValid() || IsHeader()) {
        return {};
    }
    const QRect local = ViewportRect();
    return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role GameCellAccessible::role() const {
    return IsHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
}

QAccessible::State GameCellAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (IsHeader()) {
        state.invisible = true;
        return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    // The game's cell stands for the row wherever the focus goes.
    state.focused = column_ == GameListAccessible::kGameColumn && view_->hasFocus() &&
                    view_->currentIndex().row() == row_;
    // Any overlap with the viewport counts as visible; a row scrolled wholly out of view is marked
    // both invisible and offscreen.
    if (!view_->viewport()->rect().intersects(ViewportRect())) {
        state.invisible = true;
        state.offscreen = true;
    }
    return state;
}

void* GameCellAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableCellInterface) {
        return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
}

bool GameCellAccessible::isSelected() const {
    return isValid() && !IsHeader() && view_->SelectedRow() == row_;
}

QList<QAccessibleInterface*> GameCellAccessible::columnHeaderCells() const {
    QAccessibleInterface* list = table();
    if (list == nullptr || IsHeader()) {
        return {};
    }
    // The table's child at the column index is that column's header cell; header cells list no
    // headers of their own.
    return {list->child(column_)};
}

}  // namespace tovrelo
