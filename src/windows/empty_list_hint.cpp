/*
 * Builds the title, text and optional offer shown in place of an empty game list, either for no
 * registered MAME or for no games found. Menus are named with their mnemonic marks removed. When
 * every level has a mnemonic letter, the keys that reach the item are named as well.
 */
#include "windows/empty_list_hint.h"

#include <QKeySequence>

#include "controls/mnemonic_text.h"

namespace tovrelo {
namespace {

// More folders than these would push the hint out of a list of usual height.
constexpr int kMostFoldersNamed = 8;

}  // namespace

QString EmptyListHints::MenuPath(const QStringList& menuTexts) {
    QStringList names;
    for (const QString& text : menuTexts) {
        names << WithoutMnemonicMarks(text);
    }
    // U+203A is a single right-pointing angle quotation mark, which gives paths such as "File ›
    // Open".
    return names.join(QStringLiteral(" \u203A "));
}

QString EmptyListHints::MenuKeys(const QStringList& menuTexts) {
    QStringList keys;
    for (const QString& text : menuTexts) {
        const QString letter = MnemonicLetter(text);
        if (letter.isEmpty()) {
            // One level without a letter drops the whole key sequence, because a partial sequence
            // would not reach the item.
            return {};
        }
        // The menu bar's title takes Alt; the items of an open menu their letter alone.
        keys << (keys.isEmpty() ? QKeySequence(QStringLiteral("Alt+") + letter)
                                      .toString(QKeySequence::NativeText)
                                : letter);
    }
    return keys.join(QStringLiteral(", "));
}

EmptyListHint EmptyListHints::NoMame(const QStringList& menuTexts, const QString& found) {
    EmptyListHint hint;
    hint.title = tr("No MAME is registered yet");
    const QString keys = MenuKeys(menuTexts);
    // For example, with keys the place reads "Menu › Item (Alt+M, I)"; without keys it is just the
    // path.
    const QString where = keys.isEmpty()
                              ? MenuPath(menuTexts)
                              : tr("%1 (%2)", "menu path, keys").arg(MenuPath(menuTexts), keys);
    hint.text = tr("To show your games, register your MAME: choose %1, then Add... "
                   "and pick its executable.")
                    .arg(where);
    // An empty found adds no second paragraph and leaves the offer empty.
    if (!found.isEmpty()) {
        hint.text += QStringLiteral("\n\n") +
                     tr("MAME is installed here:\n%1\nPress Enter to register it now.").arg(found);
        hint.offer = tr("Register this MAME");
    }
    return hint;
}

EmptyListHint EmptyListHints::NoGames(const std::vector<RomFolder>& folders,
                                      const QString& refreshKey) {
    EmptyListHint hint;
    hint.title = tr("No games found");
    // With no folders at all, the hint points at mame.ini's rompath instead of listing anything.
    if (folders.empty()) {
        hint.text = tr("The mame.ini of the registered MAME names no ROM folder. "
                       "Add a rompath line to it, then press %1.")
                        .arg(refreshKey);
        return hint;
    }
    QStringList lines;
    // For example, 11 folders list the first 8, followed by "and 3 more".
    const int named = std::min<int>(static_cast<int>(folders.size()), kMostFoldersNamed);
    for (int i = 0; i < named; ++i) {
        const RomFolder& folder = folders[static_cast<std::size_t>(i)];
        const QString path = QString::fromStdU16String(folder.path);
        // Folders that do not exist are still listed, marked as missing.
        lines << (folder.exists ? path : tr("%1 (missing)", "folder").arg(path));
    }
    if (named < static_cast<int>(folders.size())) {
        lines << tr("and %n more", "folders", static_cast<int>(folders.size()) - named);
    }
    hint.text = tr("Tovrelo looked for ROM sets in the folders that the rompath of "
                   "mame.ini names:") +
                QStringLiteral("\n") + lines.join(u'\n') + QStringLiteral("\n") +
                tr("Put your ROM sets there, named as MAME names its machines (such as "
                   "pacman.zip), then press %1.")
                    .arg(refreshKey);
    return hint;
}

}  // namespace tovrelo
