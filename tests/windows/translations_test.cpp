// Which language the program takes from a locale: the first of the locale's
// languages that it has texts for, English when an English one comes first.
#include "windows/translations.h"

#include <gtest/gtest.h>

namespace tovrelo {
namespace {

TEST(ChooseLanguage, TakesTheLocalesLanguageWhenTheProgramHasIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE", "de"}, {"de_AT", "de"}, {"de_CH", "de"}, {"fr_FR", "fr"}, {"fr_CA", "fr"},
        {"en_US", ""},   {"en_GB", ""},   {"es_ES", ""},   {"ja_JP", ""},   {"C", ""},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(ChooseLanguage(QLocale(QString::fromLatin1(locale))).toStdString(), language)
            << locale;
    }
}

}  // namespace
}  // namespace tovrelo
