#pragma once
// The text of the filter box as the rest of the program reads it: line breaks
// as CR LF, and no trailing paragraph end.

#include <string>
#include <string_view>

namespace tovrelo {

// Every CR becomes CR LF.
std::u16string ExpandLineBreaks(std::u16string_view text);

// ExpandLineBreaks, then one trailing CR LF removed: "abc" and "abc\r" both
// read out as "abc".
std::u16string PlainTextOf(std::u16string_view text);

}  // namespace tovrelo
