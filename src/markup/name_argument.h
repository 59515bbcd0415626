#pragma once
// The name argument of FindElement and FindChildElement: a plain tag name, or
// a path-like form of which only the first step's name takes part in
// matching; the rest is checked for form only.

#include <string_view>

namespace tovrelo {

enum class NameArgument {
    kAny,        // empty: any element matches
    kFirstStep,  // matched by NamesMatch against the whole argument
    kNothing,    // malformed, or absolute ("/..."): nothing matches
};

NameArgument CheckNameArgument(std::u16string_view argument);

}  // namespace tovrelo
