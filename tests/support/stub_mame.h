#pragma once
// Lays out a stand-in MAME installation in a temporary directory: the stub
// executable copied in as "mame", with the files that steer its answers and
// the files a MAME installation keeps beside it (mame.ini, ROMs, artwork).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/temporary_directory.h"

namespace tovrelo::test {

// The name MAME's executable has on this system.
#ifdef _WIN32
inline constexpr const char* kMameFileName = "mame.exe";
#else
inline constexpr const char* kMameFileName = "mame";
#endif

// Files whose presence changes how the stub behaves.
enum class StubSwitch {
    kHang,        // answers, then sleeps until it is killed
    kExitCode,    // exits with the number given as the value
    kHuge,        // -listfull prints as many MB of driver lines as the value says
    kGarbage,     // prints random bytes (the value seeds them) instead of any answer
    kLinger,      // answers, then waits as many milliseconds as the value says before it ends
    kDelay,       // waits as many milliseconds as the value says before answering a query
    kHeld,        // answers no query while the switch is set
    kGrandchild,  // Windows: a query first starts a copy that counts as a game start
    kCrash,       // answers, then dies at once as if killed by someone else
};

// The path of the built stub, "" when the build did not make it.
std::filesystem::path StubMameBinary();

class StubMame {
  public:
    // folder is relative to the temporary directory and may hold any
    // characters, nested folders included; it is created. Its bytes are the
    // name's on POSIX and UTF-8 on Windows.
    explicit StubMame(const TemporaryDirectory& directory, std::string_view folder = "mame");

    const std::filesystem::path& Folder() const { return folder_; }
#ifdef _WIN32
    std::filesystem::path Executable() const {
        return folder_ / "mame.exe";
    }
#else
    std::filesystem::path Executable() const {
        return folder_ / "mame";
    }
#endif
    // As core text: the executable's path, and its directory without separator.
    std::u16string ExecutableText() const;
    std::u16string DirectoryText() const;

    // Writes a file below the folder, creating the folders on the way.
    void Write(std::string_view relativePath, std::string_view bytes) const;
    void SetListFull(std::string_view text) const {
        Write("listfull.txt", text);
    }
    void SetListClones(std::string_view text) const {
        Write("listclones.txt", text);
    }
    void SetListXml(std::string_view shortName, std::string_view xml) const;
    // What "-listxml" without a name prints: the whole machine list.
    void SetWholeListXml(std::string_view xml) const {
        Write("listxml.xml", xml);
    }
    void SetVersion(std::string_view firstLine) const {
        Write("version.txt", firstLine);
    }
    void SetMameIni(std::string_view text) const {
        Write("mame.ini", text);
    }
    void Set(StubSwitch which, std::string_view value = "1") const;
    void Clear(StubSwitch which) const;
    // An empty-content zip of the given size, <romFolder>/<shortName>.zip.
    void AddRom(std::string_view shortName, std::size_t size = 0,
                std::string_view romFolder = "roms") const;

    // The lines the stub logged for game starts: its arguments and working
    // directory, TAB-separated.
    std::vector<std::string> PlayLog() const;

    // Windows: every start's command line as the stub got it
    // (GetCommandLineW), a TAB and its working directory, in UTF-8. Empty on
    // POSIX, where there is no command line.
    std::vector<std::string> CommandLog() const;
    // Windows: the process ids of every start, in order. Empty on POSIX.
    std::vector<unsigned long> ProcessIds() const;

  private:
    std::filesystem::path folder_;
};

}  // namespace tovrelo::test
