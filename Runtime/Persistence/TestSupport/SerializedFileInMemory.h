#pragma once
// Written files read back from memory, and kept as fuzzing seeds, for the tests of the classes stored in them.
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/CacheReader.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace SerializedFileTest {

// Opens bytes the caller keeps alive; null when refused (the file is then released, its refusal reason kept in
// *refusal when given).
inline SerializedObjectFile* OpenFromMemory(const std::vector<UInt8>& bytes, UInt32 openFlags = 0,
                                            std::string* refusal = nullptr)
{
    SerializedObjectFile* file = new SerializedObjectFile();
    if (!file->InitializeRead(std::unique_ptr<CacheReaderBase>(new MemoryCacheReader(bytes)), ResourceImageGroup(),
                              openFlags, 0, -1)) {
        if (refusal != nullptr)
            *refusal = file->GetRefusalReason();
        file->Release();
        return nullptr;
    }
    return file;
}

// With a seed folder (a test's environment variable, null when unset), writes the bytes there as <name>.assets
// for a fuzzer's corpus.
inline void WriteFuzzSeed(const char* folder, const std::string& name, const std::vector<UInt8>& bytes)
{
    if (folder == nullptr)
        return;
    std::ofstream out(std::string(folder) + "/" + name + ".assets", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace SerializedFileTest
