#pragma once
// The operating-system calls that file operations and process starts go
// through. Tests replace entries to make a call fail the way a real system
// does (no space, no permission, a short write) or to see what is started, and
// restore them with ResetSystemCalls().

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace tovrelo::platform {

struct SystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    DIR* (*opendir)(const char* path);
    struct dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
    int (*spawn)(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]);
};

// The table in force; members may be replaced by tests.
SystemCalls& Calls();

// Puts the real calls back.
void ResetSystemCalls();

}  // namespace tovrelo::platform
