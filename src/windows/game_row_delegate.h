#pragma once
// Draws one cell of a game row: the icon in column 0, the description on the
// left and the size on the right of column 1, in the palette's colours. Icons
// are read at the screen's device pixel ratio, so that they stay sharp.

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>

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

    // Icons loaded so far, by file; each is read once, when a row first shows it.
    int CachedIconCount() const { return static_cast<int>(icons_.size()); }
    // Forgets every icon read, so that each refresh reads the files afresh: an
    // icon replaced on disk, or one that failed to load, shows as it is now.
    void ClearIcons();

  private:
    const QPixmap& IconFor(const QString& path, qreal ratio) const;

    const GameListModel& games_;
    const ThemePalette& palette_;
    QIcon systemDriverIcon_;
    // By file and device pixel ratio.
    mutable QHash<QPair<QString, qreal>, QPixmap> icons_;
};

}  // namespace tovrelo
