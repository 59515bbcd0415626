// What the game list draws, read back from its pixels: the colours of
// selected and unselected rows with and without the focus, the icons, and
// where the texts sit. Colours come from the palette the window was given.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QTest>
#include <cstdint>
#include <string>

#include "controls/rich_edit_ctrl_ex.h"
#include "windows/command_ids.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"

namespace tovrelo::test {
namespace {

QImage Viewport(FormTovrelo& window) {
    MainWindowFixture::SettleWithIconsAndSizes(window);
    return window.List()->viewport()->grab().toImage();
}

QRect RowBounds(FormTovrelo& window, int row) {
    GameListView* list = window.List();
    return list->visualRect(list->model()->index(row, 0))
        .united(list->visualRect(list->model()->index(row, 1)));
}

QRect Cell(FormTovrelo& window, int row) {
    GameListView* list = window.List();
    return list->visualRect(list->model()->index(row, 1));
}

int CountColour(const QImage& image, const QRect& area, const QColor& colour) {
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            hits += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return hits;
}

// The leftmost and rightmost columns of the area holding a pixel of the colour.
std::pair<int, int> ColourSpan(const QImage& image, const QRect& area, const QColor& colour) {
    int left = -1, right = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                left = left < 0 ? x : left;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

// The icon as the row draws it: over the row's background, at 32 by 32.
QImage IconOver(const QImage& icon, const QColor& background) {
    QImage expected(32, 32, QImage::Format_RGB32);
    expected.fill(background);
    QPainter painter(&expected);
    painter.drawImage(QRect(0, 0, 32, 32), icon);
    return expected;
}

QImage IconArea(const QImage& viewport, FormTovrelo& window, int row) {
    const QRect bounds = RowBounds(window, row);
    return viewport.copy(bounds.left(), bounds.top() + 1, 32, 32)
        .convertToFormat(QImage::Format_RGB32);
}

// A desktop theme whose five colours all differ, so that each pixel tells
// which one it was painted with.
class DistinctColours {
  public:
    DistinctColours() : original_(QApplication::palette()) {
        QPalette palette = original_;
        palette.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x30));
        palette.setColor(QPalette::Base, QColor(0xf0, 0xe8, 0xd8));
        palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0x80));
        palette.setColor(QPalette::Highlight, QColor(0x20, 0x50, 0x90));
        palette.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
        QApplication::setPalette(palette);
    }
    ~DistinctColours() { QApplication::setPalette(original_); }

  private:
    QPalette original_;
};

TEST(GameRowPainting, SelectedRowsShowInTheHighlightWithOrWithoutTheFocus) {
    DistinctColours theme;
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const ThemePalette& colours = fixture.app->palette;
    ASSERT_EQ(colours.highlightBackground, QColor(0x20, 0x50, 0x90));
    fixture.SelectGame(u"galaga");
    const int selected = fixture.RowOf(u"galaga");
    const int other = fixture.RowOf(u"pacman");

    struct Case {
        const char* name;
        bool listHasFocus;
    };
    for (const Case c : {Case{"focus in the filter box", false}, Case{"focus in the list", true}}) {
        (c.listHasFocus ? static_cast<QWidget*>(window.List())
                        : static_cast<QWidget*>(window.FilterBox()))
            ->setFocus();
        const QImage image = Viewport(window);
        const QRect row = RowBounds(window, selected);
        const QRect inner = row.adjusted(2, 2, -2, -2);
        // Everything but the texts is the highlight; the texts are in its text colour.
        EXPECT_GT(CountColour(image, inner, colours.highlightBackground), inner.width() * 20)
            << c.name;
        EXPECT_EQ(CountColour(image, inner, colours.windowBackground), 0) << c.name;
        EXPECT_GT(CountColour(image, inner, colours.highlightText), 20) << c.name;
        const QRect unselected = RowBounds(window, other).adjusted(2, 2, -2, -2);
        EXPECT_EQ(CountColour(image, unselected, colours.highlightBackground), 0) << c.name;
        EXPECT_GT(CountColour(image, unselected, colours.windowText), 20) << c.name;
        // The focus rectangle goes round the current row, only while the list
        // has the focus.
        const QRect topEdge(row.left() + 4, row.top(), row.width() - 8, 1);
        const int edgeInHighlight = CountColour(image, topEdge, colours.highlightBackground);
        if (c.listHasFocus) {
            // Dotted, in the selected row's text colour.
            EXPECT_GT(CountColour(image, topEdge, colours.highlightText), topEdge.width() / 3)
                << c.name;
            EXPECT_GT(edgeInHighlight, topEdge.width() / 3) << c.name;
        } else {
            EXPECT_EQ(edgeInHighlight, topEdge.width()) << c.name;
        }
    }
}

TEST(GameRowPainting, TheDescriptionSitsLeftAndTheSizeRightInTheCell) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    window.FilterBox()->setFocus();
    window.List()->SelectRow(-1);
    const QImage image = Viewport(window);
    const int row = fixture.RowOf(u"pacman");
    const QRect cell = Cell(window, row);
    const QColor text = fixture.app->palette.windowText;
    // "Pac-Man (Midway)" from two pixels in, "4 KB" ending two pixels before
    // the right edge (less the side bearing of the font's "B": Wine's Tahoma
    // leaves one pixel more than Debian's stand-in); a gap of background
    // between them.
    const auto [left, right] = ColourSpan(image, cell, text);
    EXPECT_GE(left, cell.left() + 2);
    EXPECT_LE(left, cell.left() + 4);
    EXPECT_LE(right, cell.right() - 2);
    EXPECT_GE(right, cell.right() - 6);
    const QRect middle(cell.left() + cell.width() / 2, cell.top(), 40, cell.height());
    EXPECT_EQ(CountColour(image, middle, text), 0);
    EXPECT_EQ(window.Model().ShownSizeText(static_cast<std::size_t>(row)), u"4 KB");
    // A row without an icon leaves column 0 in the row's background.
    const QRect icon = window.List()->visualRect(window.List()->model()->index(row, 0));
    EXPECT_EQ(CountColour(image, icon, fixture.app->palette.windowBackground),
              icon.width() * icon.height());
}

TEST(GameRowPainting, InsertGivesTheRowTheSystemDriverIcon) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    fixture.SelectGame(u"neogeo");
    window.List()->setFocus();
    QTest::keyClick(window.List(), Qt::Key_Insert);
    window.List()->SelectRow(-1);
    window.FilterBox()->setFocus();
    const QImage image = Viewport(window);
    const QImage systemDriver(QStringLiteral(":/resources/system-driver-32.png"));
    ASSERT_FALSE(systemDriver.isNull());
    const int row = fixture.RowOf(u"neogeo");
    ASSERT_GE(row, 0);
    EXPECT_EQ(IconArea(image, window, row),
              IconOver(systemDriver, fixture.app->palette.windowBackground));
}

// An .ico file holding one 32-bit image per size, each of one colour.
std::string IcoFile(const std::vector<std::pair<int, QColor>>& images) {
    std::string bytes;
    auto put16 = [&](int value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t value) {
        put16(static_cast<int>(value & 0xFFFF));
        put16(static_cast<int>(value >> 16));
    };
    put16(0);
    put16(1);
    put16(static_cast<int>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    auto imageBytes = [](int side) { return 40 + side * side * 4 + side * ((side + 31) / 32 * 4); };
    for (const auto& [side, colour] : images) {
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
    for (const auto& [side, colour] : images) {
        put32(40);
        put32(static_cast<std::uint32_t>(side));
        put32(static_cast<std::uint32_t>(2 * side));
        put16(1);
        put16(32);
        for (int i = 0; i < 6; ++i) {
            put32(0);
        }
        for (int i = 0; i < side * side; ++i) {
            bytes.push_back(static_cast<char>(colour.blue()));
            bytes.push_back(static_cast<char>(colour.green()));
            bytes.push_back(static_cast<char>(colour.red()));
            bytes.push_back(static_cast<char>(0xFF));
        }
        bytes.append(static_cast<std::size_t>(side * ((side + 31) / 32 * 4)), '\0');
    }
    return bytes;
}

QColor IconCentre(FormTovrelo& window, int row) {
    return IconArea(Viewport(window), window, row).pixelColor(16, 16);
}

TEST(GameRowPainting, IconsTakeTheBestImageOfTheFileAndAreReadAgainAtEachRefresh) {
    MainWindowFixture fixture;
    const QColor red(200, 30, 30), green(30, 170, 60), blue(40, 60, 210), yellow(230, 210, 20);
    fixture.mame.Write("artwork/pacman.ico", IcoFile({{16, red}, {32, green}, {48, blue}}));
    fixture.mame.Write("artwork/galaga.ico", IcoFile({{16, red}, {64, yellow}, {48, blue}}));
    fixture.mame.Write("artwork/dkong.ico", IcoFile({{16, red}, {24, yellow}}));
    fixture.mame.Write("artwork/panic.ico", "not a picture");
    FormTovrelo& window = fixture.Open();
    window.FilterBox()->setFocus();
    window.List()->SelectRow(-1);
    struct Case {
        const char16_t* game;
        QColor colour;
    };
    const Case before[] = {
        {u"pacman", green},  // the 32-pixel image of 16, 32 and 48
        {u"galaga", blue},   // none of 32: the nearest larger, 48, scaled down
        {u"dkong", yellow},  // none larger: the largest, scaled up
        {u"panic", fixture.app->palette.windowBackground},  // unreadable: no icon
    };
    for (const auto& c : before) {
        EXPECT_EQ(IconCentre(window, fixture.RowOf(c.game)), c.colour)
            << std::u16string_view(c.game).size();
    }
    // Replaced on disk (and the unreadable one mended): F5 shows them as they
    // are now.
    fixture.mame.Write("artwork/pacman.ico", IcoFile({{32, yellow}}));
    fixture.mame.Write("artwork/panic.ico", IcoFile({{32, red}}));
    QTest::keyClick(window.List(), Qt::Key_F5);
    EXPECT_EQ(IconCentre(window, fixture.RowOf(u"pacman")), yellow);
    EXPECT_EQ(IconCentre(window, fixture.RowOf(u"panic")), red);
}

}  // namespace
}  // namespace tovrelo::test
