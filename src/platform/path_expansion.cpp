/*
 * Turns a directory from MAME's settings into a path. On POSIX a leading tilde and each $NAME or
 * ${NAME} are replaced from the environment in one left-to-right pass. Windows keeps the text and
 * calls it absolute when it holds ":\".
 */
#include "platform/path_expansion.h"

#include <string>

#include "platform/file_system.h"

namespace tovrelo::platform {

#ifdef _WIN32

std::u16string ExpandPathVariables(std::u16string_view path) {
    return std::u16string(path);
}

bool IsAbsolutePathText(std::u16string_view path) {
    return path.find(u":\\") != std::u16string_view::npos;
}

#else

namespace {

bool IsNameUnit(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'0' && unit <= u'9') || unit == u'_';
}

std::u16string VariableValue(std::u16string_view name) {
    std::string native;
    for (const char16_t unit : name) {
        native.push_back(static_cast<char>(unit));  // names are ASCII by IsNameUnit
    }
    return EnvironmentVariable(native).value_or(std::u16string());
}

// Expands the variable at path[dollar] == '$' and returns where reading goes on;
// when nothing there is a variable the '$' is copied and reading goes on after it.
std::size_t ExpandVariableAt(std::u16string_view path, std::size_t dollar, std::u16string& out) {
    // For "${ROMS}/x" with dollar at 0 the name spans 2 to 6, "}" stands at 6, and reading goes on
    // at 7. "$/" or "${ROMS" without its "}" copy just the "$".
    std::size_t nameStart = dollar + 1;
    const bool braced = nameStart < path.size() && path[nameStart] == u'{';
    if (braced) {
        ++nameStart;
    }
    std::size_t nameEnd = nameStart;
    while (nameEnd < path.size() && IsNameUnit(path[nameEnd])) {
        ++nameEnd;
    }
    const bool closed = !braced || (nameEnd < path.size() && path[nameEnd] == u'}');
    if (nameEnd == nameStart || !closed) {
        out.push_back(u'$');
        return dollar + 1;
    }
    // An unset variable adds nothing, so "$NONE/x" becomes "/x".
    out += VariableValue(path.substr(nameStart, nameEnd - nameStart));
    return braced ? nameEnd + 1 : nameEnd;
}

}  // namespace

std::u16string ExpandPathVariables(std::u16string_view path) {
    std::u16string out;
    out.reserve(path.size());
    std::size_t i = 0;
    // Only "~" alone or before a separator is expanded, so "~user" stays. With HOME unset i stays
    // 0 and the "~" is copied like any other unit.
    if (!path.empty() && path[0] == u'~' && (path.size() == 1 || path[1] == kPathSeparator)) {
        if (const auto home = EnvironmentVariable("HOME")) {
            out = *home;
            i = 1;
        }
    }
    // Substituted values are not scanned again, so a "$" inside a value stays as it is.
    while (i < path.size()) {
        if (path[i] == u'$') {
            i = ExpandVariableAt(path, i, out);
        } else {
            out.push_back(path[i++]);
        }
    }
    return out;
}

bool IsAbsolutePathText(std::u16string_view path) {
    return !path.empty() && path[0] == kPathSeparator;
}

#endif

}  // namespace tovrelo::platform
