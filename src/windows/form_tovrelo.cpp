/*
 * Builds and runs the main window. It has a menu bar whose commands route through AddCommand to
 * OnCommand by id, and a client area laid out by hand with the Show label, the filter box, the
 * game list and a status bar. The list, its row model and its delegate share one model, whose
 * filter, sort and visibility fields this window sets. The first paint of the list after the
 * status text is set emits FirstListPainted, which continues loading, starts the audit and can
 * start the version reads. Settings are read at construction and written back on close.
 */
#include "windows/form_tovrelo.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>

#include "controls/dynamic_label.h"
#include "controls/rich_edit_ctrl_ex.h"
#include "controls/status_bar_ex.h"
#include "platform/mame_executable_search.h"
#include "windows/audit_updates.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/form_settings.h"
#include "windows/game_list_view.h"
#include "windows/game_row_delegate.h"
#include "windows/game_rows_model.h"
#include "windows/machine_facts_updates.h"
#include "windows/tovrelo_app.h"
#include "windows/windows_accessibility.h"

namespace tovrelo {
namespace {

// The status bar's single pane uses the id of the ready pane.
constexpr std::uint32_t kStatusPaneId = kReadyPaneId;
// Fixed width of the icon column, column 0.
constexpr int kIconColumnWidth = 40;
constexpr int kStatusBarHeight = 20;

QFont ListFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QIcon ProgramIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/resources/tovrelo-16.png"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/resources/tovrelo-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/resources/tovrelo-64.png"), QSize(64, 64));
    icon.addFile(QStringLiteral(":/resources/tovrelo-128.png"), QSize(128, 128));
    return icon;
}

}  // namespace

const char* const FormTovrelo::kHomePageAddress = "https://www.tovrelo.org/tovrelo.htm";
const char* const FormTovrelo::kReleaseNotesAddress = "https://www.tovrelo.org/tovrelo.txt";

FormTovrelo::FormTovrelo(CTovreloApp& application, QWidget* parent)
    : QDialog(parent), app(application) {
    InstallWindowsAccessibility();
    // The default actions for opening a link, showing a message, opening an info window, running
    // Settings and finding MAME are held in replaceable members.
    openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    showMessage = [this](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
        box.exec();
    };
    openInfoWindow = [this](const GameEntry& entry, QPoint proposed) {
        auto* info = new FormInfo(app, entry, proposed, this);  // deletes itself when closed
        // When the audit has a verdict for the game, it is shown at once under the details.
        if (const AuditSummary* verdict = audit->Find(entry)) {
            info->ShowAudit(*verdict);
        }
    };
    runSettingsWindow = [this] {
        FormSettings settings(app, this);
        // Runs modally; the result is the Settings dialog's change count.
        return settings.exec();
    };
    findMame = [] { return platform::FindMameExecutable(); };
    setWindowTitle(QStringLiteral("Tovrelo"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setSizeGripEnabled(false);
    setMinimumSize(300, 400);
    setMaximumSize(3000, 4000);
    // The menus come first because BuildControls hands the menu bar to the layout, and
    // InitializeFromSettings later looks up their actions.
    BuildMenus();
    BuildControls();
    machineFacts = new MachineFactsUpdates(app, *this);
    audit = new AuditUpdates(app, *this);
    // Both callbacks reach audit, so they are set only after audit exists. Rows for sets that will
    // not run are drawn greyed, and they are hidden only when incomplete sets are not shown.
    delegate->greyed = [this](const GameEntry& entry) { return audit->WillNotRun(entry); };
    model.hideEntry = [this](const GameEntry& entry) {
        return showIncompleteSets == 0 && audit->WillNotRun(entry);
    };
    // Behind whatever else the first list starts: the job is built here.
    connect(
        this, &FormTovrelo::FirstListPainted, this, [this] { audit->Start(); },
        Qt::QueuedConnection);
    // A kept catalogue is shown before the lists are read.
    connect(this, &FormTovrelo::FirstListPainted, this, [this] { app.ContinueLoading(); });
    // Runs last because it checks menu actions, sizes the list's columns and refreshes the
    // catalogue, all of which are built above.
    InitializeFromSettings();
}

// The application owns the "Run with" menus, but they are children of this
// window (so that they open over it); they go before the window does.
FormTovrelo::~FormTovrelo() {
    // Sizes and icons arrive through the list, which goes with the window's
    // children.
    model.StopSizeLookups();
    delegate->StopIconReads();
    app.runWithMenu.reset();
    app.runWithPopup.reset();
}

QAction* FormTovrelo::AddCommand(QMenu* menu, const QString& text, int command,
                                 const QKeySequence& shortcut) {
    // Each command becomes an action that calls OnCommand with its id and is kept in actions under
    // that id. A shortcut, when one is given, works anywhere in this window.
    QAction* action = menu->addAction(text);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [this, command] { OnCommand(command); });
    actions.insert(command, action);
    return action;
}

void FormTovrelo::BuildMenus() {
    menuBar = new QMenuBar(this);
    QMenu* session = menuBar->addMenu(tr("&Session"));
    AddCommand(session, tr("&End"), kCommandEnd, QKeySequence(Qt::CTRL | Qt::Key_W));

    viewMenu = menuBar->addMenu(tr("&View"));
    AddCommand(viewMenu, tr("Show &System Drivers"), kCommandShowSystemDrivers)->setCheckable(true);
    AddCommand(viewMenu, tr("Show &Incomplete Sets"), kCommandShowIncompleteSets)
        ->setCheckable(true);
    AddCommand(viewMenu, tr("&Refresh"), kCommandRefresh, QKeySequence(Qt::Key_F5));

    gameMenu = menuBar->addMenu(tr("&Game"));
    // The text after the tab is only displayed; keyPressEvent handles Enter itself.
    AddCommand(gameMenu, tr("&Run\tEnter"), kCommandRun);
    // Starts with only Default; CompleteRunWithMenus fills in the rest each time the Game menu is
    // about to open.
    auto* initialRunWith = new QMenu(tr("Run with"), gameMenu);
    AddCommand(initialRunWith, tr("Default"), kCommandRunWithDefault);
    runWithAction = gameMenu->addMenu(initialRunWith);
    connect(gameMenu, &QMenu::aboutToShow, this, [this] { CompleteRunWithMenus(); });
    AddCommand(gameMenu, tr("&Info"), kCommandInfo, QKeySequence(Qt::CTRL | Qt::Key_I));
    gameMenu->addSeparator();
    QMenu* flag = gameMenu->addMenu(tr("&System Driver Flag"));
    // The keys are named in full; Qt's own names would be "Ins" and "Del".
    AddCommand(flag, tr("&Set\tInsert"), kCommandSetSystemDriver, QKeySequence(Qt::Key_Insert));
    AddCommand(flag, tr("&Clear\tDelete"), kCommandClearSystemDriver, QKeySequence(Qt::Key_Delete));

    settingsMenu = menuBar->addMenu(tr("S&ettings"));
    AddCommand(settingsMenu, tr("&Change"), kCommandChange);
    AddCommand(settingsMenu, tr("&Reset"), kCommandReset)->setEnabled(false);

    QMenu* help = menuBar->addMenu(tr("&Help"));
    AddCommand(help, tr("&Release Notes"), kCommandReleaseNotes);
    AddCommand(help, tr("&Home Page"), kCommandHomePage);
    help->addSeparator();
    AddCommand(help, tr("&About"), kCommandAbout, QKeySequence(Qt::SHIFT | Qt::Key_F1));
}

void FormTovrelo::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // With no margins or spacing, the client area fills the whole window below the menu bar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    client = new QWidget(this);
    layout->addWidget(client);
    // The controls are placed by hand in LayOut, which eventFilter runs on each resize of the
    // client.
    client->installEventFilter(this);

    label = new CDynamicLabel(client);
    label->SetLabelFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));
    label->SetLabelText(tr("Show:"), true);

    filterBox = new CRichEditCtrlEx(client);
    label->SetBuddy(filterBox);
    filterBox->CenterTextVertically(false);
    filterBox->notifyWindow = this;
    // Each edit copies the plain text into the model's filter and asks for the list to be rebuilt.
    connect(filterBox, &QLineEdit::textChanged, this, [this] {
        model.filterText = filterBox->GetPlainText();
        PostUpdateList();
    });

    statusBar = new CStatusBarEx(client);
    statusBar->AddPane(kStatusPaneId, kPaneStretch | kPaneNoBorders, 0, true);
    statusBar->SetPaneTooltip(kStatusPaneId, tr("General Information"));
    statusBar->SetBarFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));

    QIcon systemDriverIcon;
    systemDriverIcon.addFile(QStringLiteral(":/resources/system-driver-32.png"), QSize(32, 32));
    systemDriverIcon.addFile(QStringLiteral(":/resources/system-driver-64.png"), QSize(64, 64));
    list = new GameListView(model, client);
    // The row model and the delegate are children of the list and are destroyed with it.
    rows = new GameRowsModel(model, list);
    delegate = new GameRowDelegate(model, app.palette, systemDriverIcon, list);
    list->setModel(rows);
    list->setItemDelegate(delegate);
    // Watched only until the first list is painted; eventFilter then removes this filter.
    list->viewport()->installEventFilter(this);
    // Posted to the window's thread, where the rows are drawn.
    const auto drawAgain = [viewport = list->viewport()] {
        QMetaObject::invokeMethod(viewport, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    };
    // Size lookups and icon reads both repaint the rows through the same queued update.
    model.sizesArrived = drawAgain;
    delegate->iconsArrived = drawAgain;
    list->setFont(ListFont());
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateGameMenu(); });
    connect(list, &GameListView::RunRequested, this, [this] { RunSelected(kCommandRun); });
    connect(list, &GameListView::OfferAccepted, this, [this] { RegisterOfferedMame(); });
    connect(list, &GameListView::GameMenuRequested, this,
            [this](QPoint at) { gameMenu->popup(at); });
    // Filled in before popping up, as the Game menu is on aboutToShow; nothing appears when there
    // is no popup menu.
    connect(list, &GameListView::RunWithPopupRequested, this, [this](QPoint at) {
        CompleteRunWithMenus();
        if (app.runWithPopup) {
            app.runWithPopup->popup(at);
        }
    });
}

void FormTovrelo::InitializeFromSettings() {
    SettingsStore& settings = app.state.settings;
    // The saved title width, 300 when none is stored, applies until LayOut recomputes it from the
    // list width.
    titleColumnWidth = settings.ReadInt(u"CoulmnWidths", u"Title", 300);
    list->horizontalHeader()->resizeSection(0, kIconColumnWidth);
    list->horizontalHeader()->resizeSection(1, titleColumnWidth);
    // The sort always starts from key 0 and order 0.
    model.sortKey = 0;
    model.sortOrder = 0;
    model.showSystemDrivers = settings.ReadInt(u"Show", u"SystemDrivers", 1);
    // The item is checked only when the stored value is exactly 1.
    actions.value(kCommandShowSystemDrivers)->setChecked(model.showSystemDrivers == 1);
    // Any stored value other than 0 counts as shown, so a stored 5 becomes 1.
    showIncompleteSets = settings.ReadInt(u"Show", u"IncompleteSets", 1) == 0 ? 0 : 1;
    actions.value(kCommandShowIncompleteSets)->setChecked(showIncompleteSets == 1);
    RefreshCatalogue();
    UpdateGameMenu();
    // Deferred to the event loop, after the constructor has returned.
    QTimer::singleShot(0, this, [this] { ApplyColours(); });

    // Stored coordinates and sizes are used as absolute values. The defaults are a left and top of
    // 10, a width of 700 and a height of 500.
    const int left = std::abs(settings.ReadInt(u"Windows", u"MainLeft", 10));
    const int width = std::abs(settings.ReadInt(u"Windows", u"MainWidth", 700));
    const int top = std::abs(settings.ReadInt(u"Windows", u"MainTop", 10));
    const int height = std::abs(settings.ReadInt(u"Windows", u"MainHight", 500));
    move(left, top);
    resize(width, height);
    windowState = settings.ReadInt(u"Windows", u"MainState", 0);
    // The state codes are the ones SaveSettings writes: 2 is maximized, 1 is minimized, and any
    // other value is normal.
    if (windowState == 2) {
        setWindowState(Qt::WindowMaximized);
    } else if (windowState == 1) {
        setWindowState(Qt::WindowMinimized);
    }
}

void FormTovrelo::ApplyColours() {
    const ThemePalette& colours = app.palette;
    QPalette listPalette = list->palette();
    listPalette.setColor(QPalette::Base, colours.windowBackground);
    // The focus rectangle takes the row's text colour.
    listPalette.setColor(QPalette::Text, colours.windowText);
    listPalette.setColor(QPalette::HighlightedText, colours.highlightText);
    list->setPalette(listPalette);
    // kThemeActive decides whether the label takes the window background or the button face.
    label->SetLabelBackground(kThemeActive ? colours.windowBackground : colours.buttonFace, true);
    statusBar->SetBackgroundColor(colours.windowBackground, true);
    statusBar->SetPaneTextColor(kStatusPaneId, colours.windowText, true);
    label->SetLabelTextColor(colours.windowText, true);
    QPalette buttonPalette = list->OfferButton()->palette();
    buttonPalette.setColor(QPalette::Button, colours.buttonFace);
    buttonPalette.setColor(QPalette::ButtonText, colours.windowText);
    list->OfferButton()->setPalette(buttonPalette);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, colours.windowBackground);
    setPalette(windowPalette);
    // Each menu below the menu bar is painted. The two Run with menus are not under it and may be
    // null, which PaintMenu ignores.
    for (QMenu* menu : menuBar->findChildren<QMenu*>()) {
        PaintMenu(menu);
    }
    PaintMenu(app.runWithMenu.get());
    PaintMenu(app.runWithPopup.get());
}

// A drop-down or pop-up menu is a window of its own and takes nothing from
// the window's palette, so each menu and its sub-menus get the theme colour.
// A palette alone is not enough: styles paint menus in a shade of their own
// (Fusion lightens the base colour), so the background is a style sheet.
void FormTovrelo::PaintMenu(QMenu* menu) const {
    if (menu == nullptr) {
        return;
    }
    const ThemePalette& colours = app.palette;
    QPalette menuPalette = menu->palette();
    // Both groups are set so that the menu keeps its colours while its window is inactive.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        menuPalette.setColor(group, QPalette::Window, colours.windowBackground);
        menuPalette.setColor(group, QPalette::WindowText, colours.windowText);
        menuPalette.setColor(group, QPalette::Text, colours.windowText);
    }
    // A background in a style sheet takes the highlight of the item under the
    // pointer with it, so that is given again.
    const QString sheet = QStringLiteral(
                              "QMenu { background-color: %1; border: 1px solid %4; }"
                              " QMenu::item:selected { background-color: %2; color: %3; }")
                              .arg(colours.windowBackground.name(QColor::HexRgb),
                                   colours.highlightBackground.name(QColor::HexRgb),
                                   colours.highlightText.name(QColor::HexRgb),
                                   colours.buttonFace.name(QColor::HexRgb));
    // The menu itself is put first, so it and every menu below it get the same palette and sheet.
    QList<QMenu*> menus = menu->findChildren<QMenu*>();
    menus.prepend(menu);
    for (QMenu* each : menus) {
        each->setPalette(menuPalette);
        each->setStyleSheet(sheet);
    }
}

void FormTovrelo::LayOut() {
    const QRect area = client->rect();
    const int left = area.left(), top = area.top(), right = area.right() + 1,
              bottom = area.bottom() + 1;
    // The status bar takes the bottom 20 pixels: in a 700×500 client it spans (0, 480) to (699,
    // 499).
    statusBar->setGeometry(QRect(QPoint(left, bottom - kStatusBarHeight), QPoint(right, bottom))
                               .adjusted(0, 0, -1, -1));
    label->setGeometry(left + 2, top, 40, 21);
    filterBox->setGeometry(left + 42, top, right - 2 - (left + 42), 21);
    // The list fills the space from 23 pixels down to the status bar, which is 700×457 in a
    // 700×500 client.
    list->setGeometry(left, top + 23, right - left, bottom - kStatusBarHeight - (top + 23));
    const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The title column gets the width left after the vertical scroll bar and 44 more pixels: with
    // a 16-pixel scroll bar, 700 − 16 − 44 = 640.
    titleColumnWidth = list->width() - scrollBarWidth - 44;
    list->horizontalHeader()->resizeSection(1, titleColumnWidth & 0xFFFF);
}

void FormTovrelo::resizeEvent(QResizeEvent* event) {
    // Nothing is laid out here; LayOut runs when eventFilter sees the client's own Resize.
    QDialog::resizeEvent(event);
}

bool FormTovrelo::eventFilter(QObject* watched, QEvent* event) {
    // Layout is skipped while the window is minimized, so the controls keep the sizes they had
    // when last visible.
    if (watched == client && event->type() == QEvent::Resize && !isMinimized()) {
        LayOut();
    }
    // The status text is written by the first rebuild of the rows, so a paint
    // after it shows the first list. Signalled once that paint has ended.
    if (!firstListPainted && event->type() == QEvent::Paint && list != nullptr &&
        watched == list->viewport() && !statusText.isEmpty()) {
        firstListPainted = true;
        list->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { emit FirstListPainted(); });
    }
    // The event is never consumed, so the client and the viewport still handle it.
    return QDialog::eventFilter(watched, event);
}

// A window that is never painted (minimized from the start) still has them
// read a moment later; anything that needs them meanwhile starts them itself.
void FormTovrelo::StartVersionReadsAfterFirstList() {
    constexpr int kLatestMilliseconds = 1000;
    // Armed here. Whichever comes first, the first paint or the 1000 ms timer, starts the reads,
    // and the other finds the flag already cleared.
    versionReadsAfterPaint = true;
    connect(this, &FormTovrelo::FirstListPainted, this, [this] { StartVersionReads(); });
    QTimer::singleShot(kLatestMilliseconds, this, [this] { StartVersionReads(); });
}

void FormTovrelo::StartVersionReads() {
    if (versionReadsAfterPaint) {
        // Cleared first, so the reads and the check of registered MAMEs run once per arming.
        versionReadsAfterPaint = false;
        app.state.StartApplicationVersionReads();
        machineFacts->CheckRegisteredMames();
    }
}

void FormTovrelo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Lays out when the window is shown as well as on each resize of the client.
    LayOut();
}

// Rejecting does nothing, so Escape and any other reject leave the main window open; it closes
// through closeEvent.
void FormTovrelo::reject() {}

void FormTovrelo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        list->RequestGameMenuAtSelectedRow();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter with Alt or Ctrl goes to the base class instead of running the game.
    if (enter && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        OnCommand(kCommandRunDefault);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormTovrelo::SaveSettings() {
    SettingsStore& settings = app.state.settings;
    // The width is read back from the header so that a width the user has dragged is the one kept.
    titleColumnWidth = list->horizontalHeader()->sectionSize(1);
    settings.WriteInt(u"CoulmnWidths", u"Title", titleColumnWidth);
    settings.WriteShort(u"Sorting", u"Order", model.sortOrder);
    settings.WriteShort(u"Sorting", u"Key", model.sortKey);
    settings.WriteInt(u"Show", u"SystemDrivers", model.showSystemDrivers);
    settings.WriteInt(u"Show", u"IncompleteSets", showIncompleteSets);
    // Position and size are written only for a normal window, so a maximized or minimized window
    // keeps the last normal geometry.
    if (isMaximized()) {
        windowState = 2;
    } else if (isMinimized()) {
        windowState = 1;
    } else {
        windowState = 0;
        settings.WriteLong(u"Windows", u"MainLeft", x());
        settings.WriteInt(u"Windows", u"MainWidth", width());
        settings.WriteLong(u"Windows", u"MainTop", y());
        settings.WriteInt(u"Windows", u"MainHight", height());
    }
    settings.WriteInt(u"Windows", u"MainState", windowState);
}

void FormTovrelo::closeEvent(QCloseEvent* event) {
    // A MAME still being asked for its machines is ended; its old facts stay.
    app.machineFacts.Stop();
    SaveSettings();
    event->accept();
    // Ends exec with Accepted once the settings are saved.
    done(QDialog::Accepted);
}

}  // namespace tovrelo
