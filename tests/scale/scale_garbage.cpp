// Random bytes where MAME's output or the driver list is expected: the
// capture of a "-listfull" and of a details query that MAME answered with
// garbage, a markup soup of tags that never close, and a Drivers.lst of
// random bytes. Nothing may crash; what is kept must be well-formed.

#include <array>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/driver_descriptions.h"
#include "app/list_files.h"
#include "games/game_details.h"
#include "games/mame_capture.h"
#include "platform/unicode.h"
#include "scale/scale_scenarios.h"
#include "scale/scale_support.h"

namespace tovrelo::scale {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr int kListFullMegabytes = 32;

// Garbage is no UTF-8, so the details query decodes it as Windows-1252, one
// iconv call per byte that code page leaves undefined (one in fifty). The
// AddressSanitizer's iconv checks all the input left on every call, which
// makes that quadratic there (two minutes for 32 MB); not so in a plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kListXmlMegabytes = 10;
#else
constexpr int kListXmlMegabytes = 32;
#endif
constexpr std::uint64_t kSoupBytes = 32 * kMegabyte;
constexpr std::uint64_t kDriverListBytes = 50 * kMegabyte;

bool IsLineEndSpace(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'\v' ||
           unit == u'\f';
}

// The items ReadLines makes of a file, counted on its bytes: pieces of at most
// 1023 bytes ending after a line feed, cut at their first NUL, trimmed of
// line-end white space at the end; empty ones do not count.
std::size_t CountLineItems(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chunk(1 << 20);
    std::size_t items = 0, pieceLength = 0;
    bool cut = false, content = false;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            const char byte = chunk[static_cast<std::size_t>(i)];
            cut = cut || byte == '\0';
            content = content || (!cut && !IsLineEndSpace(static_cast<unsigned char>(byte)));
            if (++pieceLength == 1023 || byte == '\n') {
                items += content ? 1 : 0;
                pieceLength = 0;
                cut = content = false;
            }
        }
    }
    return items + (content ? 1 : 0);
}

// A line starting with a space gives a driver without a name: the listing's
// layout has no rule against it, so neither is it counted wrong here.
void CheckPairs(const DriverDescriptions& descriptions) {
    for (const auto& [name, description] : descriptions) {
        Require(name.find(u' ') == std::u16string::npos && name != u"Name:",
                [&] { return "a driver name kept from garbage: " + platform::ToUtf8(name); });
        Require(
            !description.empty() && description.front() != u'"' && description.back() != u'"' &&
                description.find(u'\n') == std::u16string::npos &&
                description.find(u'\0') == std::u16string::npos,
            [&] { return "a description kept from garbage: " + platform::ToUtf8(description); });
    }
}

// Details are empty or the labelled lines of ReadMachineDetails.
void CheckDetails(const std::u16string& details, const std::string& what) {
    if (details.empty()) {
        return;
    }
    bool labelled = false;
    for (const std::u16string_view label :
         {u"Description: ", u"Year: ", u"Manufacturer: ", u"Buttons count: "}) {
        labelled = labelled || details.starts_with(label);
    }
    Require(labelled && details.ends_with(u"\r\n"), what + " gave details of no known form");
}

std::size_t MeasureListFull(const fs::path& scratch, const fs::path& executable,
                            ScaleReport& report) {
    WriteFile(executable.parent_path() / "garbage", "11 " + std::to_string(kListFullMegabytes));
    DriverDescriptions descriptions;
    const std::u16string capture = PathText(scratch / "Output.tmp");
    report.Step("-listfull",
                [&] { CaptureDriverDescriptions(PathText(executable), capture, descriptions); });
    Require(fs::file_size(scratch / "Output.tmp") == kListFullMegabytes * kMegabyte,
            "the garbage listing was not captured whole");
    Require(descriptions.size() <= CountLineItems(scratch / "Output.tmp"),
            "more drivers than lines from a garbage listing");
    CheckPairs(descriptions);
    return descriptions.size();
}

std::u16string MeasureDetailsQuery(const fs::path& scratch, const fs::path& executable,
                                   ScaleReport& report) {
    WriteFile(executable.parent_path() / "garbage", "12 " + std::to_string(kListXmlMegabytes));
    GameEntry entry;
    entry.shortName = u"pacman";
    entry.executablePath = PathText(executable);
    entry.workingDirectory = PathText(executable.parent_path());
    MameApplications registry(1);
    registry[0] = {u"MAME", u"MAME", u"0.251", entry.executablePath, 251};
    std::u16string text;
    report.Step("-listxml", [&] {
        text = BuildGameInformation(entry, registry, PathText(scratch / "Output.tmp"));
    });
    const std::u16string_view tail =
        u"Emulator: MAME 0.251\r\nDriver: pacman\r\nSaved states count: 0";
    Require(text.ends_with(tail), "the details of a garbage answer lost their own lines");
    const std::u16string details = text.substr(0, text.size() - tail.size());
    CheckDetails(details, "a garbage -listxml");
    return details;
}

// Markup pieces in random order: elements opened far more often than closed,
// comments, sections and references left open, bytes of no encoding.
using std::string_view_literals::operator""sv;
// clang-format off
constexpr std::string_view kSoupPieces[] = {
    "<machine name=\"", "\">", "</machine>", "<description>", "</description>", "<year>",
    "</year>", "<manufacturer>", "<input buttons=\"", "<control type=\"joy\" buttons=\"", "\"/>",
    "</input>", "<!--", "-->", "<![CDATA[", "]]>", "<?xml version=\"1.0\"?>", "<!DOCTYPE mame [",
    "&amp;", "&#x41;", "&#", "&unknown;", "<", ">", "/", "=", "\"", " pacman 1980 ", "\r\n",
    "\xC3\xA9", "\xFF\xFE", "\0"sv};
// clang-format on

void WriteMarkupSoup(const fs::path& path, std::uint64_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string piece = "<?xml version=\"1.0\"?>\n<mame>\n<machine name=\"pacman\">\n";
    for (std::uint64_t written = 0; written < size; piece.clear()) {
        while (piece.size() < 64 * 1024) {
            piece += kSoupPieces[generator() % std::size(kSoupPieces)];
        }
        piece.resize(
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - written)));
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        written += piece.size();
    }
    Require(out.good(), "cannot write " + path.string());
}

std::u16string MeasureMarkupSoup(const fs::path& scratch, ScaleReport& report) {
    const fs::path soup = scratch / "Soup.tmp";
    WriteMarkupSoup(soup, kSoupBytes, 13);
    std::u16string details;
    report.Step("markup soup", [&] { details = ReadCaptureDetails(PathText(soup)); });
    CheckDetails(details, "a markup soup");
    return details;
}

std::string MeasureDriverList(const fs::path& scratch, ScaleReport& report) {
    const fs::path file = scratch / "Drivers.lst";
    WriteRandomBytes(file, kDriverListBytes, 14);
    const std::size_t expected = CountLineItems(file);

    TextList lines;
    report.Step("ReadLines", [&] { ReadLines(PathText(file), lines, false, false, -1); });
    Require(lines.size() == expected, "ReadLines gave " + std::to_string(lines.size()) +
                                          " items, not " + std::to_string(expected));
    for (const auto& line : lines) {
        Require(!line.empty() && !IsLineEndSpace(line.back()) &&
                    line.find(u'\0') == std::u16string::npos,
                "ReadLines gave an item it should have trimmed or cut");
    }
    TextList().swap(lines);

    DriverDescriptions descriptions;
    report.Step("LoadDriverDescriptions",
                [&] { LoadDriverDescriptions(PathText(file), descriptions); });
    Require(descriptions.size() <= expected, "more drivers than lines in Drivers.lst");
    for (const auto& [name, description] : descriptions) {
        Require(name.find(u'\t') == std::u16string::npos, "a driver name holding a TAB");
    }
    return std::to_string(expected) + " lines, " + std::to_string(descriptions.size()) +
           " drivers from Drivers.lst";
}

std::string Length(const std::u16string& text) {
    return std::to_string(text.size()) + " units";
}

}  // namespace

void RunGarbageOutput(const fs::path& scratch, ScaleReport& report) {
    const fs::path executable = InstallStubMame(scratch / "mame");
    const std::size_t pairs = MeasureListFull(scratch, executable, report);
    const std::u16string queried = MeasureDetailsQuery(scratch, executable, report);
    const std::u16string soup = MeasureMarkupSoup(scratch, report);
    const std::string driverList = MeasureDriverList(scratch, report);
    report.SetResult(std::to_string(pairs) + " drivers from -listfull, details " + Length(queried) +
                     " and " + Length(soup) + ", " + driverList);
    report.SetInput(kDriverListBytes,
                    "(the largest of four files: " + std::to_string(kListFullMegabytes) + ", " +
                        std::to_string(kListXmlMegabytes) + ", 32 and 50 MB)");
}

}  // namespace tovrelo::scale
