#pragma once
// Whole-file reads and writes. Every file we write appears complete or not at
// all: the bytes go to a sibling temporary file that is renamed over the target.
#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace kv {

// Reads the whole file into `out`. Returns 0 or the errno value of the failure.
int ReadWholeFile(const std::string& path, std::string& out);

// Appends what is left of the open file `fd` to `out`; `expectedSize` (the
// bytes still to come) only sizes the buffer. Returns 0 or the errno value of
// the failure (`out` then holds an unknown part of the file).
int ReadRestOfFd(int fd, std::size_t expectedSize, std::string& out);

// Writes all of `data` to the open file `fd`, going on after interruptions.
// Returns 0 or the errno value of the failure. Safe in a signal handler.
int WriteAllToFd(int fd, std::string_view data);

// Replaces (or creates) `path` with `data` through a temporary sibling and a
// rename. Returns 0 or the errno value of the failure; on failure the old file,
// if any, is untouched and no temporary file is left behind.
int WriteWholeFile(const std::string& path, std::string_view data);

// WriteWholeFile for a file that stands in for another one (`like`): it gets
// that file's owner (where the process may give it away) and permission bits
// before it appears under `path`. With `durable` the new file and its
// directory are synced before it returns, so the file it replaces may go
// afterwards (without it the caller syncs, as a run does for many files at once).
int WriteWholeFileLike(const std::string& path, std::string_view data, const struct stat& like,
                       bool durable = true);

// The temporary sibling that process `pid` writes `path` through: a run's
// journal names it, so that the next run removes what a killed one left.
std::string TemporaryNameFor(const std::string& path, long pid);

// Syncs the directory that holds `path` (a rename or unlink there becomes
// durable). Returns 0 or the errno value of the failure.
int SyncDirectoryOf(const std::string& path);

}  // namespace kv
