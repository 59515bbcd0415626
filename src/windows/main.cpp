#include <QApplication>
#include <QIcon>

#include "windows/command_line.h"
#include "windows/tovrelo_app.h"
#include "windows/translations.h"

int main(int argc, char* argv[]) {
    QApplication::setApplicationName(QStringLiteral("Tovrelo"));
    QApplication::setApplicationVersion(QStringLiteral(TOVRELO_VERSION_TEXT));
    const tovrelo::CommandLine commandLine =
        tovrelo::ReadCommandLine(tovrelo::ProgramArguments(argc, argv));
    if (commandLine.action != tovrelo::CommandLine::Action::kRun) {
        return tovrelo::FinishWithoutWindow(commandLine);
    }
    // The list files and the first catalogue need no display: they are read
    // while Qt connects to it and the main window is made.
    tovrelo::CTovreloApp app;
    app.StartLoading(commandLine.dataDirectory);
    QApplication application(argc, argv);
    tovrelo::InstallTranslations(application);
    QApplication::setDesktopFileName(QStringLiteral(TOVRELO_APP_ID));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/tovrelo-128.png")));
    return app.InitInstance(commandLine.dataDirectory);
}
