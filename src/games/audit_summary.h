#pragma once
// What the windows keep of a set's verdict: no more than they ever show of
// it. A collection made for another MAME version leaves tens of thousands
// of sets incomplete with every one of their ROMs listed; kept whole, those
// lists took more memory than the rest of the program together.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "games/rom_audit.h"

namespace tovrelo {

struct AuditSummary {
    // The information window names no more files than these.
    static constexpr std::size_t kListedFiles = 20;

    AuditState state = AuditState::kUnknown;
    // Of every missing or wrong file, not only of the listed ones.
    std::uint32_t problemCount = 0;
    // The first files in MAME's order, each followed by a NUL (which no file
    // name holds): one allocation for them all rather than one each.
    std::u16string listedFiles;
    std::vector<std::u16string> neededSets;

    // Equal summaries look the same in every window.
    friend bool operator==(const AuditSummary&, const AuditSummary&) = default;
};

AuditSummary SummariseVerdict(const AuditVerdict& verdict);
// The files of listedFiles, in their order.
std::vector<std::u16string_view> ListedFiles(const AuditSummary& summary);

}  // namespace tovrelo
