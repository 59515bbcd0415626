// A save never does more than a plain write would: a file its user made
// read-only, or a file in a folder they may not write to, stays byte for
// byte, and the save says it failed where it says anything. Run as an
// unprivileged user, as root may write anything.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/list_files.h"
#include "app/profile_file.h"
#include "file_savers.h"
#include "support/special_files.h"
#include "support/temporary_directory.h"
#include "text/text_file_writer.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using test::FileSaver;
using test::kFileSavers;
using test::ReadBytes;
using test::Report;
using test::RunInChild;
using test::TemporaryDirectory;
using test::WriteBytes;

constexpr int kEntries = 5;

struct Protection {
    const char* name;
    mode_t fileMode;
    mode_t folderMode;
    bool replaced;
};

constexpr Protection kProtections[] = {
    {"a writable file in a writable folder", 0644, 0755, true},
    {"a read-only file in a writable folder", 0444, 0755, false},
    {"a writable file in a read-only folder", 0644, 0555, false},
    {"a read-only file in a read-only folder", 0444, 0555, false},
};

// The folder and file belong to the user the save runs as.
void Own(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), test::kNobody, test::kNobody), 0);
    }
}

// Runs the save as the unprivileged user (dropping root's rights in a child).
std::string SaveAsUser(const std::function<void(int)>& save) {
    return RunInChild([&](int reportFd) {
        if (geteuid() == 0 && !test::BecomeNobody()) {
            Report(reportFd, "cannot become nobody");
            return;
        }
        save(reportFd);
    });
}

std::string Where(const char* file, const Protection& protection) {
    return std::string(file) + " as " + protection.name;
}

// The data folder "data" inside dir, holding the file with the given bytes,
// both protected as asked once the bytes are in.
fs::path PrepareFolder(const TemporaryDirectory& dir, const char* fileName,
                       const std::string& bytes, const Protection& protection) {
    fs::permissions(dir.Path(), fs::perms(0755));
    const fs::path folder = dir.Path() / "data";
    fs::create_directory(folder);
    WriteBytes(folder / fileName, bytes);
    Own(folder);
    Own(folder / fileName);
    fs::permissions(folder / fileName, fs::perms(protection.fileMode));
    fs::permissions(folder, fs::perms(protection.folderMode));
    return folder;
}

std::size_t EntryCount(const fs::path& directory) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), {}));
}

// The file a save of version 1 makes over the given previous file.
std::string NewContent(const FileSaver& saver, const std::string& previous) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / saver.fileName, previous);
    saver.save(dir.Text(saver.fileName), 1, kEntries);
    return ReadBytes(dir.Path() / saver.fileName);
}

std::string PreviousContent(const FileSaver& saver) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / saver.fileName, "; kept by hand\r\n");
    saver.save(dir.Text(saver.fileName), 0, kEntries);
    return ReadBytes(dir.Path() / saver.fileName);
}

TEST(ReadOnlySave, EachFileIsReplacedOnlyWhereAPlainWriteWouldBeAllowed) {
    for (const FileSaver& saver : kFileSavers) {
        const std::string previous = PreviousContent(saver);
        const std::string expectedNew = NewContent(saver, previous);
        ASSERT_NE(previous, expectedNew) << saver.fileName;
        for (const Protection& protection : kProtections) {
            const std::string where = Where(saver.fileName, protection);
            TemporaryDirectory dir;
            const fs::path folder = PrepareFolder(dir, saver.fileName, previous, protection);
            const std::u16string path = dir.Text("data/" + std::string(saver.fileName));
            EXPECT_EQ(SaveAsUser([&](int) { saver.save(path, 1, kEntries); }), "") << where;
            EXPECT_EQ(ReadBytes(folder / saver.fileName),
                      protection.replaced ? expectedNew : previous)
                << where;
            EXPECT_EQ(EntryCount(folder), 1u) << where << ": a stray file was left";
            struct stat info {};
            ASSERT_EQ(stat((folder / saver.fileName).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, protection.fileMode) << where;
        }
    }
}

TEST(ReadOnlySave, TheWritersSayTheyFailed) {
    struct Writer {
        const char* name;
        bool (*write)(const std::u16string& path);
    };
    const Writer writers[] = {
        {"WriteTextFile",
         [](const std::u16string& path) { return WriteTextFile(path, u"new", true); }},
        {"WriteLines", [](const std::u16string& path) { return WriteLines({u"new"}, path); }},
        {"WriteProfileString",
         [](const std::u16string& path) {
             return WriteProfileString(path, u"Section", u"Key", u"new");
         }},
    };
    for (const Writer& writer : writers) {
        for (const Protection& protection : kProtections) {
            const std::string where = Where(writer.name, protection);
            TemporaryDirectory dir;
            const fs::path folder = PrepareFolder(dir, "file", "old", protection);
            const std::u16string path = dir.Text("data/file");
            const std::string report = SaveAsUser([&](int reportFd) {
                errno = 0;
                const bool written = writer.write(path);
                const int error = errno;
                if (written != protection.replaced) {
                    Report(reportFd, written ? "said it wrote" : "said it failed");
                }
                if (!written && error != EACCES) {
                    Report(reportFd, "errno " + std::to_string(error));
                }
            });
            EXPECT_EQ(report, "") << where;
            if (!protection.replaced) {
                EXPECT_EQ(ReadBytes(folder / "file"), "old") << where;
            }
        }
    }
}

}  // namespace
}  // namespace tovrelo
