/*
 * Tests how CDynamicLabel picks its font, keeps its colours and paints, by grabbing it as a
 * picture and sorting pixels into background and text by colour. The fixture shows a 200 by 100
 * window holding a 40 by 21 label and waits until it is exposed, so each grab and paint count
 * follows real rendering. The tests cover the default font set by the first text, fonts given in
 * points and dpi, colour setters that repaint only on a real change, and long text elided onto one
 * centred line.
 */
#include "controls/dynamic_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>

namespace tovrelo {
namespace {

// Background and text differ in both red and blue, which is what IsText tests.
const QColor kBack(0, 64, 128);
const QColor kText(255, 255, 0);

// An exact match, so any pixel blended with the text counts as not background.
bool IsBackground(const QImage& picture, int x, int y) {
    return picture.pixelColor(x, y) == kBack;
}

// Smoothed glyph edges blend the two colours; count what is nearer the text.
bool IsText(const QImage& picture, int x, int y) {
    const QColor colour = picture.pixelColor(x, y);
    // The text colour has red 255 and blue 0, the background red 0 and blue 128; red above 128 and
    // blue below 64 means the pixel lies more than halfway toward the text in both channels.
    return colour.red() > 128 && colour.blue() < 64;
}

class DynamicLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(200, 100);
        label = new CDynamicLabel(&window);
        label->setGeometry(2, 0, 40, 21);
        window.show();
        // Waiting for exposure and handling the pending events lets the first paint happen before
        // any test counts paints or grabs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    // Renders the label at its current size into a pixmap and turns it into a picture whose pixels
    // can be read.
    QImage Picture() const { return label->grab().toImage(); }

    QWidget window;
    CDynamicLabel* label = nullptr;
};

TEST_F(DynamicLabelTest, TextWithoutAFontGetsThirteenPointTahoma) {
    EXPECT_FALSE(label->LabelFont().has_value());
    // The first text sets a Tahoma font of 17 pixels where there was none: 13 pt at 96 dpi is
    // 13*96/72 = 17.33, so 17.
    label->SetLabelText(QStringLiteral("Show:"), true);
    ASSERT_TRUE(label->LabelFont().has_value());
    EXPECT_EQ(label->LabelFont()->family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(label->LabelFont()->pixelSize(), 17);

    label->SetLabelFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));
    EXPECT_EQ(label->LabelFont()->pixelSize(), 13);
    EXPECT_EQ(label->LabelFont()->weight(), QFont::Normal);
    EXPECT_EQ(label->LabelPointSize(), 10);

    // A negative size is read as its magnitude: -12 gives a point size of 12 and 12*96/72 = 16
    // pixels, even at 120 dpi; the flags set bold, italic and underline but not strike-out, and
    // the text stays as it was.
    label->SetLabelFont(-12, 120, true, true, true, false, QStringLiteral("Verdana"));
    EXPECT_EQ(label->LabelPointSize(), 12);
    EXPECT_EQ(label->LabelFont()->pixelSize(), 16);
    EXPECT_EQ(label->LabelFont()->weight(), QFont::Bold);
    EXPECT_TRUE(label->LabelFont()->italic());
    EXPECT_TRUE(label->LabelFont()->underline());
    EXPECT_FALSE(label->LabelFont()->strikeOut());
    EXPECT_EQ(label->LabelText(), QStringLiteral("Show:"));
}

TEST_F(DynamicLabelTest, EqualColoursChangeNothingAndRepaintNothing) {
    label->SetLabelBackground(kBack, true);
    label->SetLabelTextColor(kText, true);
    QApplication::processEvents();
    // The count after the first setters have painted; repeating the same colours must not raise
    // it.
    const int paints = label->PaintCount();
    label->SetLabelBackground(kBack, true);
    label->SetLabelTextColor(kText, true);
    QApplication::processEvents();
    EXPECT_EQ(label->PaintCount(), paints);

    label->SetLabelBackground(QColor(1, 2, 3), true);
    QApplication::processEvents();
    EXPECT_GT(label->PaintCount(), paints);
    EXPECT_EQ(label->LabelBackground(), QColor(1, 2, 3));

    // Without redraw the colour is kept for the next paint only.
    const int later = label->PaintCount();
    // With redraw false the colour is stored and can be read back, but no paint is queued.
    label->SetLabelTextColor(QColor(9, 9, 9), false);
    QApplication::processEvents();
    EXPECT_EQ(label->PaintCount(), later);
    EXPECT_EQ(label->LabelTextColor(), QColor(9, 9, 9));
}

TEST_F(DynamicLabelTest, StartsBlackOnWhite) {
    EXPECT_EQ(label->LabelBackground(), QColor(255, 255, 255));
    EXPECT_EQ(label->LabelTextColor(), QColor(0, 0, 0));
}

TEST_F(DynamicLabelTest, EmptyTextPaintsOnlyTheBackground) {
    label->SetLabelBackground(kBack, true);
    const QImage picture = Picture();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Every pixel must equal the background exactly, since empty text draws nothing.
            ASSERT_TRUE(IsBackground(picture, x, y)) << x << "," << y;
        }
    }
}

TEST_F(DynamicLabelTest, TextIsDrawnLeftInTheTextColour) {
    // Setters with redraw false queue nothing; the final SetLabelText with true paints once with
    // all of them.
    label->SetLabelBackground(kBack, false);
    label->SetLabelTextColor(kText, false);
    label->SetLabelFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));
    label->SetLabelText(QStringLiteral("Show:"), true);
    const QImage picture = Picture();
    int textPixels = 0;
    int leftmost = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (IsText(picture, x, y)) {
                ++textPixels;
                leftmost = std::min(leftmost, x);
            }
        }
    }
    // More than 10 text pixels with the leftmost in the first four columns means the text is drawn
    // and starts at the left edge.
    EXPECT_GT(textPixels, 10);
    EXPECT_LT(leftmost, 4);
}

TEST_F(DynamicLabelTest, LongTextEndsInAnEllipsisOnOneCentredLine) {
    label->setGeometry(0, 0, 80, 90);
    label->SetLabelBackground(kBack, false);
    label->SetLabelTextColor(kText, false);
    label->SetLabelFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));
    const QString text = QStringLiteral("a text far too long for so narrow a label");
    label->SetLabelText(text, true);

    const QString shown = label->ShownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The shown text ends in an ellipsis and fits within the label's 80-pixel width.
    EXPECT_LE(QFontMetrics(*label->LabelFont()).horizontalAdvance(shown), 80);

    // Every text pixel lies within one line height around the middle.
    const QImage picture = Picture();
    const int lineHeight = QFontMetrics(*label->LabelFont()).height();
    const int middle = picture.height() / 2;
    for (int y = 0; y < picture.height(); ++y) {
        // Rows within half a line height plus one pixel of the middle are skipped; every other row
        // must be pure background, so the text sits on one line at the middle.
        if (std::abs(y - middle) <= lineHeight / 2 + 1) {
            continue;
        }
        for (int x = 0; x < picture.width(); ++x) {
            ASSERT_TRUE(IsBackground(picture, x, y)) << x << "," << y;
        }
    }
}

TEST_F(DynamicLabelTest, ShortTextIsShownWhole) {
    // At 150 pixels wide "Show:" is shown whole, with no ellipsis.
    label->setGeometry(0, 0, 150, 21);
    label->SetLabelText(QStringLiteral("Show:"), true);
    EXPECT_EQ(label->ShownText(), QStringLiteral("Show:"));
}

}  // namespace
}  // namespace tovrelo
