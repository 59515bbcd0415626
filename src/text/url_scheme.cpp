/*
 * Finds any of a fixed list of address schemes inside a text by sliding each scheme across it,
 * folding the text's ASCII letters before comparing.
 */
#include "text/url_scheme.h"

#include <array>

#include "text/text_functions.h"

namespace tovrelo {
namespace {

constexpr std::array<std::u16string_view, 12> kSchemes = {
    u"http:", u"https:",  u"mailto:", u"ftp:",  u"file:", u"news:",
    u"nntp:", u"gopher:", u"telnet:", u"wais:", u"mid:",  u"cid:"};

bool ContainsFolded(std::u16string_view text, std::u16string_view scheme) {
    if (text.size() < scheme.size()) {
        return false;
    }
    for (std::size_t start = 0; start + scheme.size() <= text.size(); ++start) {
        std::size_t k = scheme.size();
        // Compares from the scheme's last unit backwards and stops at the first mismatch; the
        // schemes are written in lower case, so only the text side is folded.
        while (k > 0 && FoldAsciiCase(text[start + k - 1]) == scheme[k - 1]) {
            --k;
        }
        if (k == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ContainsUrlScheme(std::u16string_view text) {
    for (const auto scheme : kSchemes) {
        if (ContainsFolded(text, scheme)) {
            return true;
        }
    }
    return false;
}

}  // namespace tovrelo
