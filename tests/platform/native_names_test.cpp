// File names and environment values that are not valid UTF-8 still name their
// files once they have been through the core's UTF-16 text.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/mame_locations.h"
#include "platform/path_expansion.h"
#include "platform/random_access_file.h"
#include "platform/unicode.h"
#include "platform/user_directories.h"
#include "support/scoped_variable.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedVariable;
using test::TemporaryDirectory;
using test::WriteBytes;

// Latin-1, a stray continuation byte, an overlong form and an encoded
// surrogate: none of them UTF-8, each a valid file name.
const std::vector<std::string> kNonUtf8Names = {"caf\xE9", "\x80x\xBF", "\xC0\xAF", "\xED\xA0\x80",
                                                "mixed \xC3\xA9 \xE9"};

// Each file holds its own raw name as content, so content plus ".zip" must equal the native bytes
// of the listed name. This proves the listed text leads back to the very file it came from, and
// that its reported size is right.
TEST(NativeNames, ListedNamesThatAreNotUtf8OpenTheirFiles) {
    TemporaryDirectory dir;
    for (const auto& name : kNonUtf8Names) {
        WriteBytes(dir.Path() / (name + ".zip"), name);
    }
    std::vector<std::u16string> listed;
    ASSERT_TRUE(ListDirectory(dir.Text(), [&](const DirectoryEntry& entry) {
        listed.push_back(entry.name);
        const std::u16string path = dir.Text() + entry.name;
        EXPECT_TRUE(PathExists(path));
        const auto content = ReadFileBytes(path);
        ASSERT_TRUE(content.has_value());
        EXPECT_EQ(*content + ".zip", NativePath(entry.name));
        EXPECT_EQ(entry.size, content->size());
    }));
    // As many entries as files written, so no non-UTF-8 name was dropped from the listing.
    EXPECT_EQ(listed.size(), kNonUtf8Names.size());

    // Each record's path must open, give the recorded size and exist under its native bytes. The
    // sizes are nonzero because every content is a nonempty name.
    std::vector<FileRecord> files;
    ASSERT_TRUE(ListFilesByExtension(dir.Text(), ".zip", files));
    ASSERT_EQ(files.size(), kNonUtf8Names.size());
    for (const auto& file : files) {
        RandomAccessFile opened;
        EXPECT_TRUE(opened.Open(file.path));
        EXPECT_EQ(opened.Size(), file.size);
        EXPECT_GT(file.size, 0u);
        EXPECT_TRUE(fs::exists(NativePath(file.path)));
    }
}

// Two nested folder names, neither valid UTF-8. The text form is made from the native bytes, and
// CreateDirectories builds both levels. std::filesystem, working on the raw bytes, must then see
// the same folder, and a file written through the text form must appear under the byte path.
TEST(NativeNames, FoldersThatAreNotUtf8AreFoundCreatedAndListed) {
    TemporaryDirectory dir;
    const std::string folder = (dir.Path() / "caf\xE9" / "\xFF\xFE").string();
    const std::u16string text = FromNativePath(folder);
    ASSERT_TRUE(CreateDirectories(text));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(IsExistingDirectory(text));
    EXPECT_TRUE(IsWritableDirectory(text));
    ASSERT_TRUE(ReplaceFileContents(text + u"/System.lst", "x"));
    EXPECT_EQ(test::ReadBytes(folder + "/System.lst"), "x");
    std::vector<FileRecord> files;
    ASSERT_TRUE(ListFilesByExtension(text, ".lst", files));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(NativePath(files[0].path), folder + "/System.lst");
}

// HOME and ROMS hold bytes that are not UTF-8, and XDG_DATA_HOME is unset, so the data directory
// comes from HOME. Expanding ~, ${ROMS} and $HOME keeps every byte, and the ';' between them
// passes through untouched.
TEST(NativeNames, PathsFromTheEnvironmentKeepTheirBytes) {
    const std::string home = "/home/jos\xE9";
    const ScopedVariable homeVariable("HOME", home.c_str());
    const ScopedVariable roms("ROMS", "/data/r\xF6ms");
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(NativePath(*EnvironmentVariable("HOME")), home);
    EXPECT_EQ(NativePath(ExpandPathVariables(u"~/roms")), home + "/roms");
    EXPECT_EQ(NativePath(ExpandPathVariables(u"${ROMS}/x;$HOME")), "/data/r\xF6ms/x;" + home);
    EXPECT_EQ(NativePath(UserDataDirectory(u"tovrelo")), home + "/.local/share/tovrelo/");
    // Asserting first stops the test before [0] is read from an empty list.
    ASSERT_FALSE(MameIniFallbackPaths().empty());
    EXPECT_EQ(NativePath(MameIniFallbackPaths()[0]), home + "/.mame/mame.ini");
}

}  // namespace
}  // namespace tovrelo::platform
