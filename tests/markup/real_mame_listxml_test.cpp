/*
 * Integration test that runs the program at kMame with -listxml, loads its output with
 * MarkupDocument::LoadFile and checks the load report and navigation results. Navigation reaches
 * the root element, a machine's name attribute and the text of three child elements. RunToFile
 * starts the program with posix_spawn, redirects its output through file actions, and polls for
 * exit until a deadline. When the program is absent the test reports a missing prerequisite
 * instead of running.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "markup/markup_document.h"
#include "platform/unicode.h"
#include "support/prerequisites.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

constexpr const char* kMame = "/usr/games/mame";
// Upper bound on the child's run; past it the child is killed and RunToFile returns false.
constexpr auto kMameTimeLimit = std::chrono::seconds(120);

// Runs the program with its standard output in the file, without a shell;
// false when it cannot start, fails or overruns the time limit.
bool RunToFile(std::vector<std::string> arguments, const std::filesystem::path& output) {
    // File actions run in the child before the program starts: stdout becomes the output file,
    // created or truncated, and stderr goes to /dev/null.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes non-const char pointers. arguments is a local copy, so its strings stay
    // alive and writable for the call, and the array must end with nullptr.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn, unlike posix_spawnp, does not search PATH, so argv[0] must be a full path.
    // environ passes this process's environment to the child.
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // Freed on both paths, since the actions are no longer needed once posix_spawn returns.
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kMameTimeLimit;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs. Polling every 20 ms lets the
    // deadline be checked between attempts.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child so it does not linger as a zombie.
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Only a normal exit with status 0 counts; death by a signal or a nonzero exit code fails.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Converts to UTF-8 for failure messages, unlike the ASCII-only test::Narrow.
std::string Narrow(std::u16string_view text) {
    return platform::ToUtf8(text);
}

// Enters the named child of the current element, reads its data and leaves again with OutOfElement
// before the next lookup. A missing child yields a "(no ...)" string that makes the comparison
// fail visibly.
std::u16string ChildData(MarkupDocument& document, std::u16string_view name) {
    if (!document.FindChildElement(name) || !document.IntoElement()) {
        return u"(no " + std::u16string(name) + u")";
    }
    std::u16string data = document.GetData();
    document.OutOfElement();
    return data;
}

TEST(RealMameListXmlTest, PacmanDetailsReadAsTheDetailsQueryReadsThem) {
    if (!std::filesystem::exists(kMame)) {
        TOVRELO_MISSING_PREREQUISITE(kMame << " is not installed");
    }
    test::TemporaryDirectory directory;
    const std::filesystem::path output = directory.Path() / "Output.tmp";
    ASSERT_TRUE(RunToFile({kMame, "-listxml", "pacman"}, output));

    MarkupDocument document;
    ASSERT_TRUE(document.LoadFile(directory.Text("Output.tmp"))) << Narrow(document.GetResult());
    // Plain ASCII after a DOCTYPE internal subset: "UTF-8" from the first '<'.
    const std::string size = std::to_string(std::filesystem::file_size(output));
    // Expects two records: the bytes read with the encoding chosen, then the UTF-16 length after
    // conversion. The numbers therefore come from the file size and from the size of the loaded
    // text.
    EXPECT_EQ(Narrow(document.GetResult()), "<read encoding=\"UTF-8\" length=\"" + size +
                                                "\"/><converted_to encoding=\"UTF-16\" length=\"" +
                                                std::to_string(document.GetDocumentText().size()) +
                                                "\"/>");

    // Descends to the first mame element, then to the first machine element inside it, where the
    // attribute and child queries run.
    document.ResetPosition();
    ASSERT_TRUE(document.FindElement(u"mame"));
    ASSERT_TRUE(document.IntoElement());
    ASSERT_TRUE(document.FindElement(u"machine"));
    EXPECT_EQ(Narrow(document.GetAttribute(u"name")), "pacman");
    EXPECT_EQ(Narrow(ChildData(document, u"description")), "Pac-Man (Midway)");
    EXPECT_EQ(Narrow(ChildData(document, u"year")), "1980");
    EXPECT_EQ(Narrow(ChildData(document, u"manufacturer")), "Namco (Midway license)");
}

}  // namespace
}  // namespace tovrelo
