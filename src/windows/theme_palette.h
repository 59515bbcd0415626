#pragma once
// The five colours every window draws with, read once at start-up.

#include <QColor>

namespace tovrelo {

struct ThemePalette {
    QColor windowText;
    QColor windowBackground;
    QColor highlightText;
    QColor highlightBackground;
    QColor buttonFace;
    // Rows of sets that will not run (the audit's).
    QColor disabledText;

    // From the application's palette; under Qt a visual theme always counts
    // as active.
    static ThemePalette FromApplication();
};

// Qt always draws with a style, which plays the part of a visual theme.
inline constexpr bool kThemeActive = true;

}  // namespace tovrelo
