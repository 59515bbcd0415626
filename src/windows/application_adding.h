#pragma once
// Registering a MAME executable from a window: the settings window's "Add..."
// and the main window's offer on a first start take this one way.

#include <string>

class QWidget;

namespace tovrelo {

class ApplicationState;
class CTovreloApp;

// Captures the executable's drivers and appends it to the registry while the
// window stays painted but takes no input. False, with nothing changed, for a
// path the registry refuses (empty, missing, already registered).
bool AddApplication(CTovreloApp& app, QWidget& window, const std::u16string& path);

// What a window does once it is done with the registry: after a change,
// Drivers.lst and Clones.lst are written and the machine facts of removed
// MAMEs go; the capture file goes in any case.
void FinishApplicationChanges(ApplicationState& state, bool changed);

}  // namespace tovrelo
