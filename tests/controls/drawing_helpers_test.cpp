/*
 * Tests the drawing helpers: MulDiv's rounding and its -1 for impossible results, point sizes
 * turned into pixel heights, loading pictures from files, stretching, and size reporting. The
 * LoadImageFile fixture owns a TemporaryDirectory, saves a sample picture into it with Qt under
 * chosen names and formats, then reads the file back through the loader. Checks compare two corner
 * pixels of a 4 by 3 sample whose top-left pixel alone differs, so a flipped or shifted reload
 * shows. JPEG rows are lossy and are checked for size only.
 */
#include "controls/drawing_helpers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "controls/font_scaling.h"
#include "platform/unicode.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

struct MulDivCase {
    int number, numerator, denominator, expected;
};

// The expected values round half away from zero: 10*96/72 is 13.33 and gives 13, 3*1/2 is 1.5 and
// gives 2, 5*5/-2 is -12.5 and gives -13. A zero denominator and INT_MAX*2 both give -1, yet
// INT_MAX*2/2 must come back as INT_MAX, so the product may not overflow on the way.
TEST(MulDivTest, RoundsHalfAwayFromZeroAndFlagsImpossibleResults) {
    const MulDivCase cases[] = {
        {10, 96, 72, 13},
        {-10, 96, 72, -13},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {3, -1, 2, -2},
        {5, 5, -2, -13},
        {-5, 5, -2, 13},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {1, 1, 0, -1},
        {INT_MAX, 2, 1, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MIN, 1, 2, INT_MIN / 2},
    };
    for (const MulDivCase& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

struct PointsCase {
    int points, dpi, expected;
};

// The height is taken at 96 dpi whatever dpi is passed: 10 pt gives 10*96/72 = 13.33, so 13, at
// 72, 96, 120 and 144 alike, and 9 pt gives 12. Negative points stay negative and a negative dpi
// still gives 13, yet a dpi of 0 and a point size of INT_MAX both give 0.
TEST(PointsToPixelsTest, GivesTheHeightAtNinetySixDpi) {
    const PointsCase cases[] = {
        {10, 96, 13},   {10, 120, 13}, {10, 144, 13}, {10, 72, 13},      {9, 96, 12},
        {13, 96, 17},   {8, 96, 11},   {12, 96, 16},  {7, 120, 9},       {0, 96, 0},
        {-10, 96, -13}, {10, -96, 13}, {10, 0, 0},    {INT_MAX, 120, 0},
    };
    for (const PointsCase& c : cases) {
        EXPECT_EQ(PointsToPixels(c.points, c.dpi), c.expected) << c.points << " pt at " << c.dpi;
    }
}

// A 4 by 3 green picture whose top-left pixel alone is red, so (0,0) and (3,2) tell apart a
// correct reload from a flipped or shifted one.
QImage Sample() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(0, 0, QColor(250, 0, 0));
    return image;
}

// A 2 by 1 GIF with a black and a white pixel; Qt reads GIF but cannot write it.
const std::string kGif(
    "GIF89a\x02\x00\x01\x00\x80\x00\x00"
    "\x00\x00\x00\xff\xff\xff"
    "\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00"
    "\x02\x02\x44\x0a\x00\x3b",
    35);

class LoadImageFileTest : public ::testing::Test {
  protected:
    // Turns the directory's UTF-16 text for a name into a QString for Qt's save and for the
    // loader.
    QString Path(const char* name) const { return QString::fromStdU16String(directory.Text(name)); }
    void Save(const char* name, const char* format) const {
        // An ASSERT in a void helper only returns from the helper; the calling test runs on and
        // then fails on the null picture it loads.
        ASSERT_TRUE(Sample().save(Path(name), format)) << name;
    }

    TemporaryDirectory directory;
};

// "g" has no extension, "h.jpg" holds PNG data and "i.png" holds BMP data, so every row loads only
// if the loader goes by the file's content and not by its extension or the extension's case.
TEST_F(LoadImageFileTest, ReadsEveryArtworkFormatWhateverTheExtensionCase) {
    const struct {
        const char* name;
        const char* format;
        bool lossless;
    } files[] = {
        {"a.png", "PNG", true},  {"b.PNG", "PNG", true},   {"c.Png", "PNG", true},
        {"d.jpg", "JPG", false}, {"e.jpeg", "JPG", false}, {"f.bmp", "BMP", true},
        {"g", "PNG", true},      {"h.jpg", "PNG", true},   {"i.png", "BMP", true},
    };
    for (const auto& file : files) {
        Save(file.name, file.format);
        const QImage image = LoadImageFile(Path(file.name));
        ASSERT_FALSE(image.isNull()) << file.name;
        EXPECT_EQ(image.size(), QSize(4, 3)) << file.name;
        if (file.lossless) {
            EXPECT_EQ(image.pixelColor(0, 0), QColor(250, 0, 0)) << file.name;
            EXPECT_EQ(image.pixelColor(3, 2), QColor(10, 200, 30)) << file.name;
        }
    }
}

// Qt cannot name these files itself; the picture must still show, whether the
// path comes as core text or passes through a QString on its way.
TEST_F(LoadImageFileTest, ReadsPicturesWhoseNamesAreNotUtf8) {
    // The folder name and the file names below carry bytes that are not UTF-8, so both parts of
    // each path are raw native bytes.
    const std::filesystem::path folder = directory.Path() / "jos\xE9";
    std::filesystem::create_directory(folder);
    for (const char* name : {"caf\xE9.png", "\xFF\xFE.bmp", "\xC0\xAF.jpg"}) {
        // The format follows the name's last letter: a trailing 'g' (png, jpg) saves PNG data and
        // anything else BMP, so even the .jpg name holds lossless PNG data and pixel (3,2) must
        // come back exactly.
        Save("sample", name[std::strlen(name) - 1] == 'g' ? "PNG" : "BMP");
        // Qt saves under a plain name, then the filesystem gives the file the raw byte name Qt
        // cannot spell.
        std::filesystem::rename(directory.Path() / "sample", folder / name);
        // FromNativeBytes turns the native byte path into the UTF-16 core text taken by the
        // std::u16string overload.
        const std::u16string path = platform::FromNativeBytes((folder / name).string());
        const QImage image = LoadImageFile(path);
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.pixelColor(3, 2), QColor(10, 200, 30)) << name;
        // The same path passed on through a QString must load as well.
        EXPECT_FALSE(LoadImageFile(QString::fromStdU16String(path)).isNull()) << name;
    }
}

TEST_F(LoadImageFileTest, ReadsGif) {
    // The GIF is written as fixed bytes because Qt can read GIF but not write it.
    WriteBytes(directory.Path() / "pic.gif", kGif);
    const QImage image = LoadImageFile(directory.Text("pic.gif"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(2, 1));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(255, 255, 255));
}

TEST_F(LoadImageFileTest, GivesNullForAnythingThatIsNotAReadablePicture) {
    WriteBytes(directory.Path() / "garbage.jpg", "this is not a picture at all");
    WriteBytes(directory.Path() / "garbage.png", "\x89PNG\r\n\x1a\n broken");
    WriteBytes(directory.Path() / "garbage", std::string(300, '\xff'));
    WriteBytes(directory.Path() / "empty.bmp", "");
    WriteBytes(directory.Path() / "empty.png", "");
    std::filesystem::create_directory(directory.Path() / "folder.gif");
    std::filesystem::create_directory(directory.Path() / "folder.png");
    // A BMP header that claims far more pixels than the file holds.
    WriteBytes(directory.Path() / "short.bmp",
               std::string("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"
                           "\xff\x7f\x00\x00\xff\x7f\x00\x00\x01\x00\x18\x00",
                           30));
    // Missing files, text and broken headers, plain 0xff bytes, empty files, folders named like
    // pictures and the short BMP must each give a null picture.
    for (const char* name :
         {"missing.png", "missing.jpg", "missing", "garbage.jpg", "garbage.png", "garbage",
          "empty.bmp", "empty.png", "folder.gif", "folder.png", "short.bmp"}) {
        EXPECT_TRUE(LoadImageFile(Path(name)).isNull()) << name;
    }
    // An empty path gives a null picture too.
    EXPECT_TRUE(LoadImageFile(QString()).isNull());
}

TEST(StretchBitmapTest, ScalesToExactlyTheAskedSize) {
    const QImage source = Sample();
    const QSize sizes[] = {{8, 2}, {1, 1}, {4, 3}, {40, 300}};
    for (const QSize& size : sizes) {
        const QImage stretched = StretchBitmap(source, size.width(), size.height());
        EXPECT_EQ(stretched.size(), size);
    }
    // Doubling 4 by 3 to 8 by 6 puts pixel (1,1) inside the 2 by 2 block grown from the red
    // top-left pixel, so it stays red.
    EXPECT_EQ(StretchBitmap(source, 8, 6).pixelColor(1, 1), QColor(250, 0, 0));
    // The source keeps its size, so stretching returns a new picture.
    EXPECT_EQ(source.size(), QSize(4, 3));
}

TEST(StretchBitmapTest, RefusesNullPicturesAndEmptySizes) {
    // A null picture, or a width or height of zero or less, gives a null result.
    EXPECT_TRUE(StretchBitmap(QImage(), 4, 4).isNull());
    EXPECT_TRUE(StretchBitmap(Sample(), 0, 4).isNull());
    EXPECT_TRUE(StretchBitmap(Sample(), 4, -1).isNull());
}

TEST(GetBitmapSizeTest, ReportsTheSizeCutToSixteenBits) {
    int width = -1;
    int height = -1;
    // On a null picture it returns false and leaves width untouched at -1.
    EXPECT_FALSE(GetBitmapSize(QImage(), width, height));
    EXPECT_EQ(width, -1);
    ASSERT_TRUE(GetBitmapSize(Sample(), width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    // One bit per pixel keeps a very wide picture small.
    ASSERT_TRUE(GetBitmapSize(QImage(40000, 2, QImage::Format_Mono), width, height));
    // The width is cut to a signed 16-bit value: 40000 lies past 32767 and comes back as 40000 -
    // 65536 = -25536.
    EXPECT_EQ(width, 40000 - 65536);
    EXPECT_EQ(height, 2);
}

}  // namespace
}  // namespace tovrelo
