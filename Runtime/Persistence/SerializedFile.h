#pragma once
// One opened serialized file: a 20-byte header, a metadata block (types, objects, script references,
// externals) and the data region holding each object's bytes as its class's transfer wrote them. The
// persistent manager opens one per file, asks which objects it holds and has it read one object's bytes into
// an engine object the manager created. The reader picks the transfer per object: the checked read when the
// stored type tree differs from the running build's, else the byte-swapped or the native read.
#include "Runtime/Foundation/GUID.h"
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Foundation/MemoryLabel.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Serialization/ResourceImage.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CacheReaderBase;
class Object;
class TypeTree;

// Format versions the reader accepts: 0 and 2 to 15 (1 and anything above 15 are refused).
constexpr SInt32 kSerializedFileFormatVersion = 15;
// The engine version string a file without type trees must carry (or "...\n2").
extern const char* const kSerializedFileEngineVersion;  // "5.0.2p2"
// The only build target this player reads.
constexpr SInt32 kSerializedFileTargetPlatform = 9;
constexpr UInt32 kSerializedFileHeaderSize = 20;

// Open flags (also transfer flags): the built-in resource file's objects get all six hide flags.
enum : UInt32 {
    kSerializedFileOpenedFlag = 0x100,  // added to every open
    kSerializedFileBuiltinResources = 0x1000000,
    kSerializedFileExternalArchive = 256,  // members of a web archive
};

// Load modes of LoadObjectData: 1 reads on the loading thread (references produce placeholders).
enum : int {
    kSerializedLoadOnMainThread = 0,
    kSerializedLoadOnLoadingThread = 1,
};

// A file another file refers to, by path. The GUID and type are kept but not used to find the file.
struct FileIdentifier {
    LabeledString pathName;
    GUID guid = {{0, 0, 0, 0}};
    SInt32 type = 0;
};

struct SerializedTypeRecord {
    UInt32 scriptID[4] = {0, 0, 0, 0};  // script types only (negative type IDs)
    UInt32 typeHash[4] = {0, 0, 0, 0};
    std::unique_ptr<TypeTree> tree;  // null when the file stores no trees
    SInt32 comparisonState = -1;     // -1 not compared yet, 0 equal to the running build's, 1 differs
};

struct SerializedObjectEntry {
    SInt64 pathID = 0;
    SInt32 byteStart = 0;  // the data offset already added
    SInt32 byteSize = 0;
    SInt32 typeID = 0;
    SInt16 classID = 0;
    SInt16 scriptTypeIndex = -1;  // into the script references; -1 none
    UInt8 flags = 0;              // format 15 and later
};

class SerializedObjectFile {
public:
    // Empty, reference count 1, target platform -2, objects created under kMemBaseObject.
    SerializedObjectFile();
    SerializedObjectFile(const SerializedObjectFile&) = delete;
    SerializedObjectFile& operator=(const SerializedObjectFile&) = delete;

    // Opens the file at path through a block cache of cacheBlockSize bytes and parses header and metadata.
    // The serialized file spans [byteStart, endOffset) of the source; endOffset -1 means the whole source.
    // False (logged where the format says so) when the file is refused; the caller then releases it, and
    // GetRefusalReason says why.
    bool InitializeRead(const char* path, const ResourceImageGroup& resourceImages, SInt32 cacheBlockSize,
                        UInt32 openFlags, UInt32 byteStart, SInt64 endOffset);
    // The same over a source the file takes ownership of (memory files, tests, the fuzz target).
    bool InitializeRead(std::unique_ptr<CacheReaderBase> source, const ResourceImageGroup& resourceImages,
                        UInt32 openFlags, UInt32 byteStart, SInt64 endOffset);

    void Retain();
    // Atomic; at zero the file frees its cache, trees and tables and itself.
    void Release();
    SInt32 GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_relaxed); }

    bool HasObject(SInt64 pathID) const;
    // The path ID must be one HasObject confirms.
    int GetClassID(SInt64 pathID) const;
    // False when the file does not store the path ID. The script reference is {-1, 0} when there is none.
    bool GetObjectCreationInfo(SInt64 pathID, SInt32& classID, LocalSerializedObjectIdentifier& scriptReference,
                               MemoryLabel& label) const;
    // Appends, in file order, the path ID of every object whose class is registered with a factory.
    void GetAllObjectIDs(std::vector<SInt64>& pathIDs) const;
    // 0 when the file stores no object.
    SInt64 GetHighestPathID() const;
    void AddExternal(const FileIdentifier& external);

    // Reads one object's bytes into object; nothing when the file does not store the path ID. Answers the
    // stored tree of the object's type (null when none); readThroughTree tells whether the checked read ran.
    const TypeTree* LoadObjectData(SInt64 pathID, int loadMode, bool persistent, Object& object,
                                   bool* readThroughTree = nullptr);

    // What the file holds, for the persistent manager and for tools that print files.
    SInt32 GetFormatVersion() const { return m_FormatVersion; }
    const std::string& GetEngineVersion() const { return m_EngineVersion; }
    SInt32 GetTargetPlatform() const { return m_TargetPlatform; }
    bool IsBigEndian() const { return m_SwapEndian; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    UInt32 GetOpenFlags() const { return m_OpenFlags; }
    UInt32 GetByteStart() const { return m_ByteStart; }
    const std::map<SInt32, SerializedTypeRecord>& GetTypes() const { return m_Types; }
    const std::vector<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    const std::vector<LocalSerializedObjectIdentifier>& GetScriptReferences() const { return m_ScriptReferences; }
    const std::vector<FileIdentifier>& GetExternals() const { return m_Externals; }
    const std::string& GetPath() const { return m_Path; }
    // Why InitializeRead refused the file, for the opener's message ("its format version 99 is not one this
    // player reads"); empty while nothing was refused.
    const std::string& GetRefusalReason() const { return m_RefusalReason; }

    bool IsExternalStream() const { return m_ExternalStream; }
    void SetExternalStream(bool external) { m_ExternalStream = external; }
    void SetObjectMemoryLabel(MemoryLabel label) { m_ObjectLabel = label; }

private:
    ~SerializedObjectFile();
    bool ParseHeader();
    // The metadata block in either byte order; objectBound is where every object's bytes must end.
    bool ParseMetadata(const UInt8* begin, const UInt8* end, SInt64 dataOffset, SInt64 objectBound);
    // Format 10 and below: each script behaviour's script reference, recovered from its stored data.
    bool ExtractLegacyScriptReferences();
    void PatchLegacyClassIDs();
    const SerializedObjectEntry* FindEntry(SInt64 pathID) const;
    SerializedTypeRecord& GetOrCreateTypeRecord(SInt32 typeID);
    // Records the reason and answers false, for "return Refuse(...)".
    bool Refuse(std::string reason);

    std::map<SInt32, SerializedTypeRecord> m_Types;
    UInt32 m_ByteStart;
    UInt32 m_EndOffset;
    std::vector<SerializedObjectEntry> m_Objects;
    bool m_SwapEndian;
    UInt32 m_OpenFlags;
    bool m_HasTypeTrees;
    SInt32 m_TargetPlatform;
    MemoryLabel m_ObjectLabel;
    std::vector<LocalSerializedObjectIdentifier> m_ScriptReferences;
    std::vector<FileIdentifier> m_Externals;
    std::unique_ptr<CacheReaderBase> m_Source;
    ResourceImageGroup m_ResourceImages;
    bool m_ExternalStream;
    std::atomic<SInt32> m_ReferenceCount;
    SInt32 m_FormatVersion;
    std::string m_EngineVersion;
    std::string m_Path;
    std::string m_RefusalReason;
    const char* m_ParseSection = "";  // the metadata part being read: names where a cut-short file ends
};
