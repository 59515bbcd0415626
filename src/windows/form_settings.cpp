/*
 * Runs the Settings dialog over the application registry held in app.state.applications. A table
 * model reads the registry in place, and RefreshList sorts it by version text and resets the
 * model. Add and Remove change the registry and count each change. Closing writes the column
 * widths, calls FinishApplicationChanges and ends the dialog with the change count as its result;
 * Escape and Enter do not close it.
 */
#include "windows/form_settings.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <set>

#include "app/executable_choice.h"
#include "app/mame_application.h"
#include "platform/file_system.h"
#include "text/text_functions.h"
#include "windows/application_adding.h"
#include "windows/tovrelo_app.h"

namespace tovrelo {

// Row i shows entry i of the registry; nothing is copied.
class ApplicationRowsModel : public QAbstractTableModel {
  public:
    // Holds a reference, so the registry must outlive the model. rows_ is the row count as of the
    // last Reset, and the view sees no change to the registry until Reset is called.
    explicit ApplicationRowsModel(const MameApplications& applications, QObject* parent)
        : QAbstractTableModel(parent), applications_(applications) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 2;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows at or beyond the count from the last Reset give no data.
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows_) {
            return {};
        }
        const auto& application = applications_[static_cast<std::size_t>(index.row())];
        // Column 0 shows the version text and column 1 the full path.
        return QString::fromStdU16String(index.column() == 0 ? application.productVersion
                                                             : application.fullPath);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return QAbstractTableModel::headerData(section, orientation, role);
        }
        return section == 0 ? FormSettings::tr("Version") : FormSettings::tr("Full Path");
    }
    void Reset() {
        beginResetModel();
        rows_ = static_cast<int>(applications_.size());
        endResetModel();
    }

  private:
    const MameApplications& applications_;
    int rows_ = 0;
};

namespace {

// Versions are compared as lower-cased text, not as numbers: "0.9" sorts before "0.10" because '9'
// is greater than '1'.
bool VersionGreater(const MameApplication& a, const MameApplication& b) {
    const std::u16string x = LowerAsciiCase(a.productVersion);
    const std::u16string y = LowerAsciiCase(b.productVersion);
    return x > y;
}

}  // namespace

FormSettings::FormSettings(CTovreloApp& application, QWidget* parent)
    : QDialog(parent), app(application) {
    // The registry may be changed here.
    app.WaitForLists();
    app.state.CollectApplicationVersions();  // the list shows and sorts by them
    setWindowTitle(tr("Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(377, 374);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(9);
    setFont(font);

    auto* caption = new QLabel(tr("MAME applications:"), this);
    caption->setGeometry(11, 11, 135, 16);
    list = new QTableView(this);
    list->setGeometry(11, 29, 355, 293);
    // The caption is the list's label for assistive technology; a table
    // takes no name from its label by itself.
    caption->setBuddy(list);
    list->setAccessibleName(caption->text());
    rows = new ApplicationRowsModel(app.state.applications, this);
    list->setModel(rows);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected, so one Remove can take more than one application.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setShowGrid(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setStretchLastSection(false);

    addButton = new QPushButton(tr("Add..."), this);
    addButton->setGeometry(149, 333, 75, 29);
    removeButton = new QPushButton(tr("Remove"), this);
    removeButton->setGeometry(291, 333, 75, 29);
    for (QPushButton* button : {addButton, removeButton}) {
        // Neither button becomes the dialog's default, so Enter does not press Add or Remove.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(addButton, &QPushButton::clicked, this, &FormSettings::Add);
    connect(removeButton, &QPushButton::clicked, this, &FormSettings::Remove);
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FormSettings::UpdateRemoveButton);

    const SettingsStore& settings = app.state.settings;
    // closeEvent writes these same keys back. 70 and 310 are the widths used when nothing is
    // stored.
    list->setColumnWidth(0, settings.ReadInt(u"CoulmnWidths", u"Version", 70));
    list->setColumnWidth(1, settings.ReadInt(u"CoulmnWidths", u"FullPath", 310));
    choosePath = [this] { return AskForPath(); };
    // Sorts and shows the registry, and leaves Remove disabled because nothing is selected yet.
    RefreshList();
}

FormSettings::~FormSettings() = default;

#ifdef _WIN32

// Windows names are UTF-16 already; the chooser gives them with "/".
std::u16string FormSettings::AskForPath() {
    const QString path =
        QFileDialog::getOpenFileName(parentWidget(), tr("Add MAME program file path:"), QString(),
                                     tr("MAME Applications (mame.exe)"));
    // A cancelled chooser gives an empty string, which stays empty here.
    return QDir::toNativeSeparators(path).toStdU16String();
}

#else

std::u16string FormSettings::AskForPath() {
    const QString path =
        QFileDialog::getOpenFileName(parentWidget(), tr("Add MAME program file path:"), QString(),
                                     tr("MAME Applications (mame);;All files (*)"));
    // Through the bytes Qt names the file by, mapped as the core maps every
    // name, so that the path is the one the core's own listing would give.
    const QByteArray native = QFile::encodeName(path);
    return platform::FromNativePath(
        std::string_view(native.constData(), static_cast<std::size_t>(native.size())));
}

#endif

void FormSettings::RefreshList() {
    auto& applications = app.state.applications;
    // The registry is sorted in place, so its new order stays in app.state after the dialog
    // closes.
    std::sort(applications.begin(), applications.end(), VersionGreater);
    // Reset must follow every change to the registry, since the model caches its row count.
    rows->Reset();
    list->viewport()->update();
    UpdateRemoveButton();
}

void FormSettings::UpdateRemoveButton() {
    removeButton->setEnabled(list->selectionModel()->hasSelection());
}

void FormSettings::Add() {
    // With no chooser set, an empty path is passed on.
    const std::u16string path =
        ExecutablePathForChoice(choosePath ? choosePath() : std::u16string());
    // A cancelled or refused choice leaves the window as it is, focus included.
    if (AddApplication(app, *this, path)) {
        // Only a successful add is shown and counted.
        RefreshList();
        ++changeCount;
    }
}

void FormSettings::Remove() {
    // The set orders the rows and holds each selected row once.
    std::set<int> selected;
    for (const QModelIndex& index : list->selectionModel()->selectedRows()) {
        selected.insert(index.row());
    }
    auto& applications = app.state.applications;
    // Rows are erased from the highest down so that each erase leaves the lower indices valid:
    // with rows 1 and 3 selected, erasing 1 first would move the old row 3 to index 2.
    for (auto row = selected.rbegin(); row != selected.rend(); ++row) {
        // A row past the end of the registry is skipped and not counted.
        if (static_cast<std::size_t>(*row) < applications.size()) {
            applications.erase(applications.begin() + *row);
            ++changeCount;
        }
    }
    // The selection is cleared before the reset so that Remove ends up disabled.
    list->clearSelection();
    RefreshList();
}

// Rejecting does nothing, so no call to reject can close the dialog; only closeEvent ends it.
void FormSettings::reject() {}

void FormSettings::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape are swallowed so that the dialog's default key handling cannot accept or
    // reject it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}

void FormSettings::closeEvent(QCloseEvent* event) {
    SettingsStore& settings = app.state.settings;
    settings.WriteInt(u"CoulmnWidths", u"Version", list->columnWidth(0));
    settings.WriteInt(u"CoulmnWidths", u"FullPath", list->columnWidth(1));
    // The second argument is true when at least one application was added or removed.
    FinishApplicationChanges(app.state, changeCount > 0);
    event->accept();
    // exec returns the change count: one add and two removals give 3.
    done(changeCount);
}

}  // namespace tovrelo
