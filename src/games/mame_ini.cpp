/*
 * Works out where one MAME executable keeps artwork, ROM sets, saved states and snapshots.
 * FindMameIni picks the mame.ini, its lines are read as path bytes, each setting's value is found
 * by its prefix, trimmed and split or taken whole, and MakeDirectoryAbsolute turns every text into
 * an absolute path ending in the separator. Defaults fill in where MAME has its own.
 */
#include "games/mame_ini.h"

#include "app/file_helpers.h"
#include "app/list_files.h"
#include "platform/file_system.h"
#include "platform/mame_locations.h"
#include "platform/path_expansion.h"

namespace tovrelo {
namespace {

// No copy is made: the view points into the caller's string, which must outlive it.
std::u16string_view TrimmedView(std::u16string_view text) {
    while (!text.empty() && IsCWhitespace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsCWhitespace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

TextList MakeAllAbsolute(const TextList& directories, std::u16string_view executableDirectory) {
    TextList absolute;
    absolute.reserve(directories.size());
    for (const auto& directory : directories) {
        absolute.push_back(MakeDirectoryAbsolute(directory, executableDirectory));
    }
    return absolute;
}

}  // namespace

TextList DefaultMameIniFallbacks() {
    return platform::MameIniFallbackPaths();
}

std::u16string FindMameIni(std::u16string_view executableDirectory, const TextList& fallbacks) {
    std::u16string beside(executableDirectory);
    beside += platform::kPathSeparator;
    beside += u"mame.ini";
    if (FileExists(beside)) {
        return beside;
    }
    for (const auto& path : fallbacks) {
        if (FileExists(path)) {
            return path;
        }
    }
    return {};
}

TextList ReadSettingDirectories(const TextList& iniLines, std::u16string_view setting) {
    const std::u16string value = FindPrefixedLine(iniLines, setting, false);
    TextList directories;
    // Example: a value "   roms;;/mnt/roms " is trimmed to "roms;;/mnt/roms" and split into "roms"
    // and "/mnt/roms", the empty piece dropped.
    SplitText(TrimmedView(value), u";", directories, false);
    return directories;
}

std::u16string ReadSettingDirectory(const TextList& iniLines, std::u16string_view setting,
                                    std::u16string_view fallback) {
    const std::u16string value = FindPrefixedLine(iniLines, setting, false);
    const std::u16string_view trimmed = TrimmedView(value);
    // A value of only whitespace trims to nothing and also gives the fallback.
    return std::u16string(trimmed.empty() ? fallback : trimmed);
}

std::u16string MakeDirectoryAbsolute(std::u16string_view directory,
                                     std::u16string_view executableDirectory) {
    // Variables are expanded before the absolute test, so one that expands to an absolute path is
    // kept as it is.
    std::u16string expanded = platform::ExpandPathVariables(directory);
    std::u16string absolute;
    if (!platform::IsAbsolutePathText(expanded)) {
        absolute = executableDirectory;
        absolute += platform::kPathSeparator;
    }
    absolute += expanded;
    // Every result ends in the separator: with / as separator, "roms" beside /opt/mame gives
    // "/opt/mame/roms/".
    absolute += platform::kPathSeparator;
    return absolute;
}

MameDirectories ReadMameDirectories(std::u16string_view executableDirectory,
                                    const TextList& fallbacks) {
    const std::u16string iniPath = FindMameIni(executableDirectory, fallbacks);
    TextList lines;
    TextList artwork, roms, snapshots;
    if (iniPath.empty()) {
        artwork = {u"artwork"};
        roms = {u"roms"};
    } else {
        // MAME takes the values as bytes of paths, so one that is not UTF-8
        // still names its folder.
        ReadLines(iniPath, lines, false, false, -1, LineText::kPaths);
        // With a mame.ini that has no artpath or rompath line, that list stays empty; only the
        // snapshot and state directories get defaults.
        artwork = ReadSettingDirectories(lines, u"artpath");
        roms = ReadSettingDirectories(lines, u"rompath");
        snapshots = ReadSettingDirectories(lines, u"snapshot_directory");
    }
    if (snapshots.empty()) {
        snapshots = {u"snap"};
    }
    return {MakeAllAbsolute(artwork, executableDirectory),
            MakeAllAbsolute(roms, executableDirectory),
            MakeDirectoryAbsolute(ReadSettingDirectory(lines, u"state_directory", u"sta"),
                                  executableDirectory),
            MakeAllAbsolute(snapshots, executableDirectory)};
}

}  // namespace tovrelo
