/*
 * Keeps the list of known MAME executables. Paths are loaded from an XML registry (apps, body,
 * then app elements with a FullPath attribute); files that are missing, or already listed under
 * the same path ignoring ASCII case, are dropped. Each executable's version comes from its version
 * resource or, for a non-PE file, from running it with -version. Saving builds the same XML,
 * writes it to a per-process staging file, reads those bytes back and replaces the registry with
 * them.
 */
#include "app/mame_application.h"

#include <chrono>

#include "app/file_helpers.h"
#include "markup/markup_document.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/unicode.h"
#include "platform/unique_names.h"
#include "text/file_version_info.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// A MAME answers "-version" at once; this only guards against one that hangs.
constexpr std::chrono::seconds kVersionQueryTimeLimit{10};

// A new entry gets only its path here; its version fields stay empty until ReadApplicationVersion
// runs.
void AddIfNew(std::u16string fullPath, MameApplications& applications) {
    if (!FileExists(fullPath) || FindApplicationByPath(applications, fullPath) != -1) {
        return;
    }
    applications.emplace_back().fullPath = std::move(fullPath);
}

// The app elements go under body, reached from the top through apps, the same path
// LoadApplicationPaths walks to read them back.
void BuildRegistryDocument(const MameApplications& applications, MarkupDocument& document) {
    document.SetDocumentText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    document.AddElement(u"apps");
    document.AddChildElement(u"head");
    document.IntoElement();
    document.AddChildElement(u"title", u"Applications");
    document.OutOfElement();
    document.AddChildElement(u"body");

    document.ResetPosition();
    document.FindElement(u"apps");
    document.IntoElement();
    document.FindElement(u"body");
    document.IntoElement();
    for (const auto& application : applications) {
        document.AddElement(u"app");
        document.SetAttribute(u"FullPath", application.fullPath);
    }
    document.OutOfElement();
}

// The document is written beside the registry first and only then put in its
// place, so that the bytes are the document's own and the old file survives
// any failure on the way. The name is the process's own: two instances saving
// together would otherwise read back each other's half-written staging file.
std::u16string StagingPathFor(std::u16string_view path) {
    // "dir/apps.xml" becomes "dir/.apps.xml.saving" plus the process's unique suffix. A path with
    // no separator is all name, so "apps.xml" becomes ".apps.xml.saving" plus the suffix.
    const std::size_t slash = path.rfind(platform::kPathSeparator);
    const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    std::u16string staging(path.substr(0, nameStart));
    staging += u'.';
    staging += path.substr(nameStart);
    staging += u".saving";
    staging += platform::UniqueNameSuffix();
    return staging;
}

// When there is no resource, nothing is set and the fields stay as ReadApplicationVersion cleared
// them.
bool ReadFromVersionResource(MameApplication& application) {
    FileVersionInfo info;
    if (!info.OpenVersionInfo(application.fullPath)) {
        return false;
    }
    application.productVersion = info.GetProductVersion();
    application.versionNumber = VersionNumberOf(application.productVersion);
    application.productName = info.GetProductName();
    application.fileDescription = info.GetFileDescription();
    info.CloseVersionInfo();
    return true;
}

// Works only on the text before the first '\n'. It skips leading whitespace and stops at the next,
// so "0.251 (mame0251)" gives "0.251", and empty output gives "".
std::u16string FirstWordOfFirstLine(std::string_view output) {
    const std::u16string line = platform::FromUtf8(output.substr(0, output.find('\n')));
    std::size_t begin = 0;
    while (begin < line.size() && IsCWhitespace(line[begin])) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < line.size() && !IsCWhitespace(line[end])) {
        ++end;
    }
    return line.substr(begin, end - begin);
}

// MAME builds without a version resource (all of them outside Windows) tell
// their version when asked: "0.251 (mame0251)".
void ReadFromVersionAnswer(MameApplication& application) {
    // The executable runs in its own directory with a ten-second limit; no answer leaves every
    // field empty.
    const auto output = platform::RunAndReadOutput({application.fullPath, u"-version"},
                                                   GetParentDirectory(application.fullPath, false),
                                                   kVersionQueryTimeLimit);
    if (!output) {
        return;
    }
    application.productVersion = FirstWordOfFirstLine(*output);
    if (application.productVersion.empty()) {
        return;
    }
    application.versionNumber = VersionNumberOf(application.productVersion);
    application.productName = u"MAME";
    application.fileDescription = u"MAME";
}

}  // namespace

// Only the entries added by this call have their versions read; entries already in the list keep
// theirs.
void LoadApplications(std::u16string_view applicationsFilePath, MameApplications& applications) {
    const std::size_t first = applications.size();
    LoadApplicationPaths(applicationsFilePath, applications);
    for (std::size_t i = first; i < applications.size(); ++i) {
        ReadApplicationVersion(applications[i]);
    }
}

void LoadApplicationPaths(std::u16string_view applicationsFilePath,
                          MameApplications& applications) {
    MarkupDocument document;
    // The load result is not checked; when the apps or body element is not found, nothing is
    // added.
    document.LoadFile(applicationsFilePath);
    document.ResetPosition();
    if (!document.FindElement(u"apps")) {
        return;
    }
    document.IntoElement();
    if (!document.FindElement(u"body")) {
        return;
    }
    document.IntoElement();
    while (document.FindElement(u"app")) {
        AddIfNew(document.GetAttribute(u"FullPath"), applications);
    }
    document.OutOfElement();
}

void SaveApplications(const MameApplications& applications,
                      std::u16string_view applicationsFilePath) {
    MarkupDocument document;
    BuildRegistryDocument(applications, document);
    const std::u16string staging = StagingPathFor(applicationsFilePath);
    const bool saved = document.SaveFile(staging);
    // The staging file is removed whether or not saving worked. Only bytes that were both saved
    // and read back replace the registry.
    const auto bytes = saved ? platform::ReadFileBytes(staging) : std::nullopt;
    platform::RemoveFile(staging);
    if (bytes) {
        platform::ReplaceFileContents(applicationsFilePath, *bytes);
    }
}

// Returns the first index whose path matches, folding only ASCII case, or -1 when none does.
int FindApplicationByPath(const MameApplications& applications, std::u16string_view path) {
    for (std::size_t i = 0; i < applications.size(); ++i) {
        if (EqualsIgnoringAsciiCase(applications[i].fullPath, path)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the first match. Entries whose version could not be read hold 0, so a query for 0 finds
// them.
int FindApplicationByVersion(const MameApplications& applications, std::int32_t versionNumber) {
    for (std::size_t i = 0; i < applications.size(); ++i) {
        if (applications[i].versionNumber == versionNumber) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ReadApplicationVersion(MameApplication& application) {
    application.productName.clear();
    application.fileDescription.clear();
    application.productVersion.clear();
    // All four fields are cleared first, so a failed lookup leaves no earlier version behind.
    application.versionNumber = 0;
    // A Windows executable speaks only through its resource: started here, it
    // would run under whatever the system lets handle Windows programs.
    if (!ReadFromVersionResource(application) && !IsPeImageFile(application.fullPath)) {
        ReadFromVersionAnswer(application);
    }
}

// Dots are dropped and the remaining text goes to TextToInt, so "0.251" becomes "0251" before it
// is converted.
std::int32_t VersionNumberOf(std::u16string_view productVersion) {
    std::u16string digits;
    digits.reserve(productVersion.size());
    for (const char16_t unit : productVersion) {
        if (unit != u'.') {
            digits.push_back(unit);
        }
    }
    return TextToInt(digits, false);
}

}  // namespace tovrelo
