/*
 * Copies six roles of the application's current palette into a ThemePalette; the result reflects
 * the palette at the moment of the call.
 */
#include "windows/theme_palette.h"

#include <QApplication>
#include <QPalette>

namespace tovrelo {

ThemePalette ThemePalette::FromApplication() {
    const QPalette palette = QApplication::palette();
    // Field order: text, base as the window background, highlighted text, highlight, button face,
    // and text in its disabled group.
    return ThemePalette{palette.color(QPalette::WindowText),
                        palette.color(QPalette::Base),
                        palette.color(QPalette::HighlightedText),
                        palette.color(QPalette::Highlight),
                        palette.color(QPalette::Button),
                        palette.color(QPalette::Disabled, QPalette::Text)};
}

}  // namespace tovrelo
