#pragma once
// Opening files so that whatever stands at a path (a named pipe, a socket, a
// device, a directory) can neither block the program nor feed it without end.

#include <cstdio>
#include <string_view>

#include "platform/file_stamp.h"

namespace tovrelo::platform {

// A descriptor open for reading on the regular file at the path (links
// followed), or -1 with errno set. Anything else is refused as a missing file
// is: a directory with EISDIR, a pipe, socket or device with EINVAL. Opening
// never waits for a writer to appear.
int OpenRegularFileForReading(std::u16string_view path);

// The same, with the file's size and modification time taken from the look
// at it that opening needs anyway: a reader that keeps what it read under
// the file's stamp asks the system once, not twice.
int OpenRegularFileForReading(std::u16string_view path, FileStamp& stamp);

// Closes a descriptor from the calls above.
void CloseFile(int fd);

// The same as a C stream reading bytes as they are, or nullptr.
std::FILE* OpenRegularFileStream(std::u16string_view path);

// A C stream writing the file at the path from its start, made when missing
// and emptied otherwise, or nullptr with errno set. A pipe or socket, which
// could keep a writer waiting, is refused with EINVAL and a directory with
// EISDIR; a character device is written as a plain write would, never
// waiting.
std::FILE* OpenRegularFileStreamForWriting(std::u16string_view path);

// A descriptor open for writing on a new, empty file of this process's own
// at the path, or -1 with errno set. Whatever stood there (a file, a link, an
// empty directory) is removed first, and a link that appears meanwhile is
// never followed, so the bytes written cannot land anywhere else.
int CreateFreshFile(std::u16string_view path);

// The same, left empty and closed; false when it could not be made.
bool CreateFreshEmptyFile(std::u16string_view path);

}  // namespace tovrelo::platform
