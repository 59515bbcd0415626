/*
 * Tests CRichEditCtrlEx placed in a window beside a button and another line edit, so focus,
 * tabbing and window shortcuts behave as they do in the main window. Press sends each key to
 * whichever widget has the focus and then handles pending events, so posted commands and window
 * shortcuts have run before any check. Each window shortcut counts its firings through a counter
 * the fixture keeps alive; a count of zero shows that the box consumed the key. The tests cover
 * clipboard and deletion keys, Alt+Enter address requests, right-click caret moves, the context
 * menu handed to the parent, text-change signals, word ranges and commands.
 */
#include "controls/rich_edit_ctrl_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "controls/rich_edit_keys.h"

namespace tovrelo {
namespace {

// Records the minus key presses that reach the notify window.
class MinusRecorder : public QObject {
  public:
    // The modifiers of each minus press, in the order the presses arrived.
    std::vector<Qt::KeyboardModifiers> presses;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Minus) {
                presses.push_back(key->modifiers());
            }
        }
        // Returning false lets every event go on, so recording never changes what the window does
        // with it.
        return false;
    }
};

// The box in a window the way the main window holds it: another control to
// tab from, and window shortcuts that must not see the keys the box takes.
class FilterBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton(QStringLiteral("button"), &window);
        other = new QLineEdit(&window);
        box = new CRichEditCtrlEx(&window);
        layout->addWidget(button);
        layout->addWidget(other);
        layout->addWidget(box);
        // Alt+Minus and Alt+Enter go to this window; the Alt+Enter test later clears it.
        box->notifyWindow = &window;
        window.resize(400, 120);
        window.show();
        window.activateWindow();
        // Shortcuts and focus work only in the active window, so setup waits for activation before
        // focusing the box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QApplication::processEvents();
    }

    // Counts how often a window shortcut fires.
    int* Shortcut(const QKeySequence& sequence) {
        auto* shortcut = new QShortcut(sequence, &window);
        // The counter is shared with the lambda and kept in counts, so the raw pointer returned
        // stays valid for the whole test.
        auto count = std::make_shared<int>(0);
        counts.push_back(count);
        QObject::connect(shortcut, &QShortcut::activated, [count] { ++*count; });
        return count.get();
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to the widget with the focus, not to the box, so a Tab or Backtab changes where
        // later keys land.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        // Ctrl shortcuts run as posted commands.
        QApplication::processEvents();
    }

    // The caret is placed after the text is set, so setting the text cannot move it afterwards.
    void Show(const QString& text, int caret) {
        box->setText(text);
        box->setCursorPosition(caret);
    }

    // A point over the boundary before character `position`: the middle of
    // the stretch of x where the box places the caret there.
    QPoint PointAt(int position) const {
        // Scans every x along the middle row and notes the first and last x whose caret position
        // equals position, then returns their midpoint; if no x matches, x comes out as -1.
        const int y = box->height() / 2;
        int first = -1;
        int last = -1;
        for (int x = 0; x < box->width(); ++x) {
            if (box->cursorPositionAt(QPoint(x, y)) == position) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        return {(first + last) / 2, y};
    }

    QWidget window;
    QPushButton* button = nullptr;
    QLineEdit* other = nullptr;
    CRichEditCtrlEx* box = nullptr;
    // Keeps every shortcut counter alive for as long as the fixture.
    std::vector<std::shared_ptr<int>> counts;
};

TEST_F(FilterBoxTest, ReadsOutThePlainText) {
    EXPECT_EQ(box->GetPlainText(), u"");
    box->setText(QStringLiteral("abc"));
    EXPECT_EQ(box->GetPlainText(), u"abc");
    box->setText(QStringLiteral("pac man"));
    EXPECT_EQ(box->GetPlainText(), u"pac man");
}

TEST_F(FilterBoxTest, TabbingInDoesNotSelectTheText) {
    // The box's caret sits at 1 with no selection; tabbing back in must keep it there.
    box->setText(QStringLiteral("abc"));
    box->setCursorPosition(1);
    other->setText(QStringLiteral("xyz"));
    // A plain line edit selects everything when tabbed into...
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(other->selectedText(), QStringLiteral("xyz"));
    // ...the box keeps its caret.
    Press(Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 1);
}

TEST_F(FilterBoxTest, CtrlShortcutsEditTheBoxAndNeverReachTheWindow) {
    // Each of these gets a window shortcut; a zero count at the end shows the box took every one.
    const std::vector<QKeySequence> sequences = {
        QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_C),
        QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_V),
        QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    std::vector<int*> fired;
    for (const QKeySequence& sequence : sequences) {
        fired.push_back(Shortcut(sequence));
    }
    // Clearing the clipboard keeps the copy check from passing on text left over from before.
    QApplication::clipboard()->clear();
    Show(QStringLiteral("hello world"), 3);

    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), QStringLiteral("hello world"));

    // setSelection takes a start and a length: (0, 5) selects "hello".
    box->setSelection(0, 5);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    EXPECT_EQ(box->text(), QStringLiteral("hello world"));

    box->setSelection(5, 6);
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" world"));
    EXPECT_EQ(box->text(), QStringLiteral("hello"));

    box->setCursorPosition(0);
    Press(Qt::Key_V, Qt::ControlModifier);
    // Pasting at caret 0 puts the clipboard's " world" before "hello".
    EXPECT_EQ(box->text(), QStringLiteral(" worldhello"));

    // Undo takes back the paste, and Ctrl+Shift+Z does it again.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("hello"));
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral(" worldhello"));

    for (std::size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(*fired[i], 0) << sequences[i].toString().toStdString();
    }
}

// Only the text before the first line break goes in, whether the break is CR LF or LF:
// "pac\r\nman" adds "pac", and "one\ntwo" then adds "one" at the caret after it.
TEST_F(FilterBoxTest, PasteTakesTheFirstLineOnly) {
    QApplication::clipboard()->setText(QStringLiteral("pac\r\nman"));
    Show(QStringLiteral("x"), 1);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("xpac"));
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("xpacone"));
}

TEST_F(FilterBoxTest, DeleteDeletesForwardAndIsAlwaysConsumed) {
    int* fired = Shortcut(QKeySequence(Qt::Key_Delete));
    // The shortcut does fire while the focus is elsewhere.
    button->setFocus();
    Press(Qt::Key_Delete);
    // The shortcut fires while the button has the focus, so a count left at 1 later means the box
    // took the key.
    ASSERT_EQ(*fired, 1);
    box->setFocus();

    const struct {
        const char* label;
        int selectionStart;
        // A negative length selects backward: (4, -3) selects "ell" from 4 back to 1, and Delete
        // leaves "ho".
        int selectionLength;  // 0: caret at selectionStart
        const char* expected;
    } cases[] = {
        {"selection", 1, 3, "ho"},        {"backward selection", 4, -3, "ho"},
        {"next character", 1, 0, "hllo"}, {"at the end", 5, 0, "hello"},
        {"at the start", 0, 0, "ello"},
    };
    for (const auto& c : cases) {
        box->setText(QStringLiteral("hello"));
        if (c.selectionLength == 0) {
            box->setCursorPosition(c.selectionStart);
        } else {
            box->setSelection(c.selectionStart, c.selectionLength);
        }
        Press(Qt::Key_Delete);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.expected)) << c.label;
    }
    box->clear();
    Press(Qt::Key_Delete);
    // Delete in an empty box changes nothing yet is still consumed, so the count stays at 1.
    EXPECT_EQ(*fired, 1);
}

TEST_F(FilterBoxTest, DeleteInAReadOnlyBoxReachesTheWindow) {
    int* fired = Shortcut(QKeySequence(Qt::Key_Delete));
    Show(QStringLiteral("hello"), 1);
    box->setReadOnly(true);
    Press(Qt::Key_Delete);
    EXPECT_EQ(box->text(), QStringLiteral("hello"));
    // In a read-only box the text stays and Delete goes on to the window shortcut.
    EXPECT_EQ(*fired, 1);
}

TEST_F(FilterBoxTest, CtrlDeleteDeletesToTheNextDelimiter) {
    int* fired = Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    const QString longTail(150, u'x');
    const struct {
        const char* label;
        QString text;
        int selectionStart;
        int selectionLength;
        QString expected;
    } cases[] = {
        {"two before the end of a word", "hello world", 3, 0, "hel world"},
        {"directly before a space", "hello world", 5, 0, "hello"},
        {"before a space, up to 100 characters", "ab " + longTail, 2, 0, "ab" + QString(51, u'x')},
        {"no delimiter within 100", "a" + longTail, 1, 0, "a" + QString(50, u'x')},
        {"up to a tab", "pac\tman", 1, 0, "p\tman"},
        {"between two blanks: one character", "a  b", 2, 0, "a b"},
        {"from the selection's start", "hello world", 1, 7, "h world"},
        {"at the end", "hello", 5, 0, "hello"},
    };
    for (const auto& c : cases) {
        box->setText(c.text);
        if (c.selectionLength == 0) {
            box->setCursorPosition(c.selectionStart);
        } else {
            box->setSelection(c.selectionStart, c.selectionLength);
        }
        Press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.expected) << c.label;
    }
    EXPECT_EQ(*fired, 0);
}

TEST_F(FilterBoxTest, AltEnterAsksForTheAddressBeforeTheCaret) {
    int* fired = Shortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
    QSignalSpy asked(box, &CRichEditCtrlEx::openUrlRequested);

    Show(QStringLiteral("see http://example.com/x"), 24);
    Press(Qt::Key_Return, Qt::AltModifier);
    ASSERT_EQ(asked.count(), 1);
    // The caret sits at the end (24), so the word just before it, the whole address, is requested,
    // and the caret and selection are left as they were.
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("http://example.com/x"));
    EXPECT_EQ(*fired, 0);
    EXPECT_EQ(box->cursorPosition(), 24);
    EXPECT_FALSE(box->hasSelectedText());

    // Words that are too short or hold no scheme go on to the window.
    for (const QString& text :
         {QStringLiteral("see example.com"), QStringLiteral("go ab"), QStringLiteral("")}) {
        Show(text, static_cast<int>(text.size()));
        Press(Qt::Key_Return, Qt::AltModifier);
    }
    EXPECT_EQ(asked.count(), 1);
    // "example.com" has no scheme, "ab" is too short and the empty box has no word, so each
    // Alt+Enter goes to the window: three firings and no new request.
    EXPECT_EQ(*fired, 3);

    // Without a notify window nothing is asked either.
    box->notifyWindow = nullptr;
    Show(QStringLiteral("mailto:me"), 9);
    Press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(asked.count(), 1);
    // Even "mailto:me" is not requested once the notify window is cleared; the key goes to the
    // window shortcut, making four firings.
    EXPECT_EQ(*fired, 4);
}

TEST_F(FilterBoxTest, AltMinusGoesToTheNotifyWindow) {
    MinusRecorder recorder;
    window.installEventFilter(&recorder);
    Show(QStringLiteral("abc"), 3);
    Press(Qt::Key_Minus, Qt::AltModifier);
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
    // The window sees exactly one minus press, Alt still set, and the box's text is unchanged.
    ASSERT_EQ(recorder.presses.size(), 1u);
    EXPECT_TRUE(recorder.presses[0].testFlag(Qt::AltModifier));
    // The filter is removed while the window lives on and before the recorder leaves scope.
    window.removeEventFilter(&recorder);
}

TEST_F(FilterBoxTest, CtrlUpAndDownAreConsumedAndChangeNothing) {
    int* up = Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    int* down = Shortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    Show(QStringLiteral("pac man"), 3);
    Press(Qt::Key_Up, Qt::ControlModifier);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(*up, 0);
    EXPECT_EQ(*down, 0);
    EXPECT_EQ(box->text(), QStringLiteral("pac man"));
    // Ctrl+Up and Ctrl+Down reach neither shortcut and move neither text nor caret.
    EXPECT_EQ(box->cursorPosition(), 3);
}

TEST_F(FilterBoxTest, KeysTheBoxDoesNotTakeReachTheWindow) {
    int* insert = Shortcut(QKeySequence(Qt::Key_Insert));
    int* info = Shortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    Press(Qt::Key_Insert);
    Press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(*insert, 1);
    EXPECT_EQ(*info, 1);
}

TEST_F(FilterBoxTest, RightClickOutsideTheSelectionMovesTheCaret) {
    Show(QStringLiteral("hello wide world"), 0);
    box->setSelection(0, 5);
    // Position 2 lies inside the selection 0..5, so the right click keeps it.
    QTest::mouseClick(box, Qt::RightButton, Qt::NoModifier, PointAt(2));
    EXPECT_EQ(box->selectedText(), QStringLiteral("hello"));

    QTest::mouseClick(box, Qt::RightButton, Qt::NoModifier, PointAt(8));
    // Position 8 lies outside "hello", so the selection goes and the caret moves to the click.
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 8);

    // With no selection the caret always follows the click.
    QTest::mouseClick(box, Qt::RightButton, Qt::NoModifier, PointAt(12));
    EXPECT_EQ(box->cursorPosition(), 12);
}

TEST_F(FilterBoxTest, ContextMenuIsHandedToTheParent) {
    QSignalSpy handed(box, &CRichEditCtrlEx::contextMenuRequestedForParent);
    const QPoint local(5, 5);
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, local, box->mapToGlobal(local));
    QApplication::sendEvent(box, &byMouse);
    QContextMenuEvent byKeyboard(QContextMenuEvent::Keyboard, local, box->mapToGlobal(local));
    QApplication::sendEvent(box, &byKeyboard);
    QApplication::processEvents();
    // Both a mouse and a keyboard request are handed on; the mouse one carries its global point
    // and the keyboard one (-1, -1), and the box opens no popup of its own.
    ASSERT_EQ(handed.count(), 2);
    EXPECT_EQ(handed.at(0).at(0).toPoint(), box->mapToGlobal(local));
    EXPECT_EQ(handed.at(1).at(0).toPoint(), QPoint(-1, -1));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(FilterBoxTest, EveryChangeOfTheTextIsSignalled) {
    QSignalSpy changed(box, &QLineEdit::textChanged);
    QTest::keyClicks(box, QStringLiteral("pac"));
    Press(Qt::Key_Delete, Qt::NoModifier);  // at the end: no change
    box->setCursorPosition(0);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Z, Qt::ControlModifier);
    // Typing "pac" gives three changes, Delete at the end none, Delete at 0 gives "ac" and undo
    // gives "pac" again: five in all, the last three checked by index.
    ASSERT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.at(2).at(0).toString(), QStringLiteral("pac"));
    EXPECT_EQ(changed.at(3).at(0).toString(), QStringLiteral("ac"));
    EXPECT_EQ(changed.at(4).at(0).toString(), QStringLiteral("pac"));
}

TEST_F(FilterBoxTest, CentringKeepsTheLineInTheMiddleAndNarrowsTheTextArea) {
    const QMargins before = box->textMargins();
    box->CenterTextVertically(false);
    EXPECT_TRUE(box->alignment().testFlag(Qt::AlignVCenter));
    // Centring with false sets AlignVCenter and adds one pixel to both the left and right margins.
    EXPECT_EQ(box->textMargins().left(), before.left() + 1);
    EXPECT_EQ(box->textMargins().right(), before.right() + 1);
}

TEST_F(FilterBoxTest, FindWordRangeCollapsesTheSelectionAsAsked) {
    const struct {
        int collapseMode;
        int caret;
    } cases[] = {{0, 6}, {1, 4}, {2, 7}};
    for (const auto& c : cases) {
        CRichEditCtrlEx::WordRange word;
        Show(QStringLiteral("pac man"), 6);
        // With the caret at 6 in "pac man" the word found is "man" at 4..7; collapse mode 0 leaves
        // the caret at 6, mode 1 moves it to the word's start (4) and mode 2 to its end (7).
        ASSERT_TRUE(box->FindWordRange(word, 0, u" ", 0, c.collapseMode, true, true));
        EXPECT_EQ(word.text, u"man");
        EXPECT_EQ(word.start, 4);
        EXPECT_EQ(word.end, 7);
        EXPECT_EQ(box->cursorPosition(), c.caret) << c.collapseMode;
    }
    CRichEditCtrlEx::WordRange word;
    Show(QStringLiteral("pac man"), 6);
    // With 4 as the fourth argument no word is found and the caret stays at 6.
    EXPECT_FALSE(box->FindWordRange(word, 0, u" ", 4, 2, true, true));
    EXPECT_EQ(box->cursorPosition(), 6);
}

TEST_F(FilterBoxTest, RunsItsCommandsAndIgnoresOthers) {
    Show(QStringLiteral("abc"), 1);
    EXPECT_TRUE(box->OnCommand(kCommandSelectAll));
    EXPECT_EQ(box->selectedText(), QStringLiteral("abc"));
    EXPECT_TRUE(box->OnCommand(kCommandNothing1));
    EXPECT_TRUE(box->OnCommand(kCommandNothing2));
    // Select-all selects the whole text and the two nothing commands return true with the text
    // unchanged; an id the box does not know returns false.
    EXPECT_FALSE(box->OnCommand(12345));
    EXPECT_EQ(box->text(), QStringLiteral("abc"));
}

}  // namespace
}  // namespace tovrelo
