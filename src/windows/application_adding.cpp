/*
 * Wraps the registration of a MAME executable in the window's busy state and then queues the slow
 * machine-fact capture. It also writes the registry's derived lists once a window is done with it.
 */
#include "windows/application_adding.h"

#include <QApplication>
#include <QWidget>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "games/application_registration.h"
#include "games/mame_capture.h"
#include "platform/file_system.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {
namespace {

// Keeps the windows painted while MAME lists its drivers.
void KeepPainting() {
    // User input is left out, so the window is repainted but takes no clicks or keys during the
    // capture.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool AddApplication(CTovreloApp& app, QWidget& window, const std::u16string& path) {
    app.WaitForLists();  // a registration extends them
    if (!CanRegisterApplication(app.state, path)) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor and the disabled state are undone right after the call, whether or not the
    // registration succeeded.
    window.setEnabled(false);
    CaptureOptions options;
    options.poll = KeepPainting;
    const bool added = RegisterApplication(app.state, path, options);
    window.setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (added) {
        // MAME's whole machine list takes it half a minute: nothing waits.
        app.machineFacts.Request(MachineFactsJob(app.state, path));
    }
    return added;
}

void FinishApplicationChanges(ApplicationState& state, bool changed) {
    if (changed) {
        WriteKeyValues(state.driverDescriptions, state.driversFilePath);
        WriteKeyValues(state.driverClones, state.clonesFilePath);
        RemoveFactsOfUnregisteredMames(state.dataDirectory, state.applications);
    }
    platform::RemoveFile(state.captureFilePath);
}

}  // namespace tovrelo
