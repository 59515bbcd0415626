#pragma once
// The game list: a virtual two-column table of 34-pixel rows without headers,
// one row selectable, with type-ahead search over the descriptions and the
// keyboard and mouse ways of opening menus. While it has no rows it draws a
// hint in their place, with a button when the hint offers something.

#include <QElapsedTimer>
#include <QTableView>

#include "windows/empty_list_hint.h"

class QPushButton;

namespace tovrelo {

class GameListModel;

class GameListView : public QTableView {
    Q_OBJECT
  public:
    GameListView(const GameListModel& games, QWidget* parent = nullptr);

    const GameListModel& Games() const { return games_; }
    // The rows shown, as the view and the game list model both have them.
    int ShownRowCount() const;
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

    // The hint drawn, centred, while the list has no rows; an empty hint
    // draws nothing.
    void SetEmptyHint(const EmptyListHint& hint);
    const EmptyListHint& EmptyHint() const { return hint_; }
    // True while the hint is drawn.
    bool ShowsHint() const;
    // True while the hint is drawn with its offer: Enter and the button take it.
    bool OffersRegistration() const;
    QPushButton* OfferButton() const { return offerButton_; }
    // Where the hint's title and text are drawn, in the viewport.
    QRect HintRect() const;

  signals:
    void RunRequested();
    // The Game menu is to open at this screen position.
    void GameMenuRequested(QPoint globalPosition);
    // The "Run with" pop-up is to open at this screen position.
    void RunWithPopupRequested(QPoint globalPosition);
    // Enter or the button, while the hint offers to register a MAME.
    void OfferAccepted();

  public slots:
    void reset() override;

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

  private:
    struct HintLayout {
        QRect title;
        QRect text;
        QRect button;  // empty without an offer
    };
    HintLayout LayOutHint() const;
    void LookUpSizesAhead();
    QFont HintTextFont() const;
    QString HintTextFitted(int width) const;
    void PlaceOfferButton();
    void PaintHint();

    const GameListModel& games_;
    QString typedText_;
    QElapsedTimer sinceLastKey_;
    EmptyListHint hint_;
    QPushButton* offerButton_ = nullptr;
    bool takingFocus_ = false;
};

}  // namespace tovrelo
