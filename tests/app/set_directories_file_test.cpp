// The kept directories of the audit's sets: back as written, and nothing at
// all from a file that was cut or changed anywhere.
#include "app/set_directories_file.h"

#include <gtest/gtest.h>

#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

// The sample uses the largest unsigned 64-bit value with a negative partner, a name holding a tab
// and a trailing backslash, a non-ASCII path, an entry whose third value is std::nullopt, and a
// set flagged true with no entries.
KeptDirectories Sample() {
    KeptDirectories kept;
    kept[u"/roms/puckman.zip"] = {{25376, 1672420134000000000},
                                  false,
                                  {{u"pm1_chg1.5e", 2048, 0xc1e6ab10}, {u"odd\tname\\", 0, 0}}};
    kept[u"/roms/Ünïcode 7z.7z"] = {
        {18446744073709551615ull, -5}, false, {{u"a", 1, std::nullopt}}};
    kept[u"/roms/damaged.zip"] = {{7, 8}, true, {}};
    return kept;
}

TEST(SetDirectoriesFile, ComesBackAsWritten) {
    test::TemporaryDirectory dir;
    const std::u16string path = SetDirectoriesPath(dir.Text());
    ASSERT_TRUE(WriteSetDirectories(path, Sample()));
    // The map read back must equal the one written, and writing an empty map must read back empty.
    EXPECT_EQ(ReadSetDirectories(path), Sample());
    ASSERT_TRUE(WriteSetDirectories(path, {}));
    EXPECT_TRUE(ReadSetDirectories(path).empty());
}

TEST(SetDirectoriesFile, AnyCutOrChangedByteKeepsNothing) {
    test::TemporaryDirectory dir;
    const std::u16string path = SetDirectoriesPath(dir.Text());
    ASSERT_TRUE(WriteSetDirectories(path, Sample()));
    const std::string whole = test::ReadBytes(test::PathFromText(path));
    // Every proper prefix of the file, from zero bytes up to one byte short, must read back as
    // nothing.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        test::WriteBytes(test::PathFromText(path), whole.substr(0, length));
        EXPECT_TRUE(ReadSetDirectories(path).empty()) << "cut at " << length;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string changed = whole;
        // XOR with 0x20 changes every byte, for example 'a' to 'A' or '0' (0x30) to 0x10; no
        // single-byte change may be accepted.
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        test::WriteBytes(test::PathFromText(path), changed);
        EXPECT_TRUE(ReadSetDirectories(path).empty()) << "byte " << at;
    }
    // A whole file followed by one extra line is rejected too, and a file that does not exist also
    // reads as empty.
    test::WriteBytes(test::PathFromText(path), whole + "A\tx\t1\t1\tr\r\n");
    EXPECT_TRUE(ReadSetDirectories(path).empty());
    EXPECT_TRUE(ReadSetDirectories(dir.Text("missing.lst")).empty());
}

}  // namespace
}  // namespace tovrelo
