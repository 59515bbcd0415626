#pragma once
// Texts of labels and menus carry their keyboard letter as "&x" and show an
// ampersand as "&&"; what is read aloud or named elsewhere has neither.

#include <QString>

namespace tovrelo {

// The text as it shows: each single "&" dropped, "&&" as one "&".
QString WithoutMnemonicMarks(QString text);

// The letter after a single "&", upper case; "" when there is none.
QString MnemonicLetter(const QString& text);

}  // namespace tovrelo
