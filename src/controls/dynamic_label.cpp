/*
 * CDynamicLabel keeps its text, optional font, colours and buddy in fields; the setters change
 * them and schedule a repaint only when asked, and paintEvent fills the background and then draws
 * the elided text. DrawingFont falls back to the widget's own font until a font is set or a text
 * arrives without one. Each text change notifies assistive technology and renames the buddy, so
 * SetBuddy and SetLabelText may come in either order.
 */
#include "controls/dynamic_label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "controls/controls_accessibility.h"
#include "controls/mnemonic_text.h"
#include "controls/point_font.h"

namespace tovrelo {
namespace {

// At 96 dpi this gives MulDiv(13, 96, 72) = 17 pixels, since 1248 / 72 is 17.33.
constexpr int kDefaultPoints = 13;
constexpr int kDefaultDpi = 96;
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip;

QFont DefaultLabelFont() {
    return MakePointFont(kDefaultPoints, kDefaultDpi, false, false, false, false,
                         QStringLiteral("Tahoma"));
}

}  // namespace

CDynamicLabel::CDynamicLabel(QWidget* parent) : QWidget(parent) {
    // Every paint covers the whole control, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InstallControlsAccessibility();
}

void CDynamicLabel::SetLabelFont(int points, int dpi, bool bold, bool italic, bool underline,
                                 bool strikeOut, const QString& face) {
    // The stored size is kept positive even for a negative point count, matching the positive
    // pixel size MakePointFont sets.
    labelPointSize = std::abs(points);
    labelFont = MakePointFont(points, dpi, bold, italic, underline, strikeOut, face);
    // The size hint depends on the font, so layouts are told to ask for it again.
    updateGeometry();
}

void CDynamicLabel::SetLabelText(const QString& text, bool redraw) {
    labelText = text;
    // A text set before any font gets the default one, so LabelFont has a value from then on.
    if (!labelFont) {
        labelFont = DefaultLabelFont();
    }
    updateGeometry();
    if (redraw) {
        update();
    }
    // The event goes out on every call, even when the text did not change.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    NameBuddy();
}

void CDynamicLabel::SetBuddy(QWidget* control) {
    buddy = control;
    NameBuddy();
}

void CDynamicLabel::NameBuddy() {
    if (buddy) {
        buddy->setAccessibleName(WithoutMnemonicMarks(labelText));
    }
}

void CDynamicLabel::SetLabelBackground(const QColor& color, bool redraw) {
    // An unchanged colour returns before update(), so PaintCount stays the same.
    if (color == labelBackColor) {
        return;
    }
    labelBackColor = color;
    if (redraw) {
        update();
    }
}

void CDynamicLabel::SetLabelTextColor(const QColor& color, bool redraw) {
    if (color == labelTextColor) {
        return;
    }
    labelTextColor = color;
    if (redraw) {
        update();
    }
}

QString CDynamicLabel::ShownText() const {
    if (labelText.isEmpty()) {
        return {};
    }
    const QFontMetrics metrics(DrawingFont());
    // With TextShowMnemonic, a single "&" takes no width and "&&" is measured as one ampersand, as
    // drawText later shows it.
    return metrics.elidedText(labelText, Qt::ElideRight, width(), Qt::TextShowMnemonic);
}

QSize CDynamicLabel::sizeHint() const {
    const QFontMetrics metrics(DrawingFont());
    const QSize text = metrics.size(Qt::TextSingleLine | Qt::TextShowMnemonic, labelText);
    // The height is at least one line of the font, so an empty text still gets a line's room.
    return {text.width(), std::max(text.height(), metrics.height())};
}

void CDynamicLabel::paintEvent(QPaintEvent*) {
    ++paintCount;
    QPainter painter(this);
    // The whole rect is filled before the empty-text return, because WA_OpaquePaintEvent means
    // nothing else erases it.
    painter.fillRect(rect(), labelBackColor);
    if (labelText.isEmpty()) {
        return;
    }
    painter.setFont(DrawingFont());
    painter.setPen(labelTextColor);
    painter.drawText(rect(), kTextFlags, ShownText());
}

QFont CDynamicLabel::DrawingFont() const {
    return labelFont ? *labelFont : font();
}

}  // namespace tovrelo
