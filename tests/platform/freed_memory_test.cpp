#include "platform/freed_memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <unistd.h>
#define TOVRELO_GLIBC_HEAP 1
#endif

namespace tovrelo::platform {
namespace {

#ifdef TOVRELO_GLIBC_HEAP

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What a replaced catalogue leaves: many small blocks freed between blocks
// still in use, so that the heap cannot shrink from its end.
TEST(ReturnFreedMemory, PagesFreedBetweenLiveBlocksGoBackToTheSystem) {
    constexpr std::size_t kBlock = 16 * 1024, kCount = 4096;  // 64 MB
    constexpr std::size_t kFreed = 56 * 1024 * 1024;
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < kCount; ++i) {
        auto* block = static_cast<char*>(std::malloc(kBlock));
        ASSERT_NE(block, nullptr);
        std::memset(block, static_cast<int>(i), kBlock);
        blocks.push_back(block);
    }
    std::vector<char*> kept;
    for (std::size_t i = 0; i < kCount; ++i) {
        if (i % 512 == 511) {
            kept.push_back(blocks[i]);
        } else {
            std::free(blocks[i]);
        }
    }
    const std::size_t before = ResidentBytes();
    ReturnFreedMemory();
    const std::size_t after = ResidentBytes();
    EXPECT_GT(before, after + kFreed / 2)
        << "resident before " << before << " bytes, after " << after;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i][kBlock - 1], static_cast<char>(i * 512 + 511));
        std::free(kept[i]);
    }
}

#else

TEST(ReturnFreedMemory, DoesNothingHarmful) {
    // Another heap (Windows, or the sanitizers' own) keeps its own counts.
    std::vector<char> block(1 << 20, 'x');
    ReturnFreedMemory();
    EXPECT_EQ(block.back(), 'x');
}

#endif

}  // namespace
}  // namespace tovrelo::platform
