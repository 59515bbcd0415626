// An Apps.xml of at least 50 MB: some 2,600 executables whose paths run to
// nearly the system's limit, through folders named with the characters
// markup must escape and with UTF-8, loaded, searched and saved again.
//
// One deep folder holds the stub; the entries reach it through links
// apps/e00000, apps/e00001, ... so that every path is a different text.

#include <string>

#include "app/mame_application.h"
#include "platform/unicode.h"
#include "scale/scale_scenarios.h"
#include "scale/scale_support.h"
#include "text/text_functions.h"

namespace tovrelo::scale {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMinimumBytes = 50 * 1024 * 1024;
// Paths stay below PATH_MAX even with the stub's steering file names beside them.
constexpr std::size_t kLongestPath = 4000;
// Quotes take six bytes escaped: the more of them, the fewer executables make
// 50 MB, each of which is asked its version.
constexpr std::string_view kFolderPattern = "\"'\"'&\"'\"'<\"'\"'>\xC3\xBC";

struct Layout {
    fs::path root;
    std::string chain;  // the deep folders below each link
    int entries = 0;

    explicit Layout(const fs::path& scratch) : root(scratch / "apps") {
        std::string component;
        while (component.size() + kFolderPattern.size() <= 245) {
            component += kFolderPattern;
        }
        const std::size_t fixed = Link(0).string().size() + std::string_view("/mame").size();
        Require(fixed + component.size() + 1 < kLongestPath,
                "the scratch folder's path is too long");
        while (fixed + chain.size() + component.size() + 1 <= kLongestPath) {
            chain += "/" + component;
        }
        entries = static_cast<int>(kMinimumBytes / EscapedSize(Executable(0).string()) + 2);
    }

    fs::path Link(int entry) const {
        std::string name = std::to_string(100000 + entry);
        name[0] = 'e';
        return root / name;
    }
    fs::path Executable(int entry) const { return Link(entry).string() + chain + "/mame"; }

    // What a path takes in the file once escaped, without the markup around it.
    static std::uint64_t EscapedSize(std::string_view path) {
        std::uint64_t size = 0;
        for (const char byte : path) {
            size += byte == '&'                   ? 5
                    : byte == '<' || byte == '>'  ? 4
                    : byte == '"' || byte == '\'' ? 6
                                                  : 1;
        }
        return size;
    }
};

void MakeRegistry(const Layout& layout) {
    const fs::path target = layout.root / "c";
    InstallStubMame(target.string() + layout.chain);
    MameApplications applications(static_cast<std::size_t>(layout.entries));
    for (int entry = 0; entry < layout.entries; ++entry) {
        fs::create_directory_symlink("c", layout.Link(entry));
        applications[static_cast<std::size_t>(entry)].fullPath = PathText(layout.Executable(entry));
    }
    SaveApplications(applications, PathText(layout.root.parent_path() / "Apps.xml"));
    Require(fs::file_size(layout.root.parent_path() / "Apps.xml") >= kMinimumBytes,
            "Apps.xml came out smaller than 50 MB");
}

void CheckLoaded(const Layout& layout, const MameApplications& applications) {
    Require(applications.size() == static_cast<std::size_t>(layout.entries),
            "Apps.xml loaded " + std::to_string(applications.size()) + " executables, not " +
                std::to_string(layout.entries));
    for (int entry = 0; entry < layout.entries; ++entry) {
        const MameApplication& application = applications[static_cast<std::size_t>(entry)];
        Require(application.fullPath == PathText(layout.Executable(entry)), [&] {
            return "executable " + std::to_string(entry) + " came back with another path";
        });
        Require(application.versionNumber == 251, [&] {
            return "executable " + std::to_string(entry) + " did not tell its version";
        });
    }
}

std::u16string UpperAsciiCase(std::u16string text) {
    for (char16_t& unit : text) {
        unit = unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
    }
    return text;
}

}  // namespace

void RunRegistry(const fs::path& scratch, ScaleReport& report) {
    const Layout layout(scratch);
    const fs::path registry = scratch / "Apps.xml";
    report.Step("setup", [&] { RunInChild([&] { MakeRegistry(layout); }); });

    MameApplications applications;
    report.Step("load", [&] { LoadApplications(PathText(registry), applications); });
    CheckLoaded(layout, applications);

    const std::u16string last = PathText(layout.Executable(layout.entries - 1));
    int found = -1, foundFolded = -1;
    report.Step("find", [&] {
        found = FindApplicationByPath(applications, last);
        foundFolded = FindApplicationByPath(applications, UpperAsciiCase(last));
    });
    Require(found == layout.entries - 1 && foundFolded == found,
            "the last executable was not found by its path");

    const fs::path saved = scratch / "Apps-saved.xml";
    report.Step("save", [&] { SaveApplications(applications, PathText(saved)); });
    Require(SameContents(registry, saved), "the saved registry differs from the loaded one");

    report.SetResult(std::to_string(applications.size()) + " executables, paths of " +
                     std::to_string(layout.Executable(0).string().size()) + " bytes");
    report.SetInput(fs::file_size(registry), "of Apps.xml");
}

}  // namespace tovrelo::scale
