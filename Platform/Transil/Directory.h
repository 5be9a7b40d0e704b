#pragma once
// System.IO.Directory: folders. Listings are full names (the folder joined with each entry's name) in
// ordinal order, so that runs over the same folder agree. Every failure raises the IO exception that
// matches it, with the path.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

struct Directory : Object {
    TRANSIL_CLASS(Directory);

    // Makes the folder and every missing folder above it; an existing folder is fine, a file in the
    // way is not.
    static void CreateDirectory(String* path);
    static bool Exists(String* path);  // false for anything but an existing folder, a bad path included
    static void Delete(String* path);  // an empty folder only
    static void Delete(String* path, bool recursive);
    // Moves (renames) a folder or a file; the destination must not exist.
    static void Move(String* sourceDirName, String* destDirName);
    // Files (entries that are not folders) and folders; `searchPattern` matches names with '*' for any
    // run of characters and '?' for one.
    static Array<String*>* GetFiles(String* path);
    static Array<String*>* GetFiles(String* path, String* searchPattern);
    static Array<String*>* GetDirectories(String* path);
    static Array<String*>* GetDirectories(String* path, String* searchPattern);
};

}  // namespace Transil
