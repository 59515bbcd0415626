#pragma once
// The named character references a document resolves: the 252 entity names
// of HTML 4.01 (Latin-1, symbols and special sets) and "apos".

#include <span>
#include <string_view>

namespace tovrelo {

struct EntityName {
    std::u16string_view name;
    char32_t codePoint;
};

// In the order HTML 4.01 lists them, "apos" last.
std::span<const EntityName> EntityNames();

}  // namespace tovrelo
