#pragma once
// Drivers.lst: driver short name to description, one "name=description" line
// each. System.lst: the ROM files flagged as system drivers, one path a line,
// written with the bytes of the path (UTF-8 unless the name on disk is not).

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/text_map.h"

namespace tovrelo {

// Keys compare exactly; the map has no order.
using DriverDescriptions = TextMap;

// Adds the lines of the file to the map (missing file: map unchanged); the
// file is written with WriteKeyValues.
void LoadDriverDescriptions(std::u16string_view path, DriverDescriptions& descriptions);

// An ordered list of full ROM paths without duplicates, compared exactly.
class SystemDriverSet {
  public:
    const std::vector<std::u16string>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }
    bool Contains(std::u16string_view path) const;
    // False when the path was already there (or is empty).
    bool Add(std::u16string_view path);
    // False when the path was not there.
    bool Remove(std::u16string_view path);
    void Clear();

    // Replaces the items with the file's lines, duplicates dropped; a missing
    // file gives an empty set.
    void Load(std::u16string_view path);
    bool Save(std::u16string_view path) const;

  private:
    std::vector<std::u16string> items_;
    std::unordered_set<std::u16string> index_;
};

}  // namespace tovrelo
