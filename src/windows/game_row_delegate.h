#pragma once
// Draws one cell of a game row: the icon in column 0, the description on the
// left and the size on the right of column 1, in the palette's colours. Icons
// are read at the screen's device pixel ratio, so that they stay sharp.

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>
#include <mutex>

#include "app/background_lookups.h"
#include "windows/theme_palette.h"

namespace tovrelo {

class GameListModel;

class GameRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    GameRowDelegate(const GameListModel& games, const ThemePalette& palette, QIcon systemDriverIcon,
                    QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Icons loaded so far, by file; each is read once, on another thread, when
    // a row first shows it, and drawn from then on.
    int CachedIconCount() const { return static_cast<int>(icons_.size()); }
    // True while an icon asked for by a row has not been drawn yet.
    bool ReadsIcons() const;
    // Forgets every icon read, so that each refresh reads the files afresh: an
    // icon replaced on disk, or one that failed to load, shows as it is now.
    void ClearIcons();
    // Called, on the thread that read it, whenever an icon has been read.
    std::function<void()> iconsArrived;
    // No icon is read after it returns.
    void StopIconReads();

  private:
    using IconKey = QPair<QString, qreal>;
    // The images read for one set of icons, handed from the reading thread.
    struct ReadIcons {
        std::mutex mutex;
        QHash<IconKey, QImage> images;
    };

    // The icon to draw, or nullptr while it is being read.
    const QPixmap* IconFor(const QString& path, qreal ratio) const;

    const GameListModel& games_;
    const ThemePalette& palette_;
    QIcon systemDriverIcon_;
    // By file and device pixel ratio: those drawn, those asked for.
    mutable QHash<IconKey, QPixmap> icons_;
    mutable QSet<IconKey> asked_;
    std::shared_ptr<ReadIcons> read_ = std::make_shared<ReadIcons>();
    // Declared last: it stops before anything it fills goes.
    mutable BackgroundLookups reads_;
};

}  // namespace tovrelo
