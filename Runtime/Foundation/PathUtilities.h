#pragma once
// Arithmetic on "/"-separated paths; nothing here touches the disk.
#include <cstddef>
#include <string>
#include <vector>

// a and b with exactly one "/" between them; the other one when either is empty.
std::string JoinPath(const std::string& a, const std::string& b);
// path + "." + extension, or path when the extension is empty.
std::string AppendExtension(const std::string& path, const std::string& extension);
// After the last "." of the last component; empty when that component has none.
std::string PathExtension(const std::string& path);
// Drops the text from the last "." on, only when that "." is inside the last component.
std::string StripExtension(const std::string& path);
// Before the last "/"; empty when there is none.
std::string ParentPath(const std::string& path);
// After the last "/"; the whole path when there is none.
std::string LastPathComponent(const std::string& path);
// Drops one leading "/" when the path is longer than one character and does not start with "//".
std::string StripLeadingSlash(const std::string& path);
void ConvertBackslashesToSlashes(std::string& text);
void ConvertBackslashesToSlashes(char* text);

// Anchored: skips the prefix when the path starts with it; otherwise skips past its first occurrence
// anywhere. Then skips every following "/". Returns a pointer into path.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool anchored);

// The pieces between delimiters, empty pieces left out.
std::vector<std::string> SplitByChar(const char* text, size_t length, char delimiter);
// As SplitByChar, appending to pieces; after maximumPieces - 1 pieces the rest of the text (from its
// next non-delimiter) is the last piece. maximumPieces 1 (or 0) gives the whole text, -1 no limit.
void SplitString(const std::string& text, char delimiter, std::vector<std::string>& pieces, int maximumPieces = -1);
