#pragma once
// File and directory operations by path, each binding the path to its file system through the
// registry. Failures are false, 0 or empty; only CreateDirectory prints (a console line).
#include <cstdint>
#include <set>
#include <string>

bool IsDirectory(const char* path);
bool IsFile(const char* path);  // exists and is not a directory
bool IsAbsolutePath(const char* path);
std::string ToAbsolutePath(const char* path);
// Against the process's working directory, not the engine's current directory: for paths given from outside
// (a command line) before the engine changes its directory. "." is the working directory itself; an absolute
// path, or any path when the working directory can't be read, comes back as it is.
std::string ToWorkingDirectoryPath(const std::string& path);
// True when the directory exists or was made (one level); false when a file of that name exists.
bool CreateDirectory(const char* path);
// Inserts the full path of every entry (not recursive); true also for an empty or missing directory.
bool ListDirectory(const char* path, std::set<std::string>& paths);
bool DeleteFileOrDirectory(const char* path);  // recursive
bool ReadTextFile(std::string& text, const char* path);
bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size);
bool WriteBytesToFile(const void* data, uint64_t size, const char* path);  // created or emptied
uint64_t GetFileLength(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t value);
bool IsFileLocked(const char* path);
// False, leaving the directory unchanged, for a path longer than the file path limit.
bool SetCurrentDirectory(const char* path);
void ResetCurrentDirectory();

// Creates the missing levels from the top down; true when the path is a directory at the end.
bool CreateDirectoryRecursive(const std::string& path);
// False when to's folder does not exist or to is an existing directory (unless from and to differ
// only in case: that rename goes ahead at once).
bool MoveFileOrDirectory(const std::string& from, const std::string& to);

// <bundle>/Data.
std::string GetDataPath();
// The documents and caches folders, created when missing; empty when there is none or it cannot be made.
std::string GetPersistentDataPath();
std::string GetTemporaryCachePath();
