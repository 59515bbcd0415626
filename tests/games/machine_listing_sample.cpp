/*
 * Builds the sample -listxml text and the parsed facts that the facts tests compare against it.
 * ListingOf wraps any sequence of machine elements in one fixed head (XML declaration, document
 * type and the mame root's start tag) and the closing root tag. SampleListing feeds it
 * SampleMachineElements, and SampleMachineFacts lists, in the same five-machine order, the
 * MachineFact each element should yield. Changing an element's attributes means changing the
 * matching fact too, or the two sides of a test disagree.
 */
#include "games/machine_listing_sample.h"

namespace tovrelo::test {

// Appends the elements verbatim in the order given, with no separator or escaping, so each element
// must bring its own indentation and line end.
std::string ListingOf(const std::vector<std::string>& machineElements) {
    // The internal subset declares only mame, its build attribute, machine and machine's name
    // attribute, while the machines below carry many undeclared attributes and child elements.
    std::string listing =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE mame [\n"
        "<!ELEMENT mame (machine+)>\n"
        "\t<!ATTLIST mame build CDATA #IMPLIED>\n"
        "\t<!ELEMENT machine (description, year?, manufacturer?, rom*)>\n"
        "\t\t<!ATTLIST machine name CDATA #REQUIRED>\n"
        "]>\n\n"
        "<mame build=\"0.251 (unknown)\" debug=\"no\" mameconfig=\"10\">\n";
    for (const auto& element : machineElements) {
        listing += element;
    }
    listing += "</mame>\n";
    return listing;
}

// Five machines, each covering a distinct case: a parent with ROMs, devices, a chip, inputs and a
// dip switch; a clone whose ROM merges into the parent's; a BIOS with biosset entries, an
// entity-escaped manufacturer and ROMs marked nodump, baddump or optional; a non-runnable device;
// and a mechanical machine with disks. The order matters, because SampleMachineFacts returns the
// facts at the same positions.
std::vector<std::string> SampleMachineElements() {
    return {
        "\t<machine name=\"puckman\" sourcefile=\"pacman/pacman.cpp\">\n"
        "\t\t<description>PuckMan (Japan set 1)</description>\n"
        "\t\t<year>1980</year>\n"
        "\t\t<manufacturer>Namco</manufacturer>\n"
        "\t\t<rom name=\"pm1_prg1.6e\" size=\"2048\" crc=\"f36e88ab\" "
        "sha1=\"813cecf44bf5464b1aed64b36f5047e4c79ba176\" region=\"maincpu\" offset=\"0\"/>\n"
        "\t\t<rom name=\"pm1-1.7f\" size=\"32\" crc=\"2fc650bd\" region=\"proms\" offset=\"0\"/>\n"
        "\t\t<device_ref name=\"z80\"/>\n"
        "\t\t<device_ref name=\"namco\"/>\n"
        "\t\t<chip type=\"cpu\" tag=\"maincpu\" name=\"Zilog Z80\" clock=\"3072000\"/>\n"
        "\t\t<input players=\"2\" coins=\"2\">\n"
        "\t\t\t<control type=\"joy\" player=\"1\" ways=\"4\"/>\n"
        "\t\t</input>\n"
        "\t\t<dipswitch name=\"Lives\" tag=\"DSW1\" mask=\"12\">\n"
        "\t\t\t<dipvalue name=\"3\" value=\"8\" default=\"yes\"/>\n"
        "\t\t</dipswitch>\n"
        "\t\t<driver status=\"good\" emulation=\"good\" savestate=\"supported\"/>\n"
        "\t</machine>\n",

        "\t<machine name=\"pacman\" sourcefile=\"pacman/pacman.cpp\" cloneof=\"puckman\" "
        "romof=\"puckman\">\n"
        "\t\t<description>Pac-Man (Midway)</description>\n"
        "\t\t<year>1980</year>\n"
        "\t\t<manufacturer>Namco (Midway license)</manufacturer>\n"
        "\t\t<rom name=\"82s123.7f\" merge=\"pm1-1.7f\" size=\"32\" crc=\"2FC650BD\" "
        "region=\"proms\" offset=\"0\"/>\n"
        "\t\t<driver status=\"imperfect\" emulation=\"good\" savestate=\"supported\"/>\n"
        "\t</machine>\n",

        "\t<machine name=\"neogeo\" sourcefile=\"neogeo/neogeo.cpp\" isbios=\"yes\">\n"
        "\t\t<description>Neo-Geo MV-6F</description>\n"
        "\t\t<year>1990</year>\n"
        "\t\t<manufacturer>SNK &amp; friends &lt;&#233;&gt;</manufacturer>\n"
        "\t\t<biosset name=\"us\" description=\"US MVS (Ver. 2?)\"/>\n"
        "\t\t<biosset name=\"euro\" description=\"Europe MVS (Ver. 2)\" default=\"yes\"/>\n"
        "\t\t<rom name=\"sp-s2.sp1\" bios=\"euro\" size=\"131072\" crc=\"9036d879\" "
        "region=\"mainbios\" offset=\"0\"/>\n"
        "\t\t<rom name=\"sm1.sm1\" size=\"131072\" status=\"nodump\" region=\"audiocpu\" "
        "offset=\"0\"/>\n"
        "\t\t<rom name=\"000-lo.lo\" size=\"131072\" crc=\"5a86cff2\" status=\"baddump\" "
        "region=\"zoomy\" offset=\"0\" optional=\"yes\"/>\n"
        "\t\t<input players=\"2\" buttons=\"4\"/>\n"
        "\t\t<driver status=\"preliminary\" emulation=\"preliminary\" savestate=\"supported\"/>\n"
        "\t</machine>\n",

        "\t<machine name=\"namco51\" sourcefile=\"mame/namco/namco51.cpp\" isdevice=\"yes\" "
        "runnable=\"no\">\n"
        "\t\t<description>Namco 51xx</description>\n"
        "\t\t<rom name=\"51xx.bin\" size=\"1024\" crc=\"c2f57ef8\" region=\"mcu\" offset=\"0\"/>\n"
        "\t\t<device_ref name=\"mb8843\"/>\n"
        "\t</machine>\n",

        "\t<machine name=\"lasergame\" sourcefile=\"misc/laser.cpp\" ismechanical=\"yes\">\n"
        "\t\t<description>Laser Game</description>\n"
        "\t\t<disk name=\"disc\" merge=\"parentdisc\" "
        "sha1=\"e13da5f827df852e742b594729ee3f933b387410\" "
        "region=\"laserdisc\" index=\"0\" writable=\"no\" status=\"nodump\" optional=\"yes\"/>\n"
        "\t\t<disk name=\"hdd\" status=\"baddump\" region=\"ide\" index=\"1\"/>\n"
        "\t\t<input players=\"1\" coins=\"1\">\n"
        "\t\t\t<control type=\"stick\" player=\"1\" buttons=\"3\"/>\n"
        "\t\t\t<control type=\"stick\" player=\"2\" buttons=\"7\"/>\n"
        "\t\t</input>\n"
        "\t</machine>\n",
    };
}

std::string SampleListing() {
    return ListingOf(SampleMachineElements());
}

// Each fact sets only the fields its element implies, and every other field keeps MachineFact's
// default; pacman, for instance, gets no players value because its element has no input element.
std::vector<MachineFact> SampleMachineFacts() {
    MachineFact puckman;
    puckman.name = u"puckman";
    puckman.year = u"1980";
    puckman.manufacturer = u"Namco";
    puckman.driverStatus = DriverStatus::kGood;
    puckman.players = 2;
    // Each ROM entry follows the element's name, size, crc, merge, status, bios and optional
    // attributes in that order, as the neogeo entries show with euro, nodump and true in those
    // places; sha1, region and offset have no place in the fact.
    puckman.roms = {{u"pm1_prg1.6e", 2048, 0xf36e88abu, u"", DumpStatus::kGood, u"", false},
                    {u"pm1-1.7f", 32, 0x2fc650bdu, u"", DumpStatus::kGood, u"", false}};
    puckman.deviceRefs = {u"z80", u"namco"};

    MachineFact pacman;
    pacman.name = u"pacman";
    pacman.cloneOf = u"puckman";
    pacman.romOf = u"puckman";
    pacman.year = u"1980";
    pacman.manufacturer = u"Namco (Midway license)";
    pacman.driverStatus = DriverStatus::kImperfect;
    // The listing writes this CRC as 2FC650BD, yet the fact holds the same number as puckman's
    // lower-case f7 PROM, so letter case in the hexadecimal must not matter when it is read.
    pacman.roms = {{u"82s123.7f", 32, 0x2fc650bdu, u"pm1-1.7f", DumpStatus::kGood, u"", false}};

    MachineFact neogeo;
    neogeo.name = u"neogeo";
    neogeo.isBios = true;
    neogeo.year = u"1990";
    // The &amp;, &lt; and &gt; entities and the numeric reference &#233; are expected decoded, the
    // last into U+00E9.
    neogeo.manufacturer = u"SNK & friends <\u00e9>";
    // Comes from the biosset marked default="yes", which is the second one listed, not the first.
    neogeo.defaultBios = u"euro";
    neogeo.driverStatus = DriverStatus::kPreliminary;
    neogeo.players = 2;
    neogeo.buttons = 4;
    // sm1.sm1 has no crc attribute in the listing, so its CRC is nullopt; nodump and baddump map
    // to the matching DumpStatus, and optional="yes" becomes the final true.
    neogeo.roms = {{u"sp-s2.sp1", 131072, 0x9036d879u, u"", DumpStatus::kGood, u"euro", false},
                   {u"sm1.sm1", 131072, std::nullopt, u"", DumpStatus::kNoDump, u"", false},
                   {u"000-lo.lo", 131072, 0x5a86cff2u, u"", DumpStatus::kBadDump, u"", true}};

    MachineFact namco51;
    namco51.name = u"namco51";
    namco51.isDevice = true;
    namco51.runnable = false;
    namco51.roms = {{u"51xx.bin", 1024, 0xc2f57ef8u, u"", DumpStatus::kGood, u"", false}};
    namco51.deviceRefs = {u"mb8843"};

    MachineFact lasergame;
    lasergame.name = u"lasergame";
    lasergame.isMechanical = true;
    lasergame.players = 1;
    // The two controls list 3 and 7 buttons and the fact expects 7; neogeo's 4, by contrast, comes
    // from the buttons attribute on its input element itself.
    lasergame.buttons = 7;
    // Each disk entry holds name, merge, status and optional; the sha1, region, index and writable
    // attributes do not appear in the fact.
    lasergame.disks = {{u"disc", u"parentdisc", DumpStatus::kNoDump, true},
                       {u"hdd", u"", DumpStatus::kBadDump, false}};
    return {puckman, pacman, neogeo, namco51, lasergame};
}

}  // namespace tovrelo::test
