#include <QApplication>
#include <QIcon>

#include "windows/tovrelo_app.h"
#include "windows/translations.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    tovrelo::InstallTranslations(application);
    QApplication::setApplicationName(QStringLiteral("Tovrelo"));
    QApplication::setApplicationVersion(QStringLiteral(TOVRELO_VERSION_TEXT));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/tovrelo-128.png")));
    tovrelo::CTovreloApp app;
    return app.InitInstance();
}
