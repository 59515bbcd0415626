#pragma once
// A text that many values hold one copy of: copying shares it instead of the
// characters. The games of one MAME executable all name the same program and
// folder, and a whole MAME set's worth of private copies is megabytes of
// memory to fill at start-up.

#include <memory>
#include <string>
#include <string_view>

namespace tovrelo {

class SharedText {
  public:
    SharedText() = default;
    SharedText(std::u16string text)  // NOLINT: stands in for a string
        : text_(text.empty() ? nullptr : std::make_shared<const std::u16string>(std::move(text))) {}
    SharedText(std::u16string_view text) : SharedText(std::u16string(text)) {}  // NOLINT
    SharedText(const char16_t* text) : SharedText(std::u16string(text)) {}      // NOLINT

    const std::u16string& Text() const { return text_ ? *text_ : Empty(); }
    operator const std::u16string&() const { return Text(); }  // NOLINT
    operator std::u16string_view() const { return Text(); }    // NOLINT
    bool empty() const { return Text().empty(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.Text() == b.Text();
    }
    friend bool operator==(const SharedText& a, const std::u16string& b) { return a.Text() == b; }
    friend bool operator==(const SharedText& a, std::u16string_view b) { return a.Text() == b; }
    friend bool operator==(const SharedText& a, const char16_t* b) { return a.Text() == b; }

  private:
    static const std::u16string& Empty() {
        static const std::u16string empty;
        return empty;
    }

    std::shared_ptr<const std::u16string> text_;
};

}  // namespace tovrelo
