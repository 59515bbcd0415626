// A kept catalogue of any lines after any inputs, made whole with its End
// line: reading it never crashes, and what it gives back, kept again and
// read again, comes back the same.

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>

#include "app/facts_lines.h"
#include "games/kept_catalogue.h"
#include "platform/unicode.h"
#include "scratch_file.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool SameEntries(const std::vector<tovrelo::GameEntry>& a,
                 const std::vector<tovrelo::GameEntry>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].description != b[i].description || a[i].shortName != b[i].shortName ||
            a[i].romPath != b[i].romPath || a[i].iconPath != b[i].iconPath ||
            a[i].executablePath != b[i].executablePath ||
            a[i].workingDirectory != b[i].workingDirectory ||
            a[i].isSystemDriver != b[i].isSystemDriver ||
            a[i].isSystemMachine != b[i].isSystemMachine) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The first line of the input is the inputs, the rest the kept lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find("\r\n");
    const std::string_view inputs =
        cut == std::string_view::npos ? std::string_view() : bytes.substr(0, cut + 2);
    const std::string path = fuzz::ScratchFilePath("Catalogue.lst");
    const std::u16string pathText = tovrelo::platform::FromUtf8(path);
    std::string file = "Tovrelo catalogue\t1\r\n";
    file += bytes;
    tovrelo::facts::AppendEndLine(file);
    fuzz::WriteWhole(path, file);

    const auto kept = tovrelo::ReadKeptCatalogue(pathText, inputs);
    if (!kept) {
        return 0;
    }
    std::vector<std::uint32_t> order(kept->size());
    std::iota(order.begin(), order.end(), 0u);
    Require(tovrelo::WriteKeptCatalogue(pathText, inputs, *kept, order));
    const auto again = tovrelo::ReadKeptCatalogue(pathText, inputs);
    Require(again.has_value() && SameEntries(*again, *kept));
    return 0;
}
