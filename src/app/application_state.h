#pragma once
// The state every window shares: the program's file paths, the settings, the
// registry of MAME executables, the driver descriptions, the system-driver
// list and the icon files; loaded before the main window opens and saved
// after it has closed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/application_versions.h"
#include "app/driver_clones.h"
#include "app/driver_descriptions.h"
#include "app/known_machines.h"
#include "app/list_files.h"
#include "app/mame_application.h"
#include "app/settings_store.h"

namespace tovrelo {

class ApplicationState {
  public:
    SettingsStore settings;
    std::u16string programName;
    std::u16string programVersion;
    std::u16string programDirectory;  // ends in the separator
    std::u16string dataDirectory;     // ends in the separator
    std::u16string modulePath;
    std::u16string captureFilePath;
    std::u16string programLegalNotice;
    MameApplications applications;
    std::u16string applicationsFilePath;
    DriverDescriptions driverDescriptions;
    TextMap iconFiles;  // icon title to ".ico" path, filled by the catalogue refresh
    std::u16string driversFilePath;
    DriverClones driverClones;
    std::u16string clonesFilePath;
    SystemDriverSet systemDrivers;
    std::u16string systemDriversFilePath;
    // From the facts files: the machines of each MAME that are no games.
    KnownMachines knownMachines;
    std::int32_t lastRunWithCommandId = 50000;

    // Finds the running executable, chooses the data directory and loads the
    // registry, Drivers.lst, Clones.lst and System.lst from it.
    void Load();
    // The same with the data directory given (ending in the separator or not).
    void Load(std::u16string_view dataDirectory);

    // Load in two halves, so that the second may run on another thread: the
    // paths, the settings' file name and the registry (whose versions start
    // being read) first, then the three list files. Until the second half
    // has ended, nothing but it touches driverDescriptions, driverClones or
    // systemDrivers.
    // The reads of the versions may wait for something to ask for them, or
    // for StartApplicationVersionReads: at start-up each one is a whole run
    // of an executable, which would take a core from the first list.
    enum class VersionReads { kNow, kWhenAsked };
    void LoadRegistry(VersionReads reads = VersionReads::kNow);
    void LoadRegistry(std::u16string_view dataDirectory, VersionReads reads = VersionReads::kNow);
    void LoadLists();
    // The same, with afterClones called as soon as Clones.lst has been read,
    // before the other lists are.
    void LoadLists(const std::function<void()>& afterClones);
    // Starts the reads that are waiting, if any.
    void StartApplicationVersionReads();

    // Writes Apps.xml and System.lst. Drivers.lst and Clones.lst are the
    // settings window's.
    void Save() const;

    // The registry's names and versions are read in the background from
    // Load on; the entries hold their paths alone until they are collected.
    bool ApplicationVersionReadsWaiting() const { return versionReadsWaiting_; }
    // Reads still waiting to start are not ready.
    bool ApplicationVersionsReady() const {
        return !versionReadsWaiting_ && versionReader_.Ready();
    }
    // Waits for them (starting those still waiting) and fills the entries;
    // does nothing once they are in.
    void CollectApplicationVersions() {
        StartApplicationVersionReads();
        versionReader_.Collect(applications);
    }

    // The executable's directory when files can be written there and the
    // program is not an installed one, else the per-user data directory
    // (platform::UserDataDirectory), created here; the program directory
    // when that cannot be made either.
    static std::u16string ChooseDataDirectory(std::u16string_view programDirectory);

  private:
    void LoadRegistryFrom(std::u16string_view directory, VersionReads reads);

    ApplicationVersionReader versionReader_;
    bool versionReadsWaiting_ = false;
};

}  // namespace tovrelo
