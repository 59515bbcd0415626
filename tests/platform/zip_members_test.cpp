// A zip set's members read from its directory at the file's end: what the
// directory says wherever it lies, and nothing from a zip that is cut short
// or whose records disagree.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/archive_members.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/unicode.h"
#include "support/failing_calls.h"
#include "support/rom_set_files.h"
#include "support/temporary_directory.h"

namespace tovrelo::platform {
namespace {

namespace fs = std::filesystem;
using test::ZipEntry;

}  // namespace

// Failures show the members as text rather than as bytes.
void PrintTo(const ArchiveMember& member, std::ostream* out) {
    *out << ToUtf8(member.name) << " " << member.size << " " << std::hex << member.crc.value_or(0)
         << std::dec;
}

namespace {

// The kind is named as zip explicitly rather than taken from the file.
ArchiveContents ReadZip(const fs::path& path) {
    return ReadArchiveMembers(test::PathText(path), ArchiveKind::kZip);
}

// What the reader gives for the entries: folders left out, names as their
// bytes stand.
std::vector<ArchiveMember> MembersOf(const std::vector<ZipEntry>& entries) {
    std::vector<ArchiveMember> members;
    for (const auto& entry : entries) {
        // Names ending in '/' are folders and are dropped; each other entry is expected with its
        // name decoded by FromNativePath, so bytes that are not UTF-8 survive as escapes, along
        // with its size and crc.
        if (!entry.name.ends_with('/')) {
            members.push_back({FromNativePath(entry.name), entry.size, entry.crc});
        }
    }
    return members;
}

// Enough members with long enough names that the directory is larger than
// any first read of the file's end.
std::vector<ZipEntry> ManyEntries(int count) {
    // Sizes run 0 to 6 by i % 7 and crcs are i * 7919; at 3000 entries, each central header holds
    // 46 fixed bytes plus a name of about 56, giving a directory of about 300,000 bytes.
    std::vector<ZipEntry> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(
            {"a rather long member name to fill the directory " + std::to_string(i) + ".bin",
             static_cast<std::uint64_t>(i % 7), static_cast<std::uint32_t>(i * 7919)});
    }
    return entries;
}

// The longest comment behind which minizip looks for the end records: the
// end record and the zip64 locator before it must begin within the file's
// last 65,535 bytes.
constexpr std::size_t kLongestComment = 0xFFFF - 22 - 20;

// One member sits in a subfolder, and one is empty with crc 0.
const std::vector<ZipEntry> kThree = {
    {"p1.bin", 16, 0x11111111}, {"p2.bin", 0, 0}, {"sound/s1.bin", 4096, 0xDEADBEEF}};

// zip64 asks the writer for the zip64 end records; comment is written after the end record.
struct ReadCase {
    const char* what;
    std::vector<ZipEntry> entries;
    bool zip64 = false;
    std::string comment;
};

TEST(ZipMembers, ReadsWhatTheDirectorySays) {
    // With this comment, the end record (22 bytes) and the zip64 locator (20) take up exactly the
    // last 65,535 bytes of the file.
    const std::string longest(kLongestComment, 'c');
    // 3,000,000,000 is above 2^31 but below 2^32, so it still fits the 32-bit fields and needs no
    // zip64; 5,000,000,000 does not fit them.
    const std::vector<ReadCase> cases = {
        {"three members", kThree, false, ""},
        {"zip64", kThree, true, ""},
        {"no members", {}, false, ""},
        {"no members, zip64", {}, true, ""},
        {"a comment after the end record", kThree, false, "a comment"},
        {"the longest comment", kThree, false, longest},
        {"the longest comment, zip64", kThree, true, longest},
        {"a directory larger than the first reads", ManyEntries(3000), false, ""},
        {"a directory larger than the first reads, zip64", ManyEntries(3000), true, ""},
        {"a directory behind 3 GB of data",
         {{"big.bin", 3'000'000'000, 1}, {"p1.bin", 16, 2}},
         false,
         ""},
        {"a directory behind 5 GB of data, zip64",
         {{"big.bin", 5'000'000'000, 1}, {"p1.bin", 16, 2}},
         true,
         ""},
        {"folders left out", {{"sub/", 0, 0}, {"sub/p1.bin", 16, 3}, {"p2.bin", 8, 4}}, false, ""},
        {"names that are not UTF-8",
         {{"caf\xE9.bin", 16, 5}, {"\x80x\xBF", 8, 6}, {"mixed \xC3\xA9 \xE9", 4, 7}},
         false,
         ""},
        {"a name longer than most",
         {{std::string(300, 'n') + ".bin", 16, 8}, {"p1.bin", 1, 9}},
         false,
         ""},
        {"the longest name", {{std::string(0xFFFF, 'n'), 16, 10}}, false, ""},
    };
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "set.zip";
    // One path is rewritten for every case; the stamp must equal StampOfFile of the same file as
    // it stands.
    for (const auto& c : cases) {
        test::WriteStoredZip(path, c.entries, c.zip64, c.comment);
        const ArchiveContents contents = ReadZip(path);
        EXPECT_EQ(contents.reading, ArchiveReading::kRead) << c.what;
        EXPECT_EQ(contents.members, MembersOf(c.entries)) << c.what;
        EXPECT_EQ(contents.stamp, StampOfFile(test::PathText(path))) << c.what;
    }
}

TEST(ZipMembers, AZipCutShortIsDamaged) {
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "set.zip";
    // The whole file is first checked to read, so every shorter prefix, from 0 bytes to one byte
    // short, is a cut of a good zip and must read as damaged with no members.
    for (const bool zip64 : {false, true}) {
        test::WriteStoredZip(path, kThree, zip64);
        const std::string whole = test::ReadBytes(path);
        ASSERT_EQ(ReadZip(path).reading, ArchiveReading::kRead);
        for (std::size_t length = 0; length < whole.size(); ++length) {
            // A new file each time: emptying a file to write it anew makes
            // the file system flush it, a disk write for every length.
            fs::remove(path);
            test::WriteBytes(path, whole.substr(0, length));
            const ArchiveContents contents = ReadZip(path);
            EXPECT_EQ(contents.reading, ArchiveReading::kDamaged) << length << " zip64 " << zip64;
            EXPECT_TRUE(contents.members.empty()) << length << " zip64 " << zip64;
        }
    }
}

// Writes the low count bytes of value, lowest first, starting at the index at; the caller's
// offsets must lie inside bytes.
void PutLittleEndian(std::string& bytes, std::size_t at, std::uint64_t value, int count) {
    for (int i = 0; i < count; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Fixed sizes of the end record, the zip64 locator and the zip64 end record with no extensible
// data.
constexpr std::size_t kEndRecord = 22;
constexpr std::size_t kZip64Locator = 20;
constexpr std::size_t kZip64EndRecord = 56;

// damage edits the bytes of a good zip in place before they are written back.
struct DamageCase {
    const char* what;
    bool zip64;
    std::function<void(std::string&)> damage;
};

TEST(ZipMembers, RecordsThatDisagreeMakeItDamaged) {
    // Offsets from the file's end of the records' fields (no comment).
    const auto end = [](std::string& b) { return b.size() - kEndRecord; };
    // The zip64 end record comes before the locator and the end record, and there is no comment,
    // so all three offsets count back from the file's end.
    const auto end64 = [](std::string& b) {
        return b.size() - kEndRecord - kZip64Locator - kZip64EndRecord;
    };
    const auto locator = [](std::string& b) { return b.size() - kEndRecord - kZip64Locator; };
    // End record fields: 8 is entries on this disk, 10 total entries, 12 the directory's size and
    // 16 its offset; the zip64 end record has them at 24, 32, 40 and 48, and the locator holds the
    // zip64 end record's offset at 8. rfind finds the last central header, whose name length is at
    // 28.
    const std::vector<DamageCase> cases = {
        {"a count larger than the directory holds", false,
         [&](std::string& b) {
             // Both counts say 4 while the directory holds three members.
             PutLittleEndian(b, end(b) + 8, 4, 2);
             PutLittleEndian(b, end(b) + 10, 4, 2);
         }},
        {"a count smaller than the directory holds", false,
         [&](std::string& b) {
             // Both counts say 2, one fewer than the directory holds.
             PutLittleEndian(b, end(b) + 8, 2, 2);
             PutLittleEndian(b, end(b) + 10, 2, 2);
         }},
        {"counts that differ", false,
         [&](std::string& b) { PutLittleEndian(b, end(b) + 8, 2, 2); }},
        {"bytes before the zip", false, [&](std::string& b) { b.insert(0, 100, '\0'); }},
        {"bytes between the directory and the end record", false,
         [&](std::string& b) { b.insert(end(b), 4, 'x'); }},
        {"a directory past the file's end", false,
         [&](std::string& b) { PutLittleEndian(b, end(b) + 16, 0x7FFFFFFF, 4); }},
        {"a directory larger than the file", false,
         [&](std::string& b) { PutLittleEndian(b, end(b) + 12, 0x7FFFFFFF, 4); }},
        {"a member's header signature changed", false,
         [&](std::string& b) { b[b.rfind("PK\x01\x02") + 3] = 9; }},
        {"a member's name running past the end", false,
         [&](std::string& b) { PutLittleEndian(b, b.rfind("PK\x01\x02") + 28, 0xFFFF, 2); }},
        {"a zip64 count of 2^63", true,
         [&](std::string& b) {
             // 2^63 lies far beyond what the file could hold and is one past the largest signed
             // 64-bit value.
             PutLittleEndian(b, end64(b) + 24, std::uint64_t{1} << 63, 8);
             PutLittleEndian(b, end64(b) + 32, std::uint64_t{1} << 63, 8);
         }},
        {"a zip64 count smaller than the directory holds", true,
         [&](std::string& b) {
             // Both zip64 counts say 2 while the directory holds three.
             PutLittleEndian(b, end64(b) + 24, 2, 8);
             PutLittleEndian(b, end64(b) + 32, 2, 8);
         }},
        {"bytes before the zip64 zip", true, [&](std::string& b) { b.insert(0, 100, '\0'); }},
        {"a zip64 directory past the file's end", true,
         [&](std::string& b) { PutLittleEndian(b, end64(b) + 48, std::uint64_t{1} << 62, 8); }},
        {"a zip64 directory larger than the file", true,
         [&](std::string& b) { PutLittleEndian(b, end64(b) + 40, std::uint64_t{1} << 62, 8); }},
        {"a zip64 end record past the file's end", true,
         [&](std::string& b) { PutLittleEndian(b, locator(b) + 8, std::uint64_t{1} << 62, 8); }},
        {"a zip64 end record's signature changed", true,
         [&](std::string& b) { b[end64(b) + 3] = 9; }},
    };
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "set.zip";
    // Each case starts from a freshly written good zip without a comment, so the offsets above
    // find the fields.
    for (const auto& c : cases) {
        test::WriteStoredZip(path, kThree, c.zip64);
        std::string bytes = test::ReadBytes(path);
        c.damage(bytes);
        test::WriteBytes(path, bytes);
        const ArchiveContents contents = ReadZip(path);
        EXPECT_EQ(contents.reading, ArchiveReading::kDamaged) << c.what;
        EXPECT_TRUE(contents.members.empty()) << c.what;
    }
}

// The file is opened through the system-call table, so that a set that
// cannot be opened is told from a damaged one.
TEST(ZipMembers, ASetThatCannotBeOpenedIsUnopened) {
    test::TemporaryDirectory dir;
    const fs::path path = dir.Path() / "set.zip";
    test::WriteStoredZip(path, kThree);
    // While failing lives, opening fails with EACCES; the set must read as unopened with no stamp,
    // not as damaged.
    const test::FailingCalls failing(test::FailingCall::kOpen, EACCES);
    const ArchiveContents contents = ReadZip(path);
    EXPECT_EQ(contents.reading, ArchiveReading::kUnopened);
    EXPECT_FALSE(contents.stamp.has_value());
}

}  // namespace
}  // namespace tovrelo::platform
