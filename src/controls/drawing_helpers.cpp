#include "controls/drawing_helpers.h"

#include <QFile>
#include <QImageReader>
#include <cmath>
#include <cstdint>
#include <limits>

#include "controls/mul_div.h"
#include "platform/regular_files.h"

namespace tovrelo {
namespace {

constexpr int kReferenceDpi = 96;

// Larger files are refused before reading: Qt would refuse to decode a
// picture of that size anyway, and reading it whole could exhaust memory.
constexpr qint64 kMaxPictureFileBytes = qint64{256} * 1024 * 1024;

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

// Opened by the core, which takes nothing but a regular file: a named pipe
// with a picture's name would keep the reader waiting for good.
bool OpenPicture(const QString& path, QFile& file) {
    const int fd = platform::OpenRegularFileForReading(path.toStdU16String());
    if (fd < 0) {
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        platform::CloseFile(fd);
        return false;
    }
    return true;
}

// Like the image class it stands for, the reader goes by the file's content,
// so a mislabelled file is still read.
QImage LoadPng(const QString& path) {
    QFile file;
    if (!OpenPicture(path, file)) {
        return {};
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

QImage LoadByContent(const QString& path) {
    QFile file;
    if (!OpenPicture(path, file)) {
        return {};
    }
    const qint64 size = file.size();
    if (size <= 0 || size > kMaxPictureFileBytes) {
        return {};
    }
    const QByteArray bytes = file.read(size);
    return QImage::fromData(bytes);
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
    if (path.isEmpty()) {
        return {};
    }
    if (ExtensionOf(path).compare(u"png", Qt::CaseInsensitive) == 0) {
        return LoadPng(path);
    }
    return LoadByContent(path);
}

QImage LoadImageFile(const std::u16string& path) {
    return LoadImageFile(QString::fromStdU16String(path));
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
