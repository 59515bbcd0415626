#pragma once
// The list's view of the shown rows: a row count and two columns, nothing
// copied; the delegate draws each row straight from the game list model.

#include <QAbstractTableModel>

namespace tovrelo {

class GameListModel;

class GameRowsModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit GameRowsModel(const GameListModel& games, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Call after every rebuild of the shown rows.
    void ShownEntriesChanged();

  private:
    const GameListModel& games_;
    int rows_ = 0;
};

}  // namespace tovrelo
