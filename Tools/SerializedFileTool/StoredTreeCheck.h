#pragma once
// Whether built files read back as they were written: every object walked by the file's own type tree, and, for
// each object of an engine class, the stored tree compared with the one this build generates and the object read
// by that tree (as data of another layout is read) compared with the native read.
#include <string>
#include <vector>

// Checks each file; prints every fault found and a line per file. Answers 0 when every file holds up, else 1.
int CheckStoredTrees(const std::vector<std::string>& paths);
