#pragma once
// Whether built files read back as they were written: every object walked by the file's own type tree, and, for
// each object of an engine class, the stored tree compared with the one this build generates and the object read
// by that tree (as data of another layout is read) compared with the native read.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

// A file's bytes appended to contents; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<UInt8>& contents);

// Checks each file; prints every fault found and a line per file. Answers 0 when every file holds up, else 1.
int CheckStoredTrees(const std::vector<std::string>& paths);
