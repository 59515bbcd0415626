#include "games/listxml_stream.h"

#include <algorithm>
#include <utility>

#include "games/listxml_machine.h"
#include "platform/unicode.h"

namespace tovrelo {
namespace {

constexpr std::string_view kMachineOpen = "<machine";
constexpr std::string_view kMachineClose = "</machine";
constexpr std::string_view kRootOpen = "<mame";
// MAME 0.251's largest machine element has some 47 KB; anything that runs on
// far beyond that without its end tag is garbage, passed over so that it
// cannot make the reader hold ever more.
constexpr std::size_t kLargestMachine = 1024 * 1024;

bool EndsName(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n' || byte == '>' ||
           byte == '/';
}

// Where a start tag of the element begins at or after from; npos when none
// does in the bytes so far.
std::size_t FindStartTag(std::string_view bytes, std::string_view open, std::size_t from) {
    for (;;) {
        const std::size_t at = bytes.find(open, from);
        if (at == std::string_view::npos || at + open.size() >= bytes.size()) {
            return std::string_view::npos;
        }
        if (EndsName(bytes[at + open.size()])) {
            return at;
        }
        from = at + 1;
    }
}

// One past the end of the machine element beginning at start; npos when it
// has not come yet. The scan goes on from where the last call for the same
// element stopped, so that an element arriving in many pieces is looked
// through once.
std::size_t EndOfMachine(std::string_view bytes, std::size_t start,
                         ListXmlStream::ElementScan& scan) {
    if (scan.tagEnd == std::string_view::npos) {
        std::size_t i = start + scan.scanned;
        for (; i < bytes.size(); ++i) {
            const char byte = bytes[i];
            if (scan.quote != 0) {
                scan.quote = byte == scan.quote ? 0 : scan.quote;
            } else if (byte == '"' || byte == '\'') {
                scan.quote = byte;
            } else if (byte == '>') {
                break;
            }
        }
        scan.scanned = i - start;
        if (i == bytes.size()) {
            return std::string_view::npos;
        }
        scan.tagEnd = i - start;
        if (bytes[i - 1] == '/') {
            return i + 1;
        }
        scan.scanned = scan.tagEnd + 1;
    }
    std::size_t close = start + scan.scanned;
    for (;;) {
        close = bytes.find(kMachineClose, close);
        if (close == std::string_view::npos || close + kMachineClose.size() >= bytes.size()) {
            // The end tag may have come in part.
            const std::size_t searched =
                bytes.size() - std::min(bytes.size(), kMachineClose.size());
            scan.scanned = std::max(scan.scanned, searched - std::min(searched, start));
            return std::string_view::npos;
        }
        if (EndsName(bytes[close + kMachineClose.size()])) {
            break;
        }
        ++close;
    }
    const std::size_t closeEnd = bytes.find('>', close);
    if (closeEnd == std::string_view::npos) {
        scan.scanned = close - start;
        return closeEnd;
    }
    return closeEnd + 1;
}

// Where the last start tag of the element begins in bytes after `after`;
// npos when none does.
std::size_t FindLastStartTag(std::string_view bytes, std::string_view open, std::size_t after) {
    std::size_t at = bytes.size();
    while (at > after + 1) {
        at = bytes.rfind(open, at - 1);
        if (at == std::string_view::npos || at <= after) {
            return std::string_view::npos;
        }
        if (at + open.size() < bytes.size() && EndsName(bytes[at + open.size()])) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The '>' that ends the tag beginning at start, passing over quoted values;
// npos when it has not come yet.
std::size_t EndOfTag(std::string_view bytes, std::size_t start) {
    char quote = 0;
    for (std::size_t i = start + 1; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (quote != 0) {
            quote = byte == quote ? 0 : quote;
        } else if (byte == '"' || byte == '\'') {
            quote = byte;
        } else if (byte == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

ListXmlStream::ListXmlStream(Visit visit) : visit_(std::move(visit)) {}

void ListXmlStream::Feed(std::string_view bytes) {
    bytesRead_ += bytes.size();
    pending_.append(bytes);
    const std::size_t kept = ReadMachines(0);
    pending_.erase(0, kept);
}

void ListXmlStream::Finish() {
    pending_.clear();
    pending_.shrink_to_fit();
}

std::size_t ListXmlStream::ReadMachines(std::size_t from) {
    const std::string_view bytes = pending_;
    for (;;) {
        const std::size_t start = FindStartTag(bytes, kMachineOpen, from);
        const std::size_t rootCut =
            rootSeen_ ? bytes.size() : ReadRoot(std::min(start, bytes.size()));
        // The root comes before the first machine, or not at all.
        rootSeen_ = rootSeen_ || start != std::string_view::npos;
        if (start == std::string_view::npos) {
            // The start of a tag may have come without the rest of it.
            const std::size_t cut = bytes.size() - std::min(bytes.size(), kMachineOpen.size());
            return std::max(from, std::min(cut, rootCut));
        }
        // The element waited for last time is at the start of the bytes.
        if (start != 0 || !waiting_) {
            scan_ = {};
        }
        waiting_ = false;
        const std::size_t end = EndOfMachine(bytes, start, scan_);
        if (end == std::string_view::npos) {
            if (bytes.size() - start <= kLargestMachine) {
                waiting_ = true;
                return start;  // the rest is still to come
            }
            // No end tag in all that was looked through: none of it is a
            // machine. Passed over whole, so that no byte is looked at twice.
            from = start + std::max<std::size_t>(scan_.scanned, 1);
            continue;
        }
        if (!ReadMachine(bytes.substr(start, end - start))) {
            // Broken, but a machine inside it may end with its end tag.
            const std::size_t inner = FindLastStartTag(bytes.substr(0, end), kMachineOpen, start);
            if (inner != std::string_view::npos) {
                ReadMachine(bytes.substr(inner, end - inner));
            }
        }
        from = end;
    }
}

// The root's start tag, looked for in the bytes before the first machine.
// Returns where a root tag that has not come whole begins (the end of the
// bytes when there is none), so that it is kept for the next bytes.
std::size_t ListXmlStream::ReadRoot(std::size_t limit) {
    const std::string_view bytes = std::string_view(pending_).substr(0, limit);
    const std::size_t start = FindStartTag(bytes, kRootOpen, 0);
    if (start == std::string_view::npos) {
        return pending_.size();
    }
    const std::size_t end = EndOfTag(bytes, start);
    if (end == std::string_view::npos) {
        return start;
    }
    rootSeen_ = true;
    std::u16string tag = platform::FromUtf8(bytes.substr(start, end - start));
    tag += u"/>";
    MarkupDocument root(tag);
    if (root.FindElement(u"mame")) {
        build_ = root.GetAttribute(u"build");
    }
    return pending_.size();
}

bool ListXmlStream::ReadMachine(std::string_view element) {
    MachineFact machine;
    if (!document_.SetDocumentText(platform::FromUtf8(element)) || !document_.FindElement() ||
        !ReadMachineElement(document_, machine)) {
        return false;
    }
    ++machinesRead_;
    visit_(std::move(machine));
    return true;
}

}  // namespace tovrelo
