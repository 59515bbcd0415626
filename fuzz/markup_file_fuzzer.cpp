// Feeds arbitrary bytes to LoadFile as a file, queries the document a little,
// saves it and loads the saved file again.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "markup/markup_document.h"
#include "markup/markup_file.h"
#include "platform/unicode.h"

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// One directory per fuzzing process, removed when it ends. Memory-backed when
// possible: a disk file system flushes a truncated and rewritten file on
// close, which would make every run wait for the disk.
const std::string& WorkDirectory() {
    static const std::string directory = [] {
        for (const char* parent : {"/dev/shm", "/tmp"}) {
            std::string pattern = std::string(parent) + "/markup-file-fuzz-XXXXXX";
            if (mkdtemp(pattern.data()) != nullptr) {
                return pattern;
            }
        }
        std::abort();
    }();
    static const bool cleanup = [] {
        std::atexit([] {
            std::remove((WorkDirectory() + "/in").c_str());
            std::remove((WorkDirectory() + "/out").c_str());
            rmdir(WorkDirectory().c_str());
        });
        return true;
    }();
    (void)cleanup;
    return directory;
}

void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, size, 1, file) == 1);
    Check(std::fclose(file) == 0);
}

void Query(tovrelo::MarkupDocument& document) {
    document.ResetPosition();
    if (document.FindElement() && document.IntoElement()) {
        for (int i = 0; i < 8 && document.FindElement(); ++i) {
            document.GetAttribute(u"name");
            if (document.FindChildElement(u"description") && document.IntoElement()) {
                document.GetData();
                document.OutOfElement();
            }
        }
        document.OutOfElement();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WorkDirectory() + "/in";
    const std::string output = WorkDirectory() + "/out";
    WriteInput(input, data, size);

    tovrelo::MarkupDocument document;
    const bool wellFormed = document.LoadFile(tovrelo::platform::FromUtf8(input));
    Check(wellFormed == document.IsWellFormed());
    Check(!document.GetResult().empty());
    Query(document);

    Check(document.SaveFile(tovrelo::platform::FromUtf8(output)));
    tovrelo::MarkupDocument reloaded;
    reloaded.LoadFile(tovrelo::platform::FromUtf8(output));
    // With a byte-order mark the encoding is kept exactly, and so is the text.
    if ((document.EncodingFlags() & tovrelo::kFileMarkFlags) != 0) {
        Check(reloaded.GetDocumentText() == document.GetDocumentText());
        Check(reloaded.EncodingFlags() == document.EncodingFlags());
    }
    return 0;
}
