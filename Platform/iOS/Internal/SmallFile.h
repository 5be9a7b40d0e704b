#pragma once
// Reading a small settings file (the bundle's Info.json, the preferences) whole, without trusting what is at
// the path: only a regular file is read (a link to /dev/zero would grow without bound, a named pipe would
// block), and only up to a cap.
#include <cstddef>
#include <string>

namespace iOS {

enum class SmallFileResult { Read, Missing, NotARegularFile, TooLarge, Failed };

// The file's bytes into text (emptied first). Failed leaves errno set.
SmallFileResult ReadSmallRegularFile(const std::string& path, size_t maximumBytes, std::string& text);
// A short reason for a result other than Read, for messages.
const char* SmallFileReason(SmallFileResult result);

}  // namespace iOS
