#pragma once
// The game list: a virtual two-column table of 34-pixel rows without headers,
// one row selectable, with type-ahead search over the descriptions and the
// keyboard and mouse ways of opening menus.

#include <QElapsedTimer>
#include <QTableView>

namespace tovrelo {

class GameListModel;

class GameListView : public QTableView {
    Q_OBJECT
  public:
    GameListView(const GameListModel& games, QWidget* parent = nullptr);

    // The first selected row, or -1.
    int SelectedRow() const;
    // Selects and shows the row; -1 clears the selection.
    void SelectRow(int row);

    // The row whose description begins with text (A-Z folded), searching from
    // start and wrapping around; -1 when none does.
    int FindRowByPrefix(const QString& text, int start) const;

    void keyboardSearch(const QString& search) override;

    // Shift+F10 and the menu key: the Game menu at the first selected row;
    // nothing without a selection.
    void RequestGameMenuAtSelectedRow();

  signals:
    void RunRequested();
    // The Game menu is to open at this screen position.
    void GameMenuRequested(QPoint globalPosition);
    // The "Run with" pop-up is to open at this screen position.
    void RunWithPopupRequested(QPoint globalPosition);

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    const GameListModel& games_;
    QString typedText_;
    QElapsedTimer sinceLastKey_;
};

}  // namespace tovrelo
