/*
 * Tests SettingsStore's integer reads and writes against an INI-style file at settingsFilePath,
 * and ReadProfileString on the same format. The fixture points the store at Tovrelo.ini in a fresh
 * temporary directory and reads or sets the file's raw bytes, so expected file text is compared
 * byte for byte. The cases cover defaults, number parsing, case-insensitive names, write order,
 * in-place rewrites, preservation of unrelated lines, failed writes, and very large or binary
 * files.
 */
#include "app/settings_store.h"

#include <gtest/gtest.h>

#include "app/profile_file.h"
#include "support/failing_calls.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::ReadBytes;
using test::TemporaryDirectory;
using test::WriteBytes;

class SettingsStoreTest : public ::testing::Test {
  protected:
    // The path is set before any test body runs, so every read and write goes to the temporary
    // file.
    SettingsStoreTest() { store.settingsFilePath = dir.Text("Tovrelo.ini"); }
    std::string FileText() const { return ReadBytes(dir.Path() / "Tovrelo.ini"); }
    void SetFileText(std::string_view text) const { WriteBytes(dir.Path() / "Tovrelo.ini", text); }

    TemporaryDirectory dir;
    SettingsStore store;
};

TEST_F(SettingsStoreTest, MissingFileSectionOrKeyGivesTheDefault) {
    // There is no file yet, so the default comes back.
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 10), 10);
    SetFileText("[Windows]\r\nMainTop=5\r\n");
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 10), 10);
    EXPECT_EQ(store.ReadInt(u"Show", u"SystemDrivers", 1), 1);
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainTop", 10), 5);
}

TEST_F(SettingsStoreTest, ValueTextIsReadAsALeadingNumber) {
    // The value is read as its leading integer after blanks and surrounding double quotes are
    // skipped. Text with no digits gives 0, and 99999999999 is clamped to 2147483647.
    const std::pair<std::string, int> cases[] = {
        {"abc", 0},   {"", 0},        {" 42", 42},  {"42px", 42},
        {"-17", -17}, {"\"12\"", 12}, {"  7  ", 7}, {"99999999999", 2147483647},
    };
    for (const auto& [value, expected] : cases) {
        SetFileText("[CoulmnWidths]\r\nTitle=" + value + "\r\n");
        EXPECT_EQ(store.ReadInt(u"CoulmnWidths", u"Title", 300), expected) << value;
    }
}

TEST_F(SettingsStoreTest, NamesMatchIgnoringAsciiCaseAndKeysLoseTheirSpaces) {
    SetFileText("[windows]\r\nmainleft=33\r\n");
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 10), 33);
    // "Main Left" finds "mainleft" because spaces are dropped from keys before matching.
    EXPECT_EQ(store.ReadInt(u"Windows", u"Main Left", 10), 33);
    store.WriteInt(u"WINDOWS", u"Main Left", 44);
    // The section header keeps its existing case, but the matched key line is replaced by
    // "MainLeft" without its space, rather than a second line being added.
    EXPECT_EQ(FileText(), "[windows]\r\nMainLeft=44\r\n");
}

// Sections and keys new to the file are appended in the order written, each line ending in CRLF;
// WriteShort, WriteInt and WriteLong all give plain decimal text.
TEST_F(SettingsStoreTest, WritesTheExampleFileInWriteOrder) {
    store.WriteInt(u"CoulmnWidths", u"Title", 617);
    store.WriteShort(u"Sorting", u"Order", 0);
    store.WriteShort(u"Sorting", u"Key", 0);
    store.WriteInt(u"Show", u"SystemDrivers", 1);
    store.WriteLong(u"Windows", u"MainLeft", 10);
    store.WriteInt(u"Windows", u"MainWidth", 700);
    store.WriteLong(u"Windows", u"MainTop", 10);
    store.WriteInt(u"Windows", u"MainHight", 500);
    store.WriteInt(u"Windows", u"MainState", 0);
    EXPECT_EQ(FileText(),
              "[CoulmnWidths]\r\nTitle=617\r\n[Sorting]\r\nOrder=0\r\nKey=0\r\n[Show]\r\n"
              "SystemDrivers=1\r\n[Windows]\r\nMainLeft=10\r\nMainWidth=700\r\nMainTop=10\r\n"
              "MainHight=500\r\nMainState=0\r\n");
    // A second close rewrites values in place.
    store.WriteInt(u"CoulmnWidths", u"Title", 300);
    // Negative values are written with a minus sign and read back as written.
    store.WriteLong(u"Windows", u"MainLeft", -8);
    EXPECT_EQ(store.ReadInt(u"CoulmnWidths", u"Title", 1), 300);
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 1), -8);
    EXPECT_EQ(FileText(),
              "[CoulmnWidths]\r\nTitle=300\r\n[Sorting]\r\nOrder=0\r\nKey=0\r\n[Show]\r\n"
              "SystemDrivers=1\r\n[Windows]\r\nMainLeft=-8\r\nMainWidth=700\r\nMainTop=10\r\n"
              "MainHight=500\r\nMainState=0\r\n");
}

TEST_F(SettingsStoreTest, EveryOtherLineIsKept) {
    SetFileText(
        "; a comment\n[Other]\nkey = spaced value \n\n[Windows]\nMainLeft=1\nstray line\n\n"
        "[Windows2]\nMainLeft=9\n\xFF\xFE binary\n");
    // MainTop is new to [Windows], so it goes after that section's last non-blank line ("stray
    // line") and before the blank line. [Show] is appended at the end, and every LF becomes CRLF
    // while the bytes 0xFF 0xFE are kept.
    store.WriteInt(u"Windows", u"MainLeft", 2);
    store.WriteInt(u"Windows", u"MainTop", 3);
    store.WriteInt(u"Show", u"SystemDrivers", 0);
    EXPECT_EQ(FileText(),
              "; a comment\r\n[Other]\r\nkey = spaced value \r\n\r\n[Windows]\r\nMainLeft=2\r\n"
              "stray line\r\nMainTop=3\r\n\r\n[Windows2]\r\nMainLeft=9\r\n\xFF\xFE binary\r\n"
              "[Show]\r\nSystemDrivers=0\r\n");
    // ReadProfileString trims the spaces around the value and matches "KEY" to "key".
    EXPECT_EQ(ReadProfileString(store.settingsFilePath, u"Other", u"KEY"), u"spaced value");
    EXPECT_EQ(store.ReadInt(u"Windows2", u"MainLeft", 0), 9);
}

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheFileAsItWas) {
    SetFileText("[Windows]\r\nMainLeft=1\r\n");
    {
        // While failing is in scope, rename fails with EROFS; the file must stay as it was, so the
        // write must only reach the file through that rename.
        test::FailingCalls failing(test::FailingCall::kRename, EROFS);
        store.WriteInt(u"Windows", u"MainLeft", 2);
    }
    EXPECT_EQ(FileText(), "[Windows]\r\nMainLeft=1\r\n");
    // The directory of this path does not exist: the write fails without effect and the read
    // returns the default.
    store.settingsFilePath = dir.Text("missing/Tovrelo.ini");
    store.WriteInt(u"Windows", u"MainLeft", 2);
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 10), 10);
}

TEST_F(SettingsStoreTest, HugeAndBinaryFilesAreHandled) {
    std::string big = "[Junk]\n";
    for (int i = 0; i < 200000; ++i) {
        big += "k" + std::to_string(i) + "=" + std::string(40, 'v') + "\n";
    }
    // The explicit length 14 keeps the embedded NULs, so "[Windows\0]" is not a [Windows] header;
    // it is followed by a one-mebibyte line.
    big += std::string("\x00\x01\x02[Windows\x00]\n", 14) + std::string(1 << 20, 'x') + "\n";
    SetFileText(big);
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 10), 10);
    store.WriteInt(u"Windows", u"MainLeft", 5);
    EXPECT_EQ(store.ReadInt(u"Windows", u"MainLeft", 10), 5);
    // The value of k199999 is forty 'v' characters, which hold no leading number, so it reads as
    // 0.
    EXPECT_EQ(store.ReadInt(u"Junk", u"k199999", 10), 0);
    // The file grew, so the large content was kept and the new section added to it.
    EXPECT_GT(FileText().size(), big.size());
}

TEST(ProfileFile, LongValuesAreCutAndQuotesRemoved) {
    TemporaryDirectory dir;
    WriteBytes(dir.Path() / "a.ini", "[S]\nk=" + std::string(300, 'x') + "\nq='v'\n");
    // A 300-character value comes back cut to 254 units, single quotes around a value are removed,
    // and a missing key gives std::nullopt rather than an empty string.
    EXPECT_EQ(ReadProfileString(dir.Text("a.ini"), u"S", u"k")->size(), 254u);
    EXPECT_EQ(ReadProfileString(dir.Text("a.ini"), u"S", u"q"), u"v");
    EXPECT_EQ(ReadProfileString(dir.Text("a.ini"), u"S", u"none"), std::nullopt);
}

}  // namespace
}  // namespace tovrelo
