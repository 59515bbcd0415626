#include "platform/heap_pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace tovrelo::platform {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVRELO_CHECKED_HEAP
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(TOVRELO_CHECKED_HEAP)
constexpr bool kCLibraryHeap = false;  // the checker's allocator has a heap of its own
#else
constexpr bool kCLibraryHeap = true;
#endif

constexpr char kChildVariable[] = "TOVRELO_HEAP_PAGES_CHILD";

bool LargePagesOffered() {
    std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(enabled, modes);
    return !modes.empty() && modes.find("[never]") == std::string::npos;
}

// The "VmFlags:" line of the mapping that holds the address; empty when none does.
std::string FlagsOfMappingAt(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    std::string line;
    while (std::getline(smaps, line)) {
        std::istringstream header(line);
        std::uintptr_t begin = 0, end = 0;
        char dash = 0;
        if (header >> std::hex >> begin >> dash >> end && dash == '-') {
            inside = begin <= at && at < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line + ' ';
        }
    }
    return {};
}

// What the program does first in main, in a fresh process as main has it;
// the exit code: 0 all well, 1 no memory, 2 a block outside large-page memory.
// Blocks are left to the end of the process.
// The first two megabytes of the heap may stay in small pages: the lists
// that follow, in blocks small and large, are past them.
[[noreturn]] void AllocateAsAFreshProgram(bool expectLargePages) {
    UseLargePagesForTheHeap();
    constexpr int kSmallBlocks = 32768;
    void* small = nullptr;
    for (int i = 0; i < kSmallBlocks; ++i) {
        small = std::malloc(80);  // a table node of a driver list; kept
        if (small == nullptr) {
            _exit(1);
        }
    }
    void* large = std::malloc(std::size_t{4} << 20);
    void* otherThreads = nullptr;  // the lists are read on other threads
    std::thread([&otherThreads] { otherThreads = std::malloc(80); }).join();
    if (large == nullptr || otherThreads == nullptr) {
        _exit(1);
    }
    const bool advised = FlagsOfMappingAt(small).find(" hg ") != std::string::npos &&
                         FlagsOfMappingAt(large).find(" hg ") != std::string::npos &&
                         FlagsOfMappingAt(otherThreads).find(" hg ") != std::string::npos;
    std::free(large);
    _exit(!expectLargePages || advised ? 0 : 2);
}

// Read with no allocation at all: the heap's next blocks would be in the
// memory looked at.
char smapsText[1 << 20];

// The "Rss:" of the mapping that holds the address, in kB, and whether it is
// open to large pages; -1 when no mapping holds it.
long ResidentKilobytesAt(std::uintptr_t at, bool& largePages) {
    const int fd = open("/proc/self/smaps", O_RDONLY);
    std::size_t size = 0;
    for (ssize_t got = 1; fd >= 0 && got > 0 && size + 1 < sizeof smapsText; size += got) {
        got = read(fd, smapsText + size, sizeof smapsText - 1 - size);
        if (got < 0) {
            size = 0;
            break;
        }
    }
    if (fd >= 0) {
        close(fd);
    }
    smapsText[size] = '\0';
    long resident = -1;
    bool inside = false;
    for (char* line = smapsText; *line != '\0';) {
        char* const next = std::strchr(line, '\n');
        if (next != nullptr) {
            *next = '\0';
        }
        unsigned long begin = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx ", &begin, &end) == 2) {
            inside = begin <= at && at < end;
        } else if (inside && std::strncmp(line, "Rss:", 4) == 0) {
            resident = std::strtol(line + 4, nullptr, 10);
        } else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            largePages = std::strstr(line, " hg") != nullptr;
        }
        line = next != nullptr ? next + 1 : line + std::strlen(line);
    }
    return resident;
}

// A large page is only made where nothing has been written in its two
// megabytes yet: the first of the memory opened to them must be untouched.
[[noreturn]] void OpenUntouchedMemoryAsAFreshProgram() {
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    UseLargePagesForTheHeap();
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    const std::uintptr_t firstLargePage =
        (before + static_cast<std::uintptr_t>(getpagesize()) + kLargePage - 1) & ~(kLargePage - 1);
    bool largePages = false;
    const long resident = ResidentKilobytesAt(firstLargePage, largePages);
    _exit(!largePages ? 3 : resident != 0 ? 4 : 0);
}

// This test program started again for this one test alone, as a fresh process.
int ExitCodeOfAFreshRun(const char* test) {
    const pid_t child = fork();
    if (child == 0) {
        setenv(kChildVariable, "1", 1);
        const std::string filter = std::string("--gtest_filter=UseLargePagesForTheHeap.") + test;
        execl("/proc/self/exe", "tovrelo_platform_tests", filter.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UseLargePagesForTheHeap, SmallAndLargeBlocksComeFromMemoryOpenToLargePages) {
    if (std::getenv(kChildVariable) != nullptr) {
        AllocateAsAFreshProgram(kCLibraryHeap);
    }
    if (!LargePagesOffered()) {
        GTEST_SKIP() << "this system offers no large pages";
    }
    EXPECT_EQ(ExitCodeOfAFreshRun("SmallAndLargeBlocksComeFromMemoryOpenToLargePages"), 0);
}

TEST(UseLargePagesForTheHeap, TheMemoryOpenedToLargePagesIsUntouchedWhenOpened) {
    if (std::getenv(kChildVariable) != nullptr) {
        OpenUntouchedMemoryAsAFreshProgram();
    }
    if (!LargePagesOffered() || !kCLibraryHeap) {
        GTEST_SKIP() << "no large pages for the C library's heap here";
    }
    // The heap's start differs from run to run; a few runs see a few of them.
    for (int run = 0; run < 8; ++run) {
        EXPECT_EQ(ExitCodeOfAFreshRun("TheMemoryOpenedToLargePagesIsUntouchedWhenOpened"), 0)
            << run;
    }
}

TEST(UseLargePagesForTheHeap, CalledLateTheHeapWorksAsBefore) {
    // Here the heap has long been in use: its free blocks are given out first.
    const pid_t child = fork();
    if (child == 0) {
        AllocateAsAFreshProgram(false);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tovrelo::platform
