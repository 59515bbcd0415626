#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace tovrelo {

// A one-line label that paints itself in a font, text colour and background
// chosen by its owner, so it can follow the window's colour scheme instead of
// the dialog's. The text is left-aligned, vertically centred and cut with an
// ellipsis when it does not fit; it never wraps. "&&" shows one ampersand.
class CDynamicLabel : public QWidget {
    Q_OBJECT

  public:
    explicit CDynamicLabel(QWidget* parent = nullptr);

    void SetLabelFont(int points, int dpi, bool bold, bool italic, bool underline, bool strikeOut,
                      const QString& face);
    void SetLabelText(const QString& text, bool redraw);
    void SetLabelBackground(const QColor& color, bool redraw);
    void SetLabelTextColor(const QColor& color, bool redraw);
    // The control the label names: assistive technology reads the label's
    // text, without its "&" marks, as the control's name, and the label as
    // the control's label. The name follows every later text.
    void SetBuddy(QWidget* buddy);
    QWidget* Buddy() const { return buddy; }

    const QString& LabelText() const { return labelText; }
    // The font drawn with; the default font once a text was set without one.
    std::optional<QFont> LabelFont() const { return labelFont; }
    int LabelPointSize() const { return labelPointSize; }
    QColor LabelBackground() const { return labelBackColor; }
    QColor LabelTextColor() const { return labelTextColor; }
    // The text as it fits the current width, with the ellipsis when cut.
    QString ShownText() const;
    // How often the label has painted itself; lets a test see that nothing
    // was repainted.
    int PaintCount() const { return paintCount; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont DrawingFont() const;
    void NameBuddy();

    QString labelText;
    std::optional<QFont> labelFont;
    int labelPointSize = 0;
    QColor labelTextColor{0, 0, 0};
    QColor labelBackColor{255, 255, 255};
    int paintCount = 0;
    QPointer<QWidget> buddy;
};

}  // namespace tovrelo
