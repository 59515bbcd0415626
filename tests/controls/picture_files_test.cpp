// Pictures and icons named like pictures that are no regular files: none of
// them keeps the loader waiting or feeds it without end.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "controls/drawing_helpers.h"
#include "support/special_files.h"
#include "support/temporary_directory.h"

namespace tovrelo {
namespace {

TEST(PictureFiles, SpecialFilesGiveNoPictureWithoutWaiting) {
    for (const char* name : {"pacman.png", "pacman.ico", "pacman.jpg"}) {
        for (const auto& special : test::kSpecialFiles) {
            test::TemporaryDirectory dir;
            const std::filesystem::path path = dir.Path() / name;
            ASSERT_TRUE(special.make(path)) << special.name;
            const std::string report = test::RunInChild([&](int reportFd) {
                if (!LoadImageFile(dir.Text(name)).isNull()) {
                    test::Report(reportFd, "a picture");
                }
            });
            EXPECT_EQ(report, "") << special.name << " as " << name;
        }
    }
}

}  // namespace
}  // namespace tovrelo
