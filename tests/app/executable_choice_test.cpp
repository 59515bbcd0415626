#include "app/executable_choice.h"

#include <gtest/gtest.h>

#include "platform/unicode.h"

namespace tovrelo {
namespace {

struct Case {
    const char16_t* chosen;
    const char16_t* windows;  // what the Windows build registers
    const char16_t* posix;    // what the POSIX build registers
};

// One table for both systems: Windows appends ".exe" by the text after the
// last "." of the whole path, POSIX takes the file as chosen.
TEST(ExecutablePathForChoice, FollowsEachSystemsRule) {
    const Case cases[] = {
        {u"C:\\MAME\\mame.exe", u"C:\\MAME\\mame.exe", u"C:\\MAME\\mame.exe"},
        {u"C:\\MAME\\mame", u"C:\\MAME\\mame.exe", u"C:\\MAME\\mame"},
        // The text after the last "." is "0139\mame", not "exe".
        {u"C:\\MAME.0139\\mame", u"C:\\MAME.0139\\mame.exe", u"C:\\MAME.0139\\mame"},
        {u"C:\\MAME.exe\\mame", u"C:\\MAME.exe\\mame.exe", u"C:\\MAME.exe\\mame"},
        // Letter case of A-Z is ignored; other letters are not folded.
        {u"C:\\MAME\\MAME.EXE", u"C:\\MAME\\MAME.EXE", u"C:\\MAME\\MAME.EXE"},
        {u"C:\\MAME\\mame.Exe", u"C:\\MAME\\mame.Exe", u"C:\\MAME\\mame.Exe"},
        {u"C:\\MAME\\mame.\u0435xe", u"C:\\MAME\\mame.\u0435xe.exe", u"C:\\MAME\\mame.\u0435xe"},
        {u"C:\\MAME\\mame.exe ", u"C:\\MAME\\mame.exe .exe", u"C:\\MAME\\mame.exe "},
        {u"C:\\MAME\\mame.com", u"C:\\MAME\\mame.com.exe", u"C:\\MAME\\mame.com"},
        {u"C:\\MAME\\mame.", u"C:\\MAME\\mame..exe", u"C:\\MAME\\mame."},
        {u"\\\\server\\share\\mame", u"\\\\server\\share\\mame.exe", u"\\\\server\\share\\mame"},
        {u"/usr/games/mame", u"/usr/games/mame.exe", u"/usr/games/mame"},
        {u"/opt/mame.0251/mame", u"/opt/mame.0251/mame.exe", u"/opt/mame.0251/mame"},
        {u"exe", u"exe.exe", u"exe"},
        {u".exe", u".exe", u".exe"},
        // Nothing chosen.
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
#ifdef _WIN32
        const char16_t* expected = c.windows;
#else
        const char16_t* expected = c.posix;
#endif
        EXPECT_EQ(ExecutablePathForChoice(c.chosen), expected) << platform::ToUtf8(c.chosen);
    }
}

}  // namespace
}  // namespace tovrelo
