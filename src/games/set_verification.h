#pragma once
// MAME's own verdict on one set (-verifyroms), for the information window's
// Verify: what the audit says is MAME's way of judging, and this is MAME.

#include <string>
#include <string_view>

#include "games/mame_capture.h"

namespace tovrelo {

// Runs "-verifyroms <name>" in the executable's directory, as the other
// queries run, and returns what MAME printed, trimmed; "" when it printed
// nothing (a set it cannot see) or did not answer in time.
std::u16string VerifySet(std::u16string_view executablePath, std::u16string_view name,
                         std::u16string_view captureFilePath, const CaptureOptions& options = {});

}  // namespace tovrelo
