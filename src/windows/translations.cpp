#include "windows/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>

namespace tovrelo {
namespace {

constexpr char kTranslationsFolder[] = ":/i18n/";
constexpr char kTranslatorName[] = "tovreloTranslator";

QString ProgramTranslationFile(const QString& language) {
    // For "de" this gives ":/i18n/tovrelo_de.qm".
    return QLatin1String(kTranslationsFolder) + QStringLiteral("tovrelo_") + language +
           QStringLiteral(".qm");
}

// "de-AT" and "de_AT" alike give "de".
QString LanguageOf(const QString& uiLanguage) {
    return uiLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

void AddTranslator(QCoreApplication& application, const QString& file, const QString& directory) {
    auto* translator = new QTranslator(&application);
    // A file that fails to load, such as a Qt translation not installed for the language, leaves
    // only that translator out.
    if (!translator->load(file, directory)) {
        delete translator;
        return;
    }
    translator->setObjectName(QLatin1String(kTranslatorName));
    QCoreApplication::installTranslator(translator);
}

}  // namespace

QString ChooseLanguage(const QLocale& locale) {
    for (const QString& uiLanguage : locale.uiLanguages()) {
        const QString language = LanguageOf(uiLanguage);
        // English or "c" ends the search even when a later language has a file, so the program
        // stays in its own texts.
        if (language == QLatin1String("en") || language == QLatin1String("c")) {
            return {};
        }
        // Only languages with a program file count, so a language that Qt alone translates is
        // passed over.
        if (QFile::exists(ProgramTranslationFile(language))) {
            return language;
        }
    }
    return {};
}

QString InstallTranslations(QCoreApplication& application, const QLocale& locale) {
    const QString language = ChooseLanguage(locale);
    if (language.isEmpty()) {
        return language;
    }
    // Qt's own first, so that the program's texts win where both have one.
    AddTranslator(application, QStringLiteral("qtbase_") + language,
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // With no directory, the file name is loaded as given, here a resource path.
    AddTranslator(application, ProgramTranslationFile(language), QString());
    return language;
}

void RemoveTranslations(QCoreApplication& application) {
    // Only direct children of the application with this object name are taken, which are the
    // translators AddTranslator installed.
    const auto translators = application.findChildren<QTranslator*>(QLatin1String(kTranslatorName),
                                                                    Qt::FindDirectChildrenOnly);
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace tovrelo
