#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace tovrelo {

// The main window's one-line "Show:" filter box. Over a plain line edit it
// adds: a plain-text read-out, the editing shortcuts handled by the box itself
// (the window's shortcuts never see them while the box has the focus),
// forward and word delete with the Delete key always consumed, an address
// query on Alt+Enter, Alt+minus forwarded to the notify window, a right click
// outside the selection moving the caret, no select-all when tabbed into, and
// the context menu left to the parent. Every change of the text is signalled
// by textChanged.
class CRichEditCtrlEx : public QLineEdit {
    Q_OBJECT

  public:
    // A word found by FindWordRange: its text (CR read as CR LF) and where it
    // lies, in UTF-16 units with the end exclusive.
    struct WordRange {
        std::u16string text;
        int start = 0;
        int end = 0;
    };

    explicit CRichEditCtrlEx(QWidget* parent = nullptr);

    // Receives the forwarded Alt+minus; Alt+Enter only queries an address
    // while it is set. The owner sets it to its window.
    QPointer<QWidget> notifyWindow;

    // Keeps the line vertically centred and narrows the text area by one
    // pixel on each side; the owner calls it once.
    void CenterTextVertically(bool redraw);
    // The whole text; an empty box gives "".
    std::u16string GetPlainText() const;
    // Collapse mode 0 leaves the selection alone; 1 and 2 put the caret at the
    // word's start or end. See FindWordSpan for the search.
    bool FindWordRange(WordRange& range, int offset, std::u16string_view delimiters, int minLength,
                       int collapseMode, bool extendStart, bool extendEnd);
    // Deletes the selection, or else the next character; nothing at the end.
    void DeleteForward();
    // Emits openUrlRequested with the word at the caret when it holds an
    // address scheme; true then.
    bool OpenUrlAtCaret();
    // Runs one of the box's editing commands (rich_edit_keys.h); false for a
    // command the box does not know.
    bool OnCommand(int command);

  signals:
    // The word at the caret holds an address. Nothing in the program acts on
    // it; it is there for whoever wants to open addresses from the box.
    void openUrlRequested(const QString& word);
    // The box shows no context menu of its own: the request goes to the
    // parent, at the global position of the click, or (-1, -1) when it came
    // from the keyboard.
    void contextMenuRequestedForParent(const QPoint& globalPosition);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    struct Selection {
        int start = 0;
        int end = 0;
    };

    Selection CurrentSelection() const;
    std::optional<WordRange> LocateWord(int offset, std::u16string_view delimiters, int minLength,
                                        bool extendStart, bool extendEnd) const;
    std::optional<QString> UrlWordAtCaret() const;
    // True when the box takes the key itself, without acting on it.
    bool TakesKey(const QKeyEvent& key) const;
    // Acts on a key the box takes; true when it was consumed.
    bool HandleKey(const QKeyEvent& key);
    void DeleteWordForward();
    void ForwardToNotifyWindow(const QKeyEvent& key);
    void PostCommand(int command);
    void PasteFirstLine();
    QRect SelectionRectangle() const;
};

}  // namespace tovrelo
