/*
 * Loads and saves MarkupDocument files and checks the records that GetResult builds for each step:
 * a byte-order mark, the bytes read or written and their encoding, removed zero units, the
 * conversion to or from UTF-16, byte swaps, loss and errors. A load takes its encoding from a
 * byte-order mark, else from a declaration or HTML meta charset in the first 1024 bytes, else from
 * UTF-8 detection. A save writes in the declared encoding or with the mark the last load found.
 * Fixtures come from TOVRELO_FIXTURES_DIR, and each case writes into its own TemporaryDirectory.
 */
#include "markup/markup_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "markup/declared_encoding.h"
#include "markup/markup_document.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using namespace std::string_view_literals;
using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

// The fixtures for these tests live under markup/encodings in the fixtures directory.
std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(TOVRELO_FIXTURES_DIR) / "markup" / "encodings" / name;
}

// Paths go to LoadFile and SaveFile as UTF-16, converted from the path's UTF-8 form.
std::u16string PathText(const std::filesystem::path& path) {
    return platform::FromUtf8(path.string());
}

// Narrows to UTF-8 so that gtest prints readable text on a mismatch.
std::string Narrow(std::u16string_view text) {
    return platform::ToUtf8(text);
}

// Builds the single record that a failed open or write leaves: the platform's message for the
// error number, followed by the number itself.
std::u16string FileError(int error) {
    return u"<file_error msg=\"" + platform::ErrorMessage(error) + u"\" n=\"" +
           platform::FromUtf8(std::to_string(error)) + u"\"/>";
}

// One fixture: the UTF-16 text it loads to, the records from loading it and from saving it back,
// and the bytes the save must write.
struct FixtureCase {
    std::string_view file;
    std::u16string_view text;
    std::u16string_view loadRecords;
    std::u16string_view saveRecords;
    std::string_view savedBytes;  // empty: the fixture's own bytes
};

// Read and write lengths count bytes, or two-byte units in UTF-16 files, never the mark;
// converted_to and converted_from count UTF-16 units. In utf-8.xml 138 bytes give 133 units: é
// drops one byte, ™ two, and the emoji, four bytes to two units, two more. In shift_jis.xml each
// of the eight two-byte katakana becomes one unit, so 115 bytes give 107 units. UTF-16 files get
// no conversion record, and big-endian ones add endian_swap on load and on save.
const FixtureCase kFixtureCases[] = {
    {"utf-8.xml",
     u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<apps>\r\n<body>\r\n<app "
     u"FullPath=\"/opt/\u00E9mulateurs/mame\" Name=\"Pac-Man\u2122 \U0001F600\"/>\r\n</body>\r\n"
     u"</apps>\r\n",
     u"<read encoding=\"UTF-8\" length=\"138\"/><converted_to encoding=\"UTF-16\" length=\"133\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"133\"/><write encoding=\"UTF-8\" "
     u"length=\"138\"/>",
     ""},
    {"utf-8-bom.xml",
     u"<apps>\r\n<body>\r\n<app FullPath=\"/opt/\u00E9mulateurs/mame\" Name=\"Caf\u00E9 "
     u"\u20AC\"/>\r\n</body>\r\n</apps>\r\n",
     u"<bom/><read encoding=\"UTF-8\" length=\"92\"/><converted_to encoding=\"UTF-16\" "
     u"length=\"88\"/>",
     u"<bom/><converted_from encoding=\"UTF-16\" length=\"88\"/><write encoding=\"UTF-8\" "
     u"length=\"92\"/>",
     ""},
    {"utf-16le-bom.xml",
     u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<apps>\r\n<body>\r\n<app "
     u"FullPath=\"/opt/\u00E9mulateurs/mame\" Name=\"\u30D1\u30C3\u30AF\u30DE\u30F3 "
     u"\U0001F600\"/>\r\n</body>\r\n</apps>\r\n",
     u"<bom/><read encoding=\"UTF-16LE\" length=\"131\"/>",
     u"<bom/><write encoding=\"UTF-16LE\" length=\"131\"/>", ""},
    {"utf-16be-bom.xml",
     u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<apps>\r\n<body>\r\n<app "
     u"FullPath=\"/opt/\u00E9mulateurs/mame\" Name=\"\u30D1\u30C3\u30AF\u30DE\u30F3 "
     u"\U0001F600\"/>\r\n</body>\r\n</apps>\r\n",
     u"<bom/><read encoding=\"UTF-16BE\" length=\"131\"/><endian_swap/>",
     u"<bom/><endian_swap/><write encoding=\"UTF-16BE\" length=\"131\"/>", ""},
    // The zero high bytes drop out and the declaration is read as plain
    // bytes; saving writes those bytes (see ByteEncoding in markup_file.cpp).
    {"utf-16-no-bom.xml",
     u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<apps>\r\n<app "
     u"FullPath=\"/usr/games/mame\"/>\r\n</apps>\r\n",
     u"<read encoding=\"UTF-8\" length=\"186\"/><nulls_removed count=\"93\"/><converted_to "
     u"encoding=\"UTF-16\" length=\"93\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"93\"/><write encoding=\"UTF-16\" "
     u"length=\"93\"/>",
     "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<apps>\r\n<app "
     "FullPath=\"/usr/games/mame\"/>\r\n</apps>\r\n"},
    {"iso-8859-1.xml",
     u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<apps>\r\n<app "
     u"FullPath=\"/opt/\u00E9mulateurs/mame\" Name=\"\u00C7a va \u00FF\"/>\r\n</apps>\r\n",
     u"<read encoding=\"ISO-8859-1\" length=\"117\"/><converted_to encoding=\"UTF-16\" "
     u"length=\"117\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"117\"/><write encoding=\"ISO-8859-1\" "
     u"length=\"117\"/>",
     ""},
    {"windows-1252.xml",
     u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<apps>\r\n<app FullPath=\"/opt/mame\" "
     u"Name=\"\u201CPac-Man\u201D \u20AC 1980\"/>\r\n</apps>\r\n",
     u"<read encoding=\"windows-1252\" length=\"117\"/><converted_to encoding=\"UTF-16\" "
     u"length=\"117\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"117\"/><write encoding=\"windows-1252\" "
     u"length=\"117\"/>",
     ""},
    {"koi8-r-meta.html",
     u"<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
     u"charset=koi8-r\"/>\r\n<title>\u0418\u0433\u0440\u044B</title>\r\n</head>\r\n"
     u"<body>\u041F\u0440\u0438\u0432\u0435\u0442, \u043C\u0438\u0440</body>\r\n</html>\r\n",
     u"<read encoding=\"koi8-r\" length=\"152\"/><converted_to encoding=\"UTF-16\" "
     u"length=\"152\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"152\"/><write encoding=\"koi8-r\" "
     u"length=\"152\"/>",
     ""},
    {"shift_jis.xml",
     u"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<apps>\r\n<app FullPath=\"/opt/mame\" "
     u"Name=\"\u30D1\u30C3\u30AF\u30DE\u30F3 \u30CA\u30E0\u30B3\"/>\r\n</apps>\r\n",
     u"<read encoding=\"Shift_JIS\" length=\"115\"/><converted_to encoding=\"UTF-16\" "
     u"length=\"107\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"107\"/><write encoding=\"Shift_JIS\" "
     u"length=\"115\"/>",
     ""},
    // Not UTF-8, named nowhere: the ANSI code page reads it, and with no
    // declaration to follow it is saved as UTF-8.
    {"invalid-utf-8.xml", u"\r\n<apps>\r\n<app Name=\"Caf\u00E9\"/>\r\n</apps>\r\n",
     u"<read encoding=\"\" length=\"39\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
     u"length=\"39\"/>",
     u"<converted_from encoding=\"UTF-16\" length=\"39\"/><write encoding=\"UTF-8\" "
     u"length=\"40\"/>",
     "\r\n<apps>\r\n<app Name=\"Caf\xC3\xA9\"/>\r\n</apps>\r\n"},
};

// Each fixture must load with the expected records and text, then save to a new file with matching
// records. The saved bytes must equal the fixture's own bytes, or the case's savedBytes when
// given. After SaveFile the result holds only the save's records.
TEST(MarkupFileTest, EncodingFixturesLoadAndSaveBack) {
    for (const FixtureCase& c : kFixtureCases) {
        SCOPED_TRACE(c.file);
        MarkupDocument document;
        EXPECT_TRUE(document.LoadFile(PathText(Fixture(c.file))));
        EXPECT_EQ(Narrow(document.GetResult()), Narrow(c.loadRecords));
        EXPECT_EQ(Narrow(document.GetDocumentText()), Narrow(c.text));

        TemporaryDirectory directory;
        EXPECT_TRUE(document.SaveFile(directory.Text("saved")));
        EXPECT_EQ(Narrow(document.GetResult()), Narrow(c.saveRecords));
        const std::string expected =
            c.savedBytes.empty() ? ReadBytes(Fixture(c.file)) : std::string(c.savedBytes);
        EXPECT_EQ(ReadBytes(directory.Path() / "saved"), expected);
    }
}

// Loads bytes written to a temporary file.
struct LoadedBytes {
    bool wellFormed;
    std::u16string records;
    std::u16string text;
};

// Writes the bytes to a file named "in" and loads it while the temporary directory is still in
// scope. Returns LoadFile's value together with the result records and the text.
LoadedBytes LoadBytes(std::string_view bytes) {
    TemporaryDirectory directory;
    WriteBytes(directory.Path() / "in", bytes);
    MarkupDocument document;
    const bool wellFormed = document.LoadFile(directory.Text("in"));
    return {wellFormed, document.GetResult(), document.GetDocumentText()};
}

// In "<r>a\0b\0</r>" the 11 bytes lose 2 zeros, leaving 9 units. The UTF-16LE case reads 10 bytes
// as 5 units and drops the one zero unit. An odd last byte is ignored, so 9 bytes give 4 units. "
// <r>café</r>" is 13 bytes that detection takes as UTF-8, giving 12 units. A lone 0xE9 is not
// UTF-8, so the read goes through the ANSI path with an empty encoding, and the text has no root.
TEST(MarkupFileTest, ReadingRecordsForUnusualContent) {
    const struct {
        std::string_view name;
        std::string_view bytes;
        bool wellFormed;
        std::u16string_view records;
        std::u16string_view text;
    } cases[] = {
        {"empty file", ""sv, false, u"<read encoding=\"\" length=\"0\"/>", u""},
        {"byte-order mark only", "\xEF\xBB\xBF"sv, false,
         u"<bom/><read encoding=\"UTF-8\" length=\"0\"/>", u""},
        {"zero bytes", "<r>a\0b\0</r>"sv, true,
         u"<read encoding=\"UTF-8\" length=\"11\"/><nulls_removed count=\"2\"/><converted_to "
         u"encoding=\"UTF-16\" length=\"9\"/>",
         u"<r>ab</r>"},
        {"zero units in UTF-16", "\xFF\xFE<\0r\0\0\0/\0>\0"sv, true,
         u"<bom/><read encoding=\"UTF-16LE\" length=\"5\"/><nulls_removed count=\"1\"/>", u"<r/>"},
        {"odd byte after UTF-16 units", "\xFF\xFE<\0r\0/\0>\0x"sv, true,
         u"<bom/><read encoding=\"UTF-16LE\" length=\"4\"/>", u"<r/>"},
        {"valid UTF-8 found by detection", " <r>caf\xC3\xA9</r>"sv, true,
         u"<read encoding=\"UTF-8\" length=\"13\"/><utf8_detection/><converted_to "
         u"encoding=\"UTF-16\" length=\"12\"/>",
         u" <r>caf\u00E9</r>"},
        {"lone 0xE9 between letters", "caf\xE9s"sv, false,
         u"<read encoding=\"\" length=\"5\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
         u"length=\"5\"/><no_root_element/>",
         u"caf\u00E9s"},
        {"declaration beats detection",
         "<?xml version=\"1.0\" encoding=\"latin1\"?><r>\xC3\xA9</r>"sv, true,
         u"<read encoding=\"latin1\" length=\"48\"/><converted_to encoding=\"UTF-16\" "
         u"length=\"48\"/>",
         u"<?xml version=\"1.0\" encoding=\"latin1\"?><r>\u00C3\u00A9</r>"},
        {"unknown encoding name reads as ANSI",
         "<?xml version=\"1.0\" encoding=\"x-foo\"?><r>\x80</r>"sv, true,
         u"<read encoding=\"x-foo\" length=\"46\"/><converted_to encoding=\"UTF-16\" "
         u"length=\"46\"/>",
         u"<?xml version=\"1.0\" encoding=\"x-foo\"?><r>\u20AC</r>"},
        // Written in bytes although it names UTF-16: the bytes are UTF-8.
        {"UTF-16 declared without a mark",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\xC3\xA9</r>"sv, true,
         u"<read encoding=\"UTF-16\" length=\"48\"/><converted_to encoding=\"UTF-16\" "
         u"length=\"47\"/>",
         u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00E9</r>"},
        {"big-endian UTF-16", "\xFE\xFF\0<\0r\0/\0>"sv, true,
         u"<bom/><read encoding=\"UTF-16BE\" length=\"4\"/><endian_swap/>", u"<r/>"},
        {"UTF-32 declared", "<?xml encoding=\"UTF-32\"?>\0\0\0"sv, false,
         u"<read encoding=\"UTF-32\" length=\"28\"/><nulls_removed count=\"3\"/><converted_to "
         u"encoding=\"UTF-16\" length=\"12\"/><no_root_element/>",
         u"\xD9CF\xDF3C\xD908\xDC6C\xD8DB\xDF63\xDB19\xDF6E\xD955\xDC55\xD84C\xDE33"},
    };
    // A declaration wins over detection even when the bytes are valid UTF-8, so latin1 turns the
    // two bytes of é into two characters. An unknown encoding name is read as ANSI. UTF-16 named
    // without a mark is read as UTF-8, 48 bytes to 47 units. The UTF-32 declaration loses three
    // zero bytes and leaves text with no root element, so that load is not well formed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedBytes loaded = LoadBytes(c.bytes);
        EXPECT_EQ(loaded.wellFormed, c.wellFormed);
        EXPECT_EQ(Narrow(loaded.records), Narrow(c.records));
        EXPECT_EQ(Narrow(loaded.text), Narrow(c.text));
    }
}

// LoadFile on a missing file clears the old text and its records: old can no longer be found and
// the next free index is back to 1. The result holds the file_error record alone, with nothing of
// the earlier root_has_sibling before it.
TEST(MarkupFileTest, MissingFileGivesOneFileErrorAndAnEmptyDocument) {
    TemporaryDirectory directory;
    MarkupDocument document;
    document.SetDocumentText(u"<old/><sibling/>");
    ASSERT_EQ(document.GetResult(), u"<root_has_sibling/>");  // so that an append would show
    EXPECT_FALSE(document.LoadFile(directory.Text("missing.xml")));
    EXPECT_EQ(Narrow(document.GetResult()), Narrow(FileError(ENOENT)));
    EXPECT_EQ(document.GetResult(), u"<file_error msg=\"No such file or directory\" n=\"" +
                                        platform::FromUtf8(std::to_string(ENOENT)) + u"\"/>");
    EXPECT_EQ(document.GetDocumentText(), u"");
    EXPECT_FALSE(document.FindElement(u"old"));
    EXPECT_EQ(document.NextFreeIndex(), 1);
}

// The result text tells about the last load only, whatever came before.
TEST(MarkupFileTest, LoadFileReplacesTheOldResultText) {
    // For each path, a new document and a used one must end with the same result text. The used
    // document held text and then loaded a fixture in another encoding first. The paths cover a
    // good file, an HTML page, a broken file, a missing file and a directory.
    TemporaryDirectory directory;
    WriteBytes(directory.Path() / "broken.xml", "<a><b></a>");
    const std::u16string paths[] = {
        PathText(Fixture("utf-8.xml")), PathText(Fixture("koi8-r-meta.html")),
        directory.Text("broken.xml"), directory.Text("missing.xml"), directory.Text()};
    for (const auto& path : paths) {
        MarkupDocument fresh;
        fresh.LoadFile(path);
        ASSERT_NE(fresh.GetResult(), u"") << Narrow(path);
        MarkupDocument used;
        used.SetDocumentText(u"<old/><sibling/>");
        used.LoadFile(PathText(Fixture("shift_jis.xml")));
        used.LoadFile(path);
        EXPECT_EQ(Narrow(used.GetResult()), Narrow(fresh.GetResult())) << Narrow(path);
    }
}

// Only the first kilobyte is searched for a declared encoding: a declaration
// that ends within it counts, one that starts after it does not (and a file
// starting with '<' is then taken as UTF-8).
TEST(MarkupFileTest, EncodingIsDetectedFromTheFirst1024BytesOnly) {
    // head opens a meta element whose content is padded with x; the charset meta follows it, then
    // koi8-r bytes in the body.
    const std::string head = "<html><head><meta name=\"p\" content=\"";
    const std::string padEnd = "\">";
    const std::string meta =
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">";
    const std::string tail = "</head><body>\xF0\xD2\xC9</body></html>";  // koi8-r letters
    struct Case {
        std::size_t metaEnd;  // offset just after the charset's meta element
        const char16_t* read;
    };
    const Case cases[] = {
        {1024, u"<read encoding=\"koi8-r\""},
        {1024 + meta.size(), u"<read encoding=\"UTF-8\""},
        {4000, u"<read encoding=\"UTF-8\""},
    };
    for (const auto& c : cases) {
        // The padding is chosen so that the charset meta ends exactly at metaEnd, which the
        // assertion checks before the file is written.
        const std::size_t padding = c.metaEnd - meta.size() - head.size() - padEnd.size();
        const std::string bytes = head + std::string(padding, 'x') + padEnd + meta + tail;
        ASSERT_EQ(bytes.find(meta) + meta.size(), c.metaEnd);
        TemporaryDirectory directory;
        WriteBytes(directory.Path() / "page.html", bytes);
        MarkupDocument document;
        document.LoadFile(directory.Text("page.html"));
        // rfind at position 0 checks only that the result starts with the expected read record.
        EXPECT_EQ(document.GetResult().rfind(c.read, 0), 0u)
            << c.metaEnd << ": " << Narrow(document.GetResult());
    }
}

// A directory gives EISDIR for both load and save, and the failed load still leaves the text
// empty.
TEST(MarkupFileTest, DirectoryCannotBeReadOrWritten) {
    TemporaryDirectory directory;
    MarkupDocument document;
    EXPECT_FALSE(document.LoadFile(directory.Text()));
    EXPECT_EQ(Narrow(document.GetResult()), Narrow(FileError(EISDIR)));
    EXPECT_EQ(document.GetDocumentText(), u"");

    document.SetDocumentText(u"<r/>");
    EXPECT_FALSE(document.SaveFile(directory.Text()));
    EXPECT_EQ(Narrow(document.GetResult()), Narrow(FileError(EISDIR)));
}

// A missing folder in the path gives ENOENT. Records made before a failure stay: /dev/full accepts
// the open but not the write, so converted_from for the 4 units comes before the ENOSPC record.
// That part runs only where /dev/full exists.
TEST(MarkupFileTest, SaveFailures) {
    TemporaryDirectory directory;
    MarkupDocument document;
    document.SetDocumentText(u"<r/>");
    EXPECT_FALSE(document.SaveFile(directory.Text("no/such/folder.xml")));
    EXPECT_EQ(Narrow(document.GetResult()), Narrow(FileError(ENOENT)));

    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(document.SaveFile(u"/dev/full"));
        EXPECT_EQ(
            Narrow(document.GetResult()),
            Narrow(u"<converted_from encoding=\"UTF-16\" length=\"4\"/>" + FileError(ENOSPC)));
    }
}

TEST(MarkupFileTest, SaveRecordsAndBytes) {
    // The declaration is 38 units, "<r>" 3, the x run 73, the two € signs 2 and "</r>" 4, so 120
    // units. Each € takes three bytes in UTF-8, which gives 124 bytes.
    const std::u16string declared120 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>" +
                                       std::u16string(73, u'x') + u"\u20AC\u20AC</r>";
    // "<r>€</r>" is 8 units and 10 bytes. Empty text writes 0 bytes and gets no conversion record.
    // € cannot be held in Latin-1, so it becomes '?' and a conversion_loss record is added. A lone
    // surrogate becomes the three-byte replacement character in UTF-8, with no loss record. UTF-32
    // writes 33 code points in 132 bytes. utf-16 named only in the text is written as UTF-8, 33
    // units to 34 bytes.
    const struct {
        std::string_view name;
        std::u16string text;
        std::u16string_view records;
        std::string_view bytes;
    } cases[] = {
        {"the example of a UTF-8 declaration", declared120,
         u"<converted_from encoding=\"UTF-16\" length=\"120\"/><write encoding=\"UTF-8\" "
         u"length=\"124\"/>",
         ""},
        {"no declaration means UTF-8", u"<r>\u20AC</r>",
         u"<converted_from encoding=\"UTF-16\" length=\"8\"/><write encoding=\"UTF-8\" "
         u"length=\"10\"/>",
         "<r>\xE2\x82\xAC</r>"},
        {"empty text", u"", u"<write encoding=\"UTF-8\" length=\"0\"/>", ""},
        {"a character Latin-1 cannot hold",
         u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\u00E9\u20AC</r>",
         u"<converted_from encoding=\"UTF-16\" length=\"52\"/><conversion_loss/><write "
         u"encoding=\"ISO-8859-1\" length=\"52\"/>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9?</r>"},
        {"UTF-8 reports no loss", u"<r>\xD800</r>",
         u"<converted_from encoding=\"UTF-16\" length=\"8\"/><write encoding=\"UTF-8\" "
         u"length=\"10\"/>",
         "<r>\xEF\xBF\xBD</r>"},
        {"UTF-32 by hand", u"<?xml encoding=\"UTF-32\"?><r>\U0001F600</r>",
         u"<converted_from encoding=\"UTF-16\" length=\"34\"/><write encoding=\"UTF-32\" "
         u"length=\"132\"/>",
         ""},
        {"UTF-16 named in the text alone", u"<?xml encoding='utf-16'?><r>\u00E9</r>",
         u"<converted_from encoding=\"UTF-16\" length=\"33\"/><write encoding=\"utf-16\" "
         u"length=\"34\"/>",
         "<?xml encoding='utf-16'?><r>\xC3\xA9</r>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryDirectory directory;
        MarkupDocument document;
        document.SetDocumentText(c.text);
        EXPECT_TRUE(document.SaveFile(directory.Text("out")));
        EXPECT_EQ(Narrow(document.GetResult()), Narrow(c.records));
        if (!c.bytes.empty()) {
            EXPECT_EQ(ReadBytes(directory.Path() / "out"), c.bytes);
        }
    }
}

// No mark is written, and each code point takes four bytes, low byte first. "<" and "?" fill the
// first eight bytes. The emoji comes after 25 code points of declaration and 3 of "<r>", so as the
// 29th it starts at byte 112.
TEST(MarkupFileTest, Utf32SaveWritesLittleEndianUnits) {
    TemporaryDirectory directory;
    MarkupDocument document;
    document.SetDocumentText(u"<?xml encoding=\"UTF-32\"?><r>\U0001F600</r>");
    ASSERT_TRUE(document.SaveFile(directory.Text("out")));
    const std::string bytes = ReadBytes(directory.Path() / "out");
    ASSERT_EQ(bytes.size(), 132u);
    EXPECT_EQ(bytes.substr(0, 8), "<\0\0\0?\0\0\0"sv);
    EXPECT_EQ(bytes.substr(112), "\x00\xF6\x01\x00<\0\0\0/\0\0\0r\0\0\0>\0\0\0"sv);
}

// Flags start at 0. Loading a file with a mark sets the matching flag, and later saves use that
// mark and byte order even for new text.
TEST(MarkupFileTest, ByteOrderMarkFlagsCarryFromLoadToSave) {
    TemporaryDirectory directory;
    MarkupDocument document;
    EXPECT_EQ(document.EncodingFlags(), 0u);
    ASSERT_TRUE(document.LoadFile(PathText(Fixture("utf-16be-bom.xml"))));
    EXPECT_EQ(document.EncodingFlags(), kFileUtf16BeMark);

    // A new text keeps the flags: the save is UTF-16BE with its mark.
    document.SetDocumentText(u"<r>\u00E9</r>");
    ASSERT_TRUE(document.SaveFile(directory.Text("be")));
    // The mark comes first, then each unit high byte first; é fits in one unit.
    EXPECT_EQ(ReadBytes(directory.Path() / "be"), "\xFE\xFF\0<\0r\0>\0\xE9\0<\0/\0r\0>"sv);

    // A file without a mark clears them again.
    ASSERT_TRUE(document.LoadFile(PathText(Fixture("utf-8.xml"))));
    EXPECT_EQ(document.EncodingFlags(), 0u);
    ASSERT_TRUE(document.LoadFile(PathText(Fixture("utf-8-bom.xml"))));
    EXPECT_EQ(document.EncodingFlags(), kFileUtf8Mark);

    // A failed load leaves them as they were.
    EXPECT_FALSE(document.LoadFile(directory.Text("missing")));
    EXPECT_EQ(document.EncodingFlags(), kFileUtf8Mark);
}

// Each text, saved in its declared encoding or as UTF-8 when none is named, must load back to the
// same UTF-16 text. The texts cover multi-byte code pages and a surrogate pair. The utf-16 case
// works because UTF-16 named without a mark is written and read as UTF-8.
TEST(MarkupFileTest, SavedFileLoadsBackToTheSameText) {
    const std::u16string texts[] = {
        u"<?xml version=\"1.0\" encoding=\"windows-1251\"?><r a=\"\u0416\"/>",
        u"<?xml version=\"1.0\" encoding=\"GB18030\"?><r>\u4E2D\U0001F600</r>",
        u"<?xml version=\"1.0\" encoding=\"EUC-KR\"?><r>\uD55C</r>",
        u"<?xml version=\"1.0\"?><r>\u00E9\U0001F600</r>",
        u"<?xml version=\"1.0\" encoding=\"utf-16\"?><r>\u00E9</r>",
    };
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(Narrow(text));
        TemporaryDirectory directory;
        MarkupDocument document;
        document.SetDocumentText(text);
        ASSERT_TRUE(document.SaveFile(directory.Text("x")));
        MarkupDocument loaded;
        EXPECT_TRUE(loaded.LoadFile(directory.Text("x")));
        EXPECT_EQ(Narrow(loaded.GetDocumentText()), Narrow(text));
    }
}

// FindDeclaredEncoding takes the encoding value of an XML declaration only at offset 0, with
// keywords in any case and the value returned raw. Otherwise it looks for an HTML meta element
// whose http-equiv is Content-Type and whose content holds charset=. Blanks around '=' and
// unquoted attribute values are allowed.
TEST(FindDeclaredEncodingTest, DeclarationOrHtmlMeta) {
    const struct {
        std::u16string_view text;
        std::u16string_view encoding;
    } cases[] = {
        {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", u"ISO-8859-1"},
        {u"<?xml version='1.0' encoding='koi8-r'?>", u"koi8-r"},
        {u"<?XML VERSION=\"1.0\" ENCODING=\"x\"?><r/>", u"x"},
        {u"<?xml version=\"1.0\"?><r/>", u""},
        {u"<?xml encoding=\"a&amp;b\"?>", u"a&amp;b"},  // raw, not unescaped
        {u"<?xml version=\"1.0\" encoding?>", u"encoding"},
        {u" <?xml encoding=\"x\"?><r/>", u""},  // only at offset 0
        {u"<!-- c --><?xml encoding=\"x\"?><r/>", u""},
        {u"<?xml-stylesheet encoding=\"x\"?><r/>", u""},
        {u"<root/>", u""},
        {u"", u""},
        {u"<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
         u"charset=koi8-r\"></head>",
         u"koi8-r"},
        {u"<!DOCTYPE html><HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
         u"CHARSET = windows-1251\">",
         u"windows-1251"},
        {u"<html><?php x ?><head><meta name=\"a\" content=\"charset=no\"><meta "
         u"http-equiv=\"refresh\" content=\"charset=no\"><meta http-equiv=\"Content-Type\" "
         u"content=\"charset; charset=big5\">",
         u"big5"},
        {u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"><meta "
         u"http-equiv=\"Content-Type\" content=\"charset=x\">",
         u""},
        {u"<html><head><meta http-equiv=\"Content-Type\" content=\"charset=\">", u""},
        {u"<html><head><meta http-equiv=\"Content-Type\">", u""},
        {u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=x\">", u""},
        {u"<html><body><meta http-equiv=Content-Type content='charset=utf-8'>", u"utf-8"},
        {u"<html><!x><meta http-equiv=\"Content-Type\" content=\"charset=x\">", u""},
        {u"<body><html><meta http-equiv=\"Content-Type\" content=\"charset=x\">", u""},
    };
    // Only the first Content-Type meta counts, even when it has no charset. A "charset" without
    // '=' is passed over for a later one. Nothing is found once </head> has closed, after an
    // unknown "<!x>", or when body comes before html. A processing instruction before head does
    // not stop the search.
    for (const auto& c : cases) {
        EXPECT_EQ(Narrow(FindDeclaredEncoding(c.text)), Narrow(c.encoding)) << Narrow(c.text);
    }
}

}  // namespace
}  // namespace tovrelo
