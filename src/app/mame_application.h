#pragma once
// The registry of MAME executables: an ordered list of entries identified by
// the executable's full path, stored in Apps.xml as paths only. Names and
// versions are read afresh from the executables each time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovrelo {

struct MameApplication {
    std::u16string productName, fileDescription, productVersion, fullPath;
    std::int32_t versionNumber = 0;
};

using MameApplications = std::vector<MameApplication>;

// Appends the entries of the registry file whose executables exist and whose
// paths are not in the list yet; the list is not emptied first. A missing or
// unreadable file, or one without apps/body, leaves the list as it is.
void LoadApplications(std::u16string_view applicationsFilePath, MameApplications& applications);
// The same, but the entries appended hold their paths alone: their names and
// versions are left to ReadApplicationVersion.
void LoadApplicationPaths(std::u16string_view applicationsFilePath, MameApplications& applications);

// Rewrites the registry file in list order. The new file replaces the old one
// in one step, so a failed save leaves the previous registry as it was.
void SaveApplications(const MameApplications& applications,
                      std::u16string_view applicationsFilePath);

// The first entry whose path equals path with A-Z folded; -1 when none does.
int FindApplicationByPath(const MameApplications& applications, std::u16string_view path);

// The first entry with this version number; -1 when none has it.
int FindApplicationByVersion(const MameApplications& applications, std::int32_t versionNumber);

// Fills the names and version of an entry whose fullPath is set: from the
// executable's version resource when it has one, else from what it answers
// to "-version" (as MAME builds without a resource do). No answer leaves the
// texts empty and the number 0.
void ReadApplicationVersion(MameApplication& application);

// The product version with every "." removed, read as a signed decimal:
// "0.139" gives 139, "0.37b16" gives 37, "" gives 0.
std::int32_t VersionNumberOf(std::u16string_view productVersion);

}  // namespace tovrelo
