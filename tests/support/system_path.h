#pragma once
// Paths in tests written once, in POSIX form, and used in this system's form,
// so that one table of cases holds for both builds.

#include <string>
#include <string_view>

namespace tovrelo::test {

// Windows: every '/' becomes '\', and a leading one stands for "C:\".
// POSIX: the text as it is.
inline std::u16string SystemPath(std::u16string_view posixForm) {
    std::u16string path(posixForm);
#ifdef _WIN32
    for (char16_t& unit : path) {
        if (unit == u'/') {
            unit = u'\\';
        }
    }
    if (!path.empty() && path.front() == u'\\') {
        path.insert(0, u"C:");
    }
#endif
    return path;
}

}  // namespace tovrelo::test
