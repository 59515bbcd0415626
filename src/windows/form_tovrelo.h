#pragma once
// The main window: the "Show:" filter box over the game list, a status bar
// below, and the menus with every command.

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <string>

#include "games/game_list_model.h"
#include "games/rom_folders.h"

class QAction;
class QMenu;
class QMenuBar;
class QUrl;

namespace tovrelo {

class CDynamicLabel;
class CRichEditCtrlEx;
class CStatusBarEx;
class CTovreloApp;
class GameListView;
class GameRowDelegate;
class GameRowsModel;
class MachineFactsUpdates;

class FormTovrelo : public QDialog {
    Q_OBJECT
  public:
    explicit FormTovrelo(CTovreloApp& app, QWidget* parent = nullptr);
    ~FormTovrelo() override;

    // Ways out to the desktop, replaceable by tests.
    std::function<void(const QUrl&)> openUrl;
    std::function<void(const QString& caption, const QString& text)> showMessage;
    // Opens the information window for an entry at a screen position.
    std::function<void(const GameEntry& entry, QPoint proposed)> openInfoWindow;
    // Runs the settings window and returns how many registry changes it made.
    std::function<int()> runSettingsWindow;
    // Looks for an installed MAME to offer while none is registered.
    std::function<std::u16string()> findMame;

    // The home page and the release notes.
    static const char* const kHomePageAddress;
    static const char* const kReleaseNotesAddress;

    void RefreshCatalogue();
    // Puts the "Run with" menus of the last refresh in place, waiting for the
    // executables' versions if they are not in yet; does nothing once the
    // menus are in place.
    void CompleteRunWithMenus();
    void RunSelected(int command, const std::u16string& executable = {});
    void UpdateGameMenu();
    static void EnableMenuItems(QMenu* menu, bool enable);
    // Handles a menu command or accelerator by its number.
    void OnCommand(int command);
    // Takes the empty list's offer: registers the MAME found on this system
    // the way the settings window's "Add..." does, then refreshes.
    void RegisterOfferedMame();

    // Rebuilds the rows, the row count, the Game menu and the status text
    // ("uiUpdateList"); PostUpdateList queues it behind the current event.
    void UpdateList();
    void PostUpdateList();
    // UpdateList after the model took a new catalogue: the rows let go of the
    // old one, whose memory then goes back to the system.
    void UpdateListForNewCatalogue();

    // For tests and the About box.
    GameListModel& Model() { return model; }
    GameListView* List() const { return list; }
    CRichEditCtrlEx* FilterBox() const { return filterBox; }
    CStatusBarEx* StatusBar() const { return statusBar; }
    QMenuBar* MenuBar() const { return menuBar; }
    QMenu* GameMenu() const { return gameMenu; }
    QMenu* ViewMenu() const { return viewMenu; }
    GameRowDelegate* Delegate() const { return delegate; }
    QAction* Action(int command) const { return actions.value(command); }
    const QString& StatusText() const { return statusText; }
    MachineFactsUpdates* MachineFacts() const { return machineFacts; }
    int TitleColumnWidth() const { return titleColumnWidth; }

  signals:
    // Once, just after the list has first been painted with the catalogue it
    // was opened with (or the empty list).
    void FirstListPainted();

  public slots:
    void reject() override;  // Esc does not close the window

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void StartVersionReadsAfterFirstList();
    void StartVersionReads();
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildMenus();
    QAction* AddCommand(QMenu* menu, const QString& text, int command,
                        const QKeySequence& shortcut = {});
    void BuildControls();
    void InitializeFromSettings();
    void ApplyColours();
    void PaintMenu(QMenu* menu) const;
    void LayOut();
    void RunWith(int command);
    void ShowAbout();
    void ToggleSystemDrivers();
    void SaveSettings();
    void StartGame(const GameEntry& entry, const std::u16string& executable);
    void CompleteRunWithMenusWhenReady();
    void PrepareEmptyListHint(bool nothingFound);
    void UpdateEmptyListHint();

    CTovreloApp& app;
    GameListModel model;

    QMenuBar* menuBar = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* gameMenu = nullptr;
    QMenu* settingsMenu = nullptr;
    QAction* runWithAction = nullptr;
    QHash<int, QAction*> actions;

    QWidget* client = nullptr;
    CDynamicLabel* label = nullptr;
    CRichEditCtrlEx* filterBox = nullptr;
    GameListView* list = nullptr;
    GameRowsModel* rows = nullptr;
    GameRowDelegate* delegate = nullptr;
    CStatusBarEx* statusBar = nullptr;
    MachineFactsUpdates* machineFacts = nullptr;

    QString statusText;
    int titleColumnWidth = 300;
    int windowState = 0;
    bool placed = false;
    bool runWithMenusPending = false;
    bool versionReadsAfterPaint = false;
    bool firstListPainted = false;
    // What the empty list tells, as of the last refresh.
    std::u16string offeredMame;
    std::vector<RomFolder> searchedRomFolders;
};

}  // namespace tovrelo
