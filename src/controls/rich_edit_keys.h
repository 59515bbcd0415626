#pragma once
// Which keys the filter box handles itself before the window's shortcuts see
// them, and what each one does.

#include <Qt>

namespace tovrelo {

// The box's editing commands, with the numbers the program has always used.
inline constexpr int kCommandSelectAll = 135;
inline constexpr int kCommandNothing1 = 133;
inline constexpr int kCommandNothing2 = 134;
inline constexpr int kCommandCopy = 0xE122;
inline constexpr int kCommandCut = 0xE123;
inline constexpr int kCommandPaste = 0xE125;
inline constexpr int kCommandUndo = 0xE12B;
inline constexpr int kCommandRedo = 0xE12C;

enum class BoxKey {
    kNone,         // normal processing
    kLineScroll,   // Ctrl+Up, Ctrl+Down
    kDelete,       // Delete, with or without Ctrl
    kCommand,      // Ctrl+A, C, V, X, Z, Shift+Z
    kOpenUrl,      // Alt+Enter
    kSystemMinus,  // Alt+minus, main or numeric pad
};

struct BoxKeyAction {
    BoxKey kind = BoxKey::kNone;
    int command = 0;
    bool wordDelete = false;
};

// Keys pressed with Alt and not Ctrl are system keys. Ctrl counts as held only
// without Alt, so AltGr combinations are never taken for Ctrl shortcuts.
BoxKeyAction ClassifyBoxKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace tovrelo
