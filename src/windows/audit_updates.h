#pragma once
// The main window's side of the audit: once the first list is painted, and
// after each refresh or news of machine facts, every set of the catalogue
// is judged in the background, the shown rows first; the rows of sets that
// will not run are greyed as their verdicts come in, and hidden while View ›
// Show Incomplete Sets is off.

#include <QObject>
#include <QString>
#include <string>
#include <unordered_map>

#include "games/audit_worker.h"
#include "games/game_entry.h"

namespace tovrelo {

class CTovreloApp;
class FormTovrelo;

class AuditUpdates : public QObject {
    Q_OBJECT
  public:
    AuditUpdates(CTovreloApp& app, FormTovrelo& window);
    // Nothing the worker says reaches the window after this.
    ~AuditUpdates() override;

    // Judges the window's catalogue anew; sets whose directories are kept
    // unchanged are not opened again.
    void Start();
    // Takes the verdicts the worker has handed over.
    void TakeNews();
    // Nothing when the set has not been judged (yet).
    const AuditSummary* Find(const GameEntry& entry) const;
    // Judged incomplete, or needing another set.
    bool WillNotRun(const GameEntry& entry) const;
    // "  N incomplete sets" for the status bar; "" while there are none.
    QString StatusText() const;
    bool Idle() const { return worker_.Idle(); }

  private:
    CTovreloApp& app;
    FormTovrelo& window;
    // By executable, then by short name.
    std::unordered_map<std::u16string, std::unordered_map<std::u16string, AuditSummary>> verdicts_;
    int willNotRun_ = 0;
    AuditWorker worker_;
};

}  // namespace tovrelo
