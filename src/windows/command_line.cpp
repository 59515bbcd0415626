/*
 * Parses the command line with Qt's parser before any application object exists and turns it into
 * one CommandLine value. That value holds an action, plus either a data directory to run with or
 * the exact bytes to print. Qt's own options are registered but hidden from the help, so the
 * parser accepts them instead of refusing them. Every refusal goes through Refuse, which escapes
 * control characters and undecodable bytes before they reach the terminal. FinishWithoutWindow
 * then prints that output and picks the exit code.
 */
#include "windows/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>

#include "app/named_data_directory.h"
#include "platform/file_system.h"
#include "platform/program_arguments.h"
#include "platform/terminal_output.h"
#include "platform/unicode.h"

namespace tovrelo {
namespace {

constexpr int kExitRefused = 2;

// The application object takes these itself; they are hidden from the help.
const char* const kQtOptionsWithValue[] = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
    "style",           "stylesheet",         "session",       "display", "geometry",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "title",   "name",
};
const char* const kQtOptionsWithoutValue[] = {
    "reverse", "widgetcount", "nograb", "dograb", "sync",
};

// Lone surrogates stand for the bytes of a name that is not valid UTF-8;
// QString holds them as they are (fromUtf16 would drop a leading BOM).
QString FromU16(const std::u16string& text) {
    // Copies the UTF-16 units one for one, so a lone surrogate from an undecodable name is kept
    // rather than replaced.
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::string ToOutput(const QString& text) {
    return platform::ToNativeBytes(text.toStdU16String());
}

// A name in a message shows control characters (C0, DEL and C1) and bytes
// that are not UTF-8 as \xNN, rather than letting them act on the terminal.
std::u16string Printable(std::u16string_view text) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string printable;
    for (const char16_t unit : text) {
        // C0 controls are the units below 0x20; DEL and the C1 block are 0x7F through 0x9F.
        const bool control = unit < 0x20 || (unit >= 0x7f && unit < 0xa0);
        // Each unit in this range carries one undecodable byte in its low eight bits, which the
        // mask below recovers; for example, U+DCE9 prints as \xe9.
        const bool notUtf8 = unit >= 0xdc80 && unit <= 0xdcff;  // one byte each
        if (control || notUtf8) {
            // Every control unit is below 0x100, so for those the low byte is the unit itself; for
            // example, ESC (0x1B) prints as \x1b.
            const unsigned value = unit & 0xff;
            printable += u"\\x";
            printable.push_back(kHex[value >> 4]);
            printable.push_back(kHex[value & 0xf]);
        } else {
            printable.push_back(unit);
        }
    }
    return printable;
}

QString ProgramName(const QStringList& arguments) {
    QString name = arguments.isEmpty() ? QString() : arguments.first();
#ifdef _WIN32
    // On Windows either slash can end the directory part; when there is none, lastIndexOf returns
    // -1 and mid(0) keeps the whole name.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
#else
    name = name.mid(name.lastIndexOf(u'/') + 1);
#endif
    // An empty or absent argv[0] falls back to the fixed name, so messages still name a program.
    return name.isEmpty() ? QStringLiteral("tovrelo") : name;
}

// The reason may quote what the user typed.
CommandLine Refuse(const QStringList& arguments, const QString& reason) {
    // The program name comes from argv[0] and is escaped the same way as the reason, so it cannot
    // act on the terminal either.
    const QString program = FromU16(Printable(ProgramName(arguments).toStdU16String()));
    CommandLine refused;
    refused.action = CommandLine::Action::kRefuse;
    refused.output = ToOutput(
        program + QStringLiteral(": ") + FromU16(Printable(reason.toStdU16String())) + u'\n' +
        QStringLiteral("Try '") + program + QStringLiteral(" --help' for more information.\n"));
    return refused;
}

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and ends.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the program's version and ends.")};
    QCommandLineOption dataDirectory{
        QStringLiteral("data-dir"),
        QStringLiteral("Keeps Tovrelo.ini, Apps.xml, Drivers.lst, Clones.lst and System.lst in "
                       "<directory> instead of the usual place; a missing directory is created "
                       "when its parent exists."),
        QStringLiteral("directory")};
};

void AddOptions(QCommandLineParser& parser, const Options& options) {
    parser.setApplicationDescription(QStringLiteral(
        "A front-end for the MAME arcade emulator: the installed games of every registered\n"
        "MAME in one sorted list, filtered as you type."));
    // Makes -style and -platform parse as long options with a single dash, not as bundles of
    // one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.dataDirectory);
    for (const char* name : kQtOptionsWithValue) {
        // Each of these options takes a value, so "-style fusion" consumes "fusion" instead of
        // leaving it as a positional argument, which would be refused.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtOptionsWithoutValue) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString HelpText(const QStringList& arguments, const QCommandLineParser& parser) {
    // The parser's own text names the program from the application object,
    // which does not exist yet; its usage line is replaced.
    QString text = parser.helpText();
    // Everything from the first newline on is kept, because the description and the option list
    // follow the parser's usage line.
    const qsizetype lineEnd = text.indexOf(u'\n');
    return QStringLiteral("Usage: ") + ProgramName(arguments) + QStringLiteral(" [options]") +
           text.mid(lineEnd);
}

}  // namespace

QStringList ArgumentsFromNative(int argc, const char* const* argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(FromU16(platform::FromNativeBytes(argv[i])));
    }
    return arguments;
}

QStringList ProgramArguments(int argc, const char* const* argv) {
    QStringList arguments;
    for (const std::u16string& argument : platform::ProgramArguments(argc, argv)) {
        arguments.append(FromU16(argument));
    }
    return arguments;
}

CommandLine ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const Options options;
    AddOptions(parser, options);
    // Unknown options and missing values end here, with the parser's own message as the reason.
    if (!parser.parse(arguments)) {
        return Refuse(arguments, parser.errorText());
    }
    CommandLine commandLine;
    // Help is checked first, so it wins over version and over everything after it, including a bad
    // --data-dir, which is never looked at.
    if (parser.isSet(options.help)) {
        commandLine.action = CommandLine::Action::kShowHelp;
        commandLine.output = ToOutput(HelpText(arguments, parser));
        return commandLine;
    }
    if (parser.isSet(options.version)) {
        commandLine.action = CommandLine::Action::kShowVersion;
        commandLine.output = ToOutput(QCoreApplication::applicationName() + u' ' +
                                      QCoreApplication::applicationVersion() + u'\n');
        return commandLine;
    }
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
        return Refuse(arguments, QStringLiteral("Unexpected argument '") + extra.first() +
                                     QStringLiteral("'."));
    }
    if (parser.isSet(options.dataDirectory)) {
        // When --data-dir is given more than once, the last value counts.
        const std::u16string name = parser.values(options.dataDirectory).last().toStdU16String();
        const NamedDataDirectory named = UseNamedDataDirectory(name);
        // An empty directory is how UseNamedDataDirectory reports failure; errorNumber gives the
        // reason shown in the message.
        if (named.directory.empty()) {
            return Refuse(arguments, QStringLiteral("Cannot keep the files in '") + FromU16(name) +
                                         QStringLiteral("': ") +
                                         FromU16(platform::ErrorMessage(named.errorNumber)) + u'.');
        }
        commandLine.dataDirectory = named.directory;
    }
    return commandLine;
}

int FinishWithoutWindow(const CommandLine& commandLine) {
    const bool refused = commandLine.action == CommandLine::Action::kRefuse;
    // The second argument is true only for a refusal; help and version are written with it false.
    platform::WriteToTerminal(commandLine.output, refused);
    return refused ? kExitRefused : 0;
}

}  // namespace tovrelo
