/*
 * Decides which keys the filter box handles itself and what each one does, from the key code and
 * its modifiers. Alt without Ctrl leads to the system keys (Enter, minus). Every other combination
 * goes through the key-down rules: Delete is always taken, and the arrows and command letters are
 * taken only with Ctrl. Anything unmatched comes back as kNone for normal processing.
 */
#include "controls/rich_edit_keys.h"

namespace tovrelo {
namespace {

// None of the command numbers is 0, so 0 marks a letter that is not a command.
int CommandOfLetter(int key, bool shift) {
    switch (key) {
        case Qt::Key_A:
            return kCommandSelectAll;
        case Qt::Key_C:
            return kCommandCopy;
        case Qt::Key_V:
            return kCommandPaste;
        case Qt::Key_X:
            return kCommandCut;
        case Qt::Key_Z:
            // Ctrl+Shift+Z redoes; Ctrl+Z undoes.
            return shift ? kCommandRedo : kCommandUndo;
        default:
            return 0;
    }
}

BoxKeyAction ClassifyKeyDown(int key, bool ctrlHeld, bool shift) {
    // Checked before Ctrl so that a plain Delete is taken too; Ctrl only selects word delete, e.g.
    // Ctrl+Delete gives {kDelete, 0, true}.
    if (key == Qt::Key_Delete) {
        return {BoxKey::kDelete, 0, ctrlHeld};
    }
    if (!ctrlHeld) {
        return {};
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        return {BoxKey::kLineScroll};
    }
    const int command = CommandOfLetter(key, shift);
    // E.g. Ctrl+B gives 0 from CommandOfLetter and so kNone.
    return command != 0 ? BoxKeyAction{BoxKey::kCommand, command} : BoxKeyAction{};
}

BoxKeyAction ClassifySystemKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return {BoxKey::kOpenUrl};
    }
    if (key == Qt::Key_Minus) {
        return {BoxKey::kSystemMinus};
    }
    return {};
}

}  // namespace

BoxKeyAction ClassifyBoxKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // E.g. Ctrl+Alt+Delete is not a system key: ctrl && !alt is false, so it becomes a plain
    // Delete with wordDelete false.
    if (alt && !ctrl) {
        return ClassifySystemKey(key);
    }
    // With both Ctrl and Alt (or AltGr) down a key is an ordinary key press.
    return ClassifyKeyDown(key, ctrl && !alt, modifiers.testFlag(Qt::ShiftModifier));
}

}  // namespace tovrelo
