// What assistive technology reads of the painted controls, asked the way
// Qt's bridge asks.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QWidget>

#include "controls/dynamic_label.h"
#include "controls/mnemonic_text.h"
#include "controls/status_bar_ex.h"

namespace tovrelo {
namespace {

// Asks Qt's accessibility layer for the object's interface and reads its Name text, as a screen
// reader would; the interface is used straight away, so every object passed here must yield one.
QString Name(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// Each case gives the raw text, the text shown once the marks are gone, and the mnemonic letter:
// "&&" shows one ampersand, a trailing "&" marks nothing, and the letter comes back upper-case, so
// "S&ettings" gives "Settings" and "E".
TEST(MnemonicText, DropsTheMarksAndFindsTheLetter) {
    struct Case {
        const char* text;
        const char* shown;
        const char* letter;
    };
    for (const Case& c :
         {Case{"Show:", "Show:", ""}, Case{"&Game", "Game", "G"},
          Case{"S&ettings", "Settings", "E"}, Case{"Fish && Chips", "Fish & Chips", ""},
          Case{"&& &run", "& run", "R"}, Case{"end&", "end", ""}}) {
        // Tags any failure with the case's raw text so the failing row can be found in the output.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WithoutMnemonicMarks(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
        EXPECT_EQ(MnemonicLetter(QString::fromUtf8(c.text)), QString::fromUtf8(c.letter));
    }
}

TEST(LabelAccessibility, ReadsAsStaticTextNamedAsItShows) {
    QWidget window;
    auto* label = new CDynamicLabel(&window);
    // The accessible name drops mnemonic marks the same way, so "Fish && &Chips:" reads "Fish &
    // Chips:".
    label->SetLabelText(QStringLiteral("Fish && &Chips:"), false);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(label);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(Name(label), "Fish & Chips:");
    label->SetLabelText(QStringLiteral("Show:"), true);
    EXPECT_EQ(Name(label), "Show:");
}

TEST(LabelAccessibility, NamesItsBuddyAndIsItsLabel) {
    QWidget window;
    auto* label = new CDynamicLabel(&window);
    auto* box = new QLineEdit(&window);
    label->SetLabelText(QStringLiteral("&Show:"), false);
    // Once the box is the label's buddy, the box takes its accessible name from the label, and the
    // label reports a Labelled relation that points at the box.
    label->SetBuddy(box);
    EXPECT_EQ(Name(box), "Show:");
    QAccessibleInterface* boxAccessible = QAccessible::queryAccessibleInterface(box);
    const auto related =
        QAccessible::queryAccessibleInterface(label)->relations(QAccessible::Labelled);
    // Exactly one relation is expected, so the buddy must be reported once and only once.
    ASSERT_EQ(related.size(), 1);
    EXPECT_EQ(related[0].first, boxAccessible);
    EXPECT_EQ(related[0].second, QAccessible::Labelled);
    // The name follows the label.
    label->SetLabelText(QStringLiteral("Filter:"), true);
    EXPECT_EQ(Name(box), "Filter:");
}

TEST(LabelAccessibility, ALabelWithoutBuddyLabelsNothing) {
    QWidget window;
    auto* label = new CDynamicLabel(&window);
    label->SetLabelText(QStringLiteral("Show:"), false);
    // A label with no buddy reports no relations of any kind, not even an empty Labelled entry.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(label)->relations().isEmpty());
}

TEST(StatusBarAccessibility, ReadsAsAStatusBarNamedByItsShownTexts) {
    QWidget window;
    auto* bar = new CStatusBarEx(&window);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    EXPECT_EQ(accessible->role(), QAccessible::StatusBar);
    // A bar with no panes has an empty name.
    EXPECT_EQ(Name(bar), "");
    // This pane is laid out (the last argument is true), so its default text "Ready." is read at
    // once.
    bar->AddPane(kReadyPaneId, kPaneStretch | kPaneNoBorders, 0, true);
    EXPECT_EQ(Name(bar), "Ready.");
    // Pane 0 is the first pane added; the call returns true when its text was set.
    EXPECT_TRUE(bar->UpdatePaneText(0, QStringLiteral("1197 games available, 1197 displayed.")));
    EXPECT_EQ(Name(bar), "1197 games available, 1197 displayed.");
    // What follows a CR LF is the pane's tooltip, not its text.
    EXPECT_TRUE(bar->UpdatePaneText(0, QStringLiteral("3 displayed.\r\nthe tip")));
    EXPECT_EQ(Name(bar), "3 displayed.");
    // A pane added without being laid out is not shown, so not read.
    bar->AddPane(131, 0, 40, false);
    EXPECT_EQ(Name(bar), "3 displayed.");
    // ShownPaneCount counts only laid-out panes, so the second pane leaves it at 1.
    EXPECT_EQ(bar->ShownPaneCount(), 1);
}

}  // namespace
}  // namespace tovrelo
