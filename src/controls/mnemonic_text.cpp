/*
 * Strips and reads the "&" marks of label texts, always taking "&&" as one literal ampersand and
 * never as a mark.
 */
#include "controls/mnemonic_text.h"

namespace tovrelo {

QString WithoutMnemonicMarks(QString text) {
    // U+0001 holds each "&&" aside while single marks go: "A&&B &c" becomes "A\x01B c", then "A&B
    // c".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString MnemonicLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toUpper();
            }
            ++i;  // "&&" stands for an ampersand
        }
    }
    return {};
}

}  // namespace tovrelo
