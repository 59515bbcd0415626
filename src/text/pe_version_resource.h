#pragma once
// Finds the version resource of a Windows executable (PE32 or PE32+) by its
// headers, its section table and its resource directory, without loading or
// running anything.

#include <optional>
#include <string>

#include "text/pe_byte_source.h"

namespace tovrelo {

// True when the source starts with "MZ" and holds the "PE" signature, its file
// header and a PE32 or PE32+ optional header magic where the "MZ" header
// points: an image that Windows would load, whatever else it holds.
bool IsPeImage(const PeByteSource& source);

// The bytes of the first version resource (type 16, its first name, that
// name's first language), or nothing when the source is no executable, has no
// such resource or any structure on the way is damaged. At most 65535 bytes are
// returned: a version block's length is a 16-bit number.
std::optional<std::string> ReadPeVersionResource(const PeByteSource& source);

}  // namespace tovrelo
