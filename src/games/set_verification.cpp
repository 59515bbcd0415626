/*
 * Runs MAME's -verifyroms for one set from the executable's directory into the capture file, reads
 * that back as UTF-8 and returns it without trailing newlines, carriage returns or spaces; an
 * unreadable capture gives "".
 */
#include "games/set_verification.h"

#include "app/file_helpers.h"
#include "platform/file_system.h"
#include "platform/unicode.h"

namespace tovrelo {

std::u16string VerifySet(std::u16string_view executablePath, std::u16string_view name,
                         std::u16string_view captureFilePath, const CaptureOptions& options) {
    CaptureMameOutput(executablePath, {u"-verifyroms", std::u16string(name)},
                      GetParentDirectory(std::u16string(executablePath), false), captureFilePath,
                      options);
    const auto bytes = platform::ReadFileBytes(captureFilePath);
    std::u16string text = bytes ? platform::FromUtf8(*bytes) : u"";
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace tovrelo
