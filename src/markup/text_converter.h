#pragma once
// Converts a buffer between two encodings named as markup files name them.
// Called once without an output buffer to learn the size, then again with a
// buffer of that size.

#include <cstddef>
#include <string_view>

namespace tovrelo {

class TextConverter {
  public:
    // An unknown or empty name stands for the system ANSI code page.
    TextConverter(std::u16string_view sourceEncoding, std::u16string_view targetEncoding);

    // Counts are 16-bit units on a UTF-16 side and bytes on any other (UTF-32
    // takes 4 bytes a character). Returns the count produced, or needed when
    // output is null; output beyond capacity is dropped.
    std::size_t Convert(const void* source, std::size_t sourceCount, void* output,
                        std::size_t outputCapacity);

    // Whether the last conversion wrote a default character for a character
    // the target code page cannot hold.
    bool CharactersLost() const { return charactersLost_; }

  private:
    std::size_t FromUtf32(const void* source, std::size_t sourceCount, void* output,
                          std::size_t capacity) const;
    std::size_t FromUtf16(std::u16string_view text, void* output, std::size_t capacity);
    std::size_t Utf8ToUtf32(const void* source, std::size_t sourceCount, void* output,
                            std::size_t capacity) const;
    std::size_t BetweenByteCodePages(const void* source, std::size_t sourceCount, void* output,
                                     std::size_t capacity);

    int sourceCodePage_;
    int targetCodePage_;
    bool charactersLost_ = false;
};

}  // namespace tovrelo
