#pragma once
// The folders of the running application and their backup mark. On the device they come from the
// system; here they all sit under one root:
//   <root>/Vexil.app        the application bundle (its "Data" folder is the built-in data)
//   <root>/Documents        persistent data
//   <root>/Library          the application's Library folder
//   <root>/Library/Caches   the user's caches
// The root is the environment variable VEXIL_ROOT, else $XDG_DATA_HOME/vexil, else
// $HOME/.local/share/vexil; it is read on first use, made absolute against the process's working directory
// (the engine's own current directory is the data folder, which a relative root would otherwise land in) and
// kept. Nothing here creates a folder.
#include <cstdint>
#include <string>

// Empty when no root can be found (no VEXIL_ROOT, no absolute XDG_DATA_HOME, no HOME).
std::string GetApplicationRootPath();
// Replaces the root (tests, tools); null or empty goes back to the environment on next use.
void SetApplicationRootPath(const char* path);

// Each is empty when there is no root. The bundle is the one set below, else <root>/Vexil.app.
std::string GetMainBundlePath();
std::string GetDocumentsDirectoryPath();
std::string GetLibraryPath();
std::string GetCachesDirectoryPath();
// The bundle the program runs from when it is not <root>/Vexil.app (the program's own folder, or the one its
// command line names), so that the bundle's paths (the data path among them) name where the data is read.
// Set by the player's start-up; null or empty goes back to <root>/Vexil.app.
void SetMainBundlePath(const char* path);

// Marks the path as excluded from device backups (excluded true) or removes the mark: the extended
// attribute "com.apple.MobileBackup" holding one byte 1, stored as "user.com.apple.MobileBackup" (Linux
// keeps user attributes in the "user." namespace). True when the path ends in the state asked for: marked, or
// without the mark (removing a mark that is not there, or on a file system that can hold none, succeeds). False
// when nothing could mark it: a missing path, or a file system that keeps no extended attributes (logged once per
// process, as the web caches mark every file they write and go on without the mark).
bool SetExcludedFromBackup(const char* path, bool excluded);
// With bit 0 or bit 3 in the mask: excluded when the value has bit 0 or bit 3. Any other mask: true.
bool PlatformSetFileFlags(const char* path, uint32_t mask, uint32_t value);
