/*
 * Checks that loading the application state deletes staging files that saves by ended processes
 * left in the data folder, and leaves every other file alone. The test builds names from the id of
 * a reaped child and from the running test's own id. It writes all the names, calls Load, and then
 * checks which files still exist.
 */
#include "app/leftover_saves.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/application_state.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

using test::TemporaryDirectory;
using test::WriteBytes;

// The id of a process that has ended (and been reaped).
std::string EndedProcessId() {
    // Forking a child that exits at once and then reaping it gives an id that no longer names a
    // live process, unless the system hands that id out again.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

TEST(RemoveLeftoverSaves, RemovesOnlyStagingFilesOfEndedProcesses) {
    TemporaryDirectory dir;
    const std::string ended = EndedProcessId();
    const std::string running = std::to_string(getpid());
    // Each name here is a dot, a known list or settings file name, .tmp- or .saving-, the ended
    // id, a dash and a counter. The Machines- name carries sixteen lowercase hex digits.
    const std::string removed[] = {
        ".Tovrelo.ini.tmp-" + ended + "-0", ".Drivers.lst.tmp-" + ended + "-12",
        ".Clones.lst.tmp-" + ended + "-4",  ".System.lst.tmp-" + ended + "-3",
        ".Apps.xml.saving-" + ended + "-7", ".Machines-0123456789abcdef.lst.tmp-" + ended + "-2",
    };
    // Each kept name does one of three things: it misses one part of that pattern (leading dot,
    // counter, clean suffix, known base name, or lowercase hex of the right length), it belongs to
    // the running process, or it is a final or lock file.
    const std::string kept[] = {
        "Tovrelo.ini",
        "Apps.xml",
        ".Tovrelo.ini.tmp-" + running + "-0",  // a save in progress
        ".Apps.xml.saving-" + running + "-1",
        ".Notes.txt.tmp-" + ended + "-0",  // not one of ours
        ".Tovrelo.ini.tmp-" + ended,       // no counter
        ".Tovrelo.ini.tmp-x" + ended + "-0",
        ".Tovrelo.ini.tmp-" + ended + "-0.bak",
        "Tovrelo.ini.tmp-" + ended + "-0",
        ".Tovrelo.ini.lock",  // another instance may hold it
        "Machines-0123456789abcdef.lst",
        ".Machines-0123456789abcdef.lst.tmp-" + running + "-0",
        ".Machines-0123456789abcdef.lst.lock",
        ".Machines-0123456789ABCDEF.lst.tmp-" + ended + "-0",  // not a name of ours
        ".Machines-0123.lst.tmp-" + ended + "-0",
    };
    for (const auto& name : removed) {
        WriteBytes(dir.Path() / name, "half");
    }
    for (const auto& name : kept) {
        WriteBytes(dir.Path() / name, "keep");
    }

    ApplicationState state;
    // The cleanup is checked as a side effect of Load on the folder, not through a call of its
    // own.
    state.Load(dir.Text(""));

    for (const auto& name : removed) {
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / name)) << name;
    }
}

}  // namespace
}  // namespace tovrelo
