#pragma once
// A file replaced by bytes written piece by piece, for contents too large to
// be held whole first. The pieces go to a temporary file in the same folder;
// only Commit flushes it and renames it over the file, so until then, and
// after any failure, the old file stays as it was. A replacement dropped
// without Commit removes its temporary file.

#include <string>
#include <string_view>

namespace tovrelo::platform {

class FileReplacement {
  public:
    // Refused (IsOpen false, errno set) where ReplaceFileContents would
    // refuse: an empty path, a directory, a pipe or other special file, a
    // file this user could not write in place, links that loop.
    explicit FileReplacement(std::u16string_view path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool IsOpen() const;
    // False once any write has failed; every later call fails too.
    bool Write(std::string_view bytes);
    // Puts the written bytes in the file's place; false (errno set, old file
    // kept, temporary file removed) when a write, the flush or the rename
    // failed. A replacement is committed once at most.
    bool Commit();
    // Drops what was written; the old file stays.
    void Abandon();

  private:
#ifdef _WIN32
    void* handle_ = nullptr;
    std::wstring target_;
    std::wstring temporary_;
    bool targetExists_ = false;
#else
    int descriptor_ = -1;
    std::string target_;
    std::string temporary_;
#endif
    bool failed_ = false;
    int error_ = 0;
};

}  // namespace tovrelo::platform
