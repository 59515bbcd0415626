// Registers a MAME executable in a Tovrelo data directory without opening a
// window: appends it to Apps.xml and captures its driver list into
// Drivers.lst and its clones into Clones.lst, as the settings window's
// "Add..." does, then its machine facts into their own file (which the
// settings window leaves to the background). Used to prepare the demo
// installation and the end-to-end test.
//
// Usage: register_mame DATA_DIRECTORY MAME_EXECUTABLE
// Exits 0 when the executable is registered (now or already), 1 otherwise.

#include <cstdio>

#include "app/application_state.h"
#include "app/list_files.h"
#include "app/machine_facts_file.h"
#include "app/mame_application.h"
#include "games/application_registration.h"
#include "games/machine_facts_capture.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "platform/user_directories.h"

namespace {

// What a later start will read, so that a save that failed is reported.
tovrelo::MameApplications LoadedApplications(const tovrelo::ApplicationState& state) {
    tovrelo::MameApplications applications;
    tovrelo::LoadApplications(state.applicationsFilePath, applications);
    return applications;
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tovrelo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: register_mame DATA_DIRECTORY MAME_EXECUTABLE\n");
        return 1;
    }
    ApplicationState state;
    state.Load(platform::FromUtf8(argv[1]));
    // The program drops a MAME registered by a relative path, which names
    // another file from every other working folder.
    const std::u16string path = platform::AbsolutePath(platform::FromUtf8(argv[2]));
    if (FindApplicationByPath(state.applications, path) >= 0) {
        return 0;
    }
    if (!RegisterApplication(state, path)) {
        std::fprintf(stderr, "register_mame: cannot register %s\n", argv[2]);
        return 1;
    }
    platform::RemoveFile(state.captureFilePath);
    SaveApplications(state.applications, state.applicationsFilePath);
    if (!WriteKeyValues(state.driverDescriptions, state.driversFilePath) ||
        !WriteKeyValues(state.driverClones, state.clonesFilePath) ||
        FindApplicationByPath(LoadedApplications(state), path) < 0) {
        std::fprintf(stderr, "register_mame: cannot write to %s\n", argv[1]);
        return 1;
    }
    // Without its facts MAME still runs every game; the program asks again.
    const bool facts = CaptureMachineFacts(path, MachineFactsPath(state.dataDirectory, path)) ==
                       FactsCapture::kCaptured;
    std::printf("Registered %s (%zu drivers%s)\n", argv[2], state.driverDescriptions.size(),
                facts ? ", machine facts kept" : ", no machine facts");
    return 0;
}
