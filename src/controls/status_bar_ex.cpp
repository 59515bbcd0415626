/*
 * Keeps the bar's panes in one vector, of which the first shownPanes are laid out and painted.
 * AddPane appends and, with apply, widens the shown range to every pane. Rectangles are recomputed
 * through LayOutPanes whenever a pane is applied, a width changes or the bar is resized, and those
 * rectangles both place the painting and bound the tooltips. UpdatePaneText splits a tooltip off
 * the text, supplies a default font when none is set, repaints at once and raises a name-change
 * event for assistive technology.
 */
#include "controls/status_bar_ex.h"

#include <qdrawutil.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "controls/controls_accessibility.h"
#include "controls/point_font.h"

namespace tovrelo {
namespace {

// The sunken edge drawn around the bar.
constexpr int kEdge = 2;
// The bar's height from sizeHint, whatever its font.
constexpr int kDefaultHeight = 20;
// OR-ed into every added pane's style, whatever the caller passes.
constexpr std::uint32_t kAddedStyle = kPaneNoBorders | kPaneOwnerDraw;

// The texts a pane starts with, by pane id.
QString PaneResourceText(std::uint32_t id) {
    // Only the ready pane starts with a text; every other pane starts empty.
    return id == kReadyPaneId ? QCoreApplication::translate("tovrelo::CStatusBarEx", "Ready.")
                              : QString();
}

// Keeps the panes inside the sunken edge, e.g. a 400x20 bar gives a 396x16 area at (2, 2).
QRect PaneArea(const QRect& bar) {
    return bar.adjusted(kEdge, kEdge, -kEdge, -kEdge);
}

}  // namespace

CStatusBarEx::CStatusBarEx(QWidget* parent) : QWidget(parent) {
    // Every paint covers the whole bar, so it is never erased separately.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The colours are read from the palette here, once; later palette changes do not reach them.
    backColor = palette().color(QPalette::Button);
    paneBackColor = backColor;
    InstallControlsAccessibility();
}

void CStatusBarEx::AddPane(std::uint32_t id, std::uint32_t style, int width, bool apply) {
    for (const StatusPane& pane : panes) {
        // A duplicate id returns before the apply step, so apply has no effect in that call.
        if (pane.id == id) {
            return;
        }
    }
    StatusPane pane;
    pane.id = id;
    pane.style = style | kAddedStyle;
    pane.width = static_cast<std::int16_t>(width);
    pane.text = PaneResourceText(id);
    panes.push_back(pane);
    if (apply) {
        // The shown range takes every pane added so far, including those added earlier without
        // apply.
        shownPanes = panes.size();
        UpdateTooltipRects();
        update();
        AnnounceText();
    }
}

void CStatusBarEx::SetPaneTooltip(std::uint32_t id, const QString& text) {
    // CommandToIndex searches only shown panes, so a tooltip for a pane not yet applied is
    // dropped.
    const int index = CommandToIndex(id);
    if (index < 0 || panes[index].tooltipText == text) {
        return;
    }
    panes[index].tooltipText = text;
}

bool CStatusBarEx::UpdatePaneText(int index, const QString& text) {
    // The index may name any added pane, shown or not.
    if (!IsIndex(index) || panes[index].text == text) {
        return false;
    }
    panes[index].text = text;
    // E.g. "12 items\r\n3 hidden" shows "12 items" with tooltip "3 hidden"; a text ending in CR LF
    // keeps the old tooltip.
    const qsizetype lineEnd = text.indexOf(u"\r\n");
    if (lineEnd >= 0) {
        const QString tooltip = text.mid(lineEnd + 2);
        if (!tooltip.isEmpty()) {
            SetPaneTooltip(panes[index].id, tooltip);
        }
        panes[index].text = text.left(lineEnd);
    }
    // The first text update without a font sets 10-point Tahoma at 96 dpi.
    if (!barFont) {
        SetBarFont(10, 96, false, false, false, false, QStringLiteral("Tahoma"));
    }
    // At once, so the counts show while the window is still busy.
    repaint();
    // The accessible name is built only from shown panes, so a hidden pane's change is not
    // announced.
    if (static_cast<std::size_t>(index) < shownPanes) {
        AnnounceText();
    }
    return true;
}

void CStatusBarEx::FitPaneToText(int index) {
    if (!IsIndex(index)) {
        return;
    }
    // Measures first so textWidth matches the new text, e.g. margin 3 and text width 57 give width
    // 60.
    MeasurePaneText(index);
    const StatusPane& pane = panes[index];
    SetPaneWidth(index, static_cast<std::int16_t>(pane.textMargin + pane.textWidth));
}

void CStatusBarEx::MeasurePaneText(int index) {
    // Without a font, textWidth keeps its old value.
    if (!IsIndex(index) || !barFont) {
        return;
    }
    const QFontMetrics metrics(*barFont);
    const QSize size = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, panes[index].text);
    panes[index].textWidth = static_cast<std::int16_t>(size.width());
}

bool CStatusBarEx::SetPaneWidth(int index, int width) {
    // An unchanged width causes no relayout and no repaint.
    if (!IsIndex(index) || panes[index].width == width) {
        return false;
    }
    panes[index].width = static_cast<std::int16_t>(width);
    // A new width moves this pane and every later one, and it can change what a stretching pane
    // gets.
    UpdateTooltipRects();
    update();
    return true;
}

void CStatusBarEx::SetBarFont(int points, int dpi, bool bold, bool italic, bool underline,
                              bool strikeOut, const QString& face) {
    if (face.isEmpty()) {
        // The widget's font at this moment is copied, so later setFont calls do not change the bar
        // font.
        barFont = font();
        return;
    }
    barFont = MakePointFont(points, dpi, bold, italic, underline, strikeOut, face);
}

void CStatusBarEx::SetBackgroundColor(const QColor& color, bool redraw) {
    backColor = color;
    paneBackColor = color;
    if (redraw) {
        update();
    }
}

void CStatusBarEx::SetPaneTextColor(std::uint32_t id, const QColor& color, bool redraw) {
    for (StatusPane& pane : panes) {
        if (pane.id == id) {
            pane.textColor = color;
            if (redraw) {
                update();
            }
            return;
        }
    }
}

int CStatusBarEx::CommandToIndex(std::uint32_t id) const {
    // Panes added without apply are never found.
    for (std::size_t i = 0; i < shownPanes; ++i) {
        if (panes[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QRect CStatusBarEx::GetItemRect(int index) const {
    // A pane not yet laid out still has an empty rectangle.
    return IsIndex(index) ? panes[index].rectangle : QRect();
}

QString CStatusBarEx::TooltipAt(const QPoint& point) const {
    const int index = ShownPaneAt(point);
    return index < 0 ? QString() : panes[index].tooltipText;
}

int CStatusBarEx::ShownPaneAt(const QPoint& point) const {
    for (std::size_t i = 0; i < shownPanes; ++i) {
        if (panes[i].rectangle.contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QSize CStatusBarEx::sizeHint() const {
    return {QWidget::sizeHint().width(), kDefaultHeight};
}

bool CStatusBarEx::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = ShownPaneAt(help->pos());
    // Hiding the text leaves no stale tip from another pane, and the event is ignored as
    // unanswered.
    if (index < 0 || panes[index].tooltipText.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // The tip stays up while the pointer is over the same pane.
    QToolTip::showText(help->globalPos(), panes[index].tooltipText, this, panes[index].rectangle);
    return true;
}

void CStatusBarEx::paintEvent(QPaintEvent*) {
    // Counts every paint, whether it came from update or repaint.
    ++paintCount;
    QPainter painter(this);
    painter.fillRect(rect(), backColor);
    // Draws the sunken edge that PaneArea keeps the panes inside.
    qDrawWinPanel(&painter, rect(), palette(), true);
    for (std::size_t i = 0; i < shownPanes; ++i) {
        DrawPane(painter, panes[i]);
    }
}

void CStatusBarEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Relays out on each resize so that the stretching pane follows the bar's width.
    UpdateTooltipRects();
}

void CStatusBarEx::UpdateTooltipRects() {
    // LayOutPanes sees only the shown prefix, and its rectangles come back in the same order,
    // index for index.
    const std::vector<StatusPane> shown(panes.begin(),
                                        panes.begin() + static_cast<std::ptrdiff_t>(shownPanes));
    const std::vector<QRect> rectangles = LayOutPanes(shown, PaneArea(rect()));
    for (std::size_t i = 0; i < shownPanes; ++i) {
        panes[i].rectangle = rectangles[i];
    }
}

void CStatusBarEx::AnnounceText() {
    // A name-change event makes a screen reader fetch the text that StatusBarAccessible builds.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
}

void CStatusBarEx::DrawPane(QPainter& painter, const StatusPane& pane) const {
    painter.fillRect(pane.rectangle, paneBackColor);
    painter.save();
    painter.setFont(barFont ? *barFont : font());
    painter.setPen(pane.textColor);
    // The text starts textMargin pixels in from the pane's left edge and is centred vertically.
    const QRect textArea = pane.rectangle.adjusted(pane.textMargin, 0, 0, 0);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, pane.text);
    painter.restore();
}

}  // namespace tovrelo
