#pragma once
// Switches the C library's locale for one test and puts the old one back.

#include <clocale>
#include <string>

namespace tovrelo::test {

// The locale most likely to show a decimal comma. Windows' C library knows
// locales by language and country names, not by POSIX names.
#ifdef _WIN32
inline constexpr char kCommaLocale[] = "German_Germany.1252";
#else
inline constexpr char kCommaLocale[] = "de_DE.UTF-8";
#endif

class ScopedLocale {
  public:
    explicit ScopedLocale(const char* name) {
        if (const char* old = std::setlocale(LC_ALL, nullptr)) {
            old_ = old;
        }
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, old_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // False when the system has no such locale (it was not generated).
    bool Active() const { return active_; }

  private:
    std::string old_ = "C";
    bool active_ = false;
};

}  // namespace tovrelo::test
