#pragma once
// A fixture with the scene-graph classes registered, a small scene made in code (game objects with
// transforms in a hierarchy), and helpers that open written files from memory and read every object back
// into fresh objects under IDs derived from their path IDs.
#include "TestSupport/LogCapture.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectsTestModule.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SerializedFileTest {

// Instance IDs of objects read back: the path ID's own, so references resolve without a persistent manager.
constexpr SInt32 kReadInstanceIDBase = 100000;
constexpr SInt64 kMaximumReadPathID = 1000000;
inline SInt32 ReadInstanceID(SInt64 pathID) { return kReadInstanceIDBase + SInt32(pathID) * 2; }

using ::LogCapture;

// Copies what a file in memory stores of the object at `index` (and its entry, when asked); fails the test
// when the file is refused.
inline void CopyStoredObjectBytes(const std::vector<UInt8>& fileBytes, size_t index, std::vector<UInt8>& objectBytes,
                                  SerializedObjectEntry* entry = nullptr)
{
    SerializedObjectFile* file = OpenFromMemory(fileBytes);
    ASSERT_NE(file, nullptr);
    const SerializedObjectEntry& stored = file->GetObjects()[index];
    objectBytes.assign(fileBytes.begin() + stored.byteStart, fileBytes.begin() + stored.byteStart + stored.byteSize);
    if (entry != nullptr)
        *entry = stored;
    file->Release();
}

class SerializedFileFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // `count` game objects named "Node<i>", each with a transform of distinct values; node i > 0 hangs under
    // node (i - 1) / 2. Path IDs: game object 2i + 1, its transform 2i + 2.
    void MakeScene(int count);
    // Adds the scene to the builder under the path IDs above.
    void AddScene(SerializedFileBuilder& builder) const;
    // Writes the scene with the options; empty on failure.
    std::vector<UInt8> WriteScene(const SerializedFileWriteOptions& options) const;
    // Creates one object per stored path ID (by its class) and reads every one; answers them in file order.
    std::vector<Object*> ReadAll(SerializedObjectFile& file, std::vector<bool>* throughTree = nullptr);
    // Checks the read objects against the scene: names, layers, transform values, the hierarchy.
    void ExpectSceneEquals(const std::vector<Object*>& read) const;
    // Deletes objects ReadAll made (never awoken, so directly).
    void DeleteRead(std::vector<Object*>& read);

    std::vector<Vexil::GameObject*> m_GameObjects;
    std::vector<Transform*> m_Transforms;
    std::vector<Object*> m_Read;
    EngineTestScope m_Engine;
};

}  // namespace SerializedFileTest
