#pragma once
// Written files read back from memory, and kept as fuzzing seeds, for the tests of the classes stored in them.
#include "TestSupport/LogCapture.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <span>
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

// One of the four forms a class's file round trip writes: either byte order, with or without type trees. Its
// name, <stem>[-big][-bare], names the trace and the fuzzing seed.
struct SerializedFileForm {
    SerializedFileWriteOptions options;
    std::string name;
};

inline std::vector<SerializedFileForm> SerializedFileForms(const std::string& stem)
{
    std::vector<SerializedFileForm> forms;
    for (bool bigEndian : {false, true}) {
        for (bool trees : {true, false}) {
            SerializedFileForm form;
            form.options.bigEndian = bigEndian;
            form.options.typeTrees = trees;
            form.name = stem + (bigEndian ? "-big" : "") + (trees ? "" : "-bare");
            forms.push_back(form);
        }
    }
    return forms;
}

// Writes what the builder holds into `bytes`, keeps them as the seed `name` in the seed folder (WriteFuzzSeed)
// and opens them; null, with the test failed, when the writer or the reader refuses.
inline SerializedObjectFile* WriteAndOpen(SerializedFileBuilder& builder, const char* seeds, const std::string& name,
                                          std::vector<UInt8>& bytes)
{
    if (!builder.WriteToMemory(bytes)) {
        ADD_FAILURE() << name << ": the writer refused";
        return nullptr;
    }
    WriteFuzzSeed(seeds, name, bytes);
    std::string refusal;
    SerializedObjectFile* file = OpenFromMemory(bytes, 0, &refusal);
    if (file == nullptr)
        ADD_FAILURE() << name << ": " << refusal;
    return file;
}

// Reads the object stored under `pathID` into `object` on the main thread; answers what the read logged.
inline std::string LoadLogged(SerializedObjectFile& file, SInt64 pathID, Object& object)
{
    LogCapture log;
    file.LoadObjectData(pathID, kSerializedLoadOnMainThread, true, object);
    return log.Stop();
}

// Reads what was written under path IDs 1, 2, ... into a fresh object of each written object's class, in order;
// each read must log nothing.
inline std::vector<Object*> ReadEachBack(SerializedObjectFile& file, std::span<Object* const> written,
                                         MemoryLabel label)
{
    std::vector<Object*> read;
    for (size_t i = 0; i < written.size(); ++i) {
        Object* object = CreateObjectFromClassID(written[i]->GetClassID(), 0, label, kCreateObjectDefault);
        EXPECT_EQ(LoadLogged(file, SInt64(i + 1), *object), "") << i;
        read.push_back(object);
    }
    return read;
}

}  // namespace SerializedFileTest
