#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "controls/status_pane.h"

namespace tovrelo {

// The pane whose first text is "Ready."; the main window's only pane.
inline constexpr std::uint32_t kReadyPaneId = 130;

// The status bar at the bottom of the main window: panes it paints itself in
// its own font and colours, a tooltip per pane, and widths fitted to the pane
// texts. It has no size grip. Panes are addressed by id or by index.
class CStatusBarEx : public QWidget {
    Q_OBJECT

  public:
    explicit CStatusBarEx(QWidget* parent = nullptr);

    // Adds a pane unless one with the id exists; with apply set every pane
    // added so far is laid out and shown.
    void AddPane(std::uint32_t id, std::uint32_t style, int width, bool apply);
    void SetPaneTooltip(std::uint32_t id, const QString& text);
    // A CR LF splits the text: the part before is shown, the part after (when
    // not empty) becomes the pane's tooltip. False, and no repaint, for an
    // index out of range or a text equal to the one stored; otherwise the bar
    // is repainted at once.
    bool UpdatePaneText(int index, const QString& text);
    // Width = the pane's text margin + the text's width in the bar's font.
    void FitPaneToText(int index);
    void MeasurePaneText(int index);
    bool SetPaneWidth(int index, int width);
    // With an empty face the bar's current font is taken as it is.
    void SetBarFont(int points, int dpi, bool bold, bool italic, bool underline, bool strikeOut,
                    const QString& face);
    void SetBackgroundColor(const QColor& color, bool redraw);
    void SetPaneTextColor(std::uint32_t id, const QColor& color, bool redraw);

    // The index of the shown pane with the id, or -1.
    int CommandToIndex(std::uint32_t id) const;
    // The pane's rectangle in the bar; empty for a pane not shown.
    QRect GetItemRect(int index) const;
    int PaneCount() const { return static_cast<int>(panes.size()); }
    // The panes shown: the first this many.
    int ShownPaneCount() const { return static_cast<int>(shownPanes); }
    // The pane at the index; the index must be in range.
    const StatusPane& Pane(int index) const { return panes.at(static_cast<std::size_t>(index)); }
    std::optional<QFont> BarFont() const { return barFont; }
    QColor BackgroundColor() const { return backColor; }
    QColor PaneBackgroundColor() const { return paneBackColor; }
    // The tooltip the bar shows for a point, empty when none.
    QString TooltipAt(const QPoint& point) const;
    // How often the bar has painted itself; lets a test see that an unchanged
    // text caused no repaint.
    int PaintCount() const { return paintCount; }

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    bool IsIndex(int index) const { return index >= 0 && index < PaneCount(); }
    int ShownPaneAt(const QPoint& point) const;
    // Recomputes the shown panes' rectangles; the tooltips follow them.
    void UpdateTooltipRects();
    void DrawPane(QPainter& painter, const StatusPane& pane) const;
    // Assistive technology reads the bar by the shown texts; a screen reader
    // speaks them again when told they changed.
    void AnnounceText();

    std::vector<StatusPane> panes;
    // How many panes, from the first, the bar shows (those added up to the
    // last AddPane with apply).
    std::size_t shownPanes = 0;
    std::optional<QFont> barFont;
    QColor backColor;
    QColor paneBackColor;
    int paintCount = 0;
};

}  // namespace tovrelo
