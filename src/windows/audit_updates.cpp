/*
 * Runs the background audit for the main window. Start builds a job from each registered MAME's
 * facts file and ROM folders, plus the catalogue in shown-first order. The worker reports on its
 * own thread, and TakeNews merges its results on the window's thread into a map keyed by
 * executable, then by set. A count of sets that will not run is updated with each change, and the
 * window is told only when some verdict actually changed.
 */
#include "windows/audit_updates.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "app/file_helpers.h"
#include "app/set_directories_file.h"
#include "games/machine_facts_worker.h"
#include "games/mame_ini.h"
#include "windows/form_tovrelo.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {
namespace {

bool WillNotRun(const AuditSummary& verdict) {
    // The count of sets that will not run and the per-row test both use this one rule.
    return verdict.state == AuditState::kIncomplete || verdict.state == AuditState::kNeeds;
}

}  // namespace

AuditUpdates::AuditUpdates(CTovreloApp& application, FormTovrelo& form)
    : QObject(&form), app(application), window(form) {
    // Called on the worker's thread: the news are taken on the window's.
    worker_.SetListener([this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeNews(); }, Qt::QueuedConnection);
    });
}

AuditUpdates::~AuditUpdates() {
    // Clearing the listener first means the worker has nothing left to call while it stops.
    worker_.SetListener({});
    worker_.Stop();
}

void AuditUpdates::Start() {
    AuditWorker::Job job;
    for (const MameApplication& application : app.state.applications) {
        const std::u16string directory = GetParentDirectory(application.fullPath, false);
        job.sources[application.fullPath] = {
            MachineFactsJob(app.state, application.fullPath).factsPath,
            ReadMameDirectories(directory).romDirectories};
    }
    job.keptPath = SetDirectoriesPath(app.state.dataDirectory);
    // The rows in view come first, then the rest of the catalogue.
    const GameListModel& model = window.Model();
    const std::vector<GameEntry>& catalogue = model.Catalogue();
    const std::vector<std::uint32_t> order = model.CatalogueShownFirst();
    job.sets.reserve(order.size());
    for (const std::uint32_t index : order) {
        const GameEntry& entry = catalogue[index];
        job.sets.push_back({entry.executablePath, entry.shortName});
    }
    worker_.Start(std::move(job));
}

void AuditUpdates::TakeNews() {
    bool changed = false;
    for (auto& result : worker_.TakeResults()) {
        // operator[] adds a default-constructed verdict the first time a set is seen, so the
        // comparison below always has a stored value to compare against.
        AuditSummary& kept = verdicts_[result.executablePath][result.name];
        if (kept == result.verdict) {
            continue;
        }
        // The count moves by -1, 0 or +1. For example, a stored incomplete verdict replaced by a
        // runnable one gives 0 - 1 = -1.
        willNotRun_ +=
            (tovrelo::WillNotRun(result.verdict) ? 1 : 0) - (tovrelo::WillNotRun(kept) ? 1 : 0);
        kept = std::move(result.verdict);
        changed = true;
    }
    if (changed) {
        window.AuditChanged();
    }
}

const AuditSummary* AuditUpdates::Find(const GameEntry& entry) const {
    const auto executable = verdicts_.find(entry.executablePath.Text());
    if (executable == verdicts_.end()) {
        return nullptr;
    }
    const auto found = executable->second.find(entry.shortName);
    return found == executable->second.end() ? nullptr : &found->second;
}

bool AuditUpdates::WillNotRun(const GameEntry& entry) const {
    const AuditSummary* verdict = Find(entry);
    return verdict != nullptr && tovrelo::WillNotRun(*verdict);
}

QString AuditUpdates::StatusText() const {
    if (willNotRun_ == 0) {
        return {};
    }
    return QStringLiteral("  ") + tr("%n incomplete set(s)", nullptr, willNotRun_);
}

}  // namespace tovrelo
