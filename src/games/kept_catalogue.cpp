#include "games/kept_catalogue.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "app/facts_lines.h"
#include "app/file_helpers.h"
#include "app/machine_facts_file.h"
#include "games/mame_ini.h"
#include "platform/file_stamp.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo {
namespace {

constexpr std::string_view kHead = "Tovrelo catalogue\t1\r\n";
constexpr std::string_view kLineEnd = "\r\n";

// Texts are kept as the system's bytes for names (platform::ToNativeBytes),
// so that a file name that is not UTF-8 comes back as it was listed.
void AppendText(std::string& out, std::u16string_view text) {
    facts::AppendField(out, std::string_view(platform::ToNativeBytes(text)));
}

std::optional<std::u16string> ReadText(std::string_view field) {
    if (field.find('\\') == std::string_view::npos) {
        return platform::FromNativeBytes(field);
    }
    const auto bytes = facts::FieldBytes(field);
    return bytes ? std::optional<std::u16string>(platform::FromNativeBytes(*bytes)) : std::nullopt;
}

// Collects the inputs' lines; a stamp that may still change spoils them all.
class InputLines {
  public:
    void Add(std::string_view tag, std::u16string_view path) {
        text_ += tag;
        AppendText(text_, path);
    }

    void AddStamp(std::string_view tag, std::u16string_view path,
                  const std::optional<platform::FileStamp>& stamp) {
        Add(tag, path);
        if (!stamp) {
            facts::AppendField(text_, std::string_view("-"));
        } else {
            settled_ = settled_ && !platform::MayStillChange(*stamp);
            facts::AppendNumber(text_, stamp->size);
            facts::AppendNumber(text_, static_cast<std::uint64_t>(stamp->modified));
        }
        text_ += kLineEnd;
    }

    void AddFile(std::string_view tag, std::u16string_view path) {
        AddStamp(tag, path, platform::StampOfFile(path));
    }

    void AddFolders(std::string_view tag, const TextList& folders) {
        for (const auto& folder : folders) {
            AddStamp(tag, folder, platform::StampOfDirectory(folder));
        }
    }

    // By what it holds: a file rewritten as it was changes nothing.
    void AddContents(std::string_view tag, std::u16string_view path) {
        Add(tag, path);
        const auto bytes = platform::ReadFileBytes(path);
        if (bytes) {
            facts::AppendHex(text_, facts::HashBytes(facts::kHashStart, *bytes), 16);
        } else {
            facts::AppendField(text_, std::string_view("-"));
        }
        text_ += kLineEnd;
    }

    void AddLine(std::string_view tag, std::u16string_view text) {
        Add(tag, text);
        text_ += kLineEnd;
    }

    std::optional<std::string> Take() {
        return settled_ ? std::optional<std::string>(std::move(text_)) : std::nullopt;
    }

  private:
    std::string text_;
    bool settled_ = true;
};

// Whether ToNativeBytes keeps the text: it does unless a surrogate stands
// alone outside the range that stands for bytes, as Windows allows in names.
bool KeptWhole(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF && (unit < 0xDC80 || unit > 0xDCFF)) {
            return false;
        }
    }
    return true;
}

// A set's path is kept cut after its last separator: the folder, empty or
// ending in one, and the name, which holds none. Cut there, the two halves
// read as the whole path would, whatever bytes they hold.
bool IsSeparator(char16_t unit) {
    return unit == u'/' || unit == u'\\';
}

// The kept games' lines: the executables and ROM folders they name once
// each, then a line per game that refers to them by number.
class GamesWriter {
  public:
    // False when a name would not come back as it is.
    bool Add(const GameEntry& entry) {
        const auto last = std::find_if(entry.romPath.rbegin(), entry.romPath.rend(), IsSeparator);
        const auto cut = static_cast<std::size_t>(entry.romPath.rend() - last);
        const auto executable = Number(executables_, entry.executablePath.Text(), [&] {
            out_ += 'X';
            AppendText(out_, entry.executablePath);
            AppendText(out_, entry.workingDirectory);
        });
        const auto folder = Number(folders_, std::u16string_view(entry.romPath).substr(0, cut),
                                   [&] { AppendText(out_ += 'F', entry.romPath.substr(0, cut)); });
        games_ += 'G';
        facts::AppendNumber(games_, executable);
        facts::AppendNumber(games_, folder);
        std::string flags;
        flags += entry.isSystemDriver ? "s" : "";
        flags += entry.isSystemMachine ? "m" : "";
        facts::AppendField(games_, std::string_view(flags.empty() ? "-" : flags));
        for (const std::u16string_view text :
             {std::u16string_view(entry.description), std::u16string_view(entry.shortName),
              std::u16string_view(entry.romPath).substr(cut),
              std::u16string_view(entry.iconPath)}) {
            if (!KeptWhole(text)) {
                return false;
            }
            AppendText(games_, text);
        }
        games_ += kLineEnd;
        return true;
    }

    // The lines, the count of games first.
    std::string Take(std::size_t count) {
        std::string out = "N";
        facts::AppendNumber(out, count);
        out += kLineEnd;
        return out + out_ + games_;
    }

  private:
    template <typename Write>
    std::size_t Number(std::unordered_map<std::u16string_view, std::size_t>& numbers,
                       std::u16string_view text, const Write& write) {
        const auto [at, added] = numbers.try_emplace(text, numbers.size());
        if (added) {
            write();
            out_ += kLineEnd;
        }
        return at->second;
    }

    std::unordered_map<std::u16string_view, std::size_t> executables_, folders_;
    std::string out_, games_;
};

// The fields of a line, the tag first, as views into it; an empty array for a
// line with more than it holds.
constexpr std::size_t kMostFields = 8;
struct Fields {
    std::array<std::string_view, kMostFields> at;
    std::size_t count = 0;
};

Fields SplitLine(std::string_view line) {
    Fields fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (fields.count == kMostFields) {
            return {};
        }
        fields.at[fields.count++] = line.substr(0, tab);
        if (tab == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(tab + 1);
    }
}

// The folder's path and the name in the field, made in place.
bool AppendPath(std::u16string& path, std::u16string_view folder, std::string_view name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x80 && byte != '\\' && byte != '/';
    });
    if (plain) {
        path.reserve(folder.size() + name.size());
        path.append(folder).append(name.begin(), name.end());
        return true;
    }
    const auto text = ReadText(name);
    if (!text || std::any_of(text->begin(), text->end(), IsSeparator)) {
        return false;
    }
    path.append(folder).append(*text);
    return true;
}

class GamesReader {
  public:
    // The N, X and F lines before the first game, taken from the front of
    // the lines; false at the first that does not read.
    bool ReadHead(std::string_view& lines) {
        size_ = lines.size();
        while (!lines.empty() && !lines.starts_with("G\t")) {
            const std::size_t end = lines.find(kLineEnd);
            if (end == std::string_view::npos) {
                return false;
            }
            const Fields fields = SplitLine(lines.substr(0, end));
            lines.remove_prefix(end + kLineEnd.size());
            const std::string_view tag = fields.at[0];
            const bool read = tag == "X"   ? ReadExecutable(fields)
                              : tag == "F" ? ReadFolder(fields)
                              : tag == "N" ? ReadCount(fields)
                                           : false;
            if (!read) {
                return false;
            }
        }
        return true;
    }

    // The G lines, added to the entries; false at the first that does not
    // read.
    bool ReadGames(std::string_view lines, std::vector<GameEntry>& entries) const {
        while (!lines.empty()) {
            const std::size_t end = lines.find(kLineEnd);
            if (end == std::string_view::npos ||
                !ReadGame(SplitLine(lines.substr(0, end)), entries)) {
                return false;
            }
            lines.remove_prefix(end + kLineEnd.size());
        }
        return true;
    }

    std::size_t Count() const { return count_; }

  private:
    struct Executable {
        SharedText path, workingDirectory;
    };

    bool ReadCount(const Fields& fields) {
        const auto count = fields.count == 2 ? facts::ParseNumber(fields.at[1]) : std::nullopt;
        // No more games than the lines could hold: a damaged count reserves
        // no memory beyond the file's size.
        constexpr std::size_t kShortestGame = 16;
        if (!count || *count > size_ / kShortestGame) {
            return false;
        }
        count_ = static_cast<std::size_t>(*count);
        return true;
    }

    bool ReadExecutable(const Fields& fields) {
        auto path = fields.count == 3 ? ReadText(fields.at[1]) : std::nullopt;
        auto workingDirectory = path ? ReadText(fields.at[2]) : std::nullopt;
        // An executable is named once, as it is written.
        const auto named = [&](const Executable& e) { return e.path == *path; };
        if (!workingDirectory || std::any_of(executables_.begin(), executables_.end(), named)) {
            return false;
        }
        executables_.push_back({std::move(*path), std::move(*workingDirectory)});
        return true;
    }

    bool ReadFolder(const Fields& fields) {
        auto folder = fields.count == 2 ? ReadText(fields.at[1]) : std::nullopt;
        if (!folder || (!folder->empty() && !IsSeparator(folder->back()))) {
            return false;
        }
        folders_.push_back(std::move(*folder));
        return true;
    }

    bool ReadGame(const Fields& fields, std::vector<GameEntry>& entries) const {
        if (fields.count != 8 || fields.at[0] != "G") {
            return false;
        }
        const auto executable = facts::ParseNumber(fields.at[1]);
        const auto folder = facts::ParseNumber(fields.at[2]);
        const std::string_view flags = fields.at[3];
        if (!executable || *executable >= executables_.size() || !folder ||
            *folder >= folders_.size() ||
            (flags != "-" && flags != "s" && flags != "m" && flags != "sm")) {
            return false;
        }
        auto description = ReadText(fields.at[4]);
        auto shortName = ReadText(fields.at[5]);
        auto iconPath = ReadText(fields.at[7]);
        if (!description || !shortName || !iconPath) {
            return false;
        }
        GameEntry& entry = entries.emplace_back();
        entry.description = std::move(*description);
        entry.shortName = std::move(*shortName);
        if (!AppendPath(entry.romPath, folders_[*folder], fields.at[6])) {
            return false;
        }
        entry.iconPath = std::move(*iconPath);
        entry.executablePath = executables_[*executable].path;
        entry.workingDirectory = executables_[*executable].workingDirectory;
        entry.isSystemDriver = flags.starts_with('s');
        entry.isSystemMachine = flags.ends_with('m');
        return true;
    }

    std::size_t size_ = 0, count_ = 0;
    std::vector<Executable> executables_;
    std::vector<std::u16string> folders_;
};

}  // namespace

std::u16string KeptCataloguePath(std::u16string_view dataDirectory) {
    return JoinPath(dataDirectory, u"Catalogue.lst");
}

std::optional<std::string> CatalogueInputs(const ApplicationState& state,
                                           const TextList& mameIniFallbacks) {
    InputLines lines;
    // A new build of the program may scan otherwise.
    lines.AddLine("P", state.programVersion);
    lines.AddFile("L", state.modulePath);
    lines.AddFile("L", state.driversFilePath);
    lines.AddFile("L", state.clonesFilePath);
    lines.AddContents("C", state.systemDriversFilePath);
    for (const auto& application : state.applications) {
        lines.AddLine("E", application.fullPath);
        lines.AddFile("L", MachineFactsPath(state.dataDirectory, application.fullPath));
        const MameDirectories directories =
            ReadMameDirectories(GetParentDirectory(application.fullPath, false), mameIniFallbacks);
        lines.AddFolders("R", directories.romDirectories);
        lines.AddFolders("A", directories.artworkDirectories);
    }
    return lines.Take();
}

std::optional<std::vector<GameEntry>> ReadKeptCatalogue(std::u16string_view path,
                                                        std::string_view inputs) {
    const auto bytes = platform::ReadFileBytes(path);
    const auto body = bytes ? facts::CheckedBody(*bytes, kHead) : std::nullopt;
    if (!body || !body->starts_with(inputs)) {
        return std::nullopt;
    }
    GamesReader reader;
    std::string_view games = body->substr(inputs.size());
    if (!reader.ReadHead(games)) {
        return std::nullopt;
    }
    std::vector<GameEntry> entries;
    entries.reserve(reader.Count());
    if (!reader.ReadGames(games, entries)) {
        return std::nullopt;
    }
    return entries;
}

bool WriteKeptCatalogue(std::u16string_view path, std::string_view inputs,
                        const std::vector<GameEntry>& entries,
                        const std::vector<std::uint32_t>& order) {
    GamesWriter games;
    for (const std::uint32_t index : order) {
        if (!games.Add(entries[index])) {
            return false;
        }
    }
    std::string out(kHead);
    out += inputs;
    out += games.Take(order.size());
    facts::AppendEndLine(out);
    return platform::ReplaceFileContents(path, out);
}

}  // namespace tovrelo
