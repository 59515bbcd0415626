/*
 * Exercises CStatusBarEx, mostly through a fixture that places the bar as the bottom strip of a
 * 400 by 100 window. The fixture gives the bar one stretching, borderless Ready pane with a
 * tooltip and a Tahoma font. It then waits for the window to be exposed, so layout and painting
 * happen for real. The tests cover pane text and the CR LF split into text and tooltip, the
 * repaint counter, fitting a pane to its measured text and the font chosen on first use. They also
 * cover panes that count only once applied, colours read back from a grab of the widget, and the
 * free function LayOutPanes.
 */
#include "controls/status_bar_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace tovrelo {
namespace {

// A text long enough to measure, and different from "Ready." so an update counts as new.
const QString kTooltip = QStringLiteral("General Information");
const QString kCounts = QStringLiteral("1197 games available, 1197 displayed.");

// The bar set up the way the main window sets it up, at the bottom of a window.
class StatusBarTest : public ::testing::Test {
  protected:
    // The bar sits at y 80 with height 20, across the full 400 pixel width of the window.
    void SetUp() override {
        window.resize(400, 100);
        bar = new CStatusBarEx(&window);
        bar->setGeometry(0, 80, 400, 20);
        // Width 0 with kPaneStretch, so the Ready pane gets whatever room the bar has. The final
        // true applies the pane at once.
        bar->AddPane(kReadyPaneId, kPaneStretch | kPaneNoBorders, 0, true);
        bar->SetPaneTooltip(kReadyPaneId, kTooltip);
        // Ten points at 96 dots per inch: 10 × 96 / 72 = 13.33, which the font test below sees as
        // pixel size 13.
        bar->SetBarFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));
        window.show();
        // The wait and the event pass let geometry and the first paints settle before any test
        // reads rectangles or paint counts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
    }

    QPoint PaneCentre() const { return bar->GetItemRect(0).center(); }

    QWidget window;
    CStatusBarEx* bar = nullptr;
};

TEST_F(StatusBarTest, StartsWithReadyAndItsTooltip) {
    ASSERT_EQ(bar->PaneCount(), 1);
    EXPECT_EQ(bar->Pane(0).text, QStringLiteral("Ready."));
    // The style read back carries kPaneOwnerDraw in addition to the two flags given to AddPane.
    EXPECT_EQ(bar->Pane(0).style, kPaneStretch | kPaneNoBorders | kPaneOwnerDraw);
    EXPECT_EQ(bar->CommandToIndex(kReadyPaneId), 0);
    EXPECT_EQ(bar->TooltipAt(PaneCentre()), kTooltip);

    // The help event is sent straight to the bar, as Qt does on hover. The tooltip is hidden
    // afterwards so it does not stay visible for later tests.
    QHelpEvent help(QEvent::ToolTip, PaneCentre(), bar->mapToGlobal(PaneCentre()));
    QApplication::sendEvent(bar, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), kTooltip);
    QToolTip::hideText();
}

TEST_F(StatusBarTest, TheStretchingPaneFillsTheBarAndFollowsItsWidth) {
    const QRect pane = bar->GetItemRect(0);
    // In a 400 pixel bar the lone stretching pane is wider than 380 and still ends inside the bar.
    EXPECT_GT(pane.width(), 380);
    EXPECT_LE(pane.right(), bar->width() - 1);
    // After the resize to 700, a point at x 650 lies in the pane, so the layout follows the new
    // width.
    bar->resize(700, 20);
    const QPoint farRight(650, 10);
    EXPECT_TRUE(bar->GetItemRect(0).contains(farRight));
    EXPECT_EQ(bar->TooltipAt(farRight), kTooltip);
}

TEST_F(StatusBarTest, UpdatePaneTextRepaintsAtOnceOnlyForANewText) {
    // PaintCount rises before any event is processed, so the update paints at once. An identical
    // text returns false and adds no paint even after pending events run.
    const int paints = bar->PaintCount();
    EXPECT_TRUE(bar->UpdatePaneText(0, kCounts));
    EXPECT_EQ(bar->Pane(0).text, kCounts);
    EXPECT_GT(bar->PaintCount(), paints);

    QApplication::processEvents();
    const int settled = bar->PaintCount();
    EXPECT_FALSE(bar->UpdatePaneText(0, kCounts));
    QApplication::processEvents();
    EXPECT_EQ(bar->PaintCount(), settled);
}

TEST_F(StatusBarTest, UpdatePaneTextRefusesIndexesOutOfRange) {
    // With one pane, both -1 and 1 are out of range and the text is left alone.
    EXPECT_FALSE(bar->UpdatePaneText(-1, kCounts));
    EXPECT_FALSE(bar->UpdatePaneText(1, kCounts));
    EXPECT_EQ(bar->Pane(0).text, QStringLiteral("Ready."));
}

TEST_F(StatusBarTest, CrLfSplitsTextAndTooltip) {
    EXPECT_TRUE(bar->UpdatePaneText(0, QStringLiteral("A\r\nB")));
    EXPECT_EQ(bar->Pane(0).text, QStringLiteral("A"));
    EXPECT_EQ(bar->Pane(0).tooltipText, QStringLiteral("B"));
    EXPECT_EQ(bar->TooltipAt(PaneCentre()), QStringLiteral("B"));

    // Nothing after the line break leaves the tooltip as it was.
    EXPECT_TRUE(bar->UpdatePaneText(0, QStringLiteral("C\r\n")));
    EXPECT_EQ(bar->Pane(0).text, QStringLiteral("C"));
    EXPECT_EQ(bar->Pane(0).tooltipText, QStringLiteral("B"));
}

TEST_F(StatusBarTest, FitPaneToTextGivesMarginPlusTextWidth) {
    ASSERT_TRUE(bar->BarFont().has_value());
    EXPECT_EQ(bar->BarFont()->pixelSize(), 13);
    EXPECT_EQ(bar->BarFont()->family(), QStringLiteral("Tahoma"));
    bar->UpdatePaneText(0, kCounts);
    bar->FitPaneToText(0);
    const int textWidth = bar->Pane(0).textWidth;
    // One pixel of tolerance against a fresh QFontMetrics measurement of the same font.
    EXPECT_NEAR(textWidth, QFontMetrics(*bar->BarFont()).horizontalAdvance(kCounts), 1);
    // The fitted width is a margin of 3 plus the text width.
    EXPECT_EQ(bar->Pane(0).width, 3 + textWidth);
    // The width is a minimum: the pane still stretches over the bar.
    EXPECT_GT(bar->GetItemRect(0).width(), 3 + textWidth);

    // Out of range indexes leave the fitted width unchanged.
    bar->FitPaneToText(5);
    bar->FitPaneToText(-1);
    EXPECT_EQ(bar->Pane(0).width, 3 + textWidth);
}

TEST(StatusBarFontTest, FirstTextBringsTheDefaultFont) {
    CStatusBarEx bar;
    bar.AddPane(kReadyPaneId, kPaneStretch, 0, true);
    EXPECT_FALSE(bar.BarFont().has_value());
    // Without a font nothing is measured.
    bar.FitPaneToText(0);
    // Only the margin of 3, because no text width can be measured without a font.
    EXPECT_EQ(bar.Pane(0).width, 3);
    EXPECT_TRUE(bar.UpdatePaneText(0, QStringLiteral("x")));
    ASSERT_TRUE(bar.BarFont().has_value());
    // The default font picked up with the first text also has pixel size 13, at normal weight.
    EXPECT_EQ(bar.BarFont()->pixelSize(), 13);
    EXPECT_EQ(bar.BarFont()->weight(), QFont::Normal);

    // An empty family falls back to the widget's own font family. At 96 dpi, 12 points becomes 12
    // × 96 / 72 = 16 pixels.
    bar.SetBarFont(12, 120, true, true, false, true, QString());
    EXPECT_EQ(bar.BarFont()->family(), bar.font().family());
    bar.SetBarFont(12, 96, true, true, true, true, QStringLiteral("Verdana"));
    EXPECT_EQ(bar.BarFont()->pixelSize(), 16);
    EXPECT_EQ(bar.BarFont()->weight(), QFont::Bold);
    EXPECT_TRUE(bar.BarFont()->italic());
    EXPECT_TRUE(bar.BarFont()->underline());
    EXPECT_TRUE(bar.BarFont()->strikeOut());
}

TEST(StatusBarPanesTest, PanesShowOnlyOnceApplied) {
    CStatusBarEx bar;
    bar.resize(300, 20);
    // Not applied: pane 7 has no index, ignores a tooltip and has an empty rectangle until a later
    // applied AddPane.
    bar.AddPane(7, 0, 50, false);
    EXPECT_EQ(bar.CommandToIndex(7), -1);
    bar.SetPaneTooltip(7, QStringLiteral("not yet"));
    EXPECT_EQ(bar.Pane(0).tooltipText, QString());
    EXPECT_TRUE(bar.GetItemRect(0).isEmpty());

    bar.AddPane(kReadyPaneId, kPaneStretch, 20, true);
    // An id that already exists is ignored, so pane 7 keeps width 50 and the applied order puts it
    // first.
    bar.AddPane(7, kPaneStretch, 90, true);  // the id exists: ignored
    ASSERT_EQ(bar.PaneCount(), 2);
    EXPECT_EQ(bar.CommandToIndex(7), 0);
    EXPECT_EQ(bar.CommandToIndex(kReadyPaneId), 1);
    EXPECT_EQ(bar.Pane(0).text, QString());
    EXPECT_EQ(bar.Pane(1).text, QStringLiteral("Ready."));
    EXPECT_EQ(bar.GetItemRect(0).width(), 50);
    // In a 300 pixel bar the stretching Ready pane takes the rest of the room, more than 200
    // pixels, to the right of the fixed pane.
    EXPECT_GT(bar.GetItemRect(1).width(), 200);
    EXPECT_GT(bar.GetItemRect(1).left(), bar.GetItemRect(0).right());

    // SetPaneWidth reports true only for a real change. The same width again, or index 2 with two
    // panes, returns false.
    EXPECT_TRUE(bar.SetPaneWidth(0, 80));
    EXPECT_FALSE(bar.SetPaneWidth(0, 80));
    EXPECT_FALSE(bar.SetPaneWidth(2, 80));
    EXPECT_EQ(bar.GetItemRect(0).width(), 80);

    bar.SetPaneTooltip(7, QStringLiteral("seven"));
    EXPECT_EQ(bar.TooltipAt(bar.GetItemRect(0).center()), QStringLiteral("seven"));
    // An empty tooltip clears it, so TooltipAt returns an empty string.
    bar.SetPaneTooltip(7, QString());
    EXPECT_EQ(bar.TooltipAt(bar.GetItemRect(0).center()), QString());
}

TEST_F(StatusBarTest, PaintsInItsOwnColours) {
    bar->SetBackgroundColor(QColor(0, 128, 0), true);
    bar->SetPaneTextColor(kReadyPaneId, QColor(255, 0, 255), true);
    // Id 999 matches no pane. The Ready pane keeps its magenta text colour.
    bar->SetPaneTextColor(999, QColor(0, 0, 255), true);
    EXPECT_EQ(bar->BackgroundColor(), QColor(0, 128, 0));
    EXPECT_EQ(bar->PaneBackgroundColor(), QColor(0, 128, 0));
    EXPECT_EQ(bar->Pane(0).textColor, QColor(255, 0, 255));

    const QImage picture = bar->grab().toImage();
    const QRect pane = bar->GetItemRect(0);
    // Two pixels in from the pane's right edge there is no text, only the green background.
    EXPECT_EQ(picture.pixelColor(pane.right() - 2, pane.center().y()), QColor(0, 128, 0));
    int textPixels = 0;
    for (int x = pane.left(); x < pane.left() + 60; ++x) {
        for (int y = pane.top(); y <= pane.bottom(); ++y) {
            const QColor colour = picture.pixelColor(x, y);
            // Strong red and blue with little green picks out magenta text pixels, including
            // antialiased ones, in the first 60 columns.
            textPixels += colour.red() > 128 && colour.blue() > 128 && colour.green() < 100;
        }
    }
    EXPECT_GT(textPixels, 10);
}

TEST(LayOutPanesTest, GivesTheSpareRoomToTheFirstStretchingPane) {
    auto pane = [](int width, std::uint32_t style) {
        StatusPane p;
        p.width = static_cast<std::int16_t>(width);
        p.style = style;
        return p;
    };
    // Area starting at x 2, 300 pixels wide. Each pane is followed by a 2 pixel gap: 2 + 50 + 2
    // puts the second pane at 54.
    const QRect area(2, 2, 300, 16);
    const std::vector<QRect> fixed = LayOutPanes({pane(50, 0), pane(60, 0)}, area);
    ASSERT_EQ(fixed.size(), 2u);
    EXPECT_EQ(fixed[0], QRect(2, 2, 50, 16));
    EXPECT_EQ(fixed[1], QRect(54, 2, 60, 16));

    const std::vector<QRect> stretched =
        LayOutPanes({pane(50, 0), pane(10, kPaneStretch), pane(20, kPaneStretch)}, area);
    // Widths 50 + 10 + 20 plus two gaps take 84 of the 300 pixels. The spare 216 goes only to the
    // first stretching pane, which ends at 280, so the next pane starts at 282.
    EXPECT_EQ(stretched[1], QRect(54, 2, 10 + 216, 16));
    EXPECT_EQ(stretched[2], QRect(282, 2, 20, 16));

    // Too narrow: every pane keeps its width; negative widths count as 0.
    const std::vector<QRect> narrow = LayOutPanes({pane(400, kPaneStretch), pane(-5, 0)}, area);
    EXPECT_EQ(narrow[0].width(), 400);
    EXPECT_EQ(narrow[1].width(), 0);
    EXPECT_TRUE(LayOutPanes({}, area).empty());
}

}  // namespace
}  // namespace tovrelo
