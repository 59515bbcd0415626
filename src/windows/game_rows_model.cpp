/*
 * Shows the game list model's shown entries to a Qt view as a two-column table. It holds only a
 * row count, which ShownEntriesChanged refreshes through a full model reset.
 */
#include "windows/game_rows_model.h"

#include "games/game_list_model.h"

namespace tovrelo {

GameRowsModel::GameRowsModel(const GameListModel& games, QObject* parent)
    : QAbstractTableModel(parent), games_(games) {}

int GameRowsModel::rowCount(const QModelIndex& parent) const {
    // rows_ is the count taken at the last reset, so the view's row count changes only between
    // beginResetModel and endResetModel.
    return parent.isValid() ? 0 : rows_;
}

int GameRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant GameRowsModel::data(const QModelIndex& index, int role) const {
    // Only for accessibility and tests: drawing reads the entries directly.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_ ||
        index.column() != 1) {
        return {};
    }
    return QString::fromStdU16String(
        games_.ShownEntry(static_cast<std::size_t>(index.row())).description);
}

void GameRowsModel::ShownEntriesChanged() {
    beginResetModel();
    // Read inside the reset, so views asking during it see the new count.
    rows_ = static_cast<int>(games_.ShownCount());
    endResetModel();
}

}  // namespace tovrelo
