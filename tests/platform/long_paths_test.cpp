// Folders nested deeper than Windows' MAX_PATH (260 units): the program's
// files can still be made, replaced, read and listed there. Windows takes
// such paths only in their long form ("\\?\"), which the platform layer
// makes; POSIX has no such limit at this depth, and the same test holds.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/directory_files.h"
#include "platform/file_system.h"
#include "platform/regular_files.h"
#include "platform/unicode.h"
#include "platform/user_directories.h"
#include "support/temporary_directory.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tovrelo::platform {
namespace {

using test::TemporaryDirectory;

// Fourteen levels of 30 units below the temporary folder: past 400 units.
std::u16string DeepFolderIn(const TemporaryDirectory& dir, std::vector<std::u16string>& levels) {
    std::u16string folder = dir.Text();
    for (int i = 0; i < 14; ++i) {
        folder += u"a folder with a long name, n" + FromUtf8(std::to_string(10 + i));
        levels.push_back(folder);
        folder.push_back(kPathSeparator);
    }
    folder.pop_back();
    return folder;
}

#ifdef _WIN32
// std::filesystem cannot remove what lies past MAX_PATH here.
void RemoveDeepFolders(const std::vector<std::u16string>& levels) {
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        RemoveDirectoryW(WidePath(*level).c_str());
    }
}
#else
void RemoveDeepFolders(const std::vector<std::u16string>&) {}
#endif

TEST(LongPaths, FilesPastMaxPathAreMadeReplacedReadAndListed) {
    TemporaryDirectory dir;
    std::vector<std::u16string> levels;
    const std::u16string folder = DeepFolderIn(dir, levels);
    ASSERT_GT(folder.size(), 400u);
    ASSERT_TRUE(CreateDirectories(folder));
    EXPECT_TRUE(IsExistingDirectory(folder));
    EXPECT_TRUE(IsWritableDirectory(folder));

    const std::u16string file = folder + kPathSeparator + u"Apps.xml";
    EXPECT_FALSE(PathExists(file));
    ASSERT_TRUE(ReplaceFileContents(file, "first"));
    EXPECT_EQ(ReadFileBytes(file), "first");
    // Now over an existing file.
    ASSERT_TRUE(ReplaceFileContents(file, "second, longer"));
    EXPECT_EQ(ReadFileBytes(file), "second, longer");

    std::vector<std::u16string> names;
    EXPECT_TRUE(ListDirectory(folder, [&](const DirectoryEntry& entry) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.size, 14u);
        EXPECT_FALSE(entry.isDirectory);
    }));
    EXPECT_EQ(names, std::vector<std::u16string>{u"Apps.xml"}) << "a temporary file was left";

    std::vector<FileRecord> listed;
    EXPECT_TRUE(ListFilesByExtension(folder, ".xml", listed));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, file);
    EXPECT_EQ(listed[0].size, 14u);
    EXPECT_EQ(SizeOfFilesIn(folder), 14u);

    std::FILE* stream = OpenRegularFileStream(file);
    ASSERT_NE(stream, nullptr);
    char buffer[32] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 14u);
    std::fclose(stream);

    const std::u16string capture = folder + kPathSeparator + u"Output.tmp";
    EXPECT_TRUE(CreateFreshEmptyFile(capture));
    EXPECT_TRUE(PathExists(capture));
    EXPECT_TRUE(RemoveFile(capture));
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(PathExists(file));
    RemoveDeepFolders(levels);
}

#ifdef _WIN32
TEST(LongPaths, TheLongFormIsUsedFromMaxPathOnAndMadeFull) {
    const std::u16string deep(300, u'x');
    struct Case {
        std::u16string path;
        std::wstring wide;
    };
    const Case cases[] = {
        // Short paths go as they are, whatever their form.
        {u"C:\\MAME\\mame.exe", L"C:\\MAME\\mame.exe"},
        {u"C:/MAME/../mame.exe", L"C:/MAME/../mame.exe"},
        {u"\\\\server\\share\\mame.exe", L"\\\\server\\share\\mame.exe"},
        {u"relative\\mame.ini", L"relative\\mame.ini"},
        // Long ones get the long form, made full first.
        {u"C:\\" + deep, L"\\\\?\\C:\\" + std::wstring(deep.begin(), deep.end())},
        {u"C:/a/../" + deep, L"\\\\?\\C:\\" + std::wstring(deep.begin(), deep.end())},
        {u"\\\\server\\share\\" + deep,
         L"\\\\?\\UNC\\server\\share\\" + std::wstring(deep.begin(), deep.end())},
        // Already in the long form, or a device: untouched.
        {u"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + std::wstring(deep.begin(), deep.end())},
        {u"\\\\.\\pipe\\" + deep, L"\\\\.\\pipe\\" + std::wstring(deep.begin(), deep.end())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WidePath(c.path), c.wide) << ToUtf8(c.path);
    }
    // Just below and at the length from which the long form is taken.
    const std::u16string below = u"C:\\" + std::u16string(MAX_PATH - 12 - 4, u'y');
    ASSERT_EQ(below.size(), static_cast<std::size_t>(MAX_PATH - 13));
    EXPECT_EQ(WidePath(below), std::wstring(below.begin(), below.end()));
    EXPECT_EQ(WidePath(below + u"z").substr(0, 4), L"\\\\?\\");
}
#endif

}  // namespace
}  // namespace tovrelo::platform
