/*
 * Tests CFileInfoArray::CollectFiles, MatchesFileMask and CFileInfo's name parts on files made in
 * a temporary directory. Each CollectFiles call appends records whose filePath is the directory
 * text plus the file name. SortedNames strips that prefix and sorts, so the checks do not depend
 * on listing order.
 */
#include "text/file_info_array.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/system_path.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

std::vector<std::u16string> SortedNames(const CFileInfoArray& files, std::size_t prefix) {
    std::vector<std::u16string> names;
    for (const auto& file : files) {
        names.push_back(file.filePath.substr(prefix));
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CollectFiles, ListsMatchingFilesOnlyWithSizes) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "pacman.zip", "12345");
    WriteBytes(dir.Path() / "GALAGA.ZIP", "1");
    WriteBytes(dir.Path() / "readme", "");
    WriteBytes(dir.Path() / "1.sta", "ab");
    WriteBytes(dir.Path() / "2.stax", "ab");
    // A directory whose name matches the masks, holding a matching file, shows that neither
    // directories nor files in subfolders are listed.
    std::filesystem::create_directory(dir.Path() / "sub.zip");
    WriteBytes(dir.Path() / "sub.zip" / "inner.zip", "");

    CFileInfoArray all;
    // *.* also matches readme, a name with no dot.
    EXPECT_EQ(all.CollectFiles(dir.Text(), u"*.*"), 5);
    const std::size_t prefix = dir.Text().size();
    EXPECT_EQ(SortedNames(all, prefix),
              (std::vector<std::u16string>{u"1.sta", u"2.stax", u"GALAGA.ZIP", u"pacman.zip",
                                           u"readme"}));

    CFileInfoArray zips;
    // The extension matches without regard to case, so GALAGA.ZIP counts.
    EXPECT_EQ(zips.CollectFiles(dir.Text(), u"*.zip"), 2);
    EXPECT_EQ(SortedNames(zips, prefix),
              (std::vector<std::u16string>{u"GALAGA.ZIP", u"pacman.zip"}));
    // Sizes are the bytes written: 5 for pacman.zip and 1 for GALAGA.ZIP.
    for (const auto& file : zips) {
        EXPECT_EQ(file.fileSize, file.GetTitle() == u"pacman" ? 5u : 1u);
    }

    CFileInfoArray states;
    // *.sta does not match 2.stax, while the trailing * in ?.sta* lets both one-character names
    // in.
    EXPECT_EQ(states.CollectFiles(dir.Text(), u"*.sta"), 1);
    CFileInfoArray one;
    EXPECT_EQ(one.CollectFiles(dir.Text(), u"?.sta*"), 2);
}

TEST(CollectFiles, SameRecordsWithOrWithoutTrailingSeparatorAndItAppends) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "a.png", "x");
    CFileInfoArray files;
    const std::u16string withSeparator = dir.Text();
    // Drops the separator that Text() ends with.
    const std::u16string without = withSeparator.substr(0, withSeparator.size() - 1);
    EXPECT_EQ(files.CollectFiles(without, u"*.png"), 1);
    EXPECT_EQ(files.CollectFiles(withSeparator, u"*.png"), 1);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filePath, withSeparator + u"a.png");
    // Both calls yield the same path with exactly one separator, and the second call added to the
    // first call's records.
    EXPECT_EQ(files[1].filePath, files[0].filePath);
}

TEST(CollectFiles, NothingForMissingOrEmptyDirectory) {
    TemporaryDirectory dir;
    CFileInfoArray files;
    // An empty directory text is an error (-1), a missing directory gives zero files, and neither
    // adds a record.
    EXPECT_EQ(files.CollectFiles(u"", u"*.*"), -1);
    EXPECT_EQ(files.CollectFiles(dir.Text("missing"), u"*.*"), 0);
    EXPECT_TRUE(files.empty());
}

TEST(CollectFiles, KeepsNamesWithShellCharactersAndNonAscii) {
    TOVRELO_POSIX_ONLY("names written as UTF-8 narrow strings");
    TemporaryDirectory dir;
    const std::string names[] = {"a b.zip",       "q\"uote'.zip", "semi;colon.zip",
                                 "$(echo x).zip", "`tick`.zip",   "caf\xC3\xA9.zip"};
    for (const auto& name : names) {
        WriteBytes(dir.Path() / name, "z");
    }
    CFileInfoArray files;
    EXPECT_EQ(files.CollectFiles(dir.Text(), u"*.zip"), 6);
    for (const auto& file : files) {
        // Each collected path, turned back to UTF-8, must name a file that exists, so no character
        // was dropped or changed.
        EXPECT_TRUE(std::filesystem::exists(platform::ToUtf8(file.filePath)));
    }
}

TEST(MatchesFileMask, WildcardsAndCase) {
    // Case folds for ASCII, but É and é do not match; *abd against abcabd needs * to take more
    // than its first try; * matches the empty name.
    const std::tuple<std::u16string, std::u16string, bool> cases[] = {
        {u"pacman.zip", u"*.ZIP", true},
        {u"pacman", u"*.*", true},
        {u"pacman", u"pac*.*", true},
        {u"pacman.zip", u"*.sta", false},
        {u"a.sta", u"?.sta", true},
        {u"ab.sta", u"?.sta", false},
        {u"\u00C9.zip", u"\u00E9.zip", false},
        {u"x", u"*", true},
        {u"abcabd", u"*abd", true},
        {u"", u"*", true},
    };
    for (const auto& [name, mask, expected] : cases) {
        EXPECT_EQ(MatchesFileMask(name, mask), expected);
    }
}

TEST(CFileInfo, TitleAndExtension) {
    using test::SystemPath;
    EXPECT_EQ((CFileInfo{SystemPath(u"/art/pacman.png"), 0}).GetTitle(), u"pacman");
    EXPECT_EQ((CFileInfo{SystemPath(u"/art/pacman.png"), 0}).GetExtension(), u".png");
    EXPECT_EQ((CFileInfo{SystemPath(u"/art/pacman"), 0}).GetTitle(), u"pacman");
    EXPECT_EQ((CFileInfo{SystemPath(u"/art/pacman"), 0}).GetExtension(), u"");
    // The title drops only the last extension, and dots in folder names never count as one.
    EXPECT_EQ((CFileInfo{SystemPath(u"/a.b/c.d.e"), 0}).GetTitle(), u"c.d");
    EXPECT_EQ((CFileInfo{SystemPath(u"/a.b/c"), 0}).GetExtension(), u"");
}

}  // namespace
}  // namespace tovrelo
