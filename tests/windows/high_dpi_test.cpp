// The game list on a screen of device pixel ratio 2: rows of 34 pixels and
// icons of 32 pixels take twice as many device pixels, and the icons are drawn
// from pictures of that size, not enlarged. The ratio is set before the
// application object is made, so this program has its own main.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <cstdint>
#include <string>

#include "controls/rich_edit_ctrl_ex.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

constexpr int kRatio = 2;

// An .ico file holding the images, each as 32-bit colour with an empty mask.
std::string IcoFile(const std::vector<QImage>& images) {
    std::string bytes;
    auto put16 = [&](int value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t value) {
        put16(static_cast<int>(value & 0xFFFF));
        put16(static_cast<int>(value >> 16));
    };
    auto maskBytes = [](int side) { return side * ((side + 31) / 32 * 4); };
    auto imageBytes = [&](int side) { return 40 + side * side * 4 + maskBytes(side); };
    put16(0);
    put16(1);
    put16(static_cast<int>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const QImage& image : images) {
        const int side = image.width();
        bytes.push_back(static_cast<char>(side & 0xFF));
        bytes.push_back(static_cast<char>(side & 0xFF));
        bytes.push_back(0);
        bytes.push_back(0);
        put16(1);
        put16(32);
        put32(static_cast<std::uint32_t>(imageBytes(side)));
        put32(offset);
        offset += static_cast<std::uint32_t>(imageBytes(side));
    }
    for (const QImage& image : images) {
        const int side = image.width();
        put32(40);
        put32(static_cast<std::uint32_t>(side));
        put32(static_cast<std::uint32_t>(2 * side));
        put16(1);
        put16(32);
        for (int i = 0; i < 6; ++i) {
            put32(0);
        }
        for (int y = side - 1; y >= 0; --y) {  // bottom row first
            for (int x = 0; x < side; ++x) {
                const QColor colour = image.pixelColor(x, y);
                bytes.push_back(static_cast<char>(colour.blue()));
                bytes.push_back(static_cast<char>(colour.green()));
                bytes.push_back(static_cast<char>(colour.red()));
                bytes.push_back(static_cast<char>(0xFF));
            }
        }
        bytes.append(static_cast<std::size_t>(maskBytes(side)), '\0');
    }
    return bytes;
}

// Squares of one pixel in two colours: enlarging any smaller picture cannot
// give it.
QImage Checkerboard(int side, const QColor& a, const QColor& b) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.setPixelColor(x, y, (x + y) % 2 == 0 ? a : b);
        }
    }
    return image;
}

// The icon of the row in device pixels, read from the list as the screen
// shows it.
QImage DeviceIconArea(FormTovrelo& window, int row) {
    MainWindowFixture::SettleWithIconsAndSizes(window);
    GameListView* list = window.List();
    const QPixmap grabbed = list->viewport()->grab();
    EXPECT_EQ(grabbed.devicePixelRatio(), kRatio);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    return grabbed.toImage()
        .copy(cell.left() * kRatio, (cell.top() + 1) * kRatio, 32 * kRatio, 32 * kRatio)
        .convertToFormat(QImage::Format_RGB32);
}

// The first pixel where the two images differ, or "" when they are the same.
std::string FirstDifference(const QImage& shown, const QImage& expected) {
    if (shown.size() != expected.size()) {
        return "sizes differ";
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

class HighDpiTest : public ::testing::Test {
  protected:
    FormTovrelo& Open() {
        FormTovrelo& window = fixture.Open();
        window.FilterBox()->setFocus();
        window.List()->SelectRow(-1);
        EXPECT_EQ(window.devicePixelRatio(), kRatio);
        return window;
    }

    MainWindowFixture fixture;
};

TEST_F(HighDpiTest, RowsAre34PixelsAndTheirIconsAre64DevicePixelsFromTheFilesLargerImage) {
    const QImage small = Checkerboard(32, QColor(220, 40, 40), QColor(40, 40, 220));
    const QImage large = Checkerboard(64, QColor(30, 160, 60), QColor(240, 200, 20));
    fixture.mame.Write("artwork/pacman.ico", IcoFile({small, large}));
    FormTovrelo& window = Open();
    const int row = fixture.RowOf(u"pacman");
    ASSERT_GE(row, 0);
    EXPECT_EQ(window.List()->visualRect(window.List()->model()->index(row, 0)).height(), 34);
    EXPECT_EQ(FirstDifference(DeviceIconArea(window, row), large), "");
}

TEST_F(HighDpiTest, TheSystemDriverIconIsDrawnFromItsDoubleSizePicture) {
    FormTovrelo& window = Open();
    fixture.SelectGame(u"galaga");
    QTest::keyClick(window.List(), Qt::Key_Insert);
    window.FilterBox()->setFocus();
    window.List()->SelectRow(-1);
    const int row = fixture.RowOf(u"galaga");
    ASSERT_GE(row, 0);
    const QImage picture(QStringLiteral(":/resources/system-driver-64.png"));
    ASSERT_EQ(picture.size(), QSize(64, 64));
    QImage expected(64, 64, QImage::Format_RGB32);
    expected.fill(fixture.app->palette.windowBackground);
    QPainter(&expected).drawImage(0, 0, picture);
    EXPECT_EQ(FirstDifference(DeviceIconArea(window, row), expected), "");
}

}  // namespace
}  // namespace tovrelo::test

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_SCALE_FACTOR", QByteArray::number(tovrelo::test::kRatio));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
