// The windows in the user's language. The program picks its language from the
// environment when it starts, so this program sets the environment for the
// language named by its --language option before it makes the application
// object, and CTest runs it once for each language.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "controls/dynamic_label.h"
#include "controls/status_bar_ex.h"
#include "support/prerequisites.h"
#include "windows/command_ids.h"
#include "windows/form_info.h"
#include "windows/form_settings.h"
#include "windows/game_list_view.h"
#include "windows/main_window_fixture.h"
#include "windows/translations.h"

namespace tovrelo::test {
namespace {

// The language of this run: "en" (LANG=C), "de" or "fr".
std::string gLanguage = "en";

// MAME's listing for pacman, handed to the fixture in CollectShownTexts so that the information
// window has facts to show. The expected info texts repeat its description, year, manufacturer,
// button count and build.
constexpr char kPacmanXml[] =
    "<?xml version=\"1.0\"?>\n<mame build=\"0.251\">\n"
    "<machine name=\"pacman\" sourcefile=\"pacman.cpp\">\n"
    "<description>Pac-Man (Midway)</description>\n<year>1980</year>\n"
    "<manufacturer>Namco (Midway license)</manufacturer>\n"
    "<input players=\"2\" coins=\"2\" buttons=\"1\"/>\n"
    "</machine>\n</mame>\n";

// One menu as shown: its title and the texts of its items (separators left out).
struct MenuTexts {
    // The menu's title with its "&" mnemonic marker, exactly as the action shows it.
    QString title;
    // Item texts in menu order, shortcut text after a tab included. An item that opens a sub-menu
    // is listed here too.
    QStringList items;
    // Defaulted equality compares the title and then the items in order, so EXPECT_EQ can compare
    // whole menu lists.
    bool operator==(const MenuTexts&) const = default;
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// printing e.g. "&Game: [&Run\tEnter | Run &with | ...]".
void PrintTo(const MenuTexts& menu, std::ostream* out) {
    *out << menu.title.toStdString() << ": ["
         << menu.items.join(QStringLiteral(" | ")).toStdString() << "]";
}

// What the windows show in one language.
struct LanguageTexts {
    std::vector<MenuTexts> menus;  // the menu bar's menus, each followed by its sub-menus
    QStringList settings;          // title, caption, the two buttons, the two column headings
    // The text of the window's CDynamicLabel next to the filter box.
    QString filterLabel;
    // The tooltip of status bar pane 0.
    QString statusTooltip;
    QString driversStatus;  // with %1 available and %2 displayed
    QString gamesStatus;    // the same with system drivers hidden
    // The text of a fresh status bar's ready pane.
    QString ready;
    // The caption the About command passes to showMessage.
    QString about;
    // The information window's text: seven lines joined by "\r\n".
    QString info;
};

// A no-break space (U+00A0). The French texts put it before each colon, so the comparisons need it
// exactly and not a plain space.
const QString kNbsp(QChar(0x00A0));

// Built once on first use and keyed by the --language code. Each menu list follows MenusOf's walk:
// every menu bar menu, then its sub-menus right after it.
const std::map<std::string, LanguageTexts>& Expected() {
    static const std::map<std::string, LanguageTexts> texts = {
        {"en",
         {{{"&Session", {"&End"}},
           {"&View", {"Show &System Drivers", "Show &Incomplete Sets", "&Refresh"}},
           {"&Game", {"&Run\tEnter", "Run &with", "&Info", "&System Driver Flag"}},
           {"Run &with", {"MAME 0.251"}},
           {"&System Driver Flag", {"&Set\tInsert", "&Clear\tDelete"}},
           {"S&ettings", {"&Change", "&Reset"}},
           {"&Help", {"&Release Notes", "&Home Page", "&About"}}},
          {"Settings", "MAME applications:", "Add...", "Remove", "Version", "Full Path"},
          "Show:",
          "General Information",
          "%1 drivers available, %2 displayed.",
          "%1 games available, %2 displayed.",
          "Ready.",
          "About",
          "Description: Pac-Man (Midway)\r\nYear: 1980\r\nManufacturer: Namco (Midway license)"
          "\r\nButtons count: 1\r\nEmulator: MAME 0.251\r\nDriver: pacman\r\n"
          "Saved states count: 0"}},
        {"de",
         {{{"&Sitzung", {"&Beenden"}},
           {"&Ansicht",
            {"&Systemtreiber anzeigen", "&Unvollständige Sätze anzeigen", "&Aktualisieren"}},
           {"S&piel",
            {"&Starten\tEnter", "Starten &mit", "&Informationen", "S&ystemtreiber-Markierung"}},
           {"Starten &mit", {"MAME 0.251"}},
           {"S&ystemtreiber-Markierung", {"&Setzen\tEinfg", "&Entfernen\tEntf"}},
           {"&Einstellungen", {"&Bearbeiten", "&Zurücksetzen"}},
           {"&Hilfe", {"&Versionshinweise", "&Homepage", "Ü&ber"}}},
          {"Einstellungen", "MAME-Programme:", "Neu...", "Entfernen", "Version",
           "Vollständiger Pfad"},
          "Filter:",
          "Allgemeine Informationen",
          "Verfügbare Treiber: %1, angezeigt: %2.",
          "Verfügbare Spiele: %1, angezeigt: %2.",
          "Bereit.",
          "Über",
          "Beschreibung: Pac-Man (Midway)\r\nJahr: 1980\r\nHersteller: Namco (Midway license)"
          "\r\nAnzahl der Tasten: 1\r\nEmulator: MAME 0.251\r\nTreiber: pacman\r\n"
          "Gespeicherte Spielstände: 0"}},
        {"fr",
         {{{"&Session", {"&Quitter"}},
           {"&Affichage",
            {"Afficher les pilotes &système", "Afficher les jeux &incomplets", "&Actualiser"}},
           {"&Jeu",
            {"&Lancer\tEntrée", "Lancer a&vec", "&Informations", "Marque de pilote &système"}},
           {"Lancer a&vec", {"MAME 0.251"}},
           {"Marque de pilote &système", {"&Marquer\tInser", "&Démarquer\tSuppr"}},
           {"&Paramètres", {"&Modifier", "&Réinitialiser"}},
           {"Ai&de", {"&Notes de version", "Page d'&accueil", "À &propos"}}},
          {"Paramètres", "Applications MAME" + kNbsp + ":", "Ajouter...", "Supprimer", "Version",
           "Chemin complet"},
          "Voir" + kNbsp + ":",
          "Informations générales",
          "Pilotes disponibles" + kNbsp + ": %1, affichés" + kNbsp + ": %2.",
          "Jeux disponibles" + kNbsp + ": %1, affichés" + kNbsp + ": %2.",
          "Prêt.",
          "À propos",
          "Description" + kNbsp + ": Pac-Man (Midway)\r\nAnnée" + kNbsp + ": 1980\r\nFabricant" +
              kNbsp + ": Namco (Midway license)\r\nNombre de boutons" + kNbsp + ": 1\r\nÉmulateur" +
              kNbsp + ": MAME 0.251\r\nPilote" + kNbsp + ": pacman\r\nÉtats sauvegardés" + kNbsp +
              ": 0"}},
    };
    return texts;
}

const LanguageTexts& ExpectedTexts() {
    // at() throws for a code that is not in the map. main has already stopped the program on an
    // unknown code in UseLanguage.
    return Expected().at(gLanguage);
}

// Texts that are the same in English and the language, or that are not the
// program's to translate (the MAME's name and version).
const QSet<QString>& SameInEnglish() {
    // "Version" and "MAME 0.251" read the same in German and French. The German info line
    // "Emulator: MAME 0.251" and the French "&Session" are the same words. English needs nothing,
    // since EveryTextIsTranslated skips it.
    static const std::map<std::string, QSet<QString>> same = {
        {"en", {}},
        {"de", {"Version", "Emulator: MAME 0.251", "MAME 0.251"}},
        {"fr", {"&Session", "Version", "MAME 0.251"}},
    };
    return same.at(gLanguage);
}

void CollectMenu(QMenu* menu, std::vector<MenuTexts>& menus) {
    // The menu's own entry is pushed before its sub-menus are visited, giving a pre-order walk:
    // "&Game", then "Run &with", then "&System Driver Flag".
    MenuTexts texts{menu->title(), {}};
    std::vector<QMenu*> submenus;
    for (QAction* action : menu->actions()) {
        // Separators carry no text, so they are left out of both the list and the comparison.
        if (action->isSeparator()) {
            continue;
        }
        texts.items.append(action->text());
        // A sub-menu is visited only after all of this menu's items are read. This keeps the
        // parent's item list whole before its children's lists follow.
        if (action->menu() != nullptr) {
            submenus.push_back(action->menu());
        }
    }
    menus.push_back(texts);
    for (QMenu* submenu : submenus) {
        CollectMenu(submenu, menus);
    }
}

std::vector<MenuTexts> MenusOf(FormTovrelo& window) {
    std::vector<MenuTexts> menus;
    // Only menu bar actions that own a menu are walked. A bare action on the bar adds no entry.
    for (QAction* action : window.MenuBar()->actions()) {
        if (action->menu() != nullptr) {
            CollectMenu(action->menu(), menus);
        }
    }
    return menus;
}

QStringList SettingsTextsOf(FormSettings& settings) {
    // The order must match LanguageTexts::settings: title, captions, the two buttons, then the two
    // headings.
    QStringList texts{settings.windowTitle()};
    // Every QLabel child is taken in findChildren order. A further label would lengthen the list
    // and fail the comparison.
    for (const QLabel* label : settings.findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    texts.append(settings.AddButton()->text());
    texts.append(settings.RemoveButton()->text());
    for (int column = 0; column < 2; ++column) {
        texts.append(settings.List()->model()->headerData(column, Qt::Horizontal).toString());
    }
    return texts;
}

// The letter after a single "&", folded for comparison; nothing when none.
std::optional<QString> Mnemonic(const QString& text) {
    // The loop stops one short of the end, because a trailing "&" has no letter after it.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') {
            continue;
        }
        // "&&" stands for a literal ampersand. Both characters are skipped, so "A&&B" has no
        // mnemonic, while "Run &with" gives "w".
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        // Case folding makes "&Set" and "&save" clash, matching how a mnemonic is typed without
        // regard to case.
        return QString(text[i + 1]).toCaseFolded();
    }
    return std::nullopt;
}

// The texts among which a mnemonic letter occurs more than once.
QStringList SharedMnemonics(const QStringList& texts) {
    // Ordered by folded letter. Texts without a mnemonic never enter it, so they cannot clash.
    std::map<QString, QStringList> byLetter;
    for (const QString& text : texts) {
        if (const auto letter = Mnemonic(text)) {
            byLetter[*letter].append(text);
        }
    }
    QStringList shared;
    for (const auto& [letter, owners] : byLetter) {
        if (owners.size() > 1) {
            // Each clash becomes one entry naming its owners, e.g. "&Set\tInsert / &Session" for
            // two texts on "s".
            shared.append(owners.join(QStringLiteral(" / ")));
        }
    }
    return shared;
}

std::string Join(const QStringList& texts) {
    // Joining into one std::string lets EXPECT_EQ against "" print every offending text on
    // failure.
    return texts.join(QStringLiteral("; ")).toStdString();
}

// Everything the windows show that the program words itself, in the order of
// the expected texts, from windows made under the translators now installed.
struct ShownTexts {
    std::vector<MenuTexts> menus;
    QStringList settings;
    QString filterLabel;
    QString statusTooltip;
    // The status text as actually formatted with the counts, not the format string.
    QString status;
    QString ready;
    QString about;
    QString info;
};

ShownTexts CollectShownTexts() {
    // A fresh fixture on each call, so two calls with different translators installed give sets
    // that can be compared entry by entry.
    MainWindowFixture fixture;
    // Gives pacman the listed facts, which the information window later shows.
    fixture.mame.SetListXml("pacman", kPacmanXml);
    FormTovrelo& window = fixture.Open();
    ShownTexts shown;
    shown.menus = MenusOf(window);
    {
        // The block destroys the settings window before the main window is closed.
        FormSettings settings(*fixture.app, &window);
        shown.settings = SettingsTextsOf(settings);
    }
    shown.filterLabel = window.findChild<CDynamicLabel*>()->LabelText();
    shown.statusTooltip = window.StatusBar()->Pane(0).tooltipText;
    shown.status = window.StatusText();
    // A separate status bar holding only the ready pane, so pane 0 is that pane and its text can
    // be read on its own.
    CStatusBarEx bar;
    bar.AddPane(kReadyPaneId, 0, 0, true);
    shown.ready = bar.Pane(0).text;
    // Records the caption that the About command passes to showMessage.
    window.showMessage = [&](const QString& caption, const QString&) { shown.about = caption; };
    window.OnCommand(kCommandAbout);
    MainWindowFixture::Settle();
    fixture.SelectGame(u"pacman");
    window.OnCommand(kCommandInfo);
    // If no information window is found, info stays empty and the tests comparing it fail.
    if (auto* info = window.findChild<FormInfo*>()) {
        shown.info = info->Text()->text();
    }
    fixture.Close();
    return shown;
}

QString DriversStatus(const QString& format, FormTovrelo& window) {
    // %1 takes the available count and %2 the shown count. E.g. "%1 drivers available, %2
    // displayed." with 6 and 6 gives "6 drivers available, 6 displayed."
    return format.arg(window.Model().CountAvailable()).arg(window.Model().ShownCount());
}

TEST(Language, TheMenusShowTheLanguageWithTheirMnemonics) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    EXPECT_EQ(MenusOf(window), ExpectedTexts().menus);
    EXPECT_EQ(window.findChild<CDynamicLabel*>()->LabelText(), ExpectedTexts().filterLabel);
    EXPECT_EQ(window.StatusBar()->Pane(0).tooltipText, ExpectedTexts().statusTooltip);
    EXPECT_EQ(window.StatusText(), DriversStatus(ExpectedTexts().driversStatus, window));
    // Toggling the system drivers switches the status to the games format. The counts are read
    // again from the model after the toggle.
    window.OnCommand(kCommandShowSystemDrivers);
    MainWindowFixture::Settle();
    EXPECT_EQ(window.StatusText(), DriversStatus(ExpectedTexts().gamesStatus, window));
    fixture.Close();
}

TEST(Language, NoTwoItemsOfAMenuShareAMnemonic) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    QStringList titles;
    for (QAction* action : window.MenuBar()->actions()) {
        titles.append(action->text());
        // Every menu bar title must have a mnemonic, or Alt could not open its menu.
        EXPECT_TRUE(Mnemonic(action->text())) << action->text().toStdString();
    }
    EXPECT_EQ(Join(SharedMnemonics(titles)), "") << "menu bar";
    for (const MenuTexts& menu : MenusOf(window)) {
        // Sub-menus are checked like the top menus, each on its own items only.
        EXPECT_EQ(Join(SharedMnemonics(menu.items)), "") << menu.title.toStdString();
    }
    fixture.Close();
}

// Alt and a title's letter open that menu; the letter of an item in an open
// menu chooses the item.
TEST(Language, MnemonicsOpenTheMenusAndChooseTheirItems) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    // The window must be active for Alt shortcuts to reach its menu bar.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QAction* action : window.MenuBar()->actions()) {
        const QString letter = Mnemonic(action->text()).value_or(QString());
        ASSERT_FALSE(letter.isEmpty());
        // keyClick takes a char, so the folded letter is upper-cased and narrowed to Latin-1, as
        // Alt with that letter is typed.
        QTest::keyClick(window.List(), letter[0].toUpper().toLatin1(), Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), action->menu());
        // Escape closes the menu, and the wait for no popup makes sure the next Alt goes to the
        // menu bar and not to the open menu.
        QTest::keyClick(action->menu(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    }
    QAction* showSystemDrivers = window.Action(kCommandShowSystemDrivers);
    const bool checked = showSystemDrivers->isChecked();
    const QString viewLetter = *Mnemonic(window.ViewMenu()->title());
    QTest::keyClick(window.List(), viewLetter[0].toUpper().toLatin1(), Qt::AltModifier);
    QTRY_COMPARE(QApplication::activePopupWidget(), window.ViewMenu());
    const QString itemLetter = *Mnemonic(showSystemDrivers->text());
    // Without Alt: in an open menu the plain letter chooses the item.
    QTest::keyClick(window.ViewMenu(), itemLetter[0].toLatin1());
    // Choosing the checkable item flips its check and closes the menu. The two waits check both.
    QTRY_COMPARE(showSystemDrivers->isChecked(), !checked);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    fixture.Close();
}

TEST(Language, TheSettingsWindowShowsTheLanguageWithoutSharedMnemonics) {
    MainWindowFixture fixture;
    FormTovrelo& window = fixture.Open();
    {
        // Scoped so the settings window is destroyed before the fixture closes the main window.
        FormSettings settings(*fixture.app, &window);
        const QStringList texts = SettingsTextsOf(settings);
        EXPECT_EQ(texts, ExpectedTexts().settings);
        EXPECT_EQ(Join(SharedMnemonics(texts)), "");
    }
    fixture.Close();
}

TEST(Language, TheInformationWindowAndTheStatusBarSpeakTheLanguage) {
    const ShownTexts shown = CollectShownTexts();
    EXPECT_EQ(shown.info, ExpectedTexts().info);
    EXPECT_EQ(shown.ready, ExpectedTexts().ready);
    EXPECT_EQ(shown.about, ExpectedTexts().about);
}

// Every text differs from its English original, unless it is known to be the
// same: a text shown without going through the translations, or one missing
// from them, shows here.
TEST(Language, EveryTextIsTranslated) {
    if (gLanguage == "en") {
        // English has no translation to compare against.
        GTEST_SKIP() << "English is the original";
    }
    const ShownTexts translated = CollectShownTexts();
    // Without translators the second collection is English. They are put back right away, so later
    // tests in this run still see the language.
    RemoveTranslations(*QCoreApplication::instance());
    const ShownTexts english = CollectShownTexts();
    InstallTranslations(*QCoreApplication::instance());

    std::vector<std::pair<QString, QString>> pairs;
    // Texts are paired by position, so the counts must match or every later pair would be
    // misaligned.
    ASSERT_EQ(translated.menus.size(), english.menus.size());
    for (std::size_t i = 0; i < english.menus.size(); ++i) {
        pairs.emplace_back(english.menus[i].title, translated.menus[i].title);
        ASSERT_EQ(translated.menus[i].items.size(), english.menus[i].items.size());
        for (qsizetype j = 0; j < english.menus[i].items.size(); ++j) {
            pairs.emplace_back(english.menus[i].items[j], translated.menus[i].items[j]);
        }
    }
    ASSERT_EQ(translated.settings.size(), english.settings.size());
    for (qsizetype i = 0; i < english.settings.size(); ++i) {
        pairs.emplace_back(english.settings[i], translated.settings[i]);
    }
    for (const auto& [a, b] : {std::pair{english.filterLabel, translated.filterLabel},
                               {english.statusTooltip, translated.statusTooltip},
                               {english.status, translated.status},
                               {english.ready, translated.ready},
                               {english.about, translated.about}}) {
        pairs.emplace_back(a, b);
    }
    // Split into the seven lines, so each line is checked on its own, e.g. "Year: 1980" against
    // "Jahr: 1980".
    const QStringList englishInfo = english.info.split(QStringLiteral("\r\n"));
    const QStringList translatedInfo = translated.info.split(QStringLiteral("\r\n"));
    ASSERT_EQ(englishInfo.size(), 7);
    ASSERT_EQ(translatedInfo.size(), englishInfo.size());
    for (qsizetype i = 0; i < englishInfo.size(); ++i) {
        pairs.emplace_back(englishInfo[i], translatedInfo[i]);
    }
    QStringList untranslated;
    for (const auto& [original, shown] : pairs) {
        // A text equal to its English original counts as untranslated unless SameInEnglish lists
        // it.
        if (original == shown && !SameInEnglish().contains(original)) {
            untranslated.append(original);
        }
    }
    EXPECT_EQ(Join(untranslated), "");
}

bool CommaLocaleActive() {
    char printed[16];
    // printf uses the C locale's decimal point, so 1.5 prints as "1,5" only when a German or
    // French locale is in effect.
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    return std::string(printed) == "1,5";
}

// Sizes are the program's own numbers, the same in every language.
TEST(Language, SizesKeepTheirPoint) {
    // For German or French without a comma locale, a point would prove nothing, so the test
    // reports the missing prerequisite instead of passing.
    if (gLanguage != "en" && !CommaLocaleActive()) {
        TOVRELO_MISSING_PREREQUISITE("the locale of the language " << gLanguage
                                                                   << " is not generated");
    }
    MainWindowFixture fixture;
    // 1536 bytes is 1536 / 1024 = 1.5 KB.
    fixture.mame.AddRom("mspacman", 1536);
    // 4404019 / 1048576 = 4.2 MB when rounded to one decimal.
    fixture.mame.AddRom("dkong", 4404019);
    fixture.Open();
    for (const auto& [shortName, size] :
         {std::pair{u"mspacman", u"1.5 KB"}, {u"dkong", u"4.2 MB"}}) {
        const int row = fixture.RowOf(shortName);
        ASSERT_GE(row, 0);
        EXPECT_EQ(fixture.window->Model().ShownSizeText(static_cast<std::size_t>(row)), size);
    }
    fixture.Close();
}

}  // namespace
}  // namespace tovrelo::test

namespace {

#ifdef _WIN32

// The user's language is a setting of the system, which Wine takes from the
// LANG it starts with (the test's environment); the C library's locale is
// named here, as a program that asks for the user's would get it.
void UseLanguage(const std::string& language) {
    // Windows locale names, with code page 1252 for German and French. "C" keeps English.
    static const std::map<std::string, const char*> locales = {
        {"en", "C"}, {"de", "German_Germany.1252"}, {"fr", "French_France.1252"}};
    const auto found = locales.find(language);
    if (found == locales.end()) {
        std::fprintf(stderr, "unknown language %s\n", language.c_str());
        // Exit code 2 stops the run before any test could look up an unknown language.
        std::exit(2);
    }
    // Names the C library's locale as a program asking for the user's locale would get it.
    std::setlocale(LC_ALL, found->second);
    tovrelo::test::gLanguage = language;
}

#else

// The environment a user of the language has: LANG alone names it.
void UseLanguage(const std::string& language) {
    // POSIX locale names. The German and French ones must be generated on the system for
    // SizesKeepTheirPoint to run.
    static const std::map<std::string, const char*> locales = {
        {"en", "C"}, {"de", "de_DE.UTF-8"}, {"fr", "fr_FR.UTF-8"}};
    const auto found = locales.find(language);
    if (found == locales.end()) {
        std::fprintf(stderr, "unknown language %s\n", language.c_str());
        std::exit(2);
    }
    // LC_ALL, LC_MESSAGES, LC_NUMERIC and LANGUAGE take precedence over LANG, so they are cleared
    // to leave LANG alone deciding.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE"}) {
        unsetenv(name);
    }
    setenv("LANG", found->second, 1);
    tovrelo::test::gLanguage = language;
}

#endif

}  // namespace

int main(int argc, char* argv[]) {
    // Runs on the offscreen platform unless the caller names another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    constexpr char kOption[] = "--language=";
    std::string language = "en";
    for (int i = 1; i < argc; ++i) {
        // sizeof kOption - 1 is the option's length without its terminating zero, so
        // "--language=de" yields "de". When the option is repeated, the last one wins.
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) == 0) {
            language = argv[i] + sizeof kOption - 1;
        }
    }
    // Also sets gLanguage, so the expected texts are looked up for the same language the
    // environment names.
    UseLanguage(language);
    QApplication application(argc, argv);
    // Installed once for the whole run. EveryTextIsTranslated removes them and installs them
    // again.
    tovrelo::InstallTranslations(application);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
