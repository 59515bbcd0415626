#pragma once
// Command numbers of the main window's menus and shortcuts.

namespace tovrelo {

enum CommandId : int {
    kCommandRunDefault = 1,  // Enter in the window
    kCommandEnd = 32771,
    kCommandRefresh = 32772,
    kCommandChange = 32773,
    kCommandReset = 32774,
    kCommandAbout = 32775,
    kCommandRun = 32776,
    kCommandHomePage = 32781,
    kCommandSetSystemDriver = 32783,
    kCommandClearSystemDriver = 32784,
    kCommandShowSystemDrivers = 32785,
    kCommandInfo = 32787,
    kCommandRunWithDefault = 32790,
    kCommandReleaseNotes = 32791,
    kCommandShowIncompleteSets = 32792,
    kFirstRunWithCommand = 50000,
    kLastRunWithCommand = 55000,
};

}  // namespace tovrelo
