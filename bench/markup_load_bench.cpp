// Loads a whole MAME -listxml output and walks every machine (its name and
// description), with the markup document or with pugixml, and prints the
// times and the process's peak memory on one line.
//
//   markup_load_bench tovrelo|pugixml FILE

#include <sys/resource.h>

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "markup/markup_document.h"
#include "platform/unicode.h"

namespace {

using Clock = std::chrono::steady_clock;

// Figures gathered by one walk, the same for either parser, so the two lines of output can be
// compared.
struct Walk {
    long machines = 0;
    long characters = 0;  // of names and descriptions, to keep the work observable
};

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// ru_maxrss is the peak for the whole process, so it covers the load and the walk together; main
// runs only one parser per process, so the figure belongs to that parser alone.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool LoadWithMarkupDocument(tovrelo::MarkupDocument& document, const char* path) {
    return document.LoadFile(tovrelo::platform::FromUtf8(path));
}

// ResetPosition starts the walk from the top of the loaded document. Without a "mame" element to
// enter, the walk returns zero machines and zero characters. OutOfElement undoes the IntoElement
// of a description before the next machine is sought; a machine without a description adds its
// name alone.
Walk WalkMarkupDocument(tovrelo::MarkupDocument& document) {
    Walk walk;
    document.ResetPosition();
    if (!document.FindElement(u"mame") || !document.IntoElement()) {
        return walk;
    }
    while (document.FindElement(u"machine")) {
        ++walk.machines;
        walk.characters += static_cast<long>(document.GetAttribute(u"name").size());
        if (document.FindChildElement(u"description") && document.IntoElement()) {
            walk.characters += static_cast<long>(document.GetData().size());
            document.OutOfElement();
        }
    }
    return walk;
}

// A missing "description" child gives pugixml's empty node, whose value is an empty string, so
// strlen adds nothing for that machine.
Walk WalkPugixml(const pugi::xml_document& document) {
    Walk walk;
    for (const pugi::xml_node machine : document.child("mame").children("machine")) {
        ++walk.machines;
        walk.characters += static_cast<long>(std::strlen(machine.attribute("name").value()));
        walk.characters +=
            static_cast<long>(std::strlen(machine.child("description").child_value()));
    }
    return walk;
}

// total_s is the sum of the two timed phases, load and walk.
void Report(const char* parser, bool loaded, double load, double walkTime, const Walk& walk) {
    std::printf(
        "parser=%s loaded=%s machines=%ld characters=%ld load_s=%.3f walk_s=%.3f "
        "total_s=%.3f peak_rss_kb=%ld\n",
        parser, loaded ? "yes" : "no", walk.machines, walk.characters, load, walkTime,
        load + walkTime, PeakResidentKilobytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s tovrelo|pugixml FILE\n", argv[0]);
        return 2;
    }
    const std::string_view parser = argv[1];
    const char* path = argv[2];
    // The clock starts before the document is constructed, so load_s includes construction as well
    // as reading and parsing the file.
    const auto start = Clock::now();
    if (parser == "tovrelo") {
        tovrelo::MarkupDocument document;
        const bool loaded = LoadWithMarkupDocument(document, path);
        const auto afterLoad = Clock::now();
        const Walk walk = WalkMarkupDocument(document);
        Report("tovrelo", loaded, Seconds(start, afterLoad), Seconds(afterLoad, Clock::now()),
               walk);
        return loaded ? 0 : 1;
    }
    if (parser == "pugixml") {
        pugi::xml_document document;
        const bool loaded = static_cast<bool>(document.load_file(path));
        const auto afterLoad = Clock::now();
        const Walk walk = WalkPugixml(document);
        Report("pugixml", loaded, Seconds(start, afterLoad), Seconds(afterLoad, Clock::now()),
               walk);
        return loaded ? 0 : 1;
    }
    // An unknown parser name exits with 2, the same code as a wrong argument count.
    std::fprintf(stderr, "unknown parser %s\n", argv[1]);
    return 2;
}
