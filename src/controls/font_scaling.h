#pragma once
// Scaling a font's size in points to pixels as Windows does.

namespace tovrelo {

// number × numerator / denominator through a 64-bit product, rounded half away
// from zero, the way Windows scales font sizes. A zero denominator or a result
// beyond 32 bits gives -1, as callers written for that platform expect.
int MulDiv(int number, int numerator, int denominator);

}  // namespace tovrelo
