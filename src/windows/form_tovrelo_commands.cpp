// The main window's commands: running games, the information and settings
// windows, the system-driver flag, the "Run with" menus and the status text.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

#include "app/file_helpers.h"
#include "app/mame_application.h"
#include "controls/status_bar_ex.h"
#include "games/catalogue_refresh.h"
#include "games/mame_ini.h"
#include "games/system_machine_flags.h"
#include "platform/freed_memory.h"
#include "platform/process.h"
#include "windows/command_ids.h"
#include "windows/form_tovrelo.h"

#include "windows/audit_updates.h"
#include "windows/game_list_view.h"
#include "windows/game_row_delegate.h"
#include "windows/game_rows_model.h"
#include "windows/machine_facts_updates.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {
namespace {

// Tags each "Run with" action with its command number so RunWithData can find an item by command
// rather than by its position in the menu.
constexpr char kRunWithCommandProperty[] = "runWithCommand";
// Poll interval while executables are still reporting versions: 20 ms means up to 50 checks a
// second.
constexpr int kVersionsPollMilliseconds = 20;

// The application owns the menu; the window only receives its commands, and
// only while it exists.
std::unique_ptr<QMenu> MakeRunWithMenu(const std::vector<RunWithItem>& items, QWidget* receiver,
                                       const std::function<void(int)>& onCommand) {
    // The receiver is also the context of every connection below, so the actions stop calling back
    // once the window is destroyed.
    auto menu = std::make_unique<QMenu>(
        QCoreApplication::translate("tovrelo::FormTovrelo", "Run &with"), receiver);
    for (const auto& item : items) {
        QAction* action = menu->addAction(QString::fromStdU16String(item.text));
        action->setData(item.data);
        action->setProperty(kRunWithCommandProperty, item.commandId);
        // The lambda copies both the callback and this item's command number, so each action
        // reports its own command without referring back to the item list.
        QObject::connect(action, &QAction::triggered, receiver,
                         [onCommand, command = item.commandId] { onCommand(command); });
    }
    return menu;
}

// The data value of the item with the command number, if the menu has one.
std::optional<std::int32_t> RunWithData(const QMenu* menu, int command) {
    if (menu == nullptr) {
        return std::nullopt;
    }
    // The first action carrying the command wins; nullopt tells RunWith to look in the popup menu
    // next.
    for (const QAction* action : menu->actions()) {
        if (action->property(kRunWithCommandProperty).toInt() == command) {
            return action->data().toInt();
        }
    }
    return std::nullopt;
}

}  // namespace

void FormTovrelo::OnCommand(int command) {
    switch (command) {
        case kCommandEnd:
            // Queued so that the window closes after the menu or accelerator that sent the command
            // has finished.
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            break;
        case kCommandRefresh:
            RefreshCatalogue();
            break;
        case kCommandChange:
            // Modal windows open once the menu that chose them has closed.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // The callback may be unset; the catalogue is rescanned only when the settings
                    // window reports at least one registry change.
                    if (runSettingsWindow && runSettingsWindow() > 0) {
                        RefreshCatalogue();
                    }
                },
                Qt::QueuedConnection);
            break;
        case kCommandAbout:
            QMetaObject::invokeMethod(
                this, [this] { ShowAbout(); }, Qt::QueuedConnection);
            break;
        case kCommandRunDefault:
            // Enter with nothing to run takes what the empty list offers.
            if (list->OffersRegistration()) {
                RegisterOfferedMame();
                break;
            }
            // When nothing is on offer, Enter behaves exactly like the Run command.
            RunSelected(kCommandRun);
            break;
        case kCommandRun:
            RunSelected(kCommandRun);
            break;
        case kCommandHomePage:
            openUrl(QUrl(QString::fromLatin1(kHomePageAddress)));
            break;
        case kCommandReleaseNotes:
            openUrl(QUrl(QString::fromLatin1(kReleaseNotesAddress)));
            break;
        case kCommandSetSystemDriver:
        case kCommandClearSystemDriver:
        case kCommandInfo:
            RunSelected(command);
            break;
        case kCommandShowIncompleteSets:
            ToggleIncompleteSets();
            break;
        case kCommandShowSystemDrivers:
            ToggleSystemDrivers();
            break;
        default:
            // Numbers outside the "Run with" range that match no case are ignored.
            if (command >= kFirstRunWithCommand && command <= kLastRunWithCommand) {
                RunWith(command);
            }
    }
}

void FormTovrelo::RunSelected(int command, const std::u16string& executable) {
    // Waiting first ensures the background lists are complete before the selected entry is read or
    // the system-driver list is edited.
    app.WaitForLists();  // the system-driver list may be changed
    const int row = list->SelectedRow();
    // SelectedRow is negative when nothing is selected; the upper bound also catches a selection
    // left behind after the shown list shrank.
    if (row < 0 || static_cast<std::size_t>(row) >= model.ShownCount()) {
        return;
    }
    // Copied, so the entry stays usable even when RefreshCatalogue below replaces the catalogue it
    // came from.
    const GameEntry entry = model.ShownEntry(static_cast<std::size_t>(row));
    bool changed = false;
    switch (command) {
        case kCommandRun:
            StartGame(entry, executable);
            break;
        case kCommandInfo:
            if (openInfoWindow) {
                openInfoWindow(entry, list->viewport()->mapToGlobal(QPoint(2, 2)));
            }
            break;
        case kCommandSetSystemDriver:
            app.state.systemDrivers.Add(entry.romPath);
            changed = true;
            break;
        case kCommandClearSystemDriver:
            // MAME's own word makes it one; the user's list cannot undo that.
            if (entry.isSystemMachine) {
                break;
            }
            app.state.systemDrivers.Remove(entry.romPath);
            changed = true;
            break;
        default:
            break;
    }
    // Only setting or clearing the system-driver flag changes state; the rescan then reclassifies
    // the set and rebuilds the list.
    if (changed) {
        RefreshCatalogue();
    }
}

void FormTovrelo::StartGame(const GameEntry& entry, const std::u16string& executable) {
    // If the chosen executable is not an existing file, as when Run passes none, the set's own
    // executable is used.
    const std::u16string& program =
        FileExists(executable) ? executable : entry.executablePath.Text();
    // The set's short name is the only argument, and the game starts in the entry's working
    // directory without being waited for.
    platform::StartDetached({program, entry.shortName}, entry.workingDirectory);
}

void FormTovrelo::RunWith(int command) {
    const auto& applications = app.state.applications;
    // An item from the Game menu's "Run with" runs the selected game with the MAME of that
    // version, while a popup item opens that MAME itself in its own folder; if no registered
    // application matches the version any longer, nothing happens.
    if (const auto data = RunWithData(app.runWithMenu.get(), command)) {
        const int k = FindApplicationByVersion(applications, *data);
        if (k >= 0) {
            RunSelected(kCommandRun, applications[static_cast<std::size_t>(k)].fullPath);
        }
    } else if (const auto popupData = RunWithData(app.runWithPopup.get(), command)) {
        const int k = FindApplicationByVersion(applications, *popupData);
        if (k >= 0) {
            const std::u16string& path = applications[static_cast<std::size_t>(k)].fullPath;
            platform::OpenProgram(path, GetParentDirectory(path, false));
        }
    }
}

void FormTovrelo::RefreshCatalogue() {
    auto& state = app.state;
    // The first list has no catalogue before it to give back.
    bool replacesCatalogue = false;
    // A catalogue prepared at start-up is used instead of scanning; otherwise the lists are
    // awaited, the ROM folders are scanned again and machines are flagged before the model takes
    // the result.
    if (auto prepared = app.TakeStartupCatalogue()) {
        PrepareEmptyListHint(prepared->Empty());
        model.SetCatalogue(std::move(*prepared));
        StartVersionReadsAfterFirstList();
    } else {
        app.WaitForLists();
        std::vector<GameEntry> catalogue =
            ScanCatalogue(state.applications, state.driverDescriptions, state.systemDrivers,
                          state.iconFiles, DefaultMameIniFallbacks(), state.driverClones);
        FlagMachinesThatAreNoGames(state.knownMachines, state.systemDrivers, catalogue);
        machineFacts->CheckRegisteredMames();
        PrepareEmptyListHint(catalogue.empty());
        model.SetCatalogue(std::move(catalogue));
        replacesCatalogue = true;
    }
    // Set before the attempt, so the menus are built at most once per refresh, either right away
    // or on a later poll.
    runWithMenusPending = true;
    CompleteRunWithMenusWhenReady();
    // The refresh reads the icon files afresh.
    delegate->ClearIcons();
    if (replacesCatalogue) {
        // Both paths queue the rebuild behind the current event; only a replaced catalogue also
        // hands its freed memory back afterwards.
        QMetaObject::invokeMethod(
            this, [this] { UpdateListForNewCatalogue(); }, Qt::QueuedConnection);
    } else {
        PostUpdateList();
    }
    // Before the first paint the audit is left alone, so the first list is never held up by it.
    if (firstListPainted) {
        // Behind the rebuild, so that the rows shown are judged first.
        QTimer::singleShot(0, audit, [this] { audit->Start(); });
    }
}

// At start-up the executables may still be answering for their versions; the
// list does not wait for them, only the menus that show them do.
void FormTovrelo::CompleteRunWithMenusWhenReady() {
    // CompleteRunWithMenus clears the flag, so a timer still queued after the menus are in place
    // ends here.
    if (!runWithMenusPending) {
        return;
    }
    if (app.state.ApplicationVersionsReady()) {
        CompleteRunWithMenus();
        return;
    }
    // Reschedules itself every 20 ms until the versions are ready; the timer is tied to this
    // window, so it stops if the window goes away.
    QTimer::singleShot(kVersionsPollMilliseconds, this,
                       [this] { CompleteRunWithMenusWhenReady(); });
}

void FormTovrelo::CompleteRunWithMenus() {
    if (!runWithMenusPending) {
        return;
    }
    // Cleared before building, so a direct call and a pending poll cannot both build the menus.
    runWithMenusPending = false;
    auto& state = app.state;
    state.CollectApplicationVersions();
    RunWithMenus result = BuildRunWithMenus(state.applications);
    state.lastRunWithCommandId = result.lastRunWithCommandId;
    const auto onCommand = [this](int command) { OnCommand(command); };
    auto menu = MakeRunWithMenu(result.runWithMenu, this, onCommand);
    // The new popup takes the old one's place in the Game menu before the old
    // one goes away.
    QAction* replacement = menu->menuAction();
    // Inserting before removing keeps the submenu at the same place in the Game menu;
    // runWithAction then marks that place for the next refresh.
    gameMenu->insertAction(runWithAction, replacement);
    gameMenu->removeAction(runWithAction);
    runWithAction = replacement;
    app.runWithMenu = std::move(menu);
    // The popup is built from its own item list but is not placed in the Game menu.
    app.runWithPopup = MakeRunWithMenu(result.runWithPopup, this, onCommand);
    PaintMenu(app.runWithMenu.get());
    PaintMenu(app.runWithPopup.get());
    UpdateGameMenu();
}

void FormTovrelo::ToggleIncompleteSets() {
    // The value flips between 1 and 0; any other value becomes 1.
    showIncompleteSets = showIncompleteSets == 1 ? 0 : 1;
    actions.value(kCommandShowIncompleteSets)->setChecked(showIncompleteSets == 1);
    UpdateList();
}

void FormTovrelo::AuditChanged() {
    // With incomplete sets hidden, an audit result can change which rows are shown, so the list is
    // rebuilt; otherwise a repaint and a fresh status pane are enough.
    if (showIncompleteSets == 0) {
        UpdateList();
        return;
    }
    list->viewport()->update();
    statusBar->UpdatePaneText(0, PaneText());
    statusBar->FitPaneToText(0);
}

QString FormTovrelo::PaneText() const {
    // The pane shows the counts from UpdateList, followed by the audit and machine-facts progress
    // texts.
    return statusText + audit->StatusText() + machineFacts->ProgressText();
}

void FormTovrelo::ToggleSystemDrivers() {
    model.showSystemDrivers = model.showSystemDrivers == 1 ? 0 : 1;
    actions.value(kCommandShowSystemDrivers)->setChecked(model.showSystemDrivers == 1);
    PostUpdateList();
}

void FormTovrelo::ShowAbout() {
    const auto& state = app.state;
    const QString text = QString::fromStdU16String(state.programName + u" " + state.programVersion +
                                                   u"\r\n" + state.programLegalNotice);
    showMessage(tr("About"), text);
}

void FormTovrelo::UpdateGameMenu() {
    // Any selection enables all four per-game commands; a system machine then has Clear disabled
    // again, mirroring the refusal in RunSelected.
    const bool any = list->SelectedRow() >= 0;
    for (const int command :
         {kCommandRun, kCommandInfo, kCommandSetSystemDriver, kCommandClearSystemDriver}) {
        actions.value(command)->setEnabled(any);
    }
    if (any && static_cast<std::size_t>(list->SelectedRow()) < model.ShownCount() &&
        model.ShownEntry(static_cast<std::size_t>(list->SelectedRow())).isSystemMachine) {
        actions.value(kCommandClearSystemDriver)->setEnabled(false);
    }
    // Only the Game menu's "Run with" items follow the selection; the popup is left as it is.
    EnableMenuItems(app.runWithMenu.get(), any);
}

void FormTovrelo::EnableMenuItems(QMenu* menu, bool enable) {
    if (menu == nullptr) {
        return;
    }
    // Submenus are recursed into, and their own entries stay enabled, so only leaf items change.
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) {
            EnableMenuItems(action->menu(), enable);
        } else {
            action->setEnabled(enable);
        }
    }
}

void FormTovrelo::PostUpdateList() {
    QMetaObject::invokeMethod(
        this, [this] { UpdateList(); }, Qt::QueuedConnection);
}

void FormTovrelo::UpdateListForNewCatalogue() {
    UpdateList();
    platform::ReturnFreedMemory();
}

void FormTovrelo::UpdateList() {
    // The selection belongs to the list, by row number, as the row count changes.
    const int selected = list->SelectedRow();
    // Current and selected rows are restored by number only if still in range: row 7 survives a
    // new count of 10 but is dropped at 5.
    const int current = list->currentIndex().isValid() ? list->currentIndex().row() : -1;
    model.RebuildShownEntries();
    rows->ShownEntriesChanged();
    const int count = static_cast<int>(model.ShownCount());
    if (current >= 0 && current < count) {
        // Column 1 is the title column; NoUpdate moves the current index without changing the
        // selection.
        list->selectionModel()->setCurrentIndex(rows->index(current, 1),
                                                QItemSelectionModel::NoUpdate);
    }
    if (selected >= 0 && selected < count) {
        list->selectionModel()->select(
            rows->index(selected, 1),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    list->viewport()->update();
    UpdateGameMenu();
    // The wording follows the system-driver mode, giving for example "1200 games available, 35
    // displayed."
    const QString format = model.showSystemDrivers == 1 ? tr("%1 drivers available, %2 displayed.")
                                                        : tr("%1 games available, %2 displayed.");
    statusText = format.arg(model.CountAvailable()).arg(count);
    statusBar->UpdatePaneText(0, PaneText());
    statusBar->FitPaneToText(0);
    // The hint is updated last, once the catalogue and counts it depends on are current.
    UpdateEmptyListHint();
}

}  // namespace tovrelo
