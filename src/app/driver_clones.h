#pragma once
// Clones.lst: which drivers are clones of which, one "clone=parent" line
// each, so that a parent's merged set can list its clones too.

#include <string>
#include <string_view>

#include "app/text_map.h"

namespace tovrelo {

// Clone short name to its parent's; keys compare exactly, no order.
using DriverClones = TextMap;

// Adds the lines of the file to the map (missing file: map unchanged).
void LoadDriverClones(std::u16string_view path, DriverClones& clones);
// Rewrites the whole file, one CR LF line per clone. False when it could not
// be written; the old file is then untouched.
bool SaveDriverClones(const DriverClones& clones, std::u16string_view path);

}  // namespace tovrelo
