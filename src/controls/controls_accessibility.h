#pragma once
// Makes Qt ask this program for what assistive technology reads of its own
// painted controls (the label and the status bar); without it they would
// read as nameless fillers. Each control calls it when it is made, so that
// it is in place before the first question; later calls do nothing.

namespace tovrelo {

void InstallControlsAccessibility();

}  // namespace tovrelo
