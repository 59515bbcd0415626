#include "app/application_state.h"

#include <tuple>

#include "app/file_helpers.h"
#include "app/leftover_saves.h"
#include "platform/file_system.h"
#include "platform/user_directories.h"

namespace tovrelo {
namespace {

std::u16string WithSeparator(std::u16string_view directory) {
    std::u16string text(directory);
    if (!text.empty() && text.back() != platform::kPathSeparator) {
        text.push_back(platform::kPathSeparator);
    }
    return text;
}

// An installed program keeps its files per user, even for a user who could
// write to the program's directory.
#ifdef _WIN32
// The installer puts its uninstaller beside the program; a portable copy (the
// zip) has none. Program Files is no sign: it is writable for some users.
bool IsInstalledLayout(std::u16string_view programDirectory) {
    return FileExists(WithSeparator(programDirectory) + u"Uninstall.exe");
}
constexpr char16_t kUserDataFolder[] = u"Tovrelo";
#else
// The install rules put the desktop entry under <prefix>/share beside
// <prefix>/bin.
bool IsInstalledLayout(std::u16string_view programDirectory) {
    return FileExists(WithSeparator(programDirectory) + u"../share/applications/" TOVRELO_APP_ID
                                                        ".desktop");
}
constexpr char16_t kUserDataFolder[] = u"tovrelo";
#endif

}  // namespace

std::u16string ApplicationState::ChooseDataDirectory(std::u16string_view programDirectory) {
    if (programDirectory.empty() ||
        (platform::IsWritableDirectory(programDirectory) && !IsInstalledLayout(programDirectory))) {
        return std::u16string(programDirectory);
    }
    const std::u16string userDirectory = platform::UserDataDirectory(kUserDataFolder);
    if (!userDirectory.empty() && platform::CreateDirectories(userDirectory)) {
        return userDirectory;
    }
    return std::u16string(programDirectory);
}

void ApplicationState::Load() {
    LoadRegistry();
    LoadLists();
}

void ApplicationState::Load(std::u16string_view directory) {
    LoadRegistry(directory);
    LoadLists();
}

void ApplicationState::LoadRegistry(VersionReads reads) {
    std::tie(modulePath, programDirectory) = GetModulePaths();
    LoadRegistryFrom(ChooseDataDirectory(programDirectory), reads);
}

void ApplicationState::LoadRegistry(std::u16string_view directory, VersionReads reads) {
    std::tie(modulePath, programDirectory) = GetModulePaths();
    LoadRegistryFrom(WithSeparator(directory), reads);
}

void ApplicationState::StartApplicationVersionReads() {
    if (versionReadsWaiting_) {
        versionReadsWaiting_ = false;
        versionReader_.Start(applications);
    }
}

void ApplicationState::LoadRegistryFrom(std::u16string_view directory, VersionReads reads) {
    // Our executables carry no version resource on every system, so the build
    // says what the program is.
    programName = u"Tovrelo";
    programVersion = u"" TOVRELO_VERSION_TEXT;
    programLegalNotice = u"" TOVRELO_LEGAL_NOTICE_TEXT;

    dataDirectory = directory;
    settings.settingsFilePath = dataDirectory + u"Tovrelo.ini";
    applicationsFilePath = dataDirectory + u"Apps.xml";
    driversFilePath = dataDirectory + u"Drivers.lst";
    clonesFilePath = dataDirectory + u"Clones.lst";
    systemDriversFilePath = dataDirectory + u"System.lst";
    captureFilePath = dataDirectory + u"Output.tmp";

    RemoveLeftoverSaves(dataDirectory);
    LoadApplicationPaths(applicationsFilePath, applications);
    versionReadsWaiting_ = true;
    if (reads == VersionReads::kNow) {
        StartApplicationVersionReads();
    }
}

void ApplicationState::LoadLists() {
    LoadLists([] {});
}

void ApplicationState::LoadLists(const std::function<void()>& afterClones) {
    // One after the other: side by side, the two lists only took turns at the
    // heap with the listing of the ROM folders, which the first list waits for.
    LoadDriverClones(clonesFilePath, driverClones);
    afterClones();
    LoadDriverDescriptions(driversFilePath, driverDescriptions);
    systemDrivers.Load(systemDriversFilePath);
    knownMachines.LoadSummaries(dataDirectory, applications);
}

void ApplicationState::Save() const {
    SaveApplications(applications, applicationsFilePath);
    systemDrivers.Save(systemDriversFilePath);
}

}  // namespace tovrelo
