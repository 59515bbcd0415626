// Any bytes as MAME's "-listxml" output: the details read from them are whole
// lines, and nothing reads outside its buffers. The same bytes read machine by
// machine, as the machine facts capture reads them, give the same machines
// whole and in pieces of any size (the last byte chooses it), each with a
// name, and every machine comes back unchanged from a facts file.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/machine_facts_file.h"
#include "games/game_details.h"
#include "games/listxml_stream.h"
#include "platform/unicode.h"

namespace {

// A plain array, so that it outlives every destructor run at exit. In
// memory: the facts file is flushed to its medium on every input.
char folder[] = "/dev/shm/tovrelo_details_fuzz_XXXXXX";

void RemoveFolder() {
    std::remove((std::string(folder) + "/Output.tmp").c_str());
    std::remove((std::string(folder) + "/Machines.lst").c_str());
    std::remove(folder);
}

std::string PathOf(const char* name) {
    static const bool made = [] {
        if (mkdtemp(folder) == nullptr) {
            return false;
        }
        std::atexit(RemoveFolder);
        return true;
    }();
    return std::string(made ? folder : "/tmp") + "/" + name;
}

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

std::vector<tovrelo::MachineFact> ReadMachines(std::string_view bytes, std::size_t pieceSize) {
    std::vector<tovrelo::MachineFact> machines;
    tovrelo::ListXmlStream stream(
        [&](tovrelo::MachineFact&& machine) { machines.push_back(std::move(machine)); });
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        stream.Feed(bytes.substr(at, pieceSize));
    }
    stream.Finish();
    return machines;
}

// What a text is once it has been through UTF-8: a lone surrogate (which a
// character reference can make) has no form there.
std::u16string ThroughUtf8(const std::u16string& text) {
    return tovrelo::platform::FromUtf8(tovrelo::platform::ToUtf8(text));
}

tovrelo::MachineFact ThroughUtf8(tovrelo::MachineFact machine) {
    for (auto* text : {&machine.name, &machine.cloneOf, &machine.romOf, &machine.year,
                       &machine.manufacturer, &machine.defaultBios}) {
        *text = ThroughUtf8(*text);
    }
    for (auto& rom : machine.roms) {
        rom.name = ThroughUtf8(rom.name);
        rom.merge = ThroughUtf8(rom.merge);
        rom.bios = ThroughUtf8(rom.bios);
    }
    for (auto& disk : machine.disks) {
        disk.name = ThroughUtf8(disk.name);
        disk.merge = ThroughUtf8(disk.merge);
    }
    for (auto& device : machine.deviceRefs) {
        device = ThroughUtf8(device);
    }
    return machine;
}

void CheckMachines(std::string_view bytes, std::size_t pieceSize) {
    const auto whole = ReadMachines(bytes, bytes.size() + 1);
    // A machine element of a megabyte and more is passed over once that much
    // has come without its end, so larger inputs may differ.
    Require(bytes.size() >= 1024 * 1024 || ReadMachines(bytes, pieceSize) == whole);
    const std::u16string path = tovrelo::platform::FromUtf8(PathOf("Machines.lst"));
    {
        tovrelo::MachineFactsWriter writer(path, {1, 2}, u"/mame");
        for (const auto& machine : whole) {
            Require(!machine.name.empty());
            writer.Add(machine);
        }
        Require(writer.Commit(u"fuzz", bytes.size()));
    }
    std::size_t next = 0;
    Require(tovrelo::ReadMachineFacts(path, u"/mame", [&](tovrelo::MachineFact&& machine) {
        Require(next < whole.size() && machine == ThroughUtf8(whole[next]));
        ++next;
    }));
    Require(next == whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = PathOf("Output.tmp");
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    const std::u16string text = tovrelo::ReadCaptureDetails(tovrelo::platform::FromUtf8(path));
    if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, u"\r\n") != 0)) {
        __builtin_trap();
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckMachines(bytes, size == 0 ? 1 : 1 + data[size - 1] % 97);
    return 0;
}
