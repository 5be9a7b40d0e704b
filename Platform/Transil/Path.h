#pragma once
// System.IO.Path: path text on a system where '/' is the only separator and a rooted path starts
// with it. Nothing here touches the file system except GetFullPath (the working folder) and
// GetTempPath. A null path gives null, as script code expects, except where noted.
#include "Platform/Transil/Array.h"
#include "Platform/Transil/CoreClasses.h"

namespace Transil {

struct Path : Object {
    TRANSIL_CLASS(Path);
    static inline char16_t DirectorySeparatorChar = u'/';
    static inline char16_t AltDirectorySeparatorChar = u'/';
    static inline char16_t VolumeSeparatorChar = u'/';
    static inline char16_t PathSeparator = u':';

    // The second path is appended with a separator between; a rooted later path starts over. Null
    // arguments raise ArgumentNullException.
    static String* Combine(String* path1, String* path2);
    static String* Combine(String* path1, String* path2, String* path3);
    static String* Combine(String* path1, String* path2, String* path3, String* path4);
    static String* GetFileName(String* path);                  // "a/b.txt" -> "b.txt", "a/" -> ""
    static String* GetFileNameWithoutExtension(String* path);  // "a/b.txt" -> "b"
    static String* GetExtension(String* path);                 // "b.txt" -> ".txt", "b" and "b." -> ""
    // "/a/b" -> "/a", "a/b/" -> "a/b", "a" -> "", "/" and "" -> null.
    static String* GetDirectoryName(String* path);
    // A null extension removes it; one without a leading '.' gets one.
    static String* ChangeExtension(String* path, String* extension);
    static bool HasExtension(String* path);
    static bool IsPathRooted(String* path);
    // Rooted at the working folder, with "." and ".." resolved and repeated separators merged.
    static String* GetFullPath(String* path);
    static String* GetTempPath();  // with a separator at the end
    static Array<char16_t>* GetInvalidFileNameChars();
    static Array<char16_t>* GetInvalidPathChars();
};

}  // namespace Transil
