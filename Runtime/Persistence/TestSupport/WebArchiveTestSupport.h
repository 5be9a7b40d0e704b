#pragma once
// Test support of the web archive tests: file contents LZMA can compress somewhat, and whole files read back
// through the engine's file system.
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

namespace WebArchiveTest {

// Runs of repeated bytes with noise between them, from a fixed seed.
std::vector<UInt8> PatternBytes(size_t size, UInt32 seed);
// The whole file through the engine's file system ("mem:/" or local); "<unreadable>" when it cannot be read.
std::string ReadWholeFile(const std::string& path);
inline std::string AsText(const std::vector<UInt8>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace WebArchiveTest
