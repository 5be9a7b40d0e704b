/*
 * Works on path text alone, treating "/" as the separator and searching from the end for the last
 * "/" or ".". Most functions return a new string; the backslash converters edit in place, and
 * SkipPathPrefix only advances a pointer, so its result lives as long as the caller's text. The
 * two splitters drop empty pieces, but only SplitString can limit their number.
 */
#include "Runtime/Foundation/PathUtilities.h"

#include <cstring>

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        return a + b.substr(1);
    if (aSlash || bSlash)
        return a + b;
    return a + "/" + b;
}

std::string AppendExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string PathExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    const size_t slash = path.rfind('/');
    // The last "." lies in a directory name: in "dir.x/file" the dot is at 3 and the slash at 5,
    // so there is no extension.
    if (slash != std::string::npos && slash > dot)
        return std::string();
    return path.substr(dot + 1);
}

std::string StripExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > dot)
        return path;
    // A name that starts with its only "." is all extension: ".cfg" becomes empty.
    return path.substr(0, dot);
}

std::string ParentPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // The "/" itself is dropped, so "/a" gives empty text, just as "a" does.
    return path.substr(0, slash);
}

std::string LastPathComponent(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    return path.substr(slash + 1);
}

std::string StripLeadingSlash(const std::string& path)
{
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        return path.substr(1);
    return path;
}

void ConvertBackslashesToSlashes(std::string& text)
{
    for (char& c : text)
        if (c == '\\')
            c = '/';
}

void ConvertBackslashesToSlashes(char* text)
{
    for (; *text != 0; ++text)
        if (*text == '\\')
            *text = '/';
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool anchored)
{
    if (prefixLength > 0) {
        if (anchored) {
            if (strncmp(path, prefix, prefixLength) == 0)
                path += prefixLength;
        } else {
            // strstr needs a terminated prefix; the length may cover only part of it.
            const std::string needle(prefix, prefixLength);
            // Without a match path stays where it is, and the slash skipping below still applies.
            if (const char* found = strstr(path, needle.c_str()))
                path = found + prefixLength;
        }
    }
    while (*path == '/')
        ++path;
    return path;
}

std::vector<std::string> SplitByChar(const char* text, size_t length, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    // i runs up to length itself so that the end of the text closes the last piece; testing i ==
    // length first keeps text[length] from being read.
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == delimiter) {
            if (i > start)
                pieces.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

void SplitString(const std::string& text, char delimiter, std::vector<std::string>& pieces, int maximumPieces)
{
    if (maximumPieces == 0 || maximumPieces == 1) {
        if (!text.empty())
            pieces.push_back(text);
        return;
    }
    int made = 0;
    size_t start = 0;
    while (start < text.size()) {
        if (text[start] == delimiter) {
            ++start;
            continue;
        }
        // Only the last allowed piece is left, so it takes the rest, delimiters included: "a,,b,c"
        // with a maximum of 2 gives "a" and "b,c". A negative maximum never gets here.
        if (maximumPieces > 0 && made == maximumPieces - 1) {
            pieces.push_back(text.substr(start));
            return;
        }
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        ++made;
        // start now rests on the delimiter, or at the end; the top of the loop steps over it.
        start = end;
    }
}
