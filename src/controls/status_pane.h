#pragma once
// One pane of the status bar and how the panes share the bar's width.

#include <QColor>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

namespace tovrelo {

// Pane styles, with the values of the platform the program grew up on.
inline constexpr std::uint32_t kPaneNoBorders = 0x00000100;
inline constexpr std::uint32_t kPanePopOut = 0x00000200;
inline constexpr std::uint32_t kPaneOwnerDraw = 0x00001000;
inline constexpr std::uint32_t kPaneDisabled = 0x04000000;
inline constexpr std::uint32_t kPaneStretch = 0x08000000;

struct StatusPane {
    std::uint32_t id = 0;
    std::uint32_t style = 0;
    QString text;
    QString tooltipText;
    QColor textColor{0, 0, 0};
    // The minimum width; a stretching pane also takes the room left over.
    std::int16_t width = 0;
    std::int16_t textWidth = 0;
    QRect rectangle;
    std::int16_t textMargin = 3;
};

// Places the panes left to right inside the area, a small gap apart, each at
// its width; the first stretching pane takes whatever room is left.
std::vector<QRect> LayOutPanes(const std::vector<StatusPane>& panes, const QRect& area);

}  // namespace tovrelo
