/*
 * Finds a game's artwork picture and counts its saved states in the directories that its mame.ini
 * names, and builds the information window's text. BuildGameInformation runs MAME with "-listxml"
 * into a capture file, and only then reads it back. The markup's description, year, manufacturer
 * and buttons lines come first, then the machine-fact lines, the emulator, the driver and the
 * saved-state count. The markup readers enter and leave elements in pairs, so each one returns the
 * document to the element it started on.
 */
#include "games/game_details.h"

#include <algorithm>
#include <array>

#include "app/file_helpers.h"
#include "games/mame_capture.h"
#include "markup/markup_document.h"
#include "platform/file_system.h"
#include "text/file_info_array.h"

namespace tovrelo {
namespace {

constexpr std::array<std::u16string_view, 5> kPictureExtensions = {u".gif", u".jpg", u".jpeg",
                                                                   u".bmp", u".png"};

// Both the extension and the title are compared ignoring A-Z case, so "PACMAN.PNG" counts as a
// picture of "pacman".
bool IsPictureOf(const CFileInfo& file, std::u16string_view shortName) {
    const std::u16string extension = file.GetExtension();
    return std::any_of(kPictureExtensions.begin(), kPictureExtensions.end(),
                       [&](std::u16string_view picture) {
                           return EqualsIgnoringAsciiCase(extension, picture);
                       }) &&
           EqualsIgnoringAsciiCase(file.GetTitle(), shortName);
}

// Appends "<label>" + the child's text + CR LF when the next child of the
// current element is called name.
void AppendChildData(MarkupDocument& document, std::u16string_view name, std::u16string_view label,
                     std::u16string& text) {
    // Nothing is appended when no such child is found; the child is entered only to read its data
    // and left again, so the caller's next search is made from the same parent.
    if (!document.FindChildElement(name)) {
        return;
    }
    document.IntoElement();
    text += label;
    text += document.GetData();
    text += u"\r\n";
    document.OutOfElement();
}

// Today's MAME puts "buttons" on the control children of "input" instead:
// then the largest of theirs counts, 0 when none has one. The current element
// is input.
std::u16string InputButtons(MarkupDocument& document) {
    // A non-empty attribute on input itself is returned as it stands, and the controls are not
    // looked at.
    std::u16string buttons = document.GetAttribute(u"buttons");
    if (!buttons.empty()) {
        return buttons;
    }
    bool hasControls = false;
    std::int32_t largest = 0;
    // Each control is entered and left, so the next search goes on among input's children. With
    // controls giving "2", "6" and none, the result is "6"; with controls and no buttons at all it
    // is "0"; with no controls it is "".
    while (document.FindChildElement(u"control")) {
        hasControls = true;
        document.IntoElement();
        const std::u16string value = document.GetAttribute(u"buttons");
        document.OutOfElement();
        if (!value.empty()) {
            largest = std::max(largest, TextToInt(value, false));
        }
    }
    return hasControls ? IntegerToText(largest) : std::u16string();
}

}  // namespace

TextList GetArtworkDirectories(const GameEntry& entry, const TextList& mameIniFallbacks) {
    return ReadMameDirectories(entry.workingDirectory, mameIniFallbacks).artworkDirectories;
}

std::u16string FindArtworkFile(const GameEntry& entry, const TextList& mameIniFallbacks) {
    // Directories are tried in the order returned, and each one is listed in full; the first
    // picture found ends the search.
    for (const auto& directory : GetArtworkDirectories(entry, mameIniFallbacks)) {
        CFileInfoArray files;
        files.CollectFiles(directory, u"*.*");
        for (const auto& file : files) {
            if (IsPictureOf(file, entry.shortName)) {
                return file.filePath;
            }
        }
    }
    return {};
}

std::int32_t CountSavedStates(const GameEntry& entry, const TextList& mameIniFallbacks) {
    std::u16string directory =
        ReadMameDirectories(entry.workingDirectory, mameIniFallbacks).stateDirectory;
    // The short name and a separator are appended directly to stateDirectory; with "sta/" and
    // "pacman" the files counted are those matching "*.sta" in "sta/pacman/".
    directory += entry.shortName;
    directory += platform::kPathSeparator;
    CFileInfoArray states;
    states.CollectFiles(directory, u"*.sta");
    return static_cast<std::int32_t>(states.size());
}

std::u16string ReadMachineDetails(MarkupDocument& document, const GameInformationLabels& labels) {
    std::u16string text;
    // Without a "mame" element, no line is written at all.
    if (!document.FindElement(u"mame")) {
        return text;
    }
    document.IntoElement();
    AppendChildData(document, u"description", labels.description, text);
    AppendChildData(document, u"year", labels.year, text);
    AppendChildData(document, u"manufacturer", labels.manufacturer, text);
    // The buttons line is written whenever input exists, even when InputButtons gives "", in which
    // case it holds only the label.
    if (document.FindChildElement(u"input")) {
        document.IntoElement();
        text += labels.buttonsCount;
        text += InputButtons(document);
        text += u"\r\n";
        document.OutOfElement();
    }
    document.OutOfElement();
    return text;
}

std::u16string ReadCaptureDetails(std::u16string_view captureFilePath,
                                  const GameInformationLabels& labels) {
    MarkupDocument document;
    if (!document.LoadFile(captureFilePath)) {
        return {};
    }
    return ReadMachineDetails(document, labels);
}

std::u16string MachineFactLines(const MachineSummary* machine,
                                const GameInformationLabels& labels) {
    std::u16string text;
    if (machine == nullptr) {
        return text;
    }
    const std::u16string* status = nullptr;
    // kUnknown leaves status null, so no Status line is written for it.
    switch (machine->driverStatus) {
        case DriverStatus::kGood:
            status = &labels.statusWorking;
            break;
        case DriverStatus::kImperfect:
            status = &labels.statusImperfect;
            break;
        case DriverStatus::kPreliminary:
            status = &labels.statusPreliminary;
            break;
        case DriverStatus::kUnknown:
            break;
    }
    if (status != nullptr) {
        text += labels.driverStatus + *status + u"\r\n";
    }
    // BIOS is tested first, so a machine with both flags is shown as a BIOS only.
    if (machine->flags & kMachineBios) {
        text += labels.machineKind + labels.kindBios + u"\r\n";
    } else if (machine->flags & kMachineDevice) {
        text += labels.machineKind + labels.kindDevice + u"\r\n";
    }
    return text;
}

std::u16string BuildGameInformation(const GameEntry& entry, const MameApplications& applications,
                                    std::u16string_view captureFilePath,
                                    const std::function<void()>& poll,
                                    const TextList& mameIniFallbacks,
                                    const GameInformationLabels& labels,
                                    const MachineSummary* machine) {
    // Without the executable, MAME is not run and the capture file is left as it is.
    if (!FileExists(entry.executablePath)) {
        return {};
    }
    CaptureOptions options;
    options.timeLimit = kListXmlTimeLimit;
    options.poll = poll;
    CaptureMameOutput(entry.executablePath, {u"-listxml", entry.shortName}, entry.workingDirectory,
                      captureFilePath, options);
    // The details come from whatever the capture file holds after the run, so they are present
    // only when it has a "mame" root.
    std::u16string text = ReadCaptureDetails(captureFilePath, labels);
    text += MachineFactLines(machine, labels);
    // A negative index means the path matches no registered application, and the emulator line is
    // left out.
    const int application = FindApplicationByPath(applications, entry.executablePath);
    if (application >= 0) {
        const MameApplication& found = applications[static_cast<std::size_t>(application)];
        text += labels.emulator + found.productName + u" " + found.productVersion + u"\r\n";
    }
    text += labels.driver + entry.shortName + u"\r\n";
    // The saved-state line comes last and, unlike the others, has no CR LF after it.
    text += labels.savedStatesCount + IntegerToText(CountSavedStates(entry, mameIniFallbacks));
    return text;
}

}  // namespace tovrelo
