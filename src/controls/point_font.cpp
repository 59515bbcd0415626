/*
 * Builds a QFont from a point size at a given dpi, with weight and style flags, through
 * PointsToPixels.
 */
#include "controls/point_font.h"

#include <cstdlib>
#include <limits>

#include "controls/drawing_helpers.h"

namespace tovrelo {
namespace {

constexpr qsizetype kMaxFaceLength = 31;

}  // namespace

QFont MakePointFont(int points, int dpi, bool bold, bool italic, bool underline, bool strikeOut,
                    const QString& face) {
    QFont font(face.left(kMaxFaceLength));
    font.setStyleHint(QFont::SansSerif);
    // A height of 0 asks for the default size.
    const int pixels = PointsToPixels(points, dpi);
    // A pixel height of 0 keeps the default size; INT_MIN is left out because std::abs cannot make
    // it positive.
    if (pixels != 0 && pixels != std::numeric_limits<int>::min()) {
        font.setPixelSize(std::abs(pixels));
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    return font;
}

}  // namespace tovrelo
