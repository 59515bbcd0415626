#pragma once
// Makes Qt ask this program for what assistive technology reads of its
// windows, the game list and the menu items (see game_list_accessible.h and
// menu_item_accessible.h). The windows and the list call it when they are
// made, so that it is in place before the first question; later calls do
// nothing.

namespace tovrelo {

void InstallWindowsAccessibility();

}  // namespace tovrelo
