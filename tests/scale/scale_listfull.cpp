// A "-listfull" of 100 MB (about 2.7 million drivers, some sixty times a
// current MAME's) through the real capture path, then Drivers.lst written and
// read back. Each map is checked against the stub's own lines rather than
// against the other, so that only one of them is held at a time: the peak is
// the core's.

#include <cstdio>
#include <string>
#include <vector>

#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "games/mame_capture.h"
#include "platform/unicode.h"
#include "scale/scale_scenarios.h"
#include "scale/scale_support.h"

namespace tovrelo::scale {
namespace {

namespace fs = std::filesystem;

constexpr long kMegabytes = 100;

std::string HugeLine(long driver) {
    char line[64];
    const int length =
        std::snprintf(line, sizeof line, "huge%07ld         \"Huge driver %ld\"\n", driver, driver);
    return std::string(line, static_cast<std::size_t>(length));
}

// The stub prints driver lines until it has printed the megabytes asked for.
long HugeDriverCount(long megabytes) {
    const long total = megabytes * 1024 * 1024;
    long printed = 0, drivers = 0;
    for (; printed < total; ++drivers) {
        printed += static_cast<long>(HugeLine(drivers).size());
    }
    return drivers;
}

// The number after the prefix, or -1 when the text is not prefix and digits.
long NumberAfter(std::u16string_view text, std::u16string_view prefix) {
    if (!text.starts_with(prefix) || text.size() == prefix.size() ||
        text.size() > prefix.size() + 9) {
        return -1;
    }
    long number = 0;
    for (const char16_t unit : text.substr(prefix.size())) {
        if (unit < u'0' || unit > u'9') {
            return -1;
        }
        number = number * 10 + (unit - u'0');
    }
    return number;
}

// Walks the map rather than looking every driver up, and compares without
// converting: either would cost more than the load itself in a sanitizer build.
void CheckDescriptions(const DriverDescriptions& descriptions, long drivers,
                       const std::string& what) {
    Require(descriptions.size() == static_cast<std::size_t>(drivers),
            what + " holds " + std::to_string(descriptions.size()) + " drivers, not " +
                std::to_string(drivers));
    std::vector<bool> seen(static_cast<std::size_t>(drivers));
    for (const auto& [name, description] : descriptions) {
        const long driver = name.size() == 11 ? NumberAfter(name, u"huge") : -1;
        Require(driver >= 0 && driver < drivers && !seen[static_cast<std::size_t>(driver)], [&] {
            return what + " holds a driver the listing did not name: " + platform::ToUtf8(name);
        });
        seen[static_cast<std::size_t>(driver)] = true;
        Require(NumberAfter(description, u"Huge driver ") == driver &&
                    (driver == 0 || description[12] != u'0'),
                [&] { return what + " has the wrong description for " + platform::ToUtf8(name); });
    }
}

}  // namespace

void RunListFull(const fs::path& scratch, ScaleReport& report) {
    const fs::path executable = InstallStubMame(scratch / "mame");
    WriteFile(scratch / "mame" / "huge", std::to_string(kMegabytes));
    const long drivers = HugeDriverCount(kMegabytes);
    const std::u16string capture = PathText(scratch / "Output.tmp");
    const std::u16string driversFile = PathText(scratch / "Drivers.lst");

    DriverDescriptions captured;
    report.Step("capture",
                [&] { CaptureDriverDescriptions(PathText(executable), capture, captured); });
    CheckDescriptions(captured, drivers, "the capture");

    bool saved = false;
    report.Step("save", [&] { saved = WriteKeyValues(captured, driversFile); });
    Require(saved, "Drivers.lst could not be written");
    DriverDescriptions().swap(captured);

    DriverDescriptions loaded;
    report.Step("load", [&] { LoadDriverDescriptions(driversFile, loaded); });
    CheckDescriptions(loaded, drivers, "Drivers.lst read back");

    report.SetResult(std::to_string(drivers) + " drivers, Drivers.lst " +
                     FormatMegabytes(fs::file_size(scratch / "Drivers.lst")));
    report.SetInput(fs::file_size(scratch / "Output.tmp"), "of -listfull");
}

}  // namespace tovrelo::scale
