#include "windows/game_row_delegate.h"

#include <QPainter>
#include <QtMath>

#include "controls/drawing_helpers.h"
#include "games/game_list_model.h"

namespace tovrelo {
namespace {

constexpr int kRowHeight = 34;
constexpr int kIconSize = 32;
constexpr int kTextInset = 2;

// The icon's side in the pixels of a device with the ratio.
int DevicePixels(qreal ratio) {
    return qCeil(kIconSize * ratio);
}

}  // namespace

GameRowDelegate::GameRowDelegate(const GameListModel& games, const ThemePalette& palette,
                                 QIcon systemDriverIcon, QObject* parent)
    : QStyledItemDelegate(parent),
      games_(games),
      palette_(palette),
      systemDriverIcon_(std::move(systemDriverIcon)) {}

QSize GameRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(40, kRowHeight);
}

const QPixmap& GameRowDelegate::IconFor(const QString& path, qreal ratio) const {
    const QPair<QString, qreal> key(path, ratio);
    auto found = icons_.find(key);
    if (found == icons_.end()) {
        const QImage image = LoadIconImage(path, DevicePixels(ratio));
        QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(ratio);
        found = icons_.insert(key, pixmap);
    }
    return *found;
}

void GameRowDelegate::ClearIcons() {
    icons_.clear();
}

void GameRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    if (static_cast<std::size_t>(index.row()) >= games_.ShownCount()) {
        return;
    }
    const GameEntry& entry = games_.ShownEntry(static_cast<std::size_t>(index.row()));
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect,
                      selected ? palette_.highlightBackground : palette_.windowBackground);
    if (index.column() == 0) {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap icon;
        if (entry.isSystemDriver) {
            icon = systemDriverIcon_.pixmap(QSize(kIconSize, kIconSize), ratio);
        } else if (!entry.iconPath.empty()) {
            icon = IconFor(QString::fromStdU16String(entry.iconPath), ratio);
        }
        if (!icon.isNull()) {
            painter->drawPixmap(
                QRect(option.rect.left(), option.rect.top() + 1, kIconSize, kIconSize), icon);
        }
    } else {
        painter->setFont(option.font);
        painter->setPen(selected ? palette_.highlightText : palette_.windowText);
        const QRect cell = option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
        const QString size =
            QString::fromStdU16String(games_.ShownSizeText(static_cast<std::size_t>(index.row())));
        const QString description = painter->fontMetrics().elidedText(
            QString::fromStdU16String(entry.description), Qt::ElideRight, cell.width());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, description);
        painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, size);
    }
    painter->restore();
}

}  // namespace tovrelo
