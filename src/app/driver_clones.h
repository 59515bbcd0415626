#pragma once
// Clones.lst: which drivers are clones of which, one "clone=parent" line
// each, so that a parent's merged set can list its clones too.

#include <string>
#include <string_view>

#include "app/text_map.h"

namespace tovrelo {

// Clone short name to its parent's; keys compare exactly, no order.
using DriverClones = TextMap;

// Adds the lines of the file to the map (missing file: map unchanged); the
// file is written with WriteKeyValues.
void LoadDriverClones(std::u16string_view path, DriverClones& clones);

}  // namespace tovrelo
