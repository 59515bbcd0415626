/*
 * Checks, row by row, which keystrokes ClassifyBoxKey turns into an action for the edit box, and
 * which yield kNone. Ctrl shortcuts give command codes. Ctrl+Up and Ctrl+Down scroll by line.
 * Delete variants delete, and only plain Ctrl+Delete deletes a word. Alt with Return or keypad
 * Enter opens a URL, and Alt with minus gives the system minus action. Every other combination in
 * the table, including AltGr and stray Alt or Ctrl pairs, expects kNone.
 */
#include "controls/rich_edit_keys.h"

#include <gtest/gtest.h>

namespace tovrelo {
namespace {

// Short names for the modifier sets. The table writes AltGr as Ctrl plus Alt, and every such row
// expects neither a command nor a word delete.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Shift changes only Ctrl+Z, which becomes redo. Ctrl+Shift+C still copies, and Ctrl+Y is not
// taken at all.
TEST(ClassifyBoxKeyTest, TakesExactlyTheBoxKeys) {
    const struct {
        const char* label;
        int key;
        Qt::KeyboardModifiers modifiers;
        BoxKey kind;
        int command;
        // Zero unless kind is kCommand. It is compared with the kCommand constants from the
        // header.
        bool wordDelete;
    } cases[] = {
        {"Ctrl+A", Qt::Key_A, kCtrl, BoxKey::kCommand, kCommandSelectAll, false},
        {"Ctrl+C", Qt::Key_C, kCtrl, BoxKey::kCommand, kCommandCopy, false},
        {"Ctrl+Shift+C", Qt::Key_C, kCtrl | kShift, BoxKey::kCommand, kCommandCopy, false},
        {"Ctrl+V", Qt::Key_V, kCtrl, BoxKey::kCommand, kCommandPaste, false},
        {"Ctrl+X", Qt::Key_X, kCtrl, BoxKey::kCommand, kCommandCut, false},
        {"Ctrl+Z", Qt::Key_Z, kCtrl, BoxKey::kCommand, kCommandUndo, false},
        {"Ctrl+Shift+Z", Qt::Key_Z, kCtrl | kShift, BoxKey::kCommand, kCommandRedo, false},
        {"Ctrl+Y", Qt::Key_Y, kCtrl, BoxKey::kNone, 0, false},
        {"A", Qt::Key_A, kNone, BoxKey::kNone, 0, false},
        {"AltGr+A", Qt::Key_A, kCtrl | kAlt, BoxKey::kNone, 0, false},
        {"Ctrl+Up", Qt::Key_Up, kCtrl, BoxKey::kLineScroll, 0, false},
        {"Ctrl+Down", Qt::Key_Down, kCtrl, BoxKey::kLineScroll, 0, false},
        {"Up", Qt::Key_Up, kNone, BoxKey::kNone, 0, false},
        {"Alt+Up", Qt::Key_Up, kAlt, BoxKey::kNone, 0, false},
        {"Delete", Qt::Key_Delete, kNone, BoxKey::kDelete, 0, false},
        {"Shift+Delete", Qt::Key_Delete, kShift, BoxKey::kDelete, 0, false},
        {"pad Delete", Qt::Key_Delete, Qt::KeypadModifier, BoxKey::kDelete, 0, false},
        {"Ctrl+Delete", Qt::Key_Delete, kCtrl, BoxKey::kDelete, 0, true},
        {"AltGr+Delete", Qt::Key_Delete, kCtrl | kAlt, BoxKey::kDelete, 0, false},
        {"Alt+Delete", Qt::Key_Delete, kAlt, BoxKey::kNone, 0, false},
        {"Alt+Return", Qt::Key_Return, kAlt, BoxKey::kOpenUrl, 0, false},
        {"Alt+pad Enter", Qt::Key_Enter, kAlt | Qt::KeypadModifier, BoxKey::kOpenUrl, 0, false},
        {"Return", Qt::Key_Return, kNone, BoxKey::kNone, 0, false},
        {"Ctrl+Alt+Return", Qt::Key_Return, kCtrl | kAlt, BoxKey::kNone, 0, false},
        {"Alt+minus", Qt::Key_Minus, kAlt, BoxKey::kSystemMinus, 0, false},
        {"Alt+pad minus", Qt::Key_Minus, kAlt | Qt::KeypadModifier, BoxKey::kSystemMinus, 0, false},
        {"minus", Qt::Key_Minus, kNone, BoxKey::kNone, 0, false},
        {"Alt+X", Qt::Key_X, kAlt, BoxKey::kNone, 0, false},
    };
    // All three fields are compared for every row. The label goes into each failure message so the
    // failing combination is named.
    for (const auto& c : cases) {
        const BoxKeyAction action = ClassifyBoxKey(c.key, c.modifiers);
        EXPECT_EQ(action.kind, c.kind) << c.label;
        EXPECT_EQ(action.command, c.command) << c.label;
        EXPECT_EQ(action.wordDelete, c.wordDelete) << c.label;
    }
}

}  // namespace
}  // namespace tovrelo
