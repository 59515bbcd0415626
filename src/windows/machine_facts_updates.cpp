#include "windows/machine_facts_updates.h"

#include <utility>
#include <vector>

#include "controls/status_bar_ex.h"
#include "games/system_machine_flags.h"
#include "windows/form_tovrelo.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {

MachineFactsUpdates::MachineFactsUpdates(CTovreloApp& application, FormTovrelo& form)
    : QObject(&form), app(application), window(form) {
    // Called on the worker's thread: the news are taken on the window's.
    app.machineFacts.SetListener([this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeNews(); }, Qt::QueuedConnection);
    });
}

MachineFactsUpdates::~MachineFactsUpdates() {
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

void MachineFactsUpdates::TakeNews() {
    std::vector<MachineFactsWorker::Result> results = app.machineFacts.TakeResults();
    for (auto& result : results) {
        app.state.knownMachines.Set(result.executablePath, std::move(result.machines));
    }
    GameListModel& model = window.Model();
    if (!results.empty()) {
        std::vector<GameEntry> entries = model.Catalogue();
        if (FlagMachinesThatAreNoGames(app.state.knownMachines, app.state.systemDrivers, entries)) {
            model.SetCatalogue(std::move(entries));
            window.UpdateList();
            return;
        }
    }
    CStatusBarEx* bar = window.StatusBar();
    bar->UpdatePaneText(0, window.StatusText() + ProgressText());
    bar->FitPaneToText(0);
}

}  // namespace tovrelo
