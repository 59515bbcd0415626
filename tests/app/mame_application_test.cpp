/*
 * Tests the registry of emulator executables and how each one's version is learned.
 * LoadApplications reads app elements with a FullPath attribute from the body inside the apps
 * root, and adds only existing executables that are not already listed. SaveApplications writes
 * the same layout line by line and keeps the old file when any step fails. FindApplicationByPath
 * and FindApplicationByVersion return an index or -1, and VersionNumberOf turns version text into
 * a number. ReadApplicationVersion fills the name, description and version from a PE version
 * resource, or by running a non-PE program whose answer is set through StubMame.
 */
#include "app/mame_application.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system_calls.h"
#include "platform/unicode.h"
#include "support/failing_calls.h"
#include "support/prerequisites.h"
#include "support/stub_mame.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using platform::FromUtf8;
using platform::ToUtf8;
using test::FailingCall;
using test::FailingCalls;
using test::ReadBytes;
using test::StubMame;
using test::StubSwitch;
using test::TemporaryDirectory;
using test::WriteBytes;

constexpr const char* kRealMame = "/usr/games/mame";

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// Builds an entry with only a path and a version number, leaving every other field at its default.
MameApplication Entry(std::u16string fullPath, std::int32_t versionNumber = 0) {
    MameApplication application;
    application.fullPath = std::move(fullPath);
    application.versionNumber = versionNumber;
    return application;
}

std::vector<std::u16string> Paths(const MameApplications& applications) {
    std::vector<std::u16string> paths;
    for (const auto& application : applications) {
        paths.push_back(application.fullPath);
    }
    return paths;
}

// Wraps a body in the declaration, the apps root and the head exactly as SaveApplications writes
// them, CR LF included.
std::string Registry(const std::string& bodyAndMore) {
    return std::string(kDeclaration) + "<apps>\r\n<head>\r\n<title>Applications</title>\r\n" +
           "</head>\r\n" + bodyAndMore + "</apps>\r\n";
}

std::string App(const StubMame& stub) {
    return "<app FullPath=\"" + stub.Executable().string() + "\"/>\r\n";
}

// Each test gets three executables in one temporary folder. Load writes the given bytes as
// Apps.xml and loads them into a copy of the given list.
class RegistryLoad : public ::testing::Test {
  protected:
    TemporaryDirectory dir;
    const StubMame first{dir, "first"};
    const StubMame second{dir, "second"};
    const StubMame third{dir, "third"};

    MameApplications Load(const std::string& fileBytes, MameApplications applications = {}) {
        WriteBytes(dir.Path() / "Apps.xml", fileBytes);
        LoadApplications(dir.Text("Apps.xml"), applications);
        return applications;
    }
};

TEST_F(RegistryLoad, KeepsFileOrderAndReadsEachVersion) {
    // Only the second executable gets a version set. The first answers with its default, which the
    // checks expect to be 0.251.
    second.SetVersion("0.139 (mame0139)");
    const auto applications =
        Load(Registry("<body>\r\n" + App(first) + App(second) + App(third) + "</body>\r\n"));
    EXPECT_EQ(Paths(applications), (std::vector{first.ExecutableText(), second.ExecutableText(),
                                                third.ExecutableText()}));
    ASSERT_EQ(applications.size(), 3u);
    // Loading also asks each executable for its version, so the product fields and the number are
    // filled.
    EXPECT_EQ(applications[0].productVersion, u"0.251");
    EXPECT_EQ(applications[0].versionNumber, 251);
    EXPECT_EQ(applications[0].productName, u"MAME");
    EXPECT_EQ(applications[1].productVersion, u"0.139");
    EXPECT_EQ(applications[1].versionNumber, 139);
}

TEST_F(RegistryLoad, FilesWithoutARegistryLeaveTheListAlone) {
    const MameApplications before = {Entry(u"/kept/mame")};
    const std::string body = "<body>" + App(first) + "</body>";
    // None of these cases has a body of app elements inside an apps root, so nothing is added to
    // the list.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"not markup", "\x89PNG\r\n\x1a\n garbage"},
        {"other root", "<registry>" + body + "</registry>"},
        {"apps without body", "<apps><head/>" + App(first) + "</apps>"},
        {"body not inside apps", body + "<apps/>"},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_EQ(Paths(Load(bytes, before)), Paths(before)) << name;
    }
    MameApplications applications = before;
    LoadApplications(dir.Text("missing.xml"), applications);
    EXPECT_EQ(Paths(applications), Paths(before));
}

TEST_F(RegistryLoad, DropsAppsWithoutPathOrExecutableAndRepeatedPaths) {
    const std::string missing = (dir.Path() / "gone" / "mame").string();
    const std::string directory = first.Folder().string();
    // Only second survives. The app with no path, the one with an empty path, the one with a Path
    // attribute, the missing file and the folder are all dropped, and the repeated second is kept
    // once.
    const auto applications =
        Load(Registry("<body>\r\n"
                      "<app/>\r\n"
                      "<app FullPath=\"\"/>\r\n"
                      "<app Path=\"" +
                      first.Executable().string() +
                      "\"/>\r\n"
                      "<app FullPath=\"" +
                      missing +
                      "\"/>\r\n"
                      "<app FullPath=\"" +
                      directory + "\"/>\r\n" + App(second) + App(second) + "</body>\r\n"));
    EXPECT_EQ(Paths(applications), (std::vector{second.ExecutableText()}));
}

TEST_F(RegistryLoad, PathsDifferingOnlyInLetterCaseKeepTheFirst) {
    // Paths that match when letter case is ignored count as one entry, and the first one wins.
    const StubMame upper(dir, "CASE");
    const StubMame lower(dir, "case");
    auto applications = Load(Registry("<body>" + App(upper) + App(lower) + "</body>"));
    EXPECT_EQ(Paths(applications), (std::vector{upper.ExecutableText()}));
    // Entries already in the list count as well.
    applications = Load(Registry("<body>" + App(lower) + App(first) + "</body>"),
                        {Entry(upper.ExecutableText())});
    EXPECT_EQ(Paths(applications), (std::vector{upper.ExecutableText(), first.ExecutableText()}));
}

TEST_F(RegistryLoad, OnlyTheFirstBodyOfTheFirstAppsCounts) {
    // Apps placed directly under apps, inside head, in a nested group or in a second body are all
    // ignored. Only direct children of the first body count.
    const auto applications =
        Load(std::string(kDeclaration) + "<apps>" + App(third) + "<head>" + App(third) + "</head>" +
             "<body>" + App(first) + "<group>" + App(third) + "</group>" + "</body>" + "<body>" +
             App(second) + "</body>" + "</apps>");
    EXPECT_EQ(Paths(applications), (std::vector{first.ExecutableText()}));
}

TEST(SaveApplications, WritesTheRegistryLineByLine) {
    TemporaryDirectory dir;
    // Backslashes in the path are written as they are.
    SaveApplications({Entry(u"C:\\Emulators\\MAME\\mame.exe")}, dir.Text("Apps.xml"));
    EXPECT_EQ(ReadBytes(dir.Path() / "Apps.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<apps>\r\n"
              "<head>\r\n"
              "<title>Applications</title>\r\n"
              "</head>\r\n"
              "<body>\r\n"
              "<app FullPath=\"C:\\Emulators\\MAME\\mame.exe\"/>\r\n"
              "</body>\r\n"
              "</apps>\r\n");

    SaveApplications({Entry(u"/b/mame"), Entry(u"/a/mame")}, dir.Text("Apps.xml"));
    EXPECT_EQ(ReadBytes(dir.Path() / "Apps.xml"),
              Registry("<body>\r\n<app FullPath=\"/b/mame\"/>\r\n<app FullPath=\"/a/mame\"/>\r\n"
                       "</body>\r\n"));

    // An empty list writes a self-closing body, and no staging file is left behind.
    SaveApplications({}, dir.Text("Apps.xml"));
    EXPECT_EQ(ReadBytes(dir.Path() / "Apps.xml"), Registry("<body/>\r\n"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "a staging file was left behind";
}

TEST(SaveApplications, PathsOfAnyCharactersComeBackAsTheyWere) {
    TemporaryDirectory dir;
    // A folder name with markup characters, quotes, non-ASCII text and a literal &amp; must come
    // back unchanged, so that &amp; is not decoded into & on the way.
    const StubMame stub(dir, "a&b <c> \"d\" 'e' é 日本 &amp;");
    SaveApplications({Entry(stub.ExecutableText())}, dir.Text("Apps.xml"));
    MameApplications applications;
    LoadApplications(dir.Text("Apps.xml"), applications);
    EXPECT_EQ(Paths(applications), (std::vector{stub.ExecutableText()}));
}

TEST(SaveApplications, AFailedSaveKeepsThePreviousRegistry) {
    const std::pair<FailingCall, const char*> failures[] = {
        {FailingCall::kOpen, "open"},
        {FailingCall::kWrite, "write"},
        {FailingCall::kShortWrite, "short write"},
        {FailingCall::kFsync, "fsync"},
        {FailingCall::kRename, "rename"},
    };
    // Each failure, from opening the staging file to the final rename, must leave the old registry
    // and no extra file.
    for (const auto& [failure, name] : failures) {
        TemporaryDirectory dir;
        const std::string old = Registry("<body>\r\n<app FullPath=\"/old/mame\"/>\r\n</body>\r\n");
        WriteBytes(dir.Path() / "Apps.xml", old);
        {
            FailingCalls failing(failure, ENOSPC);
            SaveApplications({Entry(u"/new/mame")}, dir.Text("Apps.xml"));
        }
        EXPECT_EQ(ReadBytes(dir.Path() / "Apps.xml"), old) << name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
            << name << ": a temporary file was left behind";
    }
    TemporaryDirectory dir;
    // Saving into a folder that does not exist must not create the folder.
    SaveApplications({Entry(u"/new/mame")}, dir.Text("no such folder/Apps.xml"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "no such folder"));
}

TEST(FindApplication, ByPathFoldsOnlyAToZ) {
    // Only A to Z are folded. É and é count as different, so /émile/mame does not match
    // /Émile/mame, while MAME and mame do match.
    const MameApplications applications = {Entry(u"C:\\MAME\\mame.exe"), Entry(u"/Émile/mame"),
                                           Entry(u"c:\\mame\\MAME.EXE")};
    // Both entries match this path when case is ignored, so the lower index, 0, is returned.
    EXPECT_EQ(FindApplicationByPath(applications, u"C:\\MAME\\mame.exe"), 0);
    EXPECT_EQ(FindApplicationByPath(applications, u"c:\\mame\\MAME.EXE"), 0);
    EXPECT_EQ(FindApplicationByPath(applications, u"/Émile/MAME"), 1);
    EXPECT_EQ(FindApplicationByPath(applications, u"/émile/mame"), -1);
    EXPECT_EQ(FindApplicationByPath(applications, u"C:\\MAME\\mame.ex"), -1);
    EXPECT_EQ(FindApplicationByPath(applications, u""), -1);
    EXPECT_EQ(FindApplicationByPath({}, u"C:\\MAME\\mame.exe"), -1);
}

TEST(FindApplication, ByVersionGivesTheFirstWithTheNumber) {
    const MameApplications applications = {Entry(u"/a", 139), Entry(u"/b", 140), Entry(u"/c", 139),
                                           Entry(u"/d", 0)};
    EXPECT_EQ(FindApplicationByVersion(applications, 139), 0);
    EXPECT_EQ(FindApplicationByVersion(applications, 140), 1);
    EXPECT_EQ(FindApplicationByVersion(applications, 0), 3);
    EXPECT_EQ(FindApplicationByVersion(applications, 141), -1);
    EXPECT_EQ(FindApplicationByVersion({}, 0), -1);
}

TEST(VersionNumberOf, DropsTheDotsAndReadsTheLeadingNumber) {
    // The dots are removed and then the leading number is read. For example, 0.37b16 becomes
    // 037b16, which gives 37, and 1.2.3 gives 123. A leading blank is skipped, a minus sign is
    // kept, and an overflow stops at 2147483647.
    const std::pair<const char16_t*, std::int32_t> cases[] = {
        {u"0.139", 139},
        {u"0.37b16", 37},
        {u"1.2.3", 123},
        {u"", 0},
        {u"0.251", 251},
        {u"1.1.1.1", 1111},
        {u" 0.1 ", 1},
        {u"0.0", 0},
        {u"-0.5", -5},
        {u"abc", 0},
        {u"0.08", 8},
        {u".", 0},
        {u"99999999999", 2147483647},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(VersionNumberOf(text), number) << ToUtf8(text);
    }
}

TEST(ReadApplicationVersion, AsksAnExecutableWithoutResourceForItsVersion) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    struct Case {
        const char* firstLine;
        const char16_t* version;
        std::int32_t number;
    };
    // The version is the first word of the first line the program prints. Leading blanks, anything
    // after a blank or tab, and a trailing CR are dropped, but a letter such as b stays.
    const Case cases[] = {
        {"0.251 (mame0251)", u"0.251", 251},
        {"0.139b", u"0.139b", 139},
        {"  0.37b16\t(old)", u"0.37b16", 37},
        {"0.106\r", u"0.106", 106},
        {"1.2.3 ", u"1.2.3", 123},
    };
    for (const auto& c : cases) {
        stub.SetVersion(c.firstLine);
        MameApplication application = Entry(stub.ExecutableText());
        ReadApplicationVersion(application);
        EXPECT_EQ(application.productVersion, c.version) << c.firstLine;
        EXPECT_EQ(application.versionNumber, c.number) << c.firstLine;
        // When the version comes from running the program, the product name and the file
        // description are both set to the same fixed name.
        EXPECT_EQ(application.productName, u"MAME") << c.firstLine;
        EXPECT_EQ(application.fileDescription, u"MAME") << c.firstLine;
        EXPECT_EQ(application.fullPath, stub.ExecutableText());
    }
}

TEST(ReadApplicationVersion, NoAnswerGivesEmptyTexts) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    WriteBytes(dir.Path() / "not-executable", "0.251\n");
    MameApplication filled;
    filled.productName = u"MAME";
    filled.fileDescription = u"MAME";
    filled.productVersion = u"0.139";
    filled.versionNumber = 139;

    // An empty answer, a file without execute permission, a missing file and an empty path must
    // all clear the fields that were filled before.
    stub.SetVersion("");
    for (const auto& path : {stub.ExecutableText(), dir.Text("not-executable"), dir.Text("missing"),
                             std::u16string()}) {
        MameApplication application = filled;
        application.fullPath = path;
        ReadApplicationVersion(application);
        EXPECT_EQ(application.productName, u"") << ToUtf8(path);
        EXPECT_EQ(application.fileDescription, u"") << ToUtf8(path);
        EXPECT_EQ(application.productVersion, u"") << ToUtf8(path);
        EXPECT_EQ(application.versionNumber, 0) << ToUtf8(path);
    }
}

TEST(ReadApplicationVersion, OddAnswersDoNotHurt) {
    TemporaryDirectory dir;
    const StubMame stub(dir);
    // A nonzero exit code does not discard the version that was printed.
    stub.Set(StubSwitch::kExitCode, "2");
    MameApplication application = Entry(stub.ExecutableText());
    ReadApplicationVersion(application);
    EXPECT_EQ(application.productVersion, u"0.251");

    // With garbage output, the only check is that the version holds no blanks or line ends.
    stub.Set(StubSwitch::kGarbage, "7");
    ReadApplicationVersion(application);
    EXPECT_EQ(application.productVersion.find_first_of(u" \t\r\n"), std::u16string::npos);
}

TEST(ReadApplicationVersion, VersionResourceOfAWindowsExecutable) {
#ifdef TOVRELO_PE_FIXTURES_DIR
    // The fixtures folder is built in only when the PE fixtures were made. Otherwise the test
    // reports a missing prerequisite.
    const std::filesystem::path fixtures = TOVRELO_PE_FIXTURES_DIR;
    MameApplication application = Entry(FromUtf8((fixtures / "english64.exe").string()));
    ReadApplicationVersion(application);
    EXPECT_EQ(application.productName, u"Tovrelo");
    EXPECT_EQ(application.fileDescription, u"Tovrelo Application");
    EXPECT_EQ(application.productVersion, u"1.1.1.1");
    EXPECT_EQ(application.versionNumber, 1111);

    // No resource, and it cannot run here either.
    application = Entry(FromUtf8((fixtures / "no_resources64.exe").string()));
    ReadApplicationVersion(application);
    EXPECT_EQ(application.productName, u"");
    EXPECT_EQ(application.productVersion, u"");
    EXPECT_EQ(application.versionNumber, 0);
#else
    TOVRELO_MISSING_PREREQUISITE("the PE fixtures were not made");
#endif
}

// The programs the process layer is asked to start, none of which is started.
class RecordedStarts {
  public:
    // Replaces the process layer's spawn call with one that records the program path and fails
    // with ENOEXEC, so nothing runs. The destructor resets the system calls.
    RecordedStarts() {
        Programs().clear();
        platform::Calls().spawn = [](pid_t*, const char* path, const posix_spawn_file_actions_t*,
                                     const posix_spawnattr_t*, char* const[], char* const[]) {
            Programs().push_back(path);
            return ENOEXEC;
        };
    }
    ~RecordedStarts() { platform::ResetSystemCalls(); }
    RecordedStarts(const RecordedStarts&) = delete;
    RecordedStarts& operator=(const RecordedStarts&) = delete;

    // The list is a function-local static so that the spawn replacement, which captures nothing,
    // can still reach it.
    static std::vector<std::string>& Programs() {
        static std::vector<std::string> programs;
        return programs;
    }
};

// A system may hand Windows programs to a compatibility layer or emulator
// (binfmt_misc): running one to ask for "-version" would start a foreign
// program. A PE image answers through its resource or not at all.
TEST(ReadApplicationVersion, AWindowsExecutableIsNeverStarted) {
#ifdef TOVRELO_PE_FIXTURES_DIR
    const std::filesystem::path fixtures = TOVRELO_PE_FIXTURES_DIR;
    TemporaryDirectory dir;
    const StubMame stub(dir);
    WriteBytes(dir.Path() / "mz.exe", "MZ but no Windows executable after it");
    struct Case {
        std::filesystem::path file;
        bool started;
    };
    // No PE fixture may be started, whether or not it has resources. A file that begins with MZ
    // but is no PE image, and the stub, are each started once.
    const Case cases[] = {
        {fixtures / "no_resources32.exe", false},
        {fixtures / "no_resources64.exe", false},
        {fixtures / "other_resource64.exe", false},
        {fixtures / "strings_only64.exe", false},
        {fixtures / "english64.exe", false},
        {dir.Path() / "mz.exe", true},
        {stub.Executable(), true},
    };
    for (const auto& c : cases) {
        // Each file is copied and given owner permissions so it could run, which means a missing
        // start comes from the format check and not from permissions.
        const std::filesystem::path runnable = dir.Path() / ("run-" + c.file.filename().string());
        std::filesystem::copy_file(c.file, runnable);
        std::filesystem::permissions(runnable, std::filesystem::perms::owner_all);
        RecordedStarts starts;
        MameApplication application = Entry(FromUtf8(runnable.string()));
        ReadApplicationVersion(application);
        EXPECT_EQ(RecordedStarts::Programs().size(), c.started ? 1u : 0u) << c.file;
        // Only english64.exe has a resource to read, so every other case must leave the product
        // texts empty.
        if (c.file.filename() != "english64.exe") {
            EXPECT_EQ(application.productVersion, u"") << c.file;
            EXPECT_EQ(application.productName, u"") << c.file;
        }
    }
#else
    TOVRELO_MISSING_PREREQUISITE("the PE fixtures were not made (MinGW-w64 binutils missing)");
#endif
}

TEST(ReadApplicationVersion, RealMame) {
    // The test is skipped unless the executable is installed at the fixed path, and it expects
    // that build to answer 0.251.
    if (!std::filesystem::exists(kRealMame)) {
        TOVRELO_MISSING_PREREQUISITE(kRealMame << " is not installed");
    }
    MameApplication application = Entry(FromUtf8(kRealMame));
    ReadApplicationVersion(application);
    EXPECT_EQ(application.productVersion, u"0.251");
    EXPECT_EQ(application.versionNumber, 251);
    EXPECT_EQ(application.productName, u"MAME");
    EXPECT_EQ(application.fileDescription, u"MAME");
}

}  // namespace
}  // namespace tovrelo
