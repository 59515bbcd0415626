#include "file_savers.h"

#include <string>

#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "app/mame_application.h"
#include "app/settings_store.h"
#include "platform/unicode.h"

namespace tovrelo::test {
namespace {

std::u16string Numbered(std::string_view stem, int version, int index) {
    return platform::FromUtf8(std::string(stem) + std::to_string(version) + "_" +
                              std::to_string(index));
}

void SaveSettings(std::u16string_view path, int version, int /*entries*/) {
    SettingsStore store;
    store.settingsFilePath = std::u16string(path);
    store.WriteInt(u"Windows", u"MainLeft", version == 0 ? 10 : -123456);
}

void SaveRegistry(std::u16string_view path, int version, int entries) {
    MameApplications applications(static_cast<std::size_t>(entries));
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
    SaveDriverDescriptions(descriptions, path);
}

void SaveClones(std::u16string_view path, int version, int entries) {
    DriverClones clones;
    for (int i = 0; i < entries; ++i) {
        clones.emplace(Numbered("clone", version, i), Numbered("parent", version, i));
    }
    SaveDriverClones(clones, path);
}

void SaveSystemDrivers(std::u16string_view path, int version, int entries) {
    SystemDriverSet set;
    for (int i = 0; i < entries; ++i) {
        set.Add(Numbered("/roms/system_", version, i) + u".zip");
    }
    set.Save(path);
}

}  // namespace

const FileSaver kFileSavers[5] = {
    {"Tovrelo.ini", SaveSettings}, {"Apps.xml", SaveRegistry},        {"Drivers.lst", SaveDrivers},
    {"Clones.lst", SaveClones},    {"System.lst", SaveSystemDrivers},
};

std::string UnrelatedSettings(int entries) {
    std::string text = "[Other]\r\n";
    for (int i = 0; i < entries; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::string(40, 'v') + "\r\n";
    }
    return text;
}

}  // namespace tovrelo::test
