/*
 * Turns the panes' minimum widths into rectangles across the bar's area, from left to right. Gaps
 * of kPaneGap separate the panes, and the first pane with kPaneStretch takes all the width left
 * over.
 */
#include "controls/status_pane.h"

#include <algorithm>

namespace tovrelo {
namespace {

constexpr int kPaneGap = 2;

int TotalWidth(const std::vector<StatusPane>& panes) {
    int total = 0;
    for (const StatusPane& pane : panes) {
        // A negative width counts as zero.
        total += std::max<int>(pane.width, 0);
    }
    if (!panes.empty()) {
        total += kPaneGap * static_cast<int>(panes.size() - 1);
    }
    return total;
}

}  // namespace

std::vector<QRect> LayOutPanes(const std::vector<StatusPane>& panes, const QRect& area) {
    // When the panes need more than the area, spare is 0 and the last panes run past the area's
    // right edge.
    const int spare = std::max(area.width() - TotalWidth(panes), 0);
    bool spareGiven = false;
    std::vector<QRect> rectangles;
    rectangles.reserve(panes.size());
    int left = area.left();
    for (const StatusPane& pane : panes) {
        int width = std::max<int>(pane.width, 0);
        // E.g. a 400-wide area with a stretching pane of 100 and a pane of 50: total 152, spare
        // 248, widths 348 and 50.
        if (!spareGiven && (pane.style & kPaneStretch) != 0) {
            width += spare;
            spareGiven = true;
        }
        rectangles.emplace_back(left, area.top(), width, area.height());
        left += width + kPaneGap;
    }
    return rectangles;
}

}  // namespace tovrelo
