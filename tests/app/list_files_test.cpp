/*
 * Tests the list and key-value file helpers. ReadLines and ReadKeyValues read a file in pieces of
 * at most 1023 bytes, trim the end of each piece and skip empty ones. ReadLines replaces the list
 * and ReadKeyValues adds to the map, but only when the file can be read. WriteLines writes
 * non-empty items with CR LF endings and keeps the old file when a write fails. The last test
 * compares ReadKeyValues with a reference built on fgets with a 1024-byte buffer, over inputs that
 * cut lines in awkward places.
 */
#include "app/list_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/unicode.h"

#include "support/failing_calls.h"
#include "support/scoped_current_directory.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;
using namespace std::string_literals;

TEST(ReadLines, TrimsEndsSkipsEmptyLinesAndKeepsLeadingBlanks) {
    TemporaryDirectory dir;
    // Trailing space, tab, vertical tab, form feed, CR and LF are cut, while the two leading
    // spaces and the leading tab survive. The empty CR LF line is dropped.
    WriteBytes(dir.Path() / "l", "  a \r\n\r\n\tb\t\v\f\nA\r\nc");
    TextList list = {u"old"};
    // The arguments after the list are: drop duplicates, lower-case, and maximum count, where -1
    // means no limit. The later tests show each one.
    ReadLines(dir.Text("l"), list, false, false, -1);
    EXPECT_EQ(list, (TextList{u"  a", u"\tb", u"A", u"c"}));
    ReadLines(dir.Text("l"), list, false, true, -1);
    EXPECT_EQ(list, (TextList{u"  a", u"\tb", u"a", u"c"}));
}

TEST(ReadLines, DropsDuplicatesAndStopsAtTheMaximum) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "l", "x\ny\nx\nX\nz\n");
    TextList list;
    // Duplicates are compared exactly, so X stays. With lower-casing on, X becomes x and is then
    // dropped as a repeat.
    ReadLines(dir.Text("l"), list, true, false, -1);
    EXPECT_EQ(list, (TextList{u"x", u"y", u"X", u"z"}));
    ReadLines(dir.Text("l"), list, true, true, -1);
    EXPECT_EQ(list, (TextList{u"x", u"y", u"z"}));
    ReadLines(dir.Text("l"), list, false, false, 2);
    EXPECT_EQ(list, (TextList{u"x", u"y"}));
    // A maximum of 0 still keeps one line, while a maximum of 2 keeps two.
    ReadLines(dir.Text("l"), list, false, false, 0);
    EXPECT_EQ(list, (TextList{u"x"}));
}

TEST(ReadLines, LongLinesArriveInPiecesOf1023Bytes) {
    TemporaryDirectory dir;
    // The 1500 a's come back as 1023 then 477 units, and the CR LF is trimmed from the second
    // piece. The 1023 b's fill one piece, and the LF left over reads as an empty line, which is
    // skipped, so there are three entries.
    WriteBytes(dir.Path() / "l", std::string(1500, 'a') + "\r\n" + std::string(1023, 'b') + "\n");
    TextList list;
    ReadLines(dir.Text("l"), list, false, false, -1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].size(), 1023u);
    EXPECT_EQ(list[1].size(), 477u);
    EXPECT_EQ(list[2], std::u16string(1023, u'b'));
}

TEST(ReadLines, UnreadablePathsLeaveTheListAlone) {
    TemporaryDirectory dir;
    const TextList original = {u"keep"};
    // The folder itself, a missing file and a three-unit path all leave the list untouched.
    for (const auto& path : {dir.Text(), dir.Text("missing"), std::u16string(u"/tm")}) {
        TextList list = original;
        ReadLines(path, list, true, false, -1);
        EXPECT_EQ(list, original);
    }
}

// A path of exactly three units is not read even when the file exists, while a four-unit path
// reads normally. ReadLines and ReadKeyValues both follow this rule.
TEST(ReadLines, AnExistingFileOfThreeUnitsIsNotRead) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "abc", "A=three\n");
    WriteBytes(dir.Path() / "abcd", "A=four\n");
    // Changing into the folder makes the bare names abc and abcd the whole path text.
    test::ScopedCurrentDirectory current(dir.Path());
    TextList list = {u"keep"};
    ReadLines(u"abc", list, false, false, -1);
    EXPECT_EQ(list, (TextList{u"keep"}));
    ReadLines(u"abcd", list, false, false, -1);
    EXPECT_EQ(list, (TextList{u"A=four"}));
    TextMap map;
    ReadKeyValues(u"abc", map, u"=", false);
    EXPECT_TRUE(map.empty());
    ReadKeyValues(u"abcd", map, u"=", false);
    EXPECT_EQ(map, (TextMap{{u"A", u"four"}}));
}

TEST(ReadLines, BadBytesAreReadNotFatal) {
    TemporaryDirectory dir;
    // The length 21 is passed so that the embedded zero byte is kept. The megabyte of 0xFF bytes
    // that follows has no line feed.
    WriteBytes(dir.Path() / "l", std::string("\xEF\xBB\xBFhead\n\xE9t\xE9\n\x00zero\nok\n", 21) +
                                     std::string(1 << 20, '\xFF'));
    TextList list;
    ReadLines(dir.Text("l"), list, false, false, -1);
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list[0], u"\uFEFFhead");  // the mark is not recognised
    // Each byte that is not valid UTF-8 becomes its own U+FFFD.
    EXPECT_EQ(list[1], u"\uFFFDt\uFFFD");
    EXPECT_EQ(list[2], u"ok");  // a line starting with a zero byte reads as empty
    // The line that starts with a zero byte is skipped. The 1048576 bad bytes give 1025 full
    // pieces of 1023 bytes plus one piece of 1 byte, so the total is 3 + 1025 + 1 = 1029 entries.
    EXPECT_EQ(list.size(), 3u + (1u << 20) / 1023 + 1);
}

TEST(WriteLines, WritesNonEmptyItemsWithCrLf) {
    TemporaryDirectory dir;
    // The empty middle item is left out, and é is written as two UTF-8 bytes.
    ASSERT_TRUE(WriteLines({u"/roms/neogeo.zip", u"", u"/roms/caf\u00E9.zip"}, dir.Text("s")));
    EXPECT_EQ(ReadBytes(dir.Path() / "s"), "/roms/neogeo.zip\r\n/roms/caf\xC3\xA9.zip\r\n");
    // An empty list still rewrites the file, which ends up empty.
    ASSERT_TRUE(WriteLines({}, dir.Text("s")));
    EXPECT_EQ(ReadBytes(dir.Path() / "s"), "");
}

TEST(WriteLines, AFailedWriteKeepsTheOldFile) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "s", "old\r\n");
    // With writes cut short and failing with ENOSPC, WriteLines must return false and keep the
    // earlier content.
    test::FailingCalls failing(test::FailingCall::kShortWrite, ENOSPC);
    EXPECT_FALSE(WriteLines({u"new", u"lines"}, dir.Text("s")));
    EXPECT_EQ(ReadBytes(dir.Path() / "s"), "old\r\n");
}

TEST(ReadKeyValues, SplitsAtTabFirstThenSeparator) {
    TemporaryDirectory dir;
    // x==y splits at the first =, which gives the value =y. =v gives an empty key, and lonely has
    // no separator, so it is skipped. A tab wins over an earlier =, so abc=d e then tab f gives
    // the key abc=d e. Leading blanks stay in the key, trailing ones are cut, and dup=2 overwrites
    // dup=1.
    WriteBytes(dir.Path() / "d",
               "abc=def\r\nx==y\r\n=v\r\nlonely\r\nabc=d e\tf\r\n  k=v  \r\ndup=1\r\ndup=2\r\n");
    TextMap map = {{u"kept", u"yes"}};
    ReadKeyValues(dir.Text("d"), map, u"=", false);
    const TextMap expected = {{u"kept", u"yes"},  {u"abc", u"def"}, {u"x", u"=y"}, {u"", u"v"},
                              {u"abc=d e", u"f"}, {u"  k", u"v"},   {u"dup", u"2"}};
    EXPECT_EQ(map, expected);
}

TEST(ReadKeyValues, RefusesBadSeparatorsAndMissingFiles) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "d", "A=B\n");
    TextMap map;
    // An empty separator and a two-unit separator are both refused, and nothing is read.
    ReadKeyValues(dir.Text("d"), map, u"", false);
    ReadKeyValues(dir.Text("d"), map, u"==", false);
    ReadKeyValues(dir.Text("missing"), map, u"=", false);
    EXPECT_TRUE(map.empty());
    // With lowerCase set, the whole line is lowered before it is split, so A=B gives a and b.
    ReadKeyValues(dir.Text("d"), map, u"=", true);
    EXPECT_EQ(map, (TextMap{{u"a", u"b"}}));
}

// What the list files were made with: the C runtime's line reader with a
// 1024-byte buffer, each line decoded, trimmed at its end and split.
TextMap KeyValuesAsTheLineReaderGives(const std::filesystem::path& path, char16_t separator,
                                      bool lowerCase) {
    TextMap map;
    std::FILE* file = std::fopen(path.string().c_str(), "rb");
    char buffer[1024];
    // fgets returns at most 1023 bytes, so a longer line arrives as several pieces, and each piece
    // is handled as a line of its own.
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        // strlen stops at the first zero byte, so whatever follows a NUL in a piece is lost.
        std::u16string line = platform::FromUtf8(std::string_view(buffer, std::strlen(buffer)));
        while (!line.empty() &&
               (line.back() == u' ' || (line.back() >= u'\t' && line.back() <= u'\r'))) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        if (lowerCase) {
            line = LowerAsciiCase(line);
        }
        // A tab anywhere in the line takes priority over the separator, even when the separator
        // comes earlier.
        std::size_t split = line.find(u'\t');
        if (split == std::u16string::npos) {
            split = line.find(separator);
        }
        if (split != std::u16string::npos) {
            map.insert_or_assign(line.substr(0, split), line.substr(split + 1));
        }
    }
    std::fclose(file);
    return map;
}

// Files that cut lines, characters and read blocks in awkward places: pieces
// of 1023 bytes whose cut falls inside a UTF-8 sequence or before a tab, NUL
// bytes that end a piece's text, bad bytes, no final line feed, and lines
// across the reader's block boundaries.
TEST(ReadKeyValues, GivesWhatTheLineReaderGives) {
    std::string crossing;
    // Lines of varied length, about 200 KB in all, so that line ends fall at many offsets within
    // both the reader's blocks and the 1023-byte pieces.
    for (int i = 0; crossing.size() < 200000; ++i) {
        crossing += "name" + std::to_string(i) + "=Description \xC3\xA9 " +
                    std::string(i % 97, 'x') + (i % 5 == 0 ? "\r\n" : "\n");
    }
    // The first file cuts a two-byte UTF-8 character at the 1023-byte boundary. The second puts a
    // tab right after the cut and a three-byte sequence at the end. The third has NULs inside
    // lines, bad bytes, a blank line and 2047 separators in a row. The fourth has no final line
    // feed.
    const std::vector<std::string> files = {
        std::string(1022, 'k') + "\xC3\xA9=v\n" + std::string(1500, 'a') + "=b\r\n",
        std::string(1023, 'k') + "\tv=w\n" + std::string(1021, 'k') + "=\xE2\x82\xAC\n",
        "a=b\0c=d\nk\0=v\n\0\n=x\n \t\r\n\xFF\xFE=\x80\n"s + std::string(2047, '=') + "\n",
        "Key=Value\nLAST=line without a line feed   ",
        crossing,
    };
    TemporaryDirectory dir;
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        WriteBytes(dir.Path() / "d", files[i]);
        for (const bool lowerCase : {false, true}) {
            // The separators are =, a letter that lower-casing removes from the line, and a
            // non-ASCII character whose bytes a cut can split.
            for (const char16_t* separator : {u"=", u"K", u"\u00e9"}) {
                TextMap map;
                ReadKeyValues(dir.Text("d"), map, separator, lowerCase);
                EXPECT_EQ(map,
                          KeyValuesAsTheLineReaderGives(dir.Path() / "d", separator[0], lowerCase));
            }
        }
    }
}

}  // namespace
}  // namespace tovrelo
