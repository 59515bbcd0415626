// The kept catalogue gives back exactly the entries it was written with, in
// their order, and nothing at all when its inputs differ or a byte of it is
// damaged; a name it could not give back is never written.

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "app/facts_lines.h"
#include "games/kept_catalogue.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

namespace fs = std::filesystem;
using platform::FromUtf8;
using test::TemporaryDirectory;
using test::WriteBytes;

struct Row {
    std::u16string description, shortName, iconPath, executablePath, workingDirectory, romPath,
        sizeText;
    bool isSystemDriver, isSystemMachine;
    bool operator==(const Row&) const = default;
};

std::vector<Row> RowsOf(const std::vector<GameEntry>& entries) {
    std::vector<Row> rows;
    for (const GameEntry& e : entries) {
        rows.push_back({e.description, e.shortName, e.iconPath, e.executablePath,
                        e.workingDirectory, e.romPath, e.sizeText, e.isSystemDriver,
                        e.isSystemMachine});
    }
    return rows;
}

GameEntry Entry(std::u16string description, std::u16string shortName, std::u16string romPath,
                std::u16string executable = u"/mame/mame") {
    GameEntry entry;
    entry.description = std::move(description);
    entry.shortName = std::move(shortName);
    entry.romPath = std::move(romPath);
    entry.executablePath = executable;
    entry.workingDirectory = executable.substr(0, executable.rfind(u'/'));
    return entry;
}

// Every kind of field a scan gives: two executables, two folders, flags,
// icons, texts with the file's own separators and escapes in them, a name
// that is not UTF-8 (its bytes as lone surrogates) and one beyond the BMP.
std::vector<GameEntry> OddEntries() {
    std::vector<GameEntry> entries;
    entries.push_back(Entry(u"Pac-Man (Midway)", u"pacman", u"/roms/puckman.zip"));
    entries.back().iconPath = u"/icons/pacman.ico";
    entries.push_back(Entry(u"Tab\there, line\r\nbreak and back\\slash", u"odd",
                            u"/roms/odd\\name.zip", u"/other mame/mame"));
    entries.back().isSystemDriver = true;
    entries.push_back(Entry(u"Neo-Geo BIOS", u"neogeo", u"/roms 2/neogeo.zip"));
    entries.back().isSystemDriver = true;
    entries.back().isSystemMachine = true;
    entries.push_back(Entry(u"Caf\u00e9 \U0001F47E", u"cafe", u"/roms/caf\xDCE9.zip"));
    entries.push_back(Entry(u"No folder at all", u"bare", u"bare.zip"));
    entries.push_back(Entry(u"", u"", u"/roms/"));
    return entries;
}

std::vector<std::uint32_t> InOrder(std::size_t count) {
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

constexpr std::string_view kInputs = "P\t1.0\r\nE\t/mame/mame\r\nR\t/roms/\t0\t12345\r\n";

TEST(KeptCatalogue, GivesBackEveryEntryAsWrittenInTheOrderGiven) {
    TemporaryDirectory dir;
    const std::u16string path = KeptCataloguePath(FromUtf8(dir.Path().string()));
    const auto entries = OddEntries();
    std::vector<std::uint32_t> order = InOrder(entries.size());
    std::reverse(order.begin(), order.end());
    ASSERT_TRUE(WriteKeptCatalogue(path, kInputs, entries, order));
    const auto kept = ReadKeptCatalogue(path, kInputs);
    ASSERT_TRUE(kept.has_value());
    std::vector<GameEntry> expected;
    for (const std::uint32_t index : order) {
        expected.push_back(entries[index]);
    }
    EXPECT_EQ(RowsOf(*kept), RowsOf(expected));
    // The games of one executable share its texts, as a scan's do.
    EXPECT_EQ(&(*kept)[0].executablePath.Text(), &(*kept)[2].executablePath.Text());

    ASSERT_TRUE(WriteKeptCatalogue(path, kInputs, {}, {}));
    const auto none = ReadKeptCatalogue(path, kInputs);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST(KeptCatalogue, SizesAreLeftToTheShownRows) {
    TemporaryDirectory dir;
    const std::u16string path = KeptCataloguePath(FromUtf8(dir.Path().string()));
    auto entries = OddEntries();
    entries[0].sizeText = u"12.5 KB";
    ASSERT_TRUE(WriteKeptCatalogue(path, kInputs, entries, InOrder(entries.size())));
    const auto kept = ReadKeptCatalogue(path, kInputs);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)[0].sizeText, u"");
}

TEST(KeptCatalogue, OtherInputsOrAnyDamageKeepNothing) {
    TemporaryDirectory dir;
    const std::u16string path = KeptCataloguePath(FromUtf8(dir.Path().string()));
    const auto entries = OddEntries();
    ASSERT_TRUE(WriteKeptCatalogue(path, kInputs, entries, InOrder(entries.size())));
    EXPECT_FALSE(ReadKeptCatalogue(path, "P\t1.0\r\n").has_value());  // fewer inputs
    EXPECT_FALSE(ReadKeptCatalogue(path, std::string(kInputs) + "A\t/art/\t-\r\n"));
    EXPECT_FALSE(ReadKeptCatalogue(path, "P\t1.1\r\nE\t/mame/mame\r\nR\t/roms/\t0\t12345\r\n"));

    const std::string whole = *platform::ReadFileBytes(path);
    const fs::path file = dir.Path() / "Catalogue.lst";
    for (std::size_t at = 0; at < whole.size(); ++at) {
        SCOPED_TRACE(at);
        std::string damaged = whole;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        WriteBytes(file, damaged);
        EXPECT_FALSE(ReadKeptCatalogue(path, kInputs).has_value());
        WriteBytes(file, whole.substr(0, at));
        EXPECT_FALSE(ReadKeptCatalogue(path, kInputs).has_value());
    }
    WriteBytes(file, whole + "G\t0\t0\t-\tx\tx\tx.zip\t\r\n");
    EXPECT_FALSE(ReadKeptCatalogue(path, kInputs).has_value());
    fs::remove(file);
    EXPECT_FALSE(ReadKeptCatalogue(path, kInputs).has_value());
}

// Whole files, their End lines right, of lines no start writes: each keeps
// nothing, since what they would give could not be kept again as it is.
TEST(KeptCatalogue, LinesNoStartWritesKeepNothing) {
    TemporaryDirectory dir;
    const std::u16string path = KeptCataloguePath(FromUtf8(dir.Path().string()));
    const std::string game = "G\t0\t0\t-\tPac-Man\tpacman\tpacman.zip\t\r\n";
    const std::string head = "N\t1\r\nX\t/mame/mame\t/mame\r\n";
    const auto keeps = [&](const std::string& lines) {
        std::string file = "Tovrelo catalogue\t1\r\n" + std::string(kInputs) + lines;
        facts::AppendEndLine(file);
        WriteBytes(dir.Path() / "Catalogue.lst", file);
        return ReadKeptCatalogue(path, kInputs).has_value();
    };
    EXPECT_TRUE(keeps(head + "F\t/roms/\r\n" + game));
    EXPECT_TRUE(keeps(head + "F\t\r\n" + game));
    for (const std::string& lines : {
             head + "F\t/roms\r\n" + game,                                         // no separator
             head + "F\t/\r\nG\t0\t0\t-\tPac-Man\tpacman\troms/pacman.zip\t\r\n",  // a name
             head + "F\t/\r\nG\t0\t0\t-\tPac-Man\tpacman\troms\\\\pacman.zip\t\r\n",
             head + "X\t/mame/mame\t/other\r\nF\t/roms/\r\n" + game,  // named twice
             head + "F\t/roms/\r\nG\t1\t0\t-\tPac-Man\tpacman\tpacman.zip\t\r\n",
             head + "F\t/roms/\r\nG\t0\t0\tx\tPac-Man\tpacman\tpacman.zip\t\r\n",
             head + "F\t/roms/\r\n" + game + "F\t/more/\r\n",  // a folder after the games
             "N\t99999999\r\n" + head.substr(5) + "F\t/roms/\r\n" + game,
         }) {
        SCOPED_TRACE(lines);
        EXPECT_FALSE(keeps(lines));
    }
}

TEST(KeptCatalogue, ANameThatWouldNotComeBackIsNotKept) {
    TemporaryDirectory dir;
    const std::u16string path = KeptCataloguePath(FromUtf8(dir.Path().string()));
    auto entries = OddEntries();
    ASSERT_TRUE(WriteKeptCatalogue(path, kInputs, entries, InOrder(entries.size())));
    // Windows allows any lone surrogate in a name; only those standing for a
    // byte are kept as one.
    entries[1].romPath = u"/roms/lone\xD800.zip";
    EXPECT_FALSE(WriteKeptCatalogue(path, kInputs, entries, InOrder(entries.size())));
    // The file written before is left as it was.
    EXPECT_TRUE(ReadKeptCatalogue(path, kInputs).has_value());
}

}  // namespace
}  // namespace tovrelo
