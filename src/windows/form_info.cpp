/*
 * Builds and runs the game information window. The constructor styles three plain-text labels and
 * calls Initialize, which places the window from saved settings, picks the first readable game
 * picture, and gets the details from BuildGameInformation while the main window keeps being
 * painted. ShowAudit and Verify later append their text below those stored details. Both share the
 * capture file with BuildGameInformation, and the destructor removes that file. Escape saves the
 * position the next window starts from, and left-button drags move the frameless window.
 */
#include "windows/form_info.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <cstdlib>
#include <string_view>

#include "app/file_helpers.h"
#include "controls/drawing_helpers.h"
#include "games/game_details.h"
#include "games/set_verification.h"
#include "games/snapshot_pictures.h"
#include "platform/file_system.h"
#include "windows/tovrelo_app.h"
#include "windows/windows_accessibility.h"

namespace tovrelo {
namespace {

// Gap in pixels between the window edge and the labels and picture, and between the details text
// and the Verify button.
constexpr int kMargin = 6;

QFont TitleFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(22);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// The information text's labels in the user's language.
GameInformationLabels TranslatedLabels() {
    GameInformationLabels labels;
    labels.description = FormInfo::tr("Description: ").toStdU16String();
    labels.year = FormInfo::tr("Year: ").toStdU16String();
    labels.manufacturer = FormInfo::tr("Manufacturer: ").toStdU16String();
    labels.buttonsCount = FormInfo::tr("Buttons count: ").toStdU16String();
    labels.emulator = FormInfo::tr("Emulator: ").toStdU16String();
    labels.driver = FormInfo::tr("Driver: ").toStdU16String();
    labels.savedStatesCount = FormInfo::tr("Saved states count: ").toStdU16String();
    labels.driverStatus = FormInfo::tr("Status: ").toStdU16String();
    labels.statusWorking = FormInfo::tr("working").toStdU16String();
    labels.statusImperfect = FormInfo::tr("imperfect").toStdU16String();
    labels.statusPreliminary = FormInfo::tr("preliminary").toStdU16String();
    labels.machineKind = FormInfo::tr("Kind: ").toStdU16String();
    labels.kindBios = FormInfo::tr("BIOS").toStdU16String();
    labels.kindDevice = FormInfo::tr("device").toStdU16String();
    return labels;
}

// Keeps the main window painted while MAME answers.
void KeepPainting() {
    // Only paints and other non-input events are handled meanwhile; the user's clicks and keys
    // stay queued until MAME has answered.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

FormInfo::FormInfo(CTovreloApp& application, const GameEntry& game, QPoint proposed, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), app(application), entry(game) {
    InstallWindowsAccessibility();
    // The window deletes itself when closed, and its destructor then removes the capture file.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, app.palette.windowBackground);
    colours.setColor(QPalette::WindowText, app.palette.windowText);
    setPalette(colours);
    title = new QLabel(this);
    text = new QLabel(this);
    picture = new QLabel(this);
    for (QLabel* label : {title, text}) {
        label->setTextFormat(Qt::PlainText);  // an ampersand shows as itself
    }
    title->setFont(TitleFont());
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    // Runs last because Initialize sets the geometry and text of the labels created above.
    Initialize(proposed);
}

FormInfo::~FormInfo() {
    // This is the file that BuildGameInformation and VerifySet give MAME's output to.
    platform::RemoveFile(app.state.captureFilePath);
}

QImage FormInfo::ClampPicture(QImage image) {
    int width = 0, height = 0;
    // An image whose size cannot be read gives a null image, which Initialize treats as no
    // picture.
    if (!GetBitmapSize(image, width, height)) {
        return {};
    }
    // Each dimension is clamped separately, so proportions are not kept: a 512×384 image becomes
    // 512×256 and then 256×256, and a 300×100 image becomes 256×100.
    if (height > kPictureLimit) {
        image = StretchBitmap(image, width, kPictureLimit);
        height = kPictureLimit;
    }
    if (width > kPictureLimit) {
        image = StretchBitmap(image, kPictureLimit, height);
    }
    return image;
}

void FormInfo::Initialize(QPoint proposed) {
    SettingsStore& settings = app.state.settings;
    // A stored negative coordinate is used as its absolute value, so −40 places the window at 40.
    // The proposed point is used only when nothing is stored.
    const int left = std::abs(settings.ReadInt(u"Windows", u"InfoLeft", proposed.x()));
    const int top = std::abs(settings.ReadInt(u"Windows", u"InfoTop", proposed.y()));
    setGeometry(left, top, kWidth, kHeight);

    int pictureWidth = 0;
    // A picture that cannot be read is as good as none: the next one shows.
    QImage image;
    // Pictures are tried in the order FindGamePictures gives them; the loop stops at the first one
    // that loads and has a readable size.
    for (const auto& path : FindGamePictures(entry)) {
        image = ClampPicture(LoadImageFile(path));
        if (!image.isNull()) {
            break;
        }
    }
    if (!image.isNull()) {
        pictureWidth = image.width();
        picture->setPixmap(QPixmap::fromImage(image));
        // A screen reader names the picture by the game it shows.
        picture->setAccessibleName(QString::fromStdU16String(entry.description));
        // Anchored at the bottom-right corner: a 256×200 picture goes to (238, 94).
        picture->setGeometry(kWidth - kMargin - image.width(), kHeight - kMargin - image.height(),
                             image.width(), image.height());
    } else {
        picture->hide();
    }
    title->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, 30 - kMargin);
    // The details fill the space to the left of the picture. With a 256-wide picture, that is 500
    // − 6 − 256 − 6 = 232 pixels wide and 300 − 6 − 32 = 262 high.
    text->setGeometry(kMargin, 32, kWidth - kMargin - pictureWidth - kMargin,
                      kHeight - kMargin - 32);

    // Without the executable, MAME is not run: the title and details stay empty, yet the window is
    // still shown.
    if (FileExists(entry.executablePath)) {
        app.WaitForLists();  // the machine facts name BIOS and devices
        QApplication::setOverrideCursor(Qt::WaitCursor);
        app.state.CollectApplicationVersions();  // the text names the emulator
        const std::u16string details = BuildGameInformation(
            entry, app.state.applications, app.state.captureFilePath, KeepPainting,
            DefaultMameIniFallbacks(), TranslatedLabels(),
            app.state.knownMachines.Find(entry.executablePath, entry.shortName));
        QApplication::restoreOverrideCursor();
        // Kept apart from the label so that ShowAudit and Verify can each put their text below it
        // without stacking on each other.
        this->details = QString::fromStdU16String(details);
        text->setText(this->details);
        title->setText(QString::fromStdU16String(entry.description));
    }
    // Not drawn (the window has no frame), but window lists and screen
    // readers name the window by it.
    setWindowTitle(title->text());
    ready = true;
    show();
    // Like a new dialog, it takes the keyboard so that Escape reaches it.
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

QString FormInfo::AuditText(const AuditSummary& verdict) {
    // A set that needs others lists those sets: needed sets a and b give "Will not run without the
    // set a, b."
    if (verdict.state == AuditState::kNeeds) {
        QStringList sets;
        for (const auto& set : verdict.neededSets) {
            sets << QString::fromStdU16String(set);
        }
        return tr("Will not run without the set %1.").arg(sets.join(QStringLiteral(", ")));
    }
    QStringList files;
    for (const std::u16string_view file : ListedFiles(verdict)) {
        files << QString::fromUtf16(file.data(), static_cast<qsizetype>(file.size()));
    }
    QString list = files.join(QStringLiteral(", "));
    // Problems beyond the files that ListedFiles returns are counted: 25 problems with 20 listed
    // add "and 5 more", and tr with %n picks the plural form.
    const int more = static_cast<int>(verdict.problemCount) - static_cast<int>(files.size());
    if (more > 0) {
        list += QStringLiteral(" ") + tr("and %n more", "files", more);
    }
    return tr("Will not run. Missing or wrong: %1").arg(list);
}

void FormInfo::ShowAudit(const AuditSummary& verdict) {
    // Sets in any other state get no audit text and no Verify button.
    if (verdict.state != AuditState::kIncomplete && verdict.state != AuditState::kNeeds) {
        return;
    }
    text->setText(details + QStringLiteral("\n\n") + AuditText(verdict));
    verify = new QPushButton(tr("&Verify"), this);
    verify->adjustSize();
    verify->move(kMargin, kHeight - kMargin - verify->height());
    // The details text now ends one margin above the button, so the two do not overlap.
    text->resize(text->width(), verify->y() - kMargin - text->y());
    connect(verify, &QPushButton::clicked, this, [this] { Verify(); });
    verify->show();
}

void FormInfo::Verify() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CaptureOptions options;
    options.poll = KeepPainting;
    const std::u16string said =
        VerifySet(entry.executablePath, entry.shortName, app.state.captureFilePath, options);
    QApplication::restoreOverrideCursor();
    // The verdict replaces any earlier audit text. An empty answer from VerifySet means that MAME
    // knows no set of that name.
    const QString verdict =
        said.empty() ? tr("MAME finds no set of this name.") : QString::fromStdU16String(said);
    text->setText(details + QStringLiteral("\n\n") + verdict);
}

void FormInfo::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(app.palette.windowText);
    // Inset by one pixel on the right and bottom so that the one-pixel pen stays inside the
    // 500×300 widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));  // the thin border
}

void FormInfo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Initialize reads this saved position when it places the next info window.
        app.state.settings.WriteLong(u"Windows", u"InfoLeft", x());
        app.state.settings.WriteLong(u"Windows", u"InfoTop", y());
        close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return;
    }
    QWidget::keyPressEvent(event);
}

void FormInfo::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Dragging starts only with the left button. The press point and window position taken here
    // are the origin of every later move.
    if (event->button() == Qt::LeftButton && !dragging) {
        dragging = true;
        dragStart = event->globalPosition().toPoint();
        windowStart = pos();
    }
}

void FormInfo::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (dragging) {
        // The window moves by the pointer's travel: pressed at (100, 100) with the window at (50,
        // 50), the pointer at (130, 110) puts the window at (80, 60).
        move(windowStart + (event->globalPosition().toPoint() - dragStart));
    }
}

void FormInfo::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        dragging = false;
    }
}

}  // namespace tovrelo
