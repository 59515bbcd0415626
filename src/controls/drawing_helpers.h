#pragma once
// Conversions and picture helpers shared by the controls and the windows.
// Painting needs no off-screen device context of ours: Qt double-buffers every
// widget already.

#include <QImage>
#include <QString>
#include <string>

namespace tovrelo {

// The pixel height of a font of this many points, always expressed at 96 dots
// per inch: 10 points give 13 both at 96 and at 120 dpi. A dpi of 0 gives 0.
int PointsToPixels(int points, int dpi);

// The picture in the file, or a null image when it is missing, unreadable or
// not a picture. Nothing is ever reported to the user.
QImage LoadImageFile(const QString& path);
QImage LoadImageFile(const std::u16string& path);

// The picture of an icon file at side × side pixels: of a file holding several
// sizes, the image of exactly that size, else the nearest larger one scaled
// down (else the largest, scaled up). Null as LoadImageFile is.
QImage LoadIconImage(const QString& path, int side);

// A copy of the picture stretched to exactly width × height (the aspect is not
// kept); null for a null picture or a size that is not positive.
QImage StretchBitmap(const QImage& image, int width, int height);

// The picture's size, each dimension cut to 16 bits; false for a null picture.
bool GetBitmapSize(const QImage& image, int& width, int& height);

}  // namespace tovrelo
