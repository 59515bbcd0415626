#pragma once
// What the information window shows about one game: a picture from MAME's
// artwork, and a text made of MAME's own "-listxml" details followed by the
// emulator, the driver and the number of saved states.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/machine_facts_file.h"
#include "app/mame_application.h"
#include "games/game_entry.h"
#include "games/mame_ini.h"
#include "text/text_functions.h"

namespace tovrelo {

class MarkupDocument;

// The labels of the information text's lines; the window passes them in the
// user's language.
struct GameInformationLabels {
    std::u16string description = u"Description: ";
    std::u16string year = u"Year: ";
    std::u16string manufacturer = u"Manufacturer: ";
    std::u16string buttonsCount = u"Buttons count: ";
    std::u16string emulator = u"Emulator: ";
    std::u16string driver = u"Driver: ";
    std::u16string savedStatesCount = u"Saved states count: ";
    // From the machine facts, below what MAME reported.
    std::u16string driverStatus = u"Status: ";
    std::u16string statusWorking = u"working";
    std::u16string statusImperfect = u"imperfect";
    std::u16string statusPreliminary = u"preliminary";
    std::u16string machineKind = u"Kind: ";
    std::u16string kindBios = u"BIOS";
    std::u16string kindDevice = u"device";
};

// The artpath directories of the entry's MAME, each ending in the separator;
// "artwork" beside it when no mame.ini exists at all.
TextList GetArtworkDirectories(const GameEntry& entry,
                               const TextList& mameIniFallbacks = DefaultMameIniFallbacks());

// The first ".gif", ".jpg", ".jpeg", ".bmp" or ".png" file named after the
// short name (A-Z case ignored), directory by directory in listing order;
// "" when there is none.
std::u16string FindArtworkFile(const GameEntry& entry,
                               const TextList& mameIniFallbacks = DefaultMameIniFallbacks());

// The "*.sta" files directly inside the game's folder of the state directory
// that the entry's mame.ini names ("sta" beside the executable by default).
std::int32_t CountSavedStates(const GameEntry& entry,
                              const TextList& mameIniFallbacks = DefaultMameIniFallbacks());

// The "Description", "Year", "Manufacturer" and "Buttons count" lines, each
// ending in CR LF, of the first machine of a loaded "-listxml" document.
std::u16string ReadMachineDetails(MarkupDocument& document,
                                  const GameInformationLabels& labels = {});

// The same lines from a capture file; "" when it holds no well-formed markup
// with a "mame" root.
std::u16string ReadCaptureDetails(std::u16string_view captureFilePath,
                                  const GameInformationLabels& labels = {});

// The "Status" line (the driver's own verdict: working, imperfect or
// preliminary) and, for a BIOS or a device, the "Kind" line, each ending in
// CR LF; "" for a machine the facts do not know (nullptr).
std::u16string MachineFactLines(const MachineSummary* machine,
                                const GameInformationLabels& labels = {});

// Runs the entry's MAME with "-listxml" and the short name into the capture
// file and builds the whole text, with the machine's facts (when known) below
// what MAME reported; "" when the executable does not exist. poll is called
// now and then while MAME runs.
std::u16string BuildGameInformation(const GameEntry& entry, const MameApplications& applications,
                                    std::u16string_view captureFilePath,
                                    const std::function<void()>& poll = {},
                                    const TextList& mameIniFallbacks = DefaultMameIniFallbacks(),
                                    const GameInformationLabels& labels = {},
                                    const MachineSummary* machine = nullptr);

}  // namespace tovrelo
