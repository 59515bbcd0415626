#pragma once
// The catalogue of the last start-up scan, kept in the data directory
// ("Catalogue.lst") with what it was scanned from: the next start shows it
// instead of scanning again while none of that has changed. With Debian's
// MAME and 45,294 sets, the first list was painted 67 ms after the command
// with the catalogue kept, 120 ms without (bench/run-startup in a fresh
// clone, 15 runs each in turns, medians; the empty start 36 ms).
// docs/robustness.md, "The kept catalogue", says what it was tried against.
//
// What a scan is made from, and how a change shows (CatalogueInputs):
// - the program's version, and the executables registered, in their order;
// - the ROM and artwork folders each one's mame.ini names, as it reads now,
//   and each folder's modification time, which changes as sets (or icons)
//   are added to it, removed or renamed;
// - Drivers.lst, Clones.lst and each executable's machine facts file by size
//   and modification time; System.lst, which is written at every exit, by
//   its contents.
// A stamp made only a moment ago vouches for nothing (platform::
// MayStillChange): no catalogue is then kept or taken.
//
// Lines ending in CR LF, fields split by TAB (escaped as in the machine facts
// file), texts in UTF-8 or, in names that are not, the system's own bytes:
// "Tovrelo catalogue<TAB>1", the inputs' lines (tags P, L, C, E, R, A), then
//   N  the number of games
//   X  an executable of the games: its path and working directory
//   F  a ROM folder of the games, ending in its separator
//   G  a game, in description order: its executable and ROM folder (the X
//      and F lines counted from 0), s when it is flagged as a system driver
//      and m when its MAME names the machine no game (or -), description,
//      short name, the set's name in its folder, icon path
//   End  the hash (facts::HashWords, 16 hex digits) of the bytes before this
//        line
// The size texts are not kept: a set can change in place, so they are worked
// out when the rows are shown. A file that does not check out keeps nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/application_state.h"
#include "games/game_entry.h"
#include "text/text_functions.h"

namespace tovrelo {

std::u16string KeptCataloguePath(std::u16string_view dataDirectory);

// The lines that say what a scan of the state's catalogue would be made of
// now; nothing while any of it may still be changing. Reads the state's
// paths and registry alone, so it may run before the lists are loaded.
std::optional<std::string> CatalogueInputs(const ApplicationState& state,
                                           const TextList& mameIniFallbacks);

// The entries kept at the path, in the order they were written, when the
// file checks out and was written from these inputs; nothing otherwise.
std::optional<std::vector<GameEntry>> ReadKeptCatalogue(std::u16string_view path,
                                                        std::string_view inputs);

// Replaces the file with the entries in the order of their indices (the
// description order, which the next start then finds done); false (the old
// file kept) when it cannot, or a name would not come back as it is.
bool WriteKeptCatalogue(std::u16string_view path, std::string_view inputs,
                        const std::vector<GameEntry>& entries,
                        const std::vector<std::uint32_t>& order);

}  // namespace tovrelo
