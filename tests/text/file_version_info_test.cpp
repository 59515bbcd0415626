/*
 * Tests the portable reader of Windows version resources, FileVersionInfo, against PE fixtures
 * made at build time, against files that are not executables, and against damaged copies of
 * english64.exe. Each fixture test first runs REQUIRE_PE_FIXTURES, because the fixture folder is
 * known only when TOVRELO_PE_FIXTURES_DIR is defined. Observe collects everything a reader exposes
 * into one comparable Observed, so readers opened from a path or from bytes, or from a whole file
 * or a prefix of it, can be compared as single values. Image finds the PE and resource structures
 * in a fresh copy of english64.exe, so each Damage or Tolerated entry can change one field. The
 * mutation tests then only require the consistent answers checked by ExpectConsistent.
 */
#include "text/file_version_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode.h"
#include "platform/user_language.h"
#include "support/prerequisites.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

// A translation packs the language in its high 16 bits and the code page in its low 16 bits, the
// same number that names a string table in hex, for example "040904b0".
constexpr std::uint32_t kEnglishUnicode = 0x040904b0;
constexpr std::uint32_t kGermanWestern = 0x040704e4;

#ifdef TOVRELO_PE_FIXTURES_DIR
constexpr bool kHaveFixtures = true;
const std::filesystem::path kFixturesDir = TOVRELO_PE_FIXTURES_DIR;
#else
constexpr bool kHaveFixtures = false;
const std::filesystem::path kFixturesDir;
#endif

// The macro must run before any fixture path or byte is used, because kFixturesDir is empty when
// the build made no fixtures.
#define REQUIRE_PE_FIXTURES()                                                                 \
    if (!kHaveFixtures) {                                                                     \
        TOVRELO_MISSING_PREREQUISITE("MinGW-w64 binutils were missing; no PE fixtures made"); \
    }

// Every fixture the build makes.
const std::array<const char*, 8> kAllFixtures = {
    "english32.exe",      "english64.exe",        "german64.exe",       "translation_only32.exe",
    "strings_only64.exe", "other_resource64.exe", "no_resources32.exe", "no_resources64.exe"};

std::u16string FixtureText(const std::string& name) {
    return test::PathText(kFixturesDir / name);
}

// An unreadable or missing fixture shows up here as a failure that names it, not later as a
// puzzling comparison against an empty image.
std::string FixtureBytes(const std::string& name) {
    const std::string bytes = test::ReadBytes(kFixturesDir / name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// Everything a caller can learn from an opened reader, to compare readers.
struct Observed {
    // This holds the result of the open call itself, so a reader that failed but still answered
    // something would differ from a closed one.
    bool opened = false;
    std::uint32_t translation = 0;
    // These are the ten kKeys queries in their order, followed by the five getters, so equality
    // compares each answer by its position.
    std::vector<std::u16string> values;

    // The defaulted equality lets EXPECT_EQ and ASSERT_EQ compare whole observations, for example
    // a file read against its byte copy.
    bool operator==(const Observed&) const = default;
};

// "Empty" and "Missing" are expected to give empty text in every fixture. They check that an
// absent key and an empty value both give "".
const std::array<const char16_t*, 10> kKeys = {
    u"ProductName", u"ProductVersion", u"FileVersion",  u"FileDescription", u"LegalCopyright",
    u"CompanyName", u"Comments",       u"InternalName", u"Empty",           u"Missing"};

// Queries are made without a translation, so they use whatever translation the reader found. This
// is why a reader that failed still gets observed, and its answers must match a fresh reader's.
Observed Observe(const FileVersionInfo& info, bool opened) {
    Observed seen{opened, info.Translation(), {}};
    for (const char16_t* key : kKeys) {
        seen.values.push_back(info.QueryVersionString(key));
    }
    seen.values.push_back(info.GetProductName());
    seen.values.push_back(info.GetProductVersion());
    seen.values.push_back(info.GetFileDescription());
    seen.values.push_back(info.GetLegalNotice());
    seen.values.push_back(info.GetComments());
    return seen;
}

// This opens from memory only, so the prefix and mutation tests need no temporary files.
Observed ObserveBytes(std::string_view bytes) {
    FileVersionInfo info;
    const bool opened = info.OpenVersionInfoFromBytes(bytes);
    return Observe(info, opened);
}

// A closed reader must answer empty both under the default translation and under an explicit one,
// so state left by an earlier open cannot leak through either path.
void ExpectClosed(const FileVersionInfo& info) {
    EXPECT_EQ(info.Translation(), 0u);
    for (const char16_t* key : kKeys) {
        EXPECT_EQ(info.QueryVersionString(key), u"");
        EXPECT_EQ(info.QueryVersionString(key, kEnglishUnicode), u"");
    }
    EXPECT_EQ(info.GetProductName(), u"");
    EXPECT_EQ(info.GetComments(), u"");
}

// --- Real executables --------------------------------------------------------

class EnglishFixture : public testing::TestWithParam<const char*> {};

// Both bitnesses are run through the same expectations, so the reader must find the resource tree
// through the PE32 and the PE32+ optional header alike.
TEST_P(EnglishFixture, GettersGiveTheStringTableOfTheFoundTranslation) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo info;
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText(GetParam())));
    EXPECT_EQ(info.Translation(), kEnglishUnicode);
    EXPECT_EQ(info.GetProductName(), u"Tovrelo");
    EXPECT_EQ(info.GetProductVersion(), u"1.1.1.1");
    EXPECT_EQ(info.GetFileDescription(), u"Tovrelo Application");
    EXPECT_EQ(info.GetLegalNotice(), u"Copyright (C) 2024 Tovrelo Developers");
    EXPECT_EQ(info.GetComments(), u"Front-end for MAME");
    EXPECT_EQ(info.QueryVersionString(u"FileVersion"), u"1.1.1.1");
    EXPECT_EQ(info.QueryVersionString(u"CompanyName"), u"Tovrelo Developers");
    EXPECT_EQ(info.QueryVersionString(u"OriginalFilename"), u"Tovrelo.exe");
}

TEST_P(EnglishFixture, ExplicitTranslationsAndAbsentKeys) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo info;
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText(GetParam())));
    // An explicit translation selects a string table by its number. German and the English
    // language paired with code page 0 name tables the file lacks, so those queries give "".
    EXPECT_EQ(info.QueryVersionString(u"ProductName", kEnglishUnicode), u"Tovrelo");
    EXPECT_EQ(info.QueryVersionString(u"ProductName", kGermanWestern), u"");
    EXPECT_EQ(info.QueryVersionString(u"ProductName", 0x04090000), u"");
    EXPECT_EQ(info.QueryVersionString(u"Missing"), u"");
    EXPECT_EQ(info.QueryVersionString(u"Empty"), u"");
    EXPECT_EQ(info.QueryVersionString(u""), u"");
    // The string's key must match exactly, and no key is a path.
    EXPECT_EQ(info.QueryVersionString(u"productname"), u"");
    EXPECT_EQ(info.QueryVersionString(u"ProductNam"), u"");
    EXPECT_EQ(info.QueryVersionString(u"ProductName\\"), u"");
    EXPECT_EQ(info.QueryVersionString(u"StringFileInfo"), u"");
    // A string-table name, a block name or the Translation value is not a string key, so the
    // lookup stays inside the chosen table.
    EXPECT_EQ(info.QueryVersionString(u"040904b0"), u"");
    EXPECT_EQ(info.QueryVersionString(u"Translation"), u"");
}

TEST_P(EnglishFixture, FileAndBytesGiveTheSameResults) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo fromFile;
    const bool opened = fromFile.OpenVersionInfo(FixtureText(GetParam()));
    // Reading a path and reading the same bytes in memory must give identical observations,
    // including the translation and all fifteen texts.
    EXPECT_EQ(Observe(fromFile, opened), ObserveBytes(FixtureBytes(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Pe32AndPe32Plus, EnglishFixture,
                         testing::Values("english32.exe", "english64.exe"));

// german64.exe holds an English and a German table. The translation the reader settles on is the
// German one, and the English table stays reachable only through an explicit translation, where
// Comments is absent.
TEST(FileVersionInfo, TranslationTableChoosesAmongSeveralStringTables) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo info;
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText("german64.exe")));
    EXPECT_EQ(info.Translation(), kGermanWestern);
    // The German table is named "040704E4": table names ignore hex case.
    EXPECT_EQ(info.GetFileDescription(), u"Tovrelo-Anwendung");
    EXPECT_EQ(info.GetProductVersion(), u"2.0");
    EXPECT_EQ(info.GetLegalNotice(), u"\u00a9 2024 Tovrelo-Entwickler");
    EXPECT_EQ(info.GetComments(), u"Gr\u00fc\u00dfe \u2013 10 \u20ac");
    EXPECT_EQ(info.QueryVersionString(u"FileDescription", kGermanWestern), u"Tovrelo-Anwendung");
    EXPECT_EQ(info.QueryVersionString(u"FileDescription", kEnglishUnicode), u"Tovrelo Application");
    EXPECT_EQ(info.QueryVersionString(u"Comments", kEnglishUnicode), u"");
}

// Windows reads the version resource numbered 1, in the neutral language,
// else the user's, else U.S. English, else the first listed.
TEST(FileVersionInfo, TheResourceWindowsReadsIsRead) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo info;
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText("languages64.exe")));
    // The defaults are the U.S. English answers. Only an Arabic or German user interface language,
    // checked by the switch, expects that language's resource instead.
    std::uint32_t translation = 0x040904b0;
    std::u16string name = u"Tovrelo (en)";
    switch (platform::UserInterfaceLanguage()) {
        case 0x0401:
            translation = 0x040104b0;
            name = u"Tovrelo (ar)";
            break;
        case 0x0407:
            translation = 0x040704b0;
            name = u"Tovrelo (de)";
            break;
    }
    EXPECT_EQ(info.Translation(), translation);
    EXPECT_EQ(info.GetProductName(), name);
    EXPECT_EQ(info.GetProductVersion(), u"3.0");
}

// A Translation value with no StringFileInfo is still enough to open, and every getter then gives
// "".
TEST(FileVersionInfo, TranslationWithoutStringsOpensWithEmptyTexts) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo info;
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText("translation_only32.exe")));
    EXPECT_EQ(info.Translation(), kEnglishUnicode);
    EXPECT_EQ(info.GetProductName(), u"");
    EXPECT_EQ(info.GetProductVersion(), u"");
    EXPECT_EQ(info.GetFileDescription(), u"");
    EXPECT_EQ(info.GetLegalNotice(), u"");
    EXPECT_EQ(info.GetComments(), u"");
}

// Each of these files is refused both by path and from bytes, and after each refusal the reader
// must look exactly like a fresh one.
TEST(FileVersionInfo, ExecutablesWithoutUsableVersionResourceAreRefused) {
    REQUIRE_PE_FIXTURES();
    for (const char* name : {"strings_only64.exe", "other_resource64.exe", "no_resources32.exe",
                             "no_resources64.exe"}) {
        SCOPED_TRACE(name);
        FileVersionInfo info;
        EXPECT_FALSE(info.OpenVersionInfo(FixtureText(name)));
        ExpectClosed(info);
        EXPECT_FALSE(info.OpenVersionInfoFromBytes(FixtureBytes(name)));
        ExpectClosed(info);
    }
}

// Seventy thousand bytes appended after the image must not change the answer, so the reader must
// locate data through the headers and not from the end of the file.
TEST(FileVersionInfo, DataAppendedAfterTheImageDoesNotMatter) {
    REQUIRE_PE_FIXTURES();
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "overlay.exe", FixtureBytes("english64.exe") + std::string(70000, 'x'));
    FileVersionInfo info;
    ASSERT_TRUE(info.OpenVersionInfo(dir.Text("overlay.exe")));
    EXPECT_EQ(info.GetProductName(), u"Tovrelo");
}

TEST(FileVersionInfo, CloseAndReopenReplaceEverything) {
    REQUIRE_PE_FIXTURES();
    FileVersionInfo info;
    // A freshly built reader is checked first, so the later checks compare against the same empty
    // state.
    ExpectClosed(info);
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText("english64.exe")));
    info.CloseVersionInfo();
    ExpectClosed(info);

    ASSERT_TRUE(info.OpenVersionInfo(FixtureText("english64.exe")));
    // Opening over an open reader replaces all of its state. The German translation and texts must
    // win, with nothing left over from english64.exe.
    ASSERT_TRUE(info.OpenVersionInfo(FixtureText("german64.exe")));
    EXPECT_EQ(info.Translation(), kGermanWestern);
    EXPECT_EQ(info.GetFileDescription(), u"Tovrelo-Anwendung");

    // A failed open leaves nothing of the previous file behind.
    EXPECT_FALSE(info.OpenVersionInfo(FixtureText("no_resources64.exe")));
    ExpectClosed(info);
}

// --- Files that are not executables ---------------------------------------

TEST(FileVersionInfo, FilesThatAreNotExecutablesAreRefused) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "empty.exe", "");
    WriteBytes(dir.Path() / "text.exe", "MZ is how this text begins, and then it rambles on.\n");
    WriteBytes(dir.Path() / "short.exe", "MZ");
    // A directory, and on POSIX a FIFO, carry names that look like executables but are not regular
    // files. Each must be refused with the reader left closed.
    std::filesystem::create_directory(dir.Path() / "folder.exe");
#ifndef _WIN32
    // Windows has no FIFO in the file system; the name is then a missing file.
    ASSERT_EQ(mkfifo((dir.Path() / "pipe.exe").c_str(), 0600), 0);
#endif

    for (const char* name :
         {"empty.exe", "text.exe", "short.exe", "folder.exe", "pipe.exe", "missing.exe"}) {
        SCOPED_TRACE(name);
        FileVersionInfo info;
        EXPECT_FALSE(info.OpenVersionInfo(dir.Text(name)));
        ExpectClosed(info);
    }
    FileVersionInfo info;
    EXPECT_FALSE(info.OpenVersionInfo(u""));
    EXPECT_FALSE(info.OpenVersionInfoFromBytes(""));
    // Four kilobytes of zeros are long enough for every header but have no MZ, so they must be
    // refused the same way the empty string is.
    EXPECT_FALSE(info.OpenVersionInfoFromBytes(std::string(4096, '\0')));
    ExpectClosed(info);
}

// --- Damaged copies of a real executable ----------------------------------

// english64.exe with the offsets of its structures, to damage one at a time.
class Image {
  public:
    // Each Image starts from a fresh copy of the fixture, so one damage never carries over into
    // the next case.
    Image() : bytes(FixtureBytes("english64.exe")) {
        // The DOS header keeps the file offset of the PE signature at 0x3C. The optional header
        // then follows the 4-byte signature and the 20-byte file header.
        peHeader = Get32(0x3C);
        optionalHeader = peHeader + 24;
        // The first match of the 8-byte ".rsrc" name field is taken as the resource section
        // header. The section's file offset is stored 20 bytes into that header.
        const std::size_t name = bytes.find(std::string_view(".rsrc\0\0\0", 8));
        EXPECT_NE(name, std::string::npos);
        resourceSectionHeader = name;
        resources = Get32(name + 20);
    }

    // Bytes are read as unsigned little-endian values. at() throws on an offset outside the image
    // instead of reading past it.
    std::uint16_t Get16(std::size_t at) const {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                          static_cast<unsigned char>(bytes.at(at + 1)) << 8);
    }
    std::uint32_t Get32(std::size_t at) const {
        return Get16(at) | static_cast<std::uint32_t>(Get16(at + 2)) << 16;
    }
    void Put16(std::size_t at, std::uint16_t value) {
        bytes.at(at) = static_cast<char>(value & 0xFF);
        bytes.at(at + 1) = static_cast<char>(value >> 8);
    }
    void Put32(std::size_t at, std::uint32_t value) {
        Put16(at, static_cast<std::uint16_t>(value));
        Put16(at + 2, static_cast<std::uint16_t>(value >> 16));
    }

    // File offset of the version block with this key.
    std::size_t Block(std::u16string_view key) const {
        // The key is encoded as UTF-16LE followed by its two-byte terminator, so "Comments" cannot
        // match inside a longer key. The search starts at the resource section.
        std::string pattern;
        for (char16_t unit : key) {
            pattern += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        }
        pattern += std::string(2, '\0');
        const std::size_t at = bytes.find(pattern, resources);
        EXPECT_NE(at, std::string::npos);
        // A version block begins with three 16-bit fields: total length, value length and type.
        // The key therefore starts 6 bytes after the block, and the block starts 6 bytes before
        // the match.
        return at - 6;
    }
    // File offset of the first unit of a block's key.
    std::size_t Key(std::u16string_view key) const { return Block(key) + 6; }

    std::string bytes;
    std::size_t peHeader = 0;
    std::size_t optionalHeader = 0;
    std::size_t resourceSectionHeader = 0;
    std::size_t resources = 0;

    // The resource tree as the MinGW resource compiler lays it out, checked by
    // the test below: type directory, name directory, language directory,
    // data entry.
    static constexpr std::size_t kTypeEntry = 0x10;
    // Each directory has a 16-byte header followed by 8-byte entries. Each entry is an id and an
    // offset whose high bit marks a subdirectory, which gives 0x10, 0x18, 0x28 and so on in a
    // single-resource tree.
    static constexpr std::size_t kNameDirectory = 0x18;
    static constexpr std::size_t kNameEntry = 0x28;
    static constexpr std::size_t kLanguageDirectory = 0x30;
    static constexpr std::size_t kLanguageEntry = 0x40;
    static constexpr std::size_t kDataEntry = 0x48;
    // In a PE32+ optional header the data directories start at byte 112, and each takes 8 bytes.
    // Index 2, the resource directory, therefore sits at 128, with its size 4 bytes later.
    static constexpr std::size_t kResourceDirectoryField = 112 + 2 * 8;
};

TEST(DamagedExecutable, FixtureHasTheExpectedLayout) {
    REQUIRE_PE_FIXTURES();
    const Image image;
    // The magic 0x20B marks a PE32+ optional header, which is what kResourceDirectoryField
    // assumes.
    EXPECT_EQ(image.Get16(image.optionalHeader), 0x20B);
    // Type id 16 is the version resource type. The entry's offset has the high bit set and points
    // to the name directory.
    EXPECT_EQ(image.Get32(image.resources + Image::kTypeEntry), 16u);
    EXPECT_EQ(image.Get32(image.resources + Image::kTypeEntry + 4),
              0x80000000u | Image::kNameDirectory);
    EXPECT_EQ(image.Get32(image.resources + Image::kNameEntry + 4),
              0x80000000u | Image::kLanguageDirectory);
    EXPECT_EQ(image.Get32(image.resources + Image::kLanguageEntry), 0x0409u);
    EXPECT_EQ(image.Get32(image.resources + Image::kLanguageEntry + 4), Image::kDataEntry);
    // Comments is 62 bytes: 6 bytes of header, 18 for "Comments" and its null (24 in total,
    // already 4-aligned), and 38 for the 19 UTF-16 units of its value and terminator.
    EXPECT_EQ(image.Get16(image.Block(u"Comments")), 62);
    EXPECT_TRUE(ObserveBytes(image.bytes).opened);
}

// This names one structural change; apply edits the given Image in place before it is read.
struct Damage {
    const char* what;
    std::function<void(Image&)> apply;
};

// The offsets used below: peHeader+6 is the section count, peHeader+20 is the optional header
// size, and 20 bytes before the resource directory field is the data directory count. In the
// section header, +16 is the raw size and +20 the raw offset. In the resource tree, +12 is a
// directory's named-entry count and +14 its id-entry count, while a data entry holds the address
// and then the size.
const std::vector<Damage> kRefusedDamage = {
    {"no MZ", [](Image& i) { i.bytes[1] = 'X'; }},
    {"new header offset at the end", [](Image& i) { i.Put32(0x3C, i.bytes.size() - 2); }},
    {"new header offset huge", [](Image& i) { i.Put32(0x3C, 0xFFFFFFF0); }},
    {"no PE signature", [](Image& i) { i.bytes[i.peHeader + 2] = 'X'; }},
    {"unknown optional header", [](Image& i) { i.Put16(i.optionalHeader, 0x10C); }},
    {"PE32+ read as PE32", [](Image& i) { i.Put16(i.optionalHeader, 0x10B); }},
    {"two data directories",
     [](Image& i) { i.Put32(i.optionalHeader + Image::kResourceDirectoryField - 20, 2); }},
    {"optional header too short for resources",
     [](Image& i) { i.Put16(i.peHeader + 20, Image::kResourceDirectoryField); }},
    {"optional header past the end", [](Image& i) { i.Put16(i.peHeader + 20, 0xFFFF); }},
    {"no sections", [](Image& i) { i.Put16(i.peHeader + 6, 0); }},
    {"sections past the end", [](Image& i) { i.Put16(i.peHeader + 6, 0xFFFF); }},
    {"no resource directory",
     [](Image& i) { i.Put32(i.optionalHeader + Image::kResourceDirectoryField, 0); }},
    {"resource directory of size 0",
     [](Image& i) { i.Put32(i.optionalHeader + Image::kResourceDirectoryField + 4, 0); }},
    {"resource directory too small for its tree",
     [](Image& i) { i.Put32(i.optionalHeader + Image::kResourceDirectoryField + 4, 0x20); }},
    {"resource directory in no section",
     [](Image& i) { i.Put32(i.optionalHeader + Image::kResourceDirectoryField, 0x7FFF0000); }},
    {"resource section past the end",
     [](Image& i) { i.Put32(i.resourceSectionHeader + 20, 0x7FFFFF00); }},
    {"resource section without file bytes",
     [](Image& i) { i.Put32(i.resourceSectionHeader + 16, 0); }},
    {"no version type", [](Image& i) { i.Put32(i.resources + Image::kTypeEntry, 17); }},
    {"version type named", [](Image& i) { i.Put32(i.resources + Image::kTypeEntry, 0x80000010); }},
    {"huge entry count", [](Image& i) { i.Put16(i.resources + 12, 0xFFFF); }},
    {"type entry is data", [](Image& i) { i.Put32(i.resources + Image::kTypeEntry + 4, 0x48); }},
    {"name directory is the root",
     [](Image& i) { i.Put32(i.resources + Image::kTypeEntry + 4, 0x80000000); }},
    {"name directory refers to itself",
     [](Image& i) { i.Put32(i.resources + Image::kNameEntry + 4, 0x80000018); }},
    {"language directory refers to the root",
     [](Image& i) { i.Put32(i.resources + Image::kLanguageEntry + 4, 0x80000000); }},
    {"name directory empty",
     [](Image& i) { i.Put16(i.resources + Image::kNameDirectory + 14, 0); }},
    {"language is a directory",
     [](Image& i) { i.Put32(i.resources + Image::kLanguageEntry + 4, 0x80000048); }},
    {"name directory past the tree",
     [](Image& i) { i.Put32(i.resources + Image::kTypeEntry + 4, 0xFFFFFFFF); }},
    {"data entry past the tree",
     [](Image& i) { i.Put32(i.resources + Image::kLanguageEntry + 4, 0x7FFFFFFF); }},
    {"resource of size 0", [](Image& i) { i.Put32(i.resources + Image::kDataEntry + 4, 0); }},
    {"resource larger than its section",
     [](Image& i) { i.Put32(i.resources + Image::kDataEntry + 4, 0xFFFFFFFF); }},
    {"resource in no section", [](Image& i) { i.Put32(i.resources + Image::kDataEntry, 0x10); }},
    {"resource address wraps",
     [](Image& i) { i.Put32(i.resources + Image::kDataEntry, 0xFFFFFFF0); }},
    {"resource shorter than its root block",
     [](Image& i) { i.Put32(i.resources + Image::kDataEntry + 4, 0x100); }},
    {"root block longer than the resource",
     [](Image& i) {
         // Growing the root block by 4 bytes makes it claim more than the resource's recorded
         // size.
         const std::size_t root = i.Block(u"VS_VERSION_INFO");
         i.Put16(root, i.Get16(root) + 4);
     }},
    {"root block shorter than its header",
     [](Image& i) { i.Put16(i.Block(u"VS_VERSION_INFO"), 4); }},
    {"root key without null", [](Image& i) { i.Put16(i.Block(u"VS_VERSION_INFO"), 6 + 2 * 4); }},
    {"translation block of length 0", [](Image& i) { i.Put16(i.Block(u"VarFileInfo"), 0); }},
    {"translation block past its parent",
     [](Image& i) { i.Put16(i.Block(u"Translation"), 0x100); }},
    {"translation without value",
     [](Image& i) { i.Put16(i.Block(u"Translation"), 6 + 2 * 12 + 2); }},
    {"translation with half a value",
     [](Image& i) { i.Put16(i.Block(u"Translation"), 6 + 2 * 12 + 2 + 2); }},
    {"translation misnamed", [](Image& i) { i.Put16(i.Key(u"Translation"), u'X'); }},
    {"string block overruns the version block",
     [](Image& i) { i.Put16(i.Block(u"StringFileInfo"), 0x1000); }},
};

// Every damaged image must be refused from bytes, and the reader must be left exactly as
// ExpectClosed requires.
TEST(DamagedExecutable, DamagedStructuresAreRefused) {
    REQUIRE_PE_FIXTURES();
    for (const Damage& damage : kRefusedDamage) {
        SCOPED_TRACE(damage.what);
        Image image;
        damage.apply(image);
        FileVersionInfo info;
        EXPECT_FALSE(info.OpenVersionInfoFromBytes(image.bytes));
        ExpectClosed(info);
    }
}

// The Comments offsets used below follow its 62-byte layout: the value-length field at +2, the
// type at +4, the value at +24, and its terminator at 24 + 2 * 18. A block length of 24 + 2 * 5
// keeps only "Front".
struct Tolerated {
    const char* what;
    std::function<void(Image&)> apply;
    // This is the expected product name after the damage. It is empty only when the ProductName
    // key itself was altered.
    std::u16string productName;
    std::u16string comments;
};

// Resource tools disagree about value lengths and key case; these are read as
// Windows reads them, and nothing is read outside the block that holds it.
const std::vector<Tolerated> kToleratedDamage = {
    {"value length 0", [](Image& i) { i.Put16(i.Block(u"Comments") + 2, 0); }, u"Tovrelo",
     u"Front-end for MAME"},
    {"value length counted in bytes", [](Image& i) { i.Put16(i.Block(u"Comments") + 2, 38); },
     u"Tovrelo", u"Front-end for MAME"},
    {"value length huge", [](Image& i) { i.Put16(i.Block(u"Comments") + 2, 0xFFFF); }, u"Tovrelo",
     u"Front-end for MAME"},
    {"binary value type", [](Image& i) { i.Put16(i.Block(u"Comments") + 4, 0); }, u"Tovrelo",
     u"Front-end for MAME"},
    {"value without its null stops at its block",
     [](Image& i) { i.Put16(i.Block(u"Comments") + 24 + 2 * 18, u'X'); }, u"Tovrelo",
     u"Front-end for MAMEX"},
    {"value cut short by its block", [](Image& i) { i.Put16(i.Block(u"Comments"), 24 + 2 * 5); },
     u"Tovrelo", u"Front"},
    {"value missing", [](Image& i) { i.Put16(i.Block(u"Comments"), 24); }, u"Tovrelo", u""},
    {"a broken block hides the blocks after it",
     [](Image& i) { i.Put16(i.Block(u"Comments"), 0xFFFF); }, u"Tovrelo", u""},
    {"table name in upper case", [](Image& i) { i.Put16(i.Key(u"040904b0") + 2 * 6, u'B'); },
     u"Tovrelo", u"Front-end for MAME"},
    {"block names in upper case",
     [](Image& i) {
         i.Put16(i.Key(u"StringFileInfo") + 2, u'T');
         i.Put16(i.Key(u"VarFileInfo") + 2, u'A');
     },
     u"Tovrelo", u"Front-end for MAME"},
    {"string key in other case is another key",
     [](Image& i) { i.Put16(i.Key(u"ProductName") + 2 * 7, u'n'); }, u"", u"Front-end for MAME"},
};

// Every tolerated image must still open and keep the English translation. Only the two texts
// listed in the entry may change.
TEST(DamagedExecutable, ToleratedOddities) {
    REQUIRE_PE_FIXTURES();
    for (const Tolerated& damage : kToleratedDamage) {
        SCOPED_TRACE(damage.what);
        Image image;
        damage.apply(image);
        FileVersionInfo info;
        ASSERT_TRUE(info.OpenVersionInfoFromBytes(image.bytes));
        // All of these changes lie inside the string table, so the translation read from
        // VarFileInfo is always the same.
        EXPECT_EQ(info.Translation(), kEnglishUnicode);
        EXPECT_EQ(info.GetProductName(), damage.productName);
        EXPECT_EQ(info.GetComments(), damage.comments);
    }
}

// A reader that opened must answer the same whether the translation is given
// or taken from the file; texts can never be longer than a version resource.
void ExpectConsistent(const FileVersionInfo& info, bool opened) {
    // A refused open must leave the reader closed, so a failing open cannot expose partial data.
    if (!opened) {
        ExpectClosed(info);
        return;
    }
    for (const char16_t* key : kKeys) {
        const std::u16string value = info.QueryVersionString(key);
        // A block length is a 16-bit count of bytes, so any UTF-16 text inside one has fewer than
        // 0x8000 units. A longer answer would have come from outside its block.
        EXPECT_LT(value.size(), 0x8000u);
        // A translation of 0 means none was found, and then there is no explicit query to compare
        // with.
        if (info.Translation() != 0) {
            EXPECT_EQ(value, info.QueryVersionString(key, info.Translation()));
        }
    }
}

// Cuts are tried at every length from 0 up to one byte short of the whole file, for all eight
// fixtures. Each cut is a full open.
TEST(DamagedExecutable, EveryPrefixIsRefusedOrReadInFull) {
    REQUIRE_PE_FIXTURES();
    for (const char* name : kAllFixtures) {
        SCOPED_TRACE(name);
        const std::string bytes = FixtureBytes(name);
        const Observed whole = ObserveBytes(bytes);
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const Observed cut = ObserveBytes(std::string_view(bytes).substr(0, length));
            // Reads are all or nothing, so a cut file either lacks a part the
            // answer needs or still holds everything of it.
            if (cut.opened) {
                ASSERT_EQ(cut, whole) << "cut at " << length;
            } else {
                // ObserveBytes("") is the closed reader's observation, so a refused prefix must
                // match it exactly, with empty translation and texts.
                ASSERT_EQ(cut, ObserveBytes("")) << "cut at " << length;
            }
        }
    }
}

TEST(DamagedExecutable, SingleByteChangesNeverBreakTheReader) {
    REQUIRE_PE_FIXTURES();
    for (const char* name : kAllFixtures) {
        SCOPED_TRACE(name);
        const std::string original = FixtureBytes(name);
        for (std::size_t at = 0; at < original.size(); ++at) {
            // The three masks flip the lowest bit, the top bit and all bits of each byte in turn,
            // giving three mutants per byte position.
            for (const unsigned char change : {0x01, 0x80, 0xFF}) {
                std::string bytes = original;
                bytes[at] = static_cast<char>(bytes[at] ^ change);
                FileVersionInfo info;
                ExpectConsistent(info, info.OpenVersionInfoFromBytes(bytes));
            }
        }
    }
}

TEST(DamagedExecutable, RandomMutationsNeverBreakTheReader) {
    REQUIRE_PE_FIXTURES();
    // A fixed seed gives the same 2000 mutants per fixture on every run, so a failure can be
    // reproduced.
    std::mt19937 random(20240611);
    for (const char* name : kAllFixtures) {
        SCOPED_TRACE(name);
        const std::string original = FixtureBytes(name);
        std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
        std::uniform_int_distribution<int> byte(0, 255);
        // Each round overwrites between 1 and 16 random positions with random bytes. A position
        // may be hit more than once.
        std::uniform_int_distribution<int> changes(1, 16);
        for (int round = 0; round < 2000; ++round) {
            std::string bytes = original;
            for (int n = changes(random); n > 0; --n) {
                bytes[position(random)] = static_cast<char>(byte(random));
            }
            FileVersionInfo info;
            ExpectConsistent(info, info.OpenVersionInfoFromBytes(bytes));
        }
    }
}

// Whether an executable may be run to ask for its version depends on this.
TEST(IsPeImageFile, KnowsWindowsExecutablesByTheirHeaders) {
    REQUIRE_PE_FIXTURES();
    for (const char* name : kAllFixtures) {
        // Every fixture, including those with no resources, is a PE image, because this check
        // looks only at the headers and not at the version resource.
        EXPECT_TRUE(IsPeImageFile(FixtureText(name))) << name;
    }
    const std::string image = FixtureBytes("no_resources64.exe");
    // Only the low 16 bits of the offset at 0x3C are read. The assertion that follows confirms
    // that the PE signature is found there.
    const std::size_t peHeader =
        static_cast<unsigned char>(image[0x3C]) | static_cast<unsigned char>(image[0x3D]) << 8;
    ASSERT_EQ(image.substr(peHeader, 4), std::string("PE\0\0", 4));
    // Each case copies the valid image and changes one byte, so exactly one header check fails per
    // case.
    const auto changed = [&](std::size_t at, char value) {
        std::string bytes = image;
        bytes[at] = value;
        return bytes;
    };
    // Setting byte 0x3F puts a large value in the top byte of the PE header offset, far past the
    // end. Changing peHeader+24 alters the low byte of the optional header magic. The cut stops 10
    // bytes into the 20-byte file header.
    const std::pair<const char*, std::string> others[] = {
        {"no MZ", changed(0, 'N')},
        {"a broken PE signature", changed(peHeader + 1, 'X')},
        {"an unknown optional header", changed(peHeader + 24, 0x07)},
        {"a PE header offset past the end", changed(0x3F, 0x7F)},
        {"cut inside the file header", image.substr(0, peHeader + 10)},
        {"text starting with MZ", "MZ and some text"},
        {"empty", ""},
    };
    TemporaryDirectory dir;
    for (const auto& [what, bytes] : others) {
        // The same file name is rewritten for each case, so each check reads only that case's
        // bytes.
        WriteBytes(dir.Path() / "file", bytes);
        EXPECT_FALSE(IsPeImageFile(dir.Text("file"))) << what;
    }
    EXPECT_FALSE(IsPeImageFile(dir.Text("missing")));
    EXPECT_FALSE(IsPeImageFile(dir.Text()));
}

}  // namespace
}  // namespace tovrelo
