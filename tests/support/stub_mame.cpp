/*
 * Sets up a stub MAME folder inside a test's temporary directory and reads back what the stub
 * logged. Every setter is a Write of one file below the folder, and the stub reads those files
 * when it runs. Switches are files named by SwitchFileName, and Clear removes them. The log
 * readers split the stub's log files into lines.
 */
#include "support/stub_mame.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/unicode.h"

namespace tovrelo::test {
namespace {

namespace fs = std::filesystem;

const char* SwitchFileName(StubSwitch which) {
    switch (which) {
        case StubSwitch::kHang:
            return "hang";
        case StubSwitch::kExitCode:
            return "exit-code";
        case StubSwitch::kHuge:
            return "huge";
        case StubSwitch::kGarbage:
            return "garbage";
        case StubSwitch::kLinger:
            return "linger";
        case StubSwitch::kDelay:
            return "delay";
        case StubSwitch::kHeld:
            return "held";
        case StubSwitch::kGrandchild:
            return "grandchild";
        case StubSwitch::kCrash:
            return "crash";
    }
    // Reached only for a value outside the enumeration.
    return "";
}

std::vector<std::string> LinesOf(const fs::path& path) {
    // A missing file gives no lines; binary mode keeps any carriage returns inside the lines.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A name given in UTF-8; the narrow form of a path is the ANSI code page's on
// Windows.
fs::path FolderName(std::string_view folder) {
#ifdef _WIN32
    return fs::path(std::u8string(folder.begin(), folder.end()));
#else
    return fs::path(folder);
#endif
}

}  // namespace

fs::path StubMameBinary() {
#ifdef TOVRELO_STUB_MAME_PATH
    // The build sets this macro; without it the path is empty, and the constructor throws.
    return TOVRELO_STUB_MAME_PATH;
#else
    return {};
#endif
}

StubMame::StubMame(const TemporaryDirectory& directory, std::string_view folder)
    : folder_(directory.Path() / FolderName(folder)) {
    fs::create_directories(folder_);
    const fs::path binary = StubMameBinary();
    // overwrite_existing lets a second StubMame on the same folder replace the executable already
    // there.
    if (binary.empty() ||
        !fs::copy_file(binary, Executable(), fs::copy_options::overwrite_existing)) {
        throw std::runtime_error("the stub MAME was not built");
    }
    // Adds owner read, write and execute, so the copy can be run whatever mode it was copied with.
    fs::permissions(Executable(), fs::perms::owner_all, fs::perm_options::add);
}

std::u16string StubMame::ExecutableText() const {
    return PathText(Executable());
}

std::u16string StubMame::DirectoryText() const {
    return PathText(folder_);
}

void StubMame::Write(std::string_view relativePath, std::string_view bytes) const {
    const fs::path path = folder_ / relativePath;
    // Creates the folders the relative path names, such as "listxml" when SetListXml("pacman",
    // ...) writes listxml/pacman.xml.
    fs::create_directories(path.parent_path());
    WriteBytes(path, bytes);
}

void StubMame::SetListXml(std::string_view shortName, std::string_view xml) const {
    Write("listxml/" + std::string(shortName) + ".xml", xml);
}

void StubMame::Set(StubSwitch which, std::string_view value) const {
    Write(SwitchFileName(which), value);
}

void StubMame::Clear(StubSwitch which) const {
    std::error_code ignored;
    fs::remove(folder_ / SwitchFileName(which), ignored);
}

void StubMame::AddRom(std::string_view shortName, std::size_t size,
                      std::string_view romFolder) const {
    // The file holds size bytes of 'z' and has no zip structure.
    Write(std::string(romFolder) + "/" + std::string(shortName) + ".zip", std::string(size, 'z'));
}

std::vector<std::string> StubMame::PlayLog() const {
    return LinesOf(folder_ / "play.log");
}

std::vector<std::string> StubMame::CommandLog() const {
    return LinesOf(folder_ / "command-lines.log");
}

std::vector<unsigned long> StubMame::ProcessIds() const {
    std::vector<unsigned long> ids;
    for (const std::string& line : LinesOf(folder_ / "pids.log")) {
        // Blank lines are skipped; strtoul gives 0 for a line that holds no number.
        if (!line.empty()) {
            ids.push_back(std::strtoul(line.c_str(), nullptr, 10));
        }
    }
    return ids;
}

}  // namespace tovrelo::test
