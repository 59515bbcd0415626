/*
 * Paints each cell of the game list straight from the game list model's shown entries. Column 0
 * gets an icon; column 1 gets the description on the left and the known size on the right. IconFor
 * looks first in the pixmap cache, then in the images a background read has handed over under the
 * mutex, and otherwise queues one read per path and ratio and gives nullptr. iconsArrived is
 * called after each read so the owner can ask for a repaint, and a later paint then finds the
 * image. ClearIcons swaps in a new handover, so reads still running fill an object no longer
 * looked at.
 */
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
    // Rounded up, so a ratio of 1.3 gives 32 × 1.3 = 41.6, read at 42 pixels, and a ratio of 1.5
    // gives 48.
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
    // The width is only a minimum; the height fits the 32-pixel icon, which paint draws one pixel
    // below the row's top.
    return QSize(40, kRowHeight);
}

const QPixmap* GameRowDelegate::IconFor(const QString& path, qreal ratio) const {
    // The ratio is part of the key, so the same file shown on screens of two ratios is read and
    // cached twice.
    const IconKey key(path, ratio);
    auto found = icons_.find(key);
    if (found != icons_.end()) {
        return &*found;
    }
    {
        std::lock_guard lock(read_->mutex);
        const auto read = read_->images.find(key);
        if (read != read_->images.end()) {
            // A failed read hands over a null image, which is cached as a null pixmap; since the
            // key stays in asked_, the file is not read again until ClearIcons.
            QPixmap pixmap = read->isNull() ? QPixmap() : QPixmap::fromImage(*read);
            pixmap.setDevicePixelRatio(ratio);
            // Taken out of the handover once converted, so each image becomes a pixmap only once.
            read_->images.erase(read);
            // The pointer points into icons_ and holds only until the hash next changes; paint
            // copies the pixmap at once.
            return &*icons_.insert(key, pixmap);
        }
    }
    // asked_ keeps a second paint of the same row, made before the read ends, from queueing the
    // read again.
    if (!asked_.contains(key)) {
        asked_.insert(key);
        // The lambda captures the shared_ptr rather than this, so a read that ends after
        // ClearIcons writes into the old handover, which it keeps alive; iconsArrived is copied as
        // it stands when the read is queued.
        reads_.Add([key, read = read_, arrived = iconsArrived] {
            QImage image = LoadIconImage(key.first, DevicePixels(key.second));
            {
                std::lock_guard lock(read->mutex);
                read->images.insert(key, std::move(image));
            }
            // Runs on the reading thread; an empty callback is skipped.
            if (arrived) {
                arrived();
            }
        });
    }
    return nullptr;
}

bool GameRowDelegate::ReadsIcons() const {
    // Every drawn icon was asked for first, so asked_ is larger exactly while some asked key has
    // no pixmap yet.
    return asked_.size() > icons_.size();
}

void GameRowDelegate::ClearIcons() {
    icons_.clear();
    asked_.clear();
    // What is still being read belongs to the icons forgotten.
    read_ = std::make_shared<ReadIcons>();
}

void GameRowDelegate::StopIconReads() {
    reads_.Stop();
}

void GameRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // Rows at or past the shown count are left unpainted, which covers a view whose row count lags
    // the game list model.
    if (static_cast<std::size_t>(index.row()) >= games_.ShownCount()) {
        return;
    }
    const GameEntry& entry = games_.ShownEntry(static_cast<std::size_t>(index.row()));
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(option.rect,
                      selected ? palette_.highlightBackground : palette_.windowBackground);
    if (index.column() == 0) {
        // The ratio of the device being painted on, so a window on a high-density screen gets
        // icons read at its own size.
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap icon;
        if (entry.isSystemDriver) {
            // System drivers share the one icon given at construction; nothing is read from disk
            // for them.
            icon = systemDriverIcon_.pixmap(QSize(kIconSize, kIconSize), ratio);
        } else if (!entry.iconPath.empty()) {
            // Never read here: an icon still being read shows once it is there.
            if (const QPixmap* read = IconFor(QString::fromStdU16String(entry.iconPath), ratio)) {
                icon = *read;
            }
        }
        if (!icon.isNull()) {
            painter->drawPixmap(
                QRect(option.rect.left(), option.rect.top() + 1, kIconSize, kIconSize), icon);
        }
    } else {
        painter->setFont(option.font);
        painter->setPen(selected ? palette_.highlightText : palette_.windowText);
        // Both texts share the same cell, inset two pixels on each side.
        const QRect cell = option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
        // Never asks the disk: a size still being worked out shows when it is known.
        const QString size =
            QString::fromStdU16String(games_.KnownSizeText(static_cast<std::size_t>(index.row())));
        const QString description = painter->fontMetrics().elidedText(
            QString::fromStdU16String(entry.description), Qt::ElideRight, cell.width());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, description);
        painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, size);
    }
    painter->restore();
}

}  // namespace tovrelo
