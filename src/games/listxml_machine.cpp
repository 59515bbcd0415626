/*
 * Turns one <machine> element of a markup document into a MachineFact. ReadMachineElement checks
 * the current element's tag and name and reads the machine's own attributes. It then walks each
 * child with FindChildElement and hands it to ReadChild, which picks a reader by tag and passes
 * over tags it does not know. Each child reader steps IntoElement to query the child's attributes
 * or data, then OutOfElement back, so the walk over the machine's children goes on from the same
 * place. The fact is built in a local copy and moved into the caller's only once the whole element
 * has been read.
 */
#include "games/listxml_machine.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "markup/markup_document.h"
#include "text/text_functions.h"

namespace tovrelo {
namespace {

// Whether the element's tag is called name, read in place: a listing has
// millions of elements, and a copy of each name would be as many allocations.
bool TagIs(const MarkupDocument& document, ElementIndexValue element, std::u16string_view name) {
    const std::u16string& text = document.GetDocumentText();
    // The element's start is stepped past by one, so the name is compared from the character after
    // it; for "<rom name=...", the comparison begins at 'r'.
    const std::size_t start = static_cast<std::size_t>(document.Element(element).start) + 1;
    if (text.compare(start, name.size(), name) != 0) {
        return false;
    }
    // A matching prefix is not enough, since "<romof" would match "rom". The character after the
    // name must end it: whitespace, '/' or '>'. Reaching the end of the text counts as no match.
    const std::size_t after = start + name.size();
    if (after >= text.size()) {
        return false;
    }
    const char16_t next = text[after];
    return next == u' ' || next == u'/' || next == u'>' || next == u'\t' || next == u'\r' ||
           next == u'\n';
}

bool IsYes(std::u16string_view value) {
    return value == u"yes";
}

// Empty text reads as 0, and any negative result is raised to 0, so players and buttons are never
// below zero.
std::int32_t Number(std::u16string_view text) {
    return text.empty() ? 0 : std::max(TextToInt(text, false), 0);
}

// Steps into the current child to read its text content, then back out, so the caller's walk over
// the machine's children is not disturbed.
std::u16string ChildData(MarkupDocument& document) {
    document.IntoElement();
    std::u16string data = document.GetData();
    document.OutOfElement();
    return data;
}

// Any status other than nodump or baddump, including a missing one, counts as a good dump.
DumpStatus DumpStatusOf(std::u16string_view value) {
    if (value == u"nodump") {
        return DumpStatus::kNoDump;
    }
    return value == u"baddump" ? DumpStatus::kBadDump : DumpStatus::kGood;
}

// Any value other than the three known ones, or none at all, gives kUnknown.
DriverStatus DriverStatusOf(std::u16string_view value) {
    if (value == u"good") {
        return DriverStatus::kGood;
    }
    if (value == u"imperfect") {
        return DriverStatus::kImperfect;
    }
    return value == u"preliminary" ? DriverStatus::kPreliminary : DriverStatus::kUnknown;
}

// The current element is the child: IntoElement makes it the one queried.
RomFact ReadRom(MarkupDocument& document) {
    document.IntoElement();
    RomFact rom;
    rom.name = document.GetAttribute(u"name");
    const std::u16string size = document.GetAttribute(u"size");
    // The size is parsed by hand. Any non-digit, or a value that could overflow on the next digit,
    // makes the whole size 0 rather than a partial number: "16384" gives 16384, while "12k" gives
    // 0.
    std::uint64_t value = 0;
    for (const char16_t unit : size) {
        if (unit < u'0' || unit > u'9' || value > (UINT64_MAX - 9) / 10) {
            value = 0;
            break;
        }
        value = value * 10 + static_cast<std::uint64_t>(unit - u'0');
    }
    rom.size = value;
    const std::u16string crc = document.GetAttribute(u"crc");
    // The CRC is kept only when it is exactly eight hex digits; otherwise rom.crc keeps its
    // default. Each digit adds four bits, and (unit | 0x20) lowercases A-F, so "0000001F" gives
    // 31.
    if (crc.size() == 8 &&
        crc.find_first_not_of(u"0123456789abcdefABCDEF") == std::u16string::npos) {
        std::uint32_t bits = 0;
        for (const char16_t unit : crc) {
            const int digit = unit <= u'9' ? unit - u'0' : (unit | 0x20) - u'a' + 10;
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        rom.crc = bits;
    }
    rom.merge = document.GetAttribute(u"merge");
    rom.status = DumpStatusOf(document.GetAttribute(u"status"));
    rom.bios = document.GetAttribute(u"bios");
    rom.optional = IsYes(document.GetAttribute(u"optional"));
    document.OutOfElement();
    return rom;
}

DiskFact ReadDisk(MarkupDocument& document) {
    document.IntoElement();
    DiskFact disk;
    disk.name = document.GetAttribute(u"name");
    disk.merge = document.GetAttribute(u"merge");
    disk.status = DumpStatusOf(document.GetAttribute(u"status"));
    disk.optional = IsYes(document.GetAttribute(u"optional"));
    document.OutOfElement();
    return disk;
}

// Players from <input>; buttons from it too in older MAMEs, from the
// largest of its <control> children in today's (as the details query reads
// them).
void ReadInput(MarkupDocument& document, MachineFact& machine) {
    document.IntoElement();
    machine.players = Number(document.GetAttribute(u"players"));
    const std::u16string buttons = document.GetAttribute(u"buttons");
    if (!buttons.empty()) {
        machine.buttons = Number(buttons);
    } else {
        // With no buttons attribute on <input>, the largest buttons value among its <control>
        // children wins. Controls of 2 and 6 buttons give 6.
        while (document.FindChildElement(u"control")) {
            document.IntoElement();
            machine.buttons = std::max(machine.buttons, Number(document.GetAttribute(u"buttons")));
            document.OutOfElement();
        }
    }
    document.OutOfElement();
}

std::u16string ChildAttribute(MarkupDocument& document, std::u16string_view name) {
    document.IntoElement();
    std::u16string value = document.GetAttribute(name);
    document.OutOfElement();
    return value;
}

void ReadChild(MarkupDocument& document, ElementIndexValue child, MachineFact& machine) {
    if (TagIs(document, child, u"rom")) {
        machine.roms.push_back(ReadRom(document));
    } else if (TagIs(document, child, u"device_ref")) {
        machine.deviceRefs.push_back(ChildAttribute(document, u"name"));
    } else if (TagIs(document, child, u"disk")) {
        machine.disks.push_back(ReadDisk(document));
    } else if (TagIs(document, child, u"year")) {
        machine.year = ChildData(document);
    } else if (TagIs(document, child, u"manufacturer")) {
        machine.manufacturer = ChildData(document);
    } else if (TagIs(document, child, u"biosset")) {
        // Only the first biosset marked default="yes" is kept; later ones flagged the same way are
        // ignored.
        document.IntoElement();
        if (IsYes(document.GetAttribute(u"default")) && machine.defaultBios.empty()) {
            machine.defaultBios = document.GetAttribute(u"name");
        }
        document.OutOfElement();
    } else if (TagIs(document, child, u"input")) {
        ReadInput(document, machine);
    } else if (TagIs(document, child, u"driver")) {
        machine.driverStatus = DriverStatusOf(ChildAttribute(document, u"status"));
    }
}

}  // namespace

bool ReadMachineElement(MarkupDocument& document, MachineFact& machine) {
    const ElementIndexValue element = document.CurrentPos();
    // Position 0 is treated as no current element.
    if (element == 0 || !TagIs(document, element, u"machine")) {
        return false;
    }
    // Reading into a local fact lets a nameless machine return false with the caller's fact left
    // unchanged.
    MachineFact read;
    read.name = document.GetAttribute(u"name");
    if (read.name.empty()) {
        return false;
    }
    read.isBios = IsYes(document.GetAttribute(u"isbios"));
    read.isDevice = IsYes(document.GetAttribute(u"isdevice"));
    read.isMechanical = IsYes(document.GetAttribute(u"ismechanical"));
    // Runnable unless the attribute is exactly "no", so a missing attribute means runnable.
    read.runnable = document.GetAttribute(u"runnable") != u"no";
    read.cloneOf = document.GetAttribute(u"cloneof");
    read.romOf = document.GetAttribute(u"romof");
    // Each child found becomes the current child. Because its reader steps in and out of it again,
    // the next call moves on to the following sibling.
    while (document.FindChildElement()) {
        ReadChild(document, document.ChildPos(), read);
    }
    machine = std::move(read);
    return true;
}

}  // namespace tovrelo
