/*
 * Implements the test savers. Each one wraps the program's own save call for one of the five files
 * and fills it with numbered items whose names carry the version, so that versions 0 and 1 differ.
 * OlderFile and NewContent run a saver in a fresh temporary directory and read back what it wrote.
 * This gives the tests the exact old and new bytes to compare against.
 */
#include "file_savers.h"

#include <iterator>
#include <string>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "app/mame_application.h"
#include "app/settings_store.h"
#include "platform/unicode.h"
#include "support/temporary_directory.h"

namespace tovrelo::test {
namespace {

// For example, Numbered("drv", 1, 3) gives u"drv1_3".
std::u16string Numbered(std::string_view stem, int version, int index) {
    return platform::FromUtf8(std::string(stem) + std::to_string(version) + "_" +
                              std::to_string(index));
}

// Only the one key differs between versions: version 0 writes 10 and version 1 writes -123456. The
// entry count is ignored here.
void SaveSettings(std::u16string_view path, int version, int /*entries*/) {
    SettingsStore store;
    store.settingsFilePath = std::u16string(path);
    store.WriteInt(u"Windows", u"MainLeft", version == 0 ? 10 : -123456);
}

void SaveRegistry(std::u16string_view path, int version, int entries) {
    MameApplications applications(static_cast<std::size_t>(entries));
    // Each application's path holds a non-ASCII letter, so the saved list carries multi-byte
    // UTF-8.
    for (int i = 0; i < entries; ++i) {
        applications[static_cast<std::size_t>(i)].fullPath =
            Numbered("/opt/mame/\u00E9dition_", version, i) + u"/mame";
    }
    SaveApplications(applications, path);
}

void SaveDrivers(std::u16string_view path, int version, int entries) {
    DriverDescriptions descriptions;
    for (int i = 0; i < entries; ++i) {
        descriptions.emplace(Numbered("drv", version, i),
                             Numbered("Game \u65E5\u672C (Midway) ", version, i));
    }
    WriteKeyValues(descriptions, path);
}

void SaveClones(std::u16string_view path, int version, int entries) {
    DriverClones clones;
    for (int i = 0; i < entries; ++i) {
        clones.emplace(Numbered("clone", version, i), Numbered("parent", version, i));
    }
    WriteKeyValues(clones, path);
}

void SaveSystemDrivers(std::u16string_view path, int version, int entries) {
    SystemDriverSet set;
    for (int i = 0; i < entries; ++i) {
        set.Add(Numbered("/roms/system_", version, i) + u".zip");
    }
    set.Save(path);
}

}  // namespace

// The file names match the ones the program uses, so the saves write where the program would.
const FileSaver kFileSavers[5] = {
    {"Tovrelo.ini", SaveSettings}, {"Apps.xml", SaveRegistry},        {"Drivers.lst", SaveDrivers},
    {"Clones.lst", SaveClones},    {"System.lst", SaveSystemDrivers},
};

std::string UnrelatedSettings(int entries) {
    // Each line is "Key<i>=" plus 40 letters and CRLF. For 1000 entries that is about 48 KB.
    std::string text = "[Other]\r\n";
    for (int i = 0; i < entries; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    }
    return text;
}

// nullopt tells "no file" apart from an empty file.
std::optional<std::string> FileBytes(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) {
        return std::nullopt;
    }
    return ReadBytes(path);
}

std::size_t EntryCount(const std::filesystem::path& directory) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(directory), {}));
}

// The previous file matters because the settings save keeps the lines it finds.
std::string NewContent(const FileSaver& saver, const std::optional<std::string>& previous,
                       int entries) {
    TemporaryDirectory dir;
    if (previous) {
        WriteBytes(dir.Path() / saver.fileName, *previous);
    }
    saver.save(dir.Text(saver.fileName), 1, entries);
    return ReadBytes(dir.Path() / saver.fileName);
}

std::string OlderFile(const FileSaver& saver, int entries) {
    TemporaryDirectory source;
    // The seeded text is in INI form: a comment line and a [Show] section with one key.
    WriteBytes(source.Path() / saver.fileName, "; kept by hand\r\n[Show]\r\nSystemDrivers=0\r\n");
    saver.save(source.Text(saver.fileName), 0, entries);
    return ReadBytes(source.Path() / saver.fileName);
}

}  // namespace tovrelo::test
