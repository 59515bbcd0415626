#include "windows/game_list_view.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <algorithm>

#include "games/game_list_model.h"
#include "text/text_functions.h"
#include "windows/game_list_accessible.h"
#include "windows/windows_accessibility.h"

namespace tovrelo {
namespace {

constexpr int kRowHeight = 34;
constexpr int kIconColumnWidth = 40;
constexpr int kHintMargin = 16;
constexpr int kHintMostWidth = 520;
constexpr int kHintGap = 10;
constexpr int kHintFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

int FirstRow(const QItemSelection& selection) {
    const QModelIndexList indexes = selection.indexes();
    return indexes.isEmpty() ? -1 : indexes.first().row();
}

}  // namespace

GameListView::GameListView(const GameListModel& games, QWidget* parent)
    : QTableView(parent), games_(games) {
    InstallWindowsAccessibility();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kIconColumnWidth);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    offerButton_ = new QPushButton(viewport());
    offerButton_->hide();
    connect(offerButton_, &QPushButton::clicked, this, &GameListView::OfferAccepted);
}

int GameListView::ShownRowCount() const {
    const int rows = model() == nullptr ? 0 : model()->rowCount();
    return std::min(rows, static_cast<int>(games_.ShownCount()));
}

int GameListView::SelectedRow() const {
    if (selectionModel() == nullptr) {
        return -1;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    int first = -1;
    for (const auto& index : rows) {
        if (first < 0 || index.row() < first) {
            first = index.row();
        }
    }
    return first;
}

void GameListView::SelectRow(int row) {
    if (row < 0 || model() == nullptr || row >= model()->rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex index = model()->index(row, 1);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

int GameListView::FindRowByPrefix(const QString& text, int start) const {
    const int count = static_cast<int>(games_.ShownCount());
    if (count == 0) {
        return -1;
    }
    if (start < 0 || start >= count) {
        start = 0;
    }
    const std::u16string prefix = text.toStdU16String();
    int row = start;
    do {
        const auto& description = games_.ShownEntry(static_cast<std::size_t>(row)).description;
        const std::size_t n = std::min(description.size(), prefix.size());
        if (EqualsIgnoringAsciiCase(std::u16string_view(description).substr(0, n),
                                    std::u16string_view(prefix).substr(0, n)) &&
            description.size() >= prefix.size()) {
            return row;
        }
        row = (row + 1) % count;
    } while (row != start);
    return -1;
}

void GameListView::keyboardSearch(const QString& search) {
    if (search.isEmpty()) {
        return;
    }
    const bool continuing =
        sinceLastKey_.isValid() && sinceLastKey_.elapsed() < QApplication::keyboardInputInterval();
    sinceLastKey_.start();
    typedText_ = continuing ? typedText_ + search : search;
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // A fresh search starts after the current row; a longer prefix stays on it.
    const int start = continuing ? std::max(current, 0) : current + 1;
    const int found = FindRowByPrefix(typedText_, start);
    if (found >= 0) {
        SelectRow(found);
    }
}

QModelIndex GameListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // A list's Home and End go to its first and last row; a table's would
    // only move along the current row.
    if (action != MoveHome && action != MoveEnd) {
        return QTableView::moveCursor(action, modifiers);
    }
    const int count = model()->rowCount();
    if (count == 0) {
        return {};
    }
    return model()->index(action == MoveHome ? 0 : count - 1, 1);
}

// Not QTableView's own: it numbers the cells for assistive technology as if
// the list had its headers and its two painted columns, which the list's
// reading (game_list_accessible.h) does not.
void GameListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // Moving along the row is no news; the first current row of a list
    // coming into focus is announced with the list (focusInEvent).
    if (current.isValid() && hasFocus() && !takingFocus_ &&
        (!previous.isValid() || previous.row() != current.row())) {
        AnnounceFocusedRow(this, current.row());
    }
}

void GameListView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    AnnounceSelectedRow(this, FirstRow(selected), FirstRow(deselected));
}

// Coming back to the list is coming back to its current game. The list
// itself is announced as focused once this returns, so the row follows.
void GameListView::focusInEvent(QFocusEvent* event) {
    takingFocus_ = true;
    QTableView::focusInEvent(event);
    takingFocus_ = false;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && currentIndex().isValid()) {
                AnnounceFocusedRow(this, currentIndex().row());
            }
        },
        Qt::QueuedConnection);
}

void GameListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F9:
            emit RunWithPopupRequested(viewport()->mapToGlobal(QPoint(0, 0)));
            return;
        case Qt::Key_F10:
            // X11 delivers Shift+F10 as a plain key, never as a context-menu
            // event; only the menu key comes as one.
            if (event->modifiers() & Qt::ShiftModifier) {
                RequestGameMenuAtSelectedRow();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Alt+Enter and Ctrl+Enter are not Enter; the window refuses them too.
            if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) {
                event->ignore();
                return;
            }
            if (OffersRegistration()) {
                emit OfferAccepted();
                return;
            }
            emit RunRequested();
            return;
        default:
            break;
    }
    QTableView::keyPressEvent(event);
}

void GameListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit RunRequested();
    }
}

void GameListView::RequestGameMenuAtSelectedRow() {
    const int row = SelectedRow();
    if (row >= 0) {
        const QRect bounds = visualRect(model()->index(row, 0));
        emit GameMenuRequested(viewport()->mapToGlobal(bounds.topLeft()));
    }
}

void GameListView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        RequestGameMenuAtSelectedRow();
    } else {
        emit GameMenuRequested(event->globalPos());
    }
}

// A dotted rectangle round the current row while the list has the focus, in
// the colour of the row's text. The style's own focus frame is not used: some
// styles draw it only after a Tab, others tint the whole row with it.
void GameListView::paintEvent(QPaintEvent* event) {
    LookUpSizesAhead();
    QTableView::paintEvent(event);
    if (ShowsHint()) {
        PaintHint();
        return;
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !hasFocus()) {
        return;
    }
    const QRect bounds = visualRect(model()->index(current.row(), 0))
                             .united(visualRect(model()->index(current.row(), 1)));
    const bool selected = selectionModel()->isRowSelected(current.row(), QModelIndex());
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                        Qt::DotLine));
    painter.drawRect(bounds.adjusted(0, 0, -1, -1));
}

// The sizes of the rows shown and of the page below them are worked out on
// another thread; each row draws its size once it is known.
void GameListView::LookUpSizesAhead() {
    const int rows = static_cast<int>(games_.ShownCount());
    if (rows == 0) {
        return;
    }
    const int first = std::max(rowAt(0), 0);
    const int last = rowAt(viewport()->height() - 1);
    const int shown = (last < 0 ? rows - 1 : last) - first + 1;
    games_.LookUpSizes(static_cast<std::size_t>(first),
                       static_cast<std::size_t>(std::min(rows, first + 2 * shown)));
}

void GameListView::SetEmptyHint(const EmptyListHint& hint) {
    if (hint == hint_) {
        return;
    }
    hint_ = hint;
    offerButton_->setText(hint_.offer);
    PlaceOfferButton();
    viewport()->update();
    // Read as the area around the offer's button.
    viewport()->setAccessibleName(hint_.title);
    viewport()->setAccessibleDescription(hint_.text);
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

bool GameListView::ShowsHint() const {
    return !hint_.IsEmpty() && (model() == nullptr || model()->rowCount() == 0);
}

bool GameListView::OffersRegistration() const {
    return ShowsHint() && !hint_.offer.isEmpty();
}

QRect GameListView::HintRect() const {
    if (!ShowsHint()) {
        return {};
    }
    const HintLayout layout = LayOutHint();
    return layout.title.united(layout.text);
}

void GameListView::reset() {
    QTableView::reset();
    PlaceOfferButton();
}

void GameListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    PlaceOfferButton();
}

void GameListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceOfferButton();
}

// The hint is read as a few short lines, not as a page: bold title, plain text.
QFont GameListView::HintTextFont() const {
    QFont plain = font();
    plain.setBold(false);
    return plain;
}

// A folder path longer than the line loses its middle instead of running
// past the edge: a path has no place to wrap.
QString GameListView::HintTextFitted(int width) const {
    const QFontMetrics metrics(HintTextFont());
    QStringList lines = hint_.text.split(u'\n');
    for (QString& line : lines) {
        if (!line.contains(u' ') && metrics.horizontalAdvance(line) > width) {
            line = metrics.elidedText(line, Qt::ElideMiddle, width);
        }
    }
    return lines.join(u'\n');
}

// Title, text and button, one under the other, centred as a block.
GameListView::HintLayout GameListView::LayOutHint() const {
    const QRect area = viewport()->rect();
    const int width = std::max(1, std::min(area.width() - 2 * kHintMargin, kHintMostWidth));
    const int left = area.left() + (area.width() - width) / 2;
    const QRect tall(0, 0, width, 10000);
    const int titleHeight =
        QFontMetrics(font()).boundingRect(tall, kHintFlags, hint_.title).height();
    const int textHeight =
        QFontMetrics(HintTextFont()).boundingRect(tall, kHintFlags, HintTextFitted(width)).height();
    const QSize button = hint_.offer.isEmpty() ? QSize() : offerButton_->sizeHint();
    const int height = titleHeight + kHintGap + textHeight +
                       (button.isEmpty() ? 0 : 2 * kHintGap + button.height());
    const int top = area.top() + std::max(kHintGap, (area.height() - height) / 2);
    HintLayout layout;
    layout.title = QRect(left, top, width, titleHeight);
    layout.text = QRect(left, layout.title.bottom() + 1 + kHintGap, width, textHeight);
    if (!button.isEmpty()) {
        layout.button = QRect(QPoint(area.left() + (area.width() - button.width()) / 2,
                                     layout.text.bottom() + 1 + 2 * kHintGap),
                              button);
    }
    return layout;
}

void GameListView::PlaceOfferButton() {
    if (!OffersRegistration()) {
        offerButton_->hide();
        return;
    }
    offerButton_->setFont(HintTextFont());
    offerButton_->setGeometry(LayOutHint().button);
    offerButton_->show();
}

void GameListView::PaintHint() {
    const HintLayout layout = LayOutHint();
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    painter.drawText(layout.title, kHintFlags, hint_.title);
    painter.setFont(HintTextFont());
    painter.drawText(layout.text, kHintFlags, HintTextFitted(layout.text.width()));
}

}  // namespace tovrelo
