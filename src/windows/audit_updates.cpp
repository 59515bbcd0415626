#include "windows/audit_updates.h"

#include <set>
#include <utility>

#include "app/file_helpers.h"
#include "app/set_directories_file.h"
#include "games/machine_facts_worker.h"
#include "games/mame_ini.h"
#include "windows/form_tovrelo.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {
namespace {

bool WillNotRun(const AuditVerdict& verdict) {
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
    const GameListModel& model = window.Model();
    std::set<std::pair<std::u16string, std::u16string>> queued;
    const auto add = [&](const GameEntry& entry) {
        if (queued.emplace(entry.executablePath.Text(), entry.shortName).second) {
            job.sets.push_back({entry.executablePath.Text(), entry.shortName});
        }
    };
    // The rows in view come first, then the rest of the catalogue.
    for (std::size_t row = 0; row < model.ShownCount(); ++row) {
        add(model.ShownEntry(row));
    }
    for (const GameEntry& entry : model.Catalogue()) {
        add(entry);
    }
    worker_.Start(std::move(job));
}

void AuditUpdates::TakeNews() {
    bool changed = false;
    for (auto& result : worker_.TakeResults()) {
        AuditVerdict& kept = verdicts_[result.executablePath][result.name];
        if (kept == result.verdict) {
            continue;
        }
        willNotRun_ +=
            (tovrelo::WillNotRun(result.verdict) ? 1 : 0) - (tovrelo::WillNotRun(kept) ? 1 : 0);
        kept = std::move(result.verdict);
        changed = true;
    }
    if (changed) {
        window.AuditChanged();
    }
}

const AuditVerdict* AuditUpdates::Find(const GameEntry& entry) const {
    const auto executable = verdicts_.find(entry.executablePath.Text());
    if (executable == verdicts_.end()) {
        return nullptr;
    }
    const auto found = executable->second.find(entry.shortName);
    return found == executable->second.end() ? nullptr : &found->second;
}

bool AuditUpdates::WillNotRun(const GameEntry& entry) const {
    const AuditVerdict* verdict = Find(entry);
    return verdict != nullptr && tovrelo::WillNotRun(*verdict);
}

QString AuditUpdates::StatusText() const {
    if (willNotRun_ == 0) {
        return {};
    }
    return QStringLiteral("  ") + tr("%n incomplete set(s)", nullptr, willNotRun_);
}

}  // namespace tovrelo
