#include "games/audit_summary.h"

#include <algorithm>

namespace tovrelo {

AuditSummary SummariseVerdict(const AuditVerdict& verdict) {
    AuditSummary summary;
    summary.state = verdict.state;
    summary.problemCount = static_cast<std::uint32_t>(verdict.problems.size());
    const std::size_t listed = std::min(verdict.problems.size(), AuditSummary::kListedFiles);
    std::size_t length = 0;
    for (std::size_t i = 0; i < listed; ++i) {
        length += verdict.problems[i].file.size() + 1;
    }
    // Made at its full length, with the NULs in place, the text holds no
    // spare room (reserving or appending rounds the room up).
    summary.listedFiles = std::u16string(length, u'\0');
    std::size_t at = 0;
    for (std::size_t i = 0; i < listed; ++i) {
        const std::u16string& file = verdict.problems[i].file;
        std::copy(file.begin(), file.end(), summary.listedFiles.begin() + at);
        at += file.size() + 1;
    }
    // A copy holds no spare room either.
    summary.neededSets = verdict.neededSets;
    return summary;
}

std::vector<std::u16string_view> ListedFiles(const AuditSummary& summary) {
    std::vector<std::u16string_view> files;
    const std::u16string_view text = summary.listedFiles;
    std::size_t start = 0;
    for (std::size_t end = text.find(u'\0'); end != std::u16string_view::npos;
         end = text.find(u'\0', start)) {
        files.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

}  // namespace tovrelo
