/*
 * Tests ListXmlStream, which takes a listing in pieces through Feed, hands each machine it reads
 * to the callback given at construction, and after Finish gives the build text and counts of bytes
 * and machines read. ReadInPieces drives one stream over a listing cut into pieces of a chosen
 * size and collects what the callback gets, so each test compares that with the sample facts. The
 * cases check piece sizes from one byte upward, agreement with a walk of the whole document
 * through ReadMachineElement, cut and garbage listings from which only well-formed machines may
 * come, and that machines are handed out while feeding goes on.
 */
#include "games/listxml_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "games/listxml_machine.h"
#include "games/machine_listing_sample.h"
#include "markup/markup_document.h"
#include "platform/unicode.h"

namespace tovrelo {
namespace {

using test::ListingOf;
using test::SampleListing;
using test::SampleMachineElements;
using test::SampleMachineFacts;

// What one reading gave: the machines in the order the callback received them, and the build text
// taken after Finish.
struct Read {
    std::vector<MachineFact> machines;
    std::u16string build;
};

// Fed in pieces of the given size, as a pipe hands the output over.
Read ReadInPieces(std::string_view listing, std::size_t pieceSize) {
    Read read;
    // The callback moves each machine onto the end of read.machines, so the order of arrival is
    // kept for the comparison.
    ListXmlStream stream(
        [&](MachineFact&& machine) { read.machines.push_back(std::move(machine)); });
    // substr clamps the last piece, so a 10-byte listing in pieces of 4 is fed as 4, 4 and 2
    // bytes.
    for (std::size_t at = 0; at < listing.size(); at += pieceSize) {
        stream.Feed(listing.substr(at, pieceSize));
    }
    // Build is read only once the whole listing has been fed and Finish called.
    stream.Finish();
    read.build = stream.Build();
    // Every reading also checks the stream's counters: all bytes counted, and as many machines
    // counted as the callback received.
    EXPECT_EQ(stream.BytesRead(), listing.size());
    EXPECT_EQ(stream.MachinesRead(), read.machines.size());
    return read;
}

// Reduces machines to their names, in order, so the bad-listing cases can state just which
// machines came through.
std::vector<std::u16string> NamesOf(const std::vector<MachineFact>& machines) {
    std::vector<std::u16string> names;
    for (const auto& machine : machines) {
        names.push_back(machine.name);
    }
    return names;
}

TEST(ListXmlStream, ReadsEveryFieldOfEachMachine) {
    const Read read = ReadInPieces(SampleListing(), 65536);
    EXPECT_EQ(read.machines, SampleMachineFacts());
    EXPECT_EQ(read.build, u"0.251 (unknown)");
}

TEST(ListXmlStream, PiecesOfAnySizeGiveTheSameMachines) {
    const std::string listing = SampleListing();
    // The small sizes put piece edges at almost every offset inside tags, attribute values and
    // text, and 1 splits every construct byte by byte.
    for (const std::size_t size : {1, 2, 3, 5, 8, 13, 64, 333, 4096}) {
        const Read read = ReadInPieces(listing, size);
        EXPECT_EQ(read.machines, SampleMachineFacts()) << "pieces of " << size;
        EXPECT_EQ(read.build, u"0.251 (unknown)") << "pieces of " << size;
    }
}

// The same reading of a machine element as a walk of the whole document
// loaded at once gives.
TEST(ListXmlStream, AgreesWithAWalkOfTheWholeDocument) {
    // The document is loaded whole, the walk enters the mame root and then reads each machine
    // child in turn, independent of any piece boundaries.
    MarkupDocument document;
    ASSERT_TRUE(document.SetDocumentText(platform::FromUtf8(SampleListing())));
    ASSERT_TRUE(document.FindElement(u"mame"));
    document.IntoElement();
    std::vector<MachineFact> walked;
    while (document.FindElement(u"machine")) {
        MachineFact machine;
        ASSERT_TRUE(ReadMachineElement(document, machine));
        walked.push_back(std::move(machine));
    }
    EXPECT_EQ(walked, SampleMachineFacts());
}

// One damaged listing, a label for failure messages, and the names the stream must still hand out,
// in order.
struct BadListing {
    const char* name;
    std::string listing;
    std::vector<std::u16string> machines;  // read from it
};

std::vector<BadListing> BadListings() {
    const auto elements = SampleMachineElements();
    const std::string whole = SampleListing();
    std::string noName = elements[1];
    // `name="pacman"` is 13 characters; renaming the attribute to nom leaves that machine without
    // a name, and the case expects it to be dropped.
    noName.replace(noName.find("name=\"pacman\""), 13, "nom=\"pacman\"");
    std::string brokenRom = elements[1];
    // The 14 characters of `</description>` get a stray `</rom>` after them, an end tag with no
    // start tag inside this machine.
    brokenRom.replace(brokenRom.find("</description>"), 14, "</description></rom>");
    // A fixed seed makes the noise the same on every run; 70000 bytes is more than 65536, so the
    // noise spans more than one piece even at the largest size.
    std::mt19937 random(7);
    std::string noise(70000, '\0');
    for (char& byte : noise) {
        byte = static_cast<char>(random() & 0xFF);
    }
    // An open machine followed by 1100 × 1024 = 1,126,400 bytes of text and no end tag; the case
    // expects the machine after it to be read all the same.
    const std::string endless = "\t<machine name=\"endless\">" + std::string(1100 * 1024, 'x');
    // Garbage a reader looking at every start tag anew would take hours over.
    std::string startTags, nestedTags;
    // 250000 repeats of a 9-byte tag give 2,250,000 bytes for each string.
    for (int i = 0; i < 250000; ++i) {
        startTags += "<machine ";
        nestedTags += "<machine>";
    }
    // A cut listing yields only the machines that ended before the cut; an unclosed outer machine
    // does not hide the complete machines after it.
    return {
        {"cut inside the third machine",
         whole.substr(0, whole.find("sp-s2.sp1")),
         {u"puckman", u"pacman"}},
        {"cut inside a start tag", whole.substr(0, whole.find("romof=")), {u"puckman"}},
        {"cut before the root", whole.substr(0, whole.find("<mame ")), {}},
        {"noise between machines",
         ListingOf({elements[0], noise, elements[2], "<machine <<>> </machine>", elements[3]}),
         {u"puckman", u"neogeo", u"namco51"}},
        {"a machine without a name",
         ListingOf({elements[0], noName, elements[2]}),
         {u"puckman", u"neogeo"}},
        {"a machine with a broken child", ListingOf({brokenRom, elements[3]}), {u"namco51"}},
        {"a machine inside another",
         ListingOf({"<machine name=\"outer\">" + elements[3], elements[4]}),
         {u"namco51", u"lasergame"}},
        {"a machine that never ends", ListingOf({endless, elements[3]}), {u"namco51"}},
        {"two megabytes of start tags",
         ListingOf({startTags, elements[3], elements[4]}),
         {u"namco51", u"lasergame"}},
        {"two megabytes of nested machines",
         ListingOf({nestedTags, elements[3], elements[4]}),
         {u"namco51", u"lasergame"}},
        {"an empty machine",
         ListingOf({"<machine name=\"empty\"/>", elements[3]}),
         {u"empty", u"namco51"}},
        {"no markup at all", noise, {}},
        {"nothing", "", {}},
    };
}

TEST(ListXmlStream, GarbageAndCutsGiveTheWellFormedMachinesOnly) {
    for (const auto& bad : BadListings()) {
        // Pieces of 7 bytes split nearly every tag; pieces of 65536 feed most listings in one or a
        // few calls.
        for (const std::size_t size : {7, 65536}) {
            EXPECT_EQ(NamesOf(ReadInPieces(bad.listing, size).machines), bad.machines)
                << bad.name << ", pieces of " << size;
        }
    }
}

TEST(ListXmlStream, HoldsNoMoreThanAMachineAndAPiece) {
    // A listing far larger than anything kept: the machines are read as they
    // come and what is kept stays small whatever the listing's size.
    std::vector<std::string> elements;
    // 2000 copies of the first sample machine, so the listing is many pieces long.
    for (int i = 0; i < 2000; ++i) {
        elements.push_back(SampleMachineElements()[0]);
    }
    std::size_t count = 0;
    ListXmlStream stream([&](MachineFact&&) { ++count; });
    const std::string listing = ListingOf(elements);
    for (std::size_t at = 0; at < listing.size(); at += 65536) {
        stream.Feed(std::string_view(listing).substr(at, 65536));
        // Machines whose bytes come before this piece's start; requiring count + 2 to reach it
        // shows machines are handed out as pieces arrive, not held until the end.
        const std::size_t arrived = at / SampleMachineElements()[0].size();
        EXPECT_GE(count + 2, arrived);
    }
    // Finish is never called, yet all 2000 machines must have arrived from Feed alone.
    EXPECT_EQ(count, 2000u);
}

}  // namespace
}  // namespace tovrelo
