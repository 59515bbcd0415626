#pragma once
// What the game list says while the catalogue is empty: how to register a
// MAME (and the offer of one found on this system), or where the ROM sets
// are to go.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <vector>

#include "games/rom_folders.h"

namespace tovrelo {

struct EmptyListHint {
    QString title;  // "" for no hint
    QString text;
    QString offer;  // the text of the button that registers, "" when none is offered

    bool IsEmpty() const { return title.isEmpty(); }
    bool operator==(const EmptyListHint&) const = default;
};

class EmptyListHints {
    Q_DECLARE_TR_FUNCTIONS(EmptyListHints)
  public:
    // menuTexts: the menu and its item as the menu bar shows them, with
    // their "&" marks (for example "S&ettings", "&Change"). found: the MAME
    // executable to offer, "" for none.
    static EmptyListHint NoMame(const QStringList& menuTexts, const QString& found);
    // Registered MAMEs found no game in these folders; refreshKey is the
    // Refresh command's key.
    static EmptyListHint NoGames(const std::vector<RomFolder>& folders, const QString& refreshKey);

    // "Settings › Change": the texts without their "&" marks.
    static QString MenuPath(const QStringList& menuTexts);
    // "Alt+E, C": the keys that choose the item through the marked letters.
    static QString MenuKeys(const QStringList& menuTexts);
};

}  // namespace tovrelo
