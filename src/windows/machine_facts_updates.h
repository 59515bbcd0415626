#pragma once
// The main window's side of the machine facts: it asks the background worker
// about the registered MAMEs, shows its progress in the status bar and, as
// each MAME's facts come in, flags the rows whose machines are no games,
// without a refresh.

#include <QObject>
#include <QString>

namespace tovrelo {

class CTovreloApp;
class FormTovrelo;

class MachineFactsUpdates : public QObject {
    Q_OBJECT
  public:
    MachineFactsUpdates(CTovreloApp& app, FormTovrelo& window);
    // Nothing the worker says reaches the window after this.
    ~MachineFactsUpdates() override;

    // Has every registered MAME checked: its facts read, or MAME asked
    // again where they are missing, damaged or older than the executable.
    void CheckRegisteredMames();
    // What follows the counts in the status bar while MAME is being asked;
    // "" otherwise.
    QString ProgressText() const;
    // Takes what the worker has finished; the rows are flagged anew and
    // rebuilt when any flag changed.
    void TakeNews();

  private:
    // Flags the catalogue's machines that are no games by what is known now;
    // false when no entry changed.
    bool FlagCatalogue();
    CTovreloApp& app;
    FormTovrelo& window;
};

}  // namespace tovrelo
