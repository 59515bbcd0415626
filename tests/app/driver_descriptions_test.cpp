/*
 * Checks the two list files. Drivers.lst holds one key=value pair per line; WriteKeyValues writes
 * it and LoadDriverDescriptions reads it. System.lst holds an ordered set of paths, kept by
 * SystemDriverSet. Both files are written with CRLF line ends and no byte order mark. Paths keep
 * their raw bytes through a load and a save, while description text decodes invalid UTF-8 to
 * U+FFFD.
 */
#include "app/driver_descriptions.h"
#include "app/list_files.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

TEST(DriversList, RoundTripsEveryEntry) {
    TemporaryDirectory dir;
    // The last entry puts '=', a non-ASCII letter and markup characters into a value; reading it
    // back intact shows that only the first '=' on a line splits key from value.
    const DriverDescriptions descriptions = {
        {u"pacman", u"Pac-Man (Midway)"},
        {u"sf2", u"Street Fighter II: The World Warrior (World 910522)"},
        {u"x", u"a=b \u00E9 & <c>"},
    };
    ASSERT_TRUE(WriteKeyValues(descriptions, dir.Text("Drivers.lst")));
    const std::string bytes = ReadBytes(dir.Path() / "Drivers.lst");
    EXPECT_NE(bytes.find("pacman=Pac-Man (Midway)\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("x=a=b \xC3\xA9 & <c>\r\n"), std::string::npos);
    // The file must not begin with the UTF-8 byte order mark EF BB BF.
    EXPECT_EQ(bytes.substr(0, 3) == "\xEF\xBB\xBF", false);
    DriverDescriptions loaded;
    LoadDriverDescriptions(dir.Text("Drivers.lst"), loaded);
    EXPECT_EQ(loaded, descriptions);
}

TEST(DriversList, EmptyMapWritesAnEmptyFileAndMissingFileLoadsNothing) {
    TemporaryDirectory dir;
    // An empty map still produces a file, zero bytes long.
    ASSERT_TRUE(WriteKeyValues({}, dir.Text("Drivers.lst")));
    EXPECT_EQ(ReadBytes(dir.Path() / "Drivers.lst"), "");
    DriverDescriptions loaded = {{u"a", u"b"}};
    // A missing file leaves the map as it was rather than clearing it.
    LoadDriverDescriptions(dir.Text("missing"), loaded);
    EXPECT_EQ(loaded.size(), 1u);
}

// A flag set on a ROM whose path is not UTF-8 must outlive the session: the
// path is written with its own bytes and read back to the same text.
TEST(SystemList, PathsThatAreNotUtf8RoundTripByteForByte) {
    TemporaryDirectory dir;
    const std::string bytes =
        "/home/jos\xE9/roms/pacman.zip\r\n/roms/caf\xC3\xA9.zip\r\n/roms/\xC0\xAF\xFF.zip\r\n";
    WriteBytes(dir.Path() / "System.lst", bytes);
    SystemDriverSet set;
    set.Load(dir.Text("System.lst"));
    // Only the middle path is valid UTF-8 and decodes to é; the other two go through
    // FromNativeBytes, so Save can write their original bytes back.
    const std::vector<std::u16string> expected = {
        platform::FromNativeBytes("/home/jos\xE9/roms/pacman.zip"), u"/roms/caf\u00E9.zip",
        platform::FromNativeBytes("/roms/\xC0\xAF\xFF.zip")};
    EXPECT_EQ(set.Items(), expected);
    EXPECT_TRUE(set.Contains(expected[0]));
    ASSERT_TRUE(set.Save(dir.Text("System2.lst")));
    EXPECT_EQ(ReadBytes(dir.Path() / "System2.lst"), bytes);

    // Descriptions are text, not names: their bad bytes still read as U+FFFD.
    WriteBytes(dir.Path() / "Drivers.lst", "caf\xE9=Caf\xE9\r\n");
    DriverDescriptions descriptions;
    LoadDriverDescriptions(dir.Text("Drivers.lst"), descriptions);
    EXPECT_EQ(descriptions, (DriverDescriptions{{u"caf\uFFFD", u"Caf\uFFFD"}}));
}

TEST(SystemList, DuplicatesLoadOnceAndSaveOnce) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "System.lst",
               "/roms/neogeo.zip\r\n/roms/neogeo.zip\r\n/roms/NEOGEO.zip\r\n");
    SystemDriverSet set;
    // Matching is exact: the repeated lowercase path loads once, and the uppercase one stays a
    // separate item.
    set.Load(dir.Text("System.lst"));
    EXPECT_EQ(set.Items(), (std::vector<std::u16string>{u"/roms/neogeo.zip", u"/roms/NEOGEO.zip"}));
    ASSERT_TRUE(set.Save(dir.Text("System.lst")));
    EXPECT_EQ(ReadBytes(dir.Path() / "System.lst"), "/roms/neogeo.zip\r\n/roms/NEOGEO.zip\r\n");
}

TEST(SystemList, AddRemoveKeepOrderAndRefuseDuplicates) {
    SystemDriverSet set;
    // Add refuses an existing or empty path, Remove refuses an absent one, and a re-added path
    // goes to the end.
    EXPECT_TRUE(set.Add(u"/b.zip"));
    EXPECT_TRUE(set.Add(u"/a.zip"));
    EXPECT_FALSE(set.Add(u"/b.zip"));
    EXPECT_FALSE(set.Add(u""));
    EXPECT_TRUE(set.Contains(u"/a.zip"));
    EXPECT_FALSE(set.Contains(u"/A.zip"));
    EXPECT_TRUE(set.Remove(u"/b.zip"));
    EXPECT_FALSE(set.Remove(u"/b.zip"));
    EXPECT_TRUE(set.Add(u"/b.zip"));
    EXPECT_EQ(set.Items(), (std::vector<std::u16string>{u"/a.zip", u"/b.zip"}));
}

TEST(SystemList, EmptySetWritesAZeroByteFile) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "System.lst", "/old.zip\r\n");
    SystemDriverSet set;
    // Saving an empty set replaces the old content instead of leaving it.
    ASSERT_TRUE(set.Save(dir.Text("System.lst")));
    EXPECT_EQ(ReadBytes(dir.Path() / "System.lst"), "");
}

}  // namespace
}  // namespace tovrelo
