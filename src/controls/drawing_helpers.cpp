#include "controls/drawing_helpers.h"

#include <QBuffer>
#include <QImageReader>
#include <cmath>
#include <cstdint>
#include <limits>

#include "controls/mul_div.h"
#include "platform/random_access_file.h"

namespace tovrelo {
namespace {

constexpr int kReferenceDpi = 96;

// Larger files are refused before reading: Qt would refuse to decode a
// picture of that size anyway, and reading it whole could exhaust memory.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{256} * 1024 * 1024;

int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Everything after the last dot of the whole path, as the artwork lookup has
// always judged it (a dot in a folder name counts too).
QString ExtensionOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot < 0 ? QString() : path.mid(dot + 1);
}

// The bytes are read by the core, which names every file on disk: a name that
// is not UTF-8 has no QString that Qt would turn back into it.
QByteArray ReadPictureBytes(const std::u16string& path) {
    platform::RandomAccessFile file;
    if (!file.Open(path) || file.Size() == 0 || file.Size() > kMaxPictureFileBytes) {
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(file.Size()), Qt::Uninitialized);
    return file.ReadAt(0, bytes.data(), static_cast<std::size_t>(bytes.size())) ? bytes
                                                                                : QByteArray();
}

// Like the image class it stands for, the reader goes by the file's content,
// so a mislabelled file is still read.
QImage LoadPng(QByteArray bytes) {
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

}  // namespace

int PointsToPixels(int points, int dpi) {
    if (dpi == 0) {
        return 0;
    }
    const int pixels = MulDiv(points, dpi, 72);
    if (dpi == kReferenceDpi) {
        return pixels;
    }
    return TruncateToInt(static_cast<double>(kReferenceDpi) / dpi * pixels);
}

QImage LoadImageFile(const QString& path) {
    return LoadImageFile(path.toStdU16String());
}

QImage LoadImageFile(const std::u16string& path) {
    const QByteArray bytes = path.empty() ? QByteArray() : ReadPictureBytes(path);
    if (bytes.isEmpty()) {
        return {};
    }
    if (ExtensionOf(QString::fromStdU16String(path)).compare(u"png", Qt::CaseInsensitive) == 0) {
        return LoadPng(bytes);
    }
    return QImage::fromData(bytes);
}

QImage StretchBitmap(const QImage& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0) {
        return {};
    }
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

bool GetBitmapSize(const QImage& image, int& width, int& height) {
    if (image.isNull()) {
        return false;
    }
    width = static_cast<std::int16_t>(image.width());
    height = static_cast<std::int16_t>(image.height());
    return true;
}

}  // namespace tovrelo
