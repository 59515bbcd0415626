#include <QApplication>
#include <QIcon>

#include "windows/tovrelo_app.h"

int main(int argc, char* argv[]) {
    // The list files and the first catalogue need no display: they are read
    // while Qt connects to it and the main window is made.
    tovrelo::CTovreloApp app;
    app.StartLoading();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tovrelo"));
    QApplication::setApplicationVersion(QStringLiteral(TOVRELO_VERSION_TEXT));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/tovrelo-128.png")));
    return app.InitInstance();
}
