#pragma once
// Adding a MAME executable to the registry: the one sequence behind the
// settings window's "Add..." and the demo set-up.

#include <string>

#include "app/application_state.h"
#include "games/mame_capture.h"

namespace tovrelo {

// False for an empty or missing path, a path already registered (compared
// ignoring the case of A-Z) and a path whose name is not UTF-8, which the
// registry file cannot hold.
bool CanRegisterApplication(const ApplicationState& state, const std::u16string& path);

// Captures the driver descriptions and clones of the executable at `path`
// into the state's descriptions and clones, reads its version and appends it to the registry.
// Refuses (returns false, changes nothing) what CanRegisterApplication
// refuses. Saves nothing.
bool RegisterApplication(ApplicationState& state, const std::u16string& path,
                         const CaptureOptions& options = {});

}  // namespace tovrelo
