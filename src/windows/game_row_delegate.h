#pragma once
// Draws one cell of a game row: the icon in column 0, the description on the
// left and the size on the right of column 1, in the palette's colours.

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "windows/theme_palette.h"

namespace tovrelo {

class GameListModel;

class GameRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    GameRowDelegate(const GameListModel& games, const ThemePalette& palette,
                    QPixmap systemDriverIcon, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Icons loaded so far, by file; each is read once, when a row first shows it.
    int CachedIconCount() const { return static_cast<int>(icons_.size()); }
    // Forgets every icon read, so that each refresh reads the files afresh: an
    // icon replaced on disk, or one that failed to load, shows as it is now.
    void ClearIcons();

  private:
    const QPixmap& IconFor(const QString& path) const;

    const GameListModel& games_;
    const ThemePalette& palette_;
    QPixmap systemDriverIcon_;
    mutable QHash<QString, QPixmap> icons_;
};

}  // namespace tovrelo
