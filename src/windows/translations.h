#pragma once
// The program speaks the user's language: its own texts from the translations
// built into it, and Qt's texts (file chooser, standard buttons, the filter
// box's context menu) from Qt's translations where they are installed.

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace tovrelo {

// The language of the first of the locale's user-interface languages that the
// program has texts for; "" for English (the texts it is written in), also
// when an English language comes first.
QString ChooseLanguage(const QLocale& locale);

// Installs the translators for the system's language on the application;
// nothing for English. Gives the language installed.
QString InstallTranslations(QCoreApplication& application,
                            const QLocale& locale = QLocale::system());

// Removes the translators installed above, so that new texts come in English.
void RemoveTranslations(QCoreApplication& application);

}  // namespace tovrelo
