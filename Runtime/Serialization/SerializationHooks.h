#pragma once
// Installed by the persistent manager at start-up (CreatePersistentManager).
// The seam through which the transfers reach the object model and the persistent manager, which sit above
// this library. Until then every entry answers "none".
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Serialization/SerializationTypes.h"

struct SerializationHooks {
    // (m_FileID, m_PathID) of the file being read -> instance ID; 0 when unknown (m_PathID 0 gives 0).
    SInt32 (*fileAndPathIDToInstanceID)(SInt32 fileID, SInt64 pathID) = [](SInt32, SInt64) { return SInt32(0); };
    // Instance ID -> (m_FileID, m_PathID) relative to the file being written; (0, 0) when unknown. A writer
    // of its own files maps on its transfer instead (BinaryWriteTransfer::SetPPtrToFileFunction).
    void (*instanceIDToFileAndPathID)(SInt32 instanceID, SInt32& fileID, SInt64& pathID) = &NoFileAndPathID;
    // Reads a whole file into one 16-byte-aligned block allocated under the label (freed with
    // FreeWithLabel); false when the file cannot be read.
    bool (*readWholeFile)(const char* path, MemoryLabel label, void*& data, UInt64& size) = &CannotReadFile;

    static void NoFileAndPathID(SInt32 instanceID, SInt32& fileID, SInt64& pathID);
    static bool CannotReadFile(const char* path, MemoryLabel label, void*& data, UInt64& size);
};

const SerializationHooks& GetSerializationHooks();
// SetSerializationHooks({.readWholeFile = &Read}): an omitted or null entry keeps what is installed.
void SetSerializationHooks(const SerializationHooks& hooks, const char* owner = __builtin_FILE());
// Restores every default (tests, shutdown).
void ResetSerializationHooks();
