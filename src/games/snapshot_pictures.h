#pragma once
// MAME's own pictures of a game: snapshot packs hold <snap>/<name>.png, and
// MAME's snapshot key writes <snap>/<name>/0000.png, 0001.png and so on.

#include <string>

#include "games/game_entry.h"
#include "games/mame_ini.h"
#include "text/text_functions.h"

namespace tovrelo {

// The snapshot pictures of the game, best first: snapshot directory by
// directory in the order of the entry's mame.ini, "<name>.png" and then the
// newest numbered picture of the "<name>" folder. Newest is the highest
// number, whatever its count of leading zeros; in the folder only names made
// of digits and ".png" (A-Z case ignored) count, since MAME writes no others,
// and a picture that cannot be read passes the turn to the next lower
// number. Only regular files that begin with the PNG signature are given:
// MAME writes nothing else, and an empty file is one it is still writing.
TextList FindSnapshotFiles(const GameEntry& entry,
                           const TextList& mameIniFallbacks = DefaultMameIniFallbacks());

// The pictures worth trying for the information window, in order: the
// artwork picture, then the snapshots.
TextList FindGamePictures(const GameEntry& entry,
                          const TextList& mameIniFallbacks = DefaultMameIniFallbacks());

}  // namespace tovrelo
