#pragma once
// The "Settings" dialog: the registered MAME executables with their versions,
// added through a file chooser (which also asks MAME for its drivers) and
// removed by selection. Its result is the number of changes made.

#include <QDialog>
#include <functional>
#include <string>

class QPushButton;
class QTableView;

namespace tovrelo {

class CTovreloApp;
class ApplicationRowsModel;

class FormSettings : public QDialog {
    Q_OBJECT
  public:
    explicit FormSettings(CTovreloApp& app, QWidget* parent = nullptr);
    ~FormSettings() override;

    // Asks the user for an executable; "" when cancelled. Tests replace it.
    std::function<std::u16string()> choosePath;

    void Add();
    void Remove();
    // Sorts the registry by version, newest text first, and shows it.
    void RefreshList();

    int ChangeCount() const { return changeCount; }
    QTableView* List() const { return list; }
    QPushButton* AddButton() const { return addButton; }
    QPushButton* RemoveButton() const { return removeButton; }

  public slots:
    void reject() override;  // Escape does not close the dialog

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void UpdateRemoveButton();
    std::u16string AskForPath();

    CTovreloApp& app;
    int changeCount = 0;
    QTableView* list = nullptr;
    ApplicationRowsModel* rows = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
};

}  // namespace tovrelo
