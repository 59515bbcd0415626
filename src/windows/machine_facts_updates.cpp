/*
 * Connects the machine facts worker to the main window. Requests go out for each registered MAME,
 * and finished results come back through a listener that queues TakeNews onto the window's thread.
 * TakeNews stores each executable's machines in the shared state, starts the audit, and flags the
 * catalogue again, rebuilding the list only when a flag changed. Otherwise it refreshes the status
 * bar's first pane. Both TakeNews and FlagCatalogue wait for the lists before touching the state.
 */
#include "windows/machine_facts_updates.h"

#include <utility>
#include <vector>

#include "controls/status_bar_ex.h"
#include "games/system_machine_flags.h"
#include "platform/freed_memory.h"
#include "windows/audit_updates.h"
#include "windows/form_tovrelo.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {

MachineFactsUpdates::MachineFactsUpdates(CTovreloApp& application, FormTovrelo& form)
    : QObject(&form), app(application), window(form) {
    // Called on the worker's thread: the news are taken on the window's.
    app.machineFacts.SetListener([this] {
        // Queued with this object as context, so TakeNews runs on the thread this object lives in,
        // and Qt drops the call if the object is gone by then.
        QMetaObject::invokeMethod(
            this, [this] { TakeNews(); }, Qt::QueuedConnection);
    });
}

MachineFactsUpdates::~MachineFactsUpdates() {
    // Cleared so that the worker keeps no callback into this object once it is destroyed.
    app.machineFacts.SetListener({});
}

void MachineFactsUpdates::CheckRegisteredMames() {
    for (const MameApplication& application : app.state.applications) {
        app.machineFacts.Request(MachineFactsJob(app.state, application.fullPath));
    }
}

QString MachineFactsUpdates::ProgressText() const {
    const MachineFactsWorker::Progress progress = app.machineFacts.CurrentProgress();
    if (!progress.capturing) {
        return {};
    }
    return QStringLiteral("  ") + tr("Reading MAME's machines: %1%").arg(progress.percent);
}

bool MachineFactsUpdates::FlagCatalogue() {
    // Flagging reads the catalogue and the known machines, so the lists must have finished
    // loading.
    app.WaitForLists();
    GameListModel& model = window.Model();
    // A copy: it is handed back only when a flag changed, so an unchanged catalogue costs no
    // rebuild.
    std::vector<GameEntry> entries = model.Catalogue();
    if (!FlagMachinesThatAreNoGames(app.state.knownMachines, app.state.systemDrivers, entries)) {
        return false;
    }
    model.SetCatalogue(std::move(entries));
    return true;
}

void MachineFactsUpdates::TakeNews() {
    app.WaitForLists();
    std::vector<MachineFactsWorker::Result> results = app.machineFacts.TakeResults();
    for (auto& result : results) {
        app.state.knownMachines.Set(result.executablePath, std::move(result.machines));
    }
    if (!results.empty() && window.Audit() != nullptr) {
        window.Audit()->Start();
    }
    if (!results.empty()) {
        if (FlagCatalogue()) {
            // A changed catalogue means a new list, and this path skips the memory return and the
            // pane update below.
            window.UpdateListForNewCatalogue();
            return;
        }
        // The facts were read on the worker's thread, whose heap keeps what
        // the reading freed unless it is given back.
        platform::ReturnFreedMemory();
    }
    // Also reached with no results, so the progress text in the first pane is refreshed on every
    // call.
    CStatusBarEx* bar = window.StatusBar();
    bar->UpdatePaneText(0, window.PaneText());
    bar->FitPaneToText(0);
}

}  // namespace tovrelo
