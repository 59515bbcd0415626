#include "games/application_registration.h"

#include <utility>

#include "app/file_helpers.h"
#include "app/mame_application.h"
#include "platform/unicode.h"

namespace tovrelo {

bool CanRegisterApplication(const ApplicationState& state, const std::u16string& path) {
    // Apps.xml is UTF-8 text: a path that is not could not be written back,
    // and would name no file on the next start.
    return !path.empty() && !platform::HasLoneSurrogate(path) && FileExists(path) &&
           FindApplicationByPath(state.applications, path) < 0;
}

bool RegisterApplication(ApplicationState& state, const std::u16string& path,
                         const CaptureOptions& options) {
    if (!CanRegisterApplication(state, path)) {
        return false;
    }
    CaptureDriverDescriptions(path, state.captureFilePath, state.driverDescriptions, options);
    CaptureDriverClones(path, state.captureFilePath, state.driverClones, options);
    MameApplication added;
    added.fullPath = path;
    ReadApplicationVersion(added);
    state.applications.push_back(std::move(added));
    return true;
}

}  // namespace tovrelo
