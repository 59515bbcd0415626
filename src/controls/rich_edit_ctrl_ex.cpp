/*
 * CRichEditCtrlEx is a one-line QLineEdit that takes its own keys before the window's shortcuts
 * see them. event claims a key at ShortcutOverride through TakesKey, then keyPressEvent acts on it
 * through HandleKey; both sort keys with ClassifyBoxKey into scrolling, commands, forward delete,
 * opening a URL and a key passed on to notifyWindow. Commands run later, through OnCommand on the
 * event queue. Word lookups read the current text and selection through LocateWord and
 * FindWordSpan. Context menus are left to the parent through a signal.
 */
#include "controls/rich_edit_ctrl_ex.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "controls/filter_box_text.h"
#include "controls/point_font.h"
#include "controls/rich_edit_keys.h"
#include "controls/word_search.h"
#include "text/url_scheme.h"

namespace tovrelo {
namespace {

// Space, tab, CR and LF end a word, both for the URL at the caret and for deleting a word.
constexpr std::u16string_view kWordDelimiters = u" \t\r\n";
// A URL candidate must be at least 3 UTF-16 units long; this is passed to FindWordSpan as its
// minLength.
constexpr int kMinUrlLength = 3;

// The dialog's font, which the box takes until its owner sets another.
constexpr int kDialogFontPoints = 9;

std::u16string ToU16(const QString& text) {
    return text.toStdU16String();
}

// A one-line box takes a pasted text up to its first line break.
QString FirstLine(const QString& text) {
    // find_if stops at the first CR or LF; with neither, lineEnd is end() and the whole text is
    // kept.
    const auto lineEnd = std::find_if(text.begin(), text.end(),
                                      [](QChar unit) { return unit == u'\r' || unit == u'\n'; });
    return text.left(lineEnd - text.begin());
}

}  // namespace

// The box starts at 9 points at 96 dpi, which MulDiv(9, 96, 72) makes 12 pixels.
CRichEditCtrlEx::CRichEditCtrlEx(QWidget* parent) : QLineEdit(parent) {
    setFont(
        MakePointFont(kDialogFontPoints, 96, false, false, false, false, QStringLiteral("Tahoma")));
}

void CRichEditCtrlEx::CenterTextVertically(bool redraw) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QMargins margins = textMargins();
    // One pixel is added on each side to whatever margin is already set, so each further call adds
    // another.
    setTextMargins(margins.left() + 1, margins.top(), margins.right() + 1, margins.bottom());
    if (redraw) {
        update();
    }
}

std::u16string CRichEditCtrlEx::GetPlainText() const {
    return PlainTextOf(ToU16(text()));
}

// collapseMode 1 puts the caret at the word's start and 2 at its end; any other value leaves it.
// When no word is found, range is left as it was.
bool CRichEditCtrlEx::FindWordRange(WordRange& range, int offset, std::u16string_view delimiters,
                                    int minLength, int collapseMode, bool extendStart,
                                    bool extendEnd) {
    std::optional<WordRange> found =
        LocateWord(offset, delimiters, minLength, extendStart, extendEnd);
    if (!found) {
        return false;
    }
    range = std::move(*found);
    if (collapseMode == 1) {
        setCursorPosition(range.start);
    } else if (collapseMode == 2) {
        setCursorPosition(range.end);
    }
    return true;
}

void CRichEditCtrlEx::DeleteForward() {
    if (isReadOnly()) {
        return;
    }
    // This deletes the selection, or else the character after the caret; at the end of the text
    // with nothing selected, nothing happens.
    if (hasSelectedText() || cursorPosition() < text().size()) {
        del();
    }
}

bool CRichEditCtrlEx::OpenUrlAtCaret() {
    const std::optional<QString> word = UrlWordAtCaret();
    if (!word) {
        return false;
    }
    // The box does not open the URL itself; whatever is connected to the signal does.
    emit openUrlRequested(*word);
    return true;
}

bool CRichEditCtrlEx::OnCommand(int command) {
    switch (command) {
        case kCommandSelectAll:
            setSelection(0, static_cast<int>(text().size()));
            return true;
        case kCommandCopy:
            copy();
            return true;
        case kCommandCut:
            // In a read-only box, cut still counts as handled, so the command is used up without
            // any change.
            if (!isReadOnly()) {
                cut();
            }
            return true;
        case kCommandPaste:
            PasteFirstLine();
            return true;
        case kCommandUndo:
            undo();
            return true;
        case kCommandRedo:
            redo();
            return true;
        // These two commands are accepted and do nothing, so they go no further.
        case kCommandNothing1:
        case kCommandNothing2:
            return true;
        default:
            return false;
    }
}

bool CRichEditCtrlEx::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // ShortcutOverride arrives before the key press; accepting it makes Qt deliver the key to
        // keyPressEvent instead of firing a window shortcut.
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (TakesKey(key)) {
            event->accept();
            return true;
        }
        // Delete in a read-only box goes on to the window's shortcuts.
        if (ClassifyBoxKey(key.key(), key.modifiers()).kind == BoxKey::kDelete) {
            event->ignore();
            return false;
        }
    }
    return QLineEdit::event(event);
}

void CRichEditCtrlEx::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(*event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CRichEditCtrlEx::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QPoint point = event->position().toPoint();
        // A right click inside the selection keeps it for the menu; anywhere else it first moves
        // the caret to the click.
        if (!hasSelectedText() || !SelectionRectangle().contains(point)) {
            setCursorPosition(cursorPositionAt(point));
        }
    }
    QLineEdit::mousePressEvent(event);
}

void CRichEditCtrlEx::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        // A line edit selects all its text when focused this way; the box
        // keeps the caret and selection it had.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void CRichEditCtrlEx::contextMenuEvent(QContextMenuEvent* event) {
    // A menu asked for from the keyboard sends (-1, -1) instead of a mouse position.
    const QPoint position =
        event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->globalPos();
    emit contextMenuRequestedForParent(position);
    // The base handler is not called, so the line edit's own menu never shows.
    event->accept();
}

CRichEditCtrlEx::Selection CRichEditCtrlEx::CurrentSelection() const {
    if (hasSelectedText()) {
        // With no selection, the range is empty at the caret.
        return {selectionStart(), selectionEnd()};
    }
    return {cursorPosition(), cursorPosition()};
}

std::optional<CRichEditCtrlEx::WordRange> CRichEditCtrlEx::LocateWord(
    int offset, std::u16string_view delimiters, int minLength, bool extendStart,
    bool extendEnd) const {
    // The span's offsets index this unconverted text, the same positions QLineEdit uses; only the
    // returned word text has its CRs expanded.
    const std::u16string content = ToU16(text());
    const Selection selection = CurrentSelection();
    const std::optional<WordSpan> span =
        FindWordSpan(content, selection.start, selection.end, offset, delimiters, minLength,
                     extendStart, extendEnd);
    if (!span) {
        return std::nullopt;
    }
    const std::u16string_view word = std::u16string_view(content).substr(
        static_cast<std::size_t>(span->start), static_cast<std::size_t>(span->end - span->start));
    return WordRange{ExpandLineBreaks(word), span->start, span->end};
}

std::optional<QString> CRichEditCtrlEx::UrlWordAtCaret() const {
    // While notifyWindow is unset, no URL is recognised, so the open-URL key is neither claimed
    // nor handled.
    if (!notifyWindow) {
        return std::nullopt;
    }
    const std::optional<WordRange> word =
        LocateWord(-1, kWordDelimiters, kMinUrlLength, true, true);
    if (!word || !ContainsUrlScheme(word->text)) {
        return std::nullopt;
    }
    return QString::fromStdU16String(word->text);
}

// For each kind of key this returns true exactly when HandleKey would, so a claimed key never
// falls through to nowhere.
bool CRichEditCtrlEx::TakesKey(const QKeyEvent& key) const {
    switch (ClassifyBoxKey(key.key(), key.modifiers()).kind) {
        case BoxKey::kLineScroll:
        case BoxKey::kCommand:
            return true;
        case BoxKey::kDelete:
            return !isReadOnly();
        case BoxKey::kOpenUrl:
            return UrlWordAtCaret().has_value();
        case BoxKey::kSystemMinus:
            return !notifyWindow.isNull();
        case BoxKey::kNone:
            return false;
    }
    return false;
}

bool CRichEditCtrlEx::HandleKey(const QKeyEvent& key) {
    const BoxKeyAction action = ClassifyBoxKey(key.key(), key.modifiers());
    switch (action.kind) {
        case BoxKey::kLineScroll:
            // One line never scrolls; the keys are only kept from the window.
            return true;
        case BoxKey::kCommand:
            // The command is queued rather than run here, so it runs after this key event is
            // finished.
            PostCommand(action.command);
            return true;
        case BoxKey::kDelete:
            if (isReadOnly()) {
                return false;
            }
            // For a word delete, the rest of the word is selected first, and DeleteForward removes
            // that selection; otherwise it removes one character.
            if (action.wordDelete) {
                DeleteWordForward();
            }
            DeleteForward();
            return true;
        case BoxKey::kOpenUrl:
            return OpenUrlAtCaret();
        case BoxKey::kSystemMinus:
            if (notifyWindow.isNull()) {
                return false;
            }
            ForwardToNotifyWindow(key);
            return true;
        case BoxKey::kNone:
            return false;
    }
    return false;
}

void CRichEditCtrlEx::DeleteWordForward() {
    WordRange word;
    // The word from the current selection, grown only towards its end, is selected so that the
    // DeleteForward that follows removes it.
    if (FindWordRange(word, 0, kWordDelimiters, 0, 0, false, true)) {
        setSelection(word.start, word.end - word.start);
    }
}

void CRichEditCtrlEx::ForwardToNotifyWindow(const QKeyEvent& key) {
    // A copy is posted, because Qt owns the original event and ends it with this handler, while
    // the queue takes ownership of the copy.
    QCoreApplication::postEvent(notifyWindow.data(),
                                new QKeyEvent(key.type(), key.key(), key.modifiers(), key.text(),
                                              key.isAutoRepeat(), key.count()));
}

void CRichEditCtrlEx::PostCommand(int command) {
    // With this box as the context, the queued call is dropped if the box is destroyed before the
    // event loop runs it.
    QMetaObject::invokeMethod(
        this, [this, command] { OnCommand(command); }, Qt::QueuedConnection);
}

void CRichEditCtrlEx::PasteFirstLine() {
    if (isReadOnly()) {
        return;
    }
    // Clipboard text "a\r\nb" pastes as "a"; an empty first line pastes nothing.
    const QString line = FirstLine(QGuiApplication::clipboard()->text());
    if (!line.isEmpty()) {
        insert(line);
    }
}

QRect CRichEditCtrlEx::SelectionRectangle() const {
    // The rectangle spans the left edges of caret and anchor and both of their heights; right
    // clicks are tested against it to see whether they land on the selection.
    const QRect caret = inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect anchor = inputMethodQuery(Qt::ImAnchorRectangle).toRect();
    const int left = std::min(caret.left(), anchor.left());
    const int right = std::max(caret.left(), anchor.left());
    const int top = std::min(caret.top(), anchor.top());
    const int bottom = std::max(caret.bottom(), anchor.bottom());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace tovrelo
