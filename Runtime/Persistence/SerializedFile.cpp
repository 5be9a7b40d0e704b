#include "Runtime/Persistence/SerializedFile.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Persistence/Internal/MetadataCursor.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <limits>

const char* const kSerializedFileEngineVersion = "5.0.2p2";

namespace {
constexpr int kTransilBehaviourClassID = 114;
constexpr int kTerrainClassID = 218;
constexpr SInt64 kDefaultResourcesTerrainPathID = 12000;
constexpr UInt32 kAllHideFlags = Object::kHideFlagsMask >> Object::kHideFlagsShift;

UInt32 ReadBigEndian32(const UInt8* p)
{
    return (UInt32(p[0]) << 24) | (UInt32(p[1]) << 16) | (UInt32(p[2]) << 8) | UInt32(p[3]);
}

void ReportSerializationSizeMismatch(int classID, SInt64 expected, SInt64 read)
{
    if (classID == kTransilBehaviourClassID) {
        VEXIL_ERROR(FormatString("A script behaviour has a different serialization layout when loading. (Read %d bytes "
                                 "but expected %d bytes)\nDid you #ifdef VEXIL_EDITOR a section of your serialized "
                                 "properties in any of your scripts?",
                                 int(read), int(expected))
                        .c_str());
    } else {
        VEXIL_ERROR(
            FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                         ClassIDToName(classID), int(read), int(expected))
                .c_str());
    }
}

bool EngineVersionAccepted(const std::string& version)
{
    const size_t newline = version.find('\n');
    if (newline != std::string::npos)
        return version.compare(newline + 1, std::string::npos, "2") == 0;
    return version == kSerializedFileEngineVersion;
}
}  // namespace

SerializedObjectFile::SerializedObjectFile()
    : m_ByteStart(0),
      m_EndOffset(0),
      m_SwapEndian(false),
      m_OpenFlags(0),
      m_HasTypeTrees(false),
      m_TargetPlatform(-2),
      m_ObjectLabel(kMemBaseObject),
      m_ExternalStream(false),
      m_ReferenceCount(1),
      m_FormatVersion(0)
{
}

SerializedObjectFile::~SerializedObjectFile() = default;

bool SerializedObjectFile::InitializeRead(const char* path, const ResourceImageGroup& resourceImages,
                                          SInt32 cacheBlockSize, UInt32 openFlags, UInt32 byteStart, SInt64 endOffset)
{
    m_Path = path != nullptr ? path : "";
    // The stream's alignment counts from block starts: blocks must be multiples of 4.
    if (cacheBlockSize <= 0 || cacheBlockSize % 4 != 0)
        return Refuse(FormatString("the cache block size %d is not a positive multiple of 4", int(cacheBlockSize)));
    std::unique_ptr<CacheReaderBase> source(new FileCacherRead(m_Path.c_str(), cacheBlockSize));
    const std::string keepPath = m_Path;
    const bool accepted = InitializeRead(std::move(source), resourceImages, openFlags, byteStart, endOffset);
    m_Path = keepPath;
    return accepted;
}

bool SerializedObjectFile::InitializeRead(std::unique_ptr<CacheReaderBase> source,
                                          const ResourceImageGroup& resourceImages, UInt32 openFlags, UInt32 byteStart,
                                          SInt64 endOffset)
{
    m_RefusalReason.clear();
    if (source == nullptr)
        return Refuse("there is nothing to read it from");
    m_Source = std::move(source);
    m_Path = m_Source->SourceName();
    m_ResourceImages = resourceImages;
    m_OpenFlags = openFlags | kSerializedFileOpenedFlag;
    m_ByteStart = byteStart;
    // A source shorter than the opener claims holds no bytes beyond its end: never read there.
    const SInt64 total = m_Source->TotalLength();
    SInt64 end = endOffset < 0 ? total : std::min(endOffset, total);
    end = std::clamp<SInt64>(end, 0, std::numeric_limits<UInt32>::max());
    m_EndOffset = UInt32(end);
    return ParseHeader();
}

bool SerializedObjectFile::ParseHeader()
{
    const SInt64 start = m_ByteStart;
    const SInt64 end = m_EndOffset;
    if (end < kSerializedFileHeaderSize || start + kSerializedFileHeaderSize > end)
        return Refuse(FormatString("it is shorter than the %u-byte header (%lld bytes from offset %lld)",
                                   unsigned(kSerializedFileHeaderSize), (long long)std::max<SInt64>(end - start, 0),
                                   (long long)start));
    UInt8 header[kSerializedFileHeaderSize];
    m_Source->CopyBytes(header, start, kSerializedFileHeaderSize);
    const UInt32 metadataSize = ReadBigEndian32(header);
    const UInt32 fileSize = ReadBigEndian32(header + 4);
    const UInt32 version = ReadBigEndian32(header + 8);
    const UInt32 dataOffsetWord = ReadBigEndian32(header + 12);
    if (version == 1 || version > UInt32(kSerializedFileFormatVersion))
        return Refuse(FormatString("its format version %u is not one this player reads (0 and 2 to %d)", version,
                                   int(kSerializedFileFormatVersion)));
    if (metadataSize == 0xFFFFFFFFu)
        return Refuse("its header is damaged (metadata size 0xFFFFFFFF)");
    m_FormatVersion = SInt32(version);

    // 64-bit positions throughout: no sum of stored words may wrap into an accepted range.
    SInt64 metadataBegin, metadataLength, dataOffset, objectBound;
    UInt8 endianness;
    if (version >= 9) {
        if (start + SInt64(fileSize) > end)
            return Refuse(FormatString("it is cut short: its header claims %u bytes, %lld are there", fileSize,
                                       (long long)(end - start)));
        if (dataOffsetWord > fileSize)
            return Refuse(FormatString("its header is damaged: data offset %u past its size of %u bytes",
                                       dataOffsetWord, fileSize));
        if (SInt64(kSerializedFileHeaderSize) + SInt64(metadataSize) > SInt64(fileSize))
            return Refuse(FormatString("its header is damaged: %u bytes of metadata in a file of %u bytes",
                                       metadataSize, fileSize));
        metadataBegin = kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        endianness = header[16];
        dataOffset = dataOffsetWord;
        objectBound = fileSize;
    } else {
        if (start + SInt64(fileSize) > end)
            return Refuse(FormatString("it is cut short: its header claims %u bytes, %lld are there", fileSize,
                                       (long long)(end - start)));
        if (metadataSize == 0 || metadataSize > fileSize)
            return Refuse(FormatString("its header is damaged: %u bytes of metadata in a file of %u bytes",
                                       metadataSize, fileSize));
        metadataBegin = SInt64(fileSize) - SInt64(metadataSize) + 1;
        metadataLength = SInt64(metadataSize) - 1;
        m_Source->CopyBytes(&endianness, start + SInt64(fileSize) - SInt64(metadataSize), 1);
        dataOffset = 0;
        objectBound = SInt64(fileSize) - SInt64(metadataSize);
    }
    if (endianness > 1)
        return Refuse(FormatString("its header is damaged: byte order flag %u", unsigned(endianness)));
    m_SwapEndian = endianness == 1;

    // Bounded by the file size, which the source's real length bounds: no allocation beyond the input.
    std::vector<UInt8> metadata(static_cast<size_t>(metadataLength));
    if (metadataLength > 0)
        m_Source->CopyBytes(metadata.data(), start + metadataBegin, metadataLength);
    if (!ParseMetadata(metadata.data(), metadata.data() + metadata.size(), dataOffset, objectBound)) {
        if (m_RefusalReason.empty())
            m_RefusalReason = FormatString("its metadata is damaged or cut short in %s", m_ParseSection);
        return false;
    }
    if (m_FormatVersion <= 10 && !ExtractLegacyScriptReferences()) {
        if (m_RefusalReason.empty())
            m_RefusalReason = "a script behaviour's script reference can not be recovered from its data";
        return false;
    }
    // File index n is external n - 1, 0 this file: an index past the externals would be followed by whoever
    // resolves the script.
    for (size_t i = 0; i < m_ScriptReferences.size(); ++i) {
        const SInt32 fileID = m_ScriptReferences[i].m_FileID;
        if (fileID < 0 || size_t(fileID) > m_Externals.size())
            return Refuse(
                FormatString("script reference %d names file %d of %d", int(i), int(fileID), int(m_Externals.size())));
    }
    PatchLegacyClassIDs();
    return true;
}

bool SerializedObjectFile::ParseMetadata(const UInt8* begin, const UInt8* end, SInt64 dataOffset, SInt64 objectBound)
{
    MetadataCursor in(begin, end, m_SwapEndian);
    const SInt32 version = m_FormatVersion;

    m_ParseSection = "the engine version";
    if (version >= 7) {
        const char* engineVersion;
        if (!in.ReadString(engineVersion))
            return false;
        m_EngineVersion = engineVersion;
    }
    if (version >= 8) {
        m_ParseSection = "the target platform";
        if (!in.Read(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != kSerializedFileTargetPlatform)
            m_RefusalReason = FormatString("it was built for target platform %d, this player reads %d",
                                           int(m_TargetPlatform), int(kSerializedFileTargetPlatform));
        VEXIL_FAIL_IF_V(
            m_TargetPlatform != kSerializedFileTargetPlatform, false,
            FormatString("The file can not be loaded because it was created for another build target that "
                         "is not compatible with this platform.\nPlease make sure to build AssetBundles "
                         "using the build target platform that it is used by.\nFile's Build target is: %d\n",
                         int(m_TargetPlatform))
                .c_str());
    }

    // Type table.
    m_ParseSection = "the type table";
    SInt32 typeCount;
    if (version >= 13) {
        UInt8 treesPresent;
        if (!in.Read(treesPresent) || !in.Read(typeCount) || !in.CountFits(typeCount, 20))
            return false;
        m_HasTypeTrees = treesPresent != 0;
        for (SInt32 i = 0; i < typeCount; ++i) {
            SInt32 typeID;
            if (!in.Read(typeID))
                return false;
            SerializedTypeRecord& record = m_Types[typeID];
            if (typeID < 0) {
                for (UInt32& word : record.scriptID) {
                    if (!in.Read(word))
                        return false;
                }
            }
            for (UInt32& word : record.typeHash) {
                if (!in.Read(word))
                    return false;
            }
            if (m_HasTypeTrees) {
                record.tree.reset(new TypeTree());
                if (!record.tree->Read(in.Position(), in.End(), version, m_SwapEndian))
                    return false;
            }
        }
    } else {
        if (!in.Read(typeCount) || !in.CountFits(typeCount, 4))
            return false;
        m_HasTypeTrees = typeCount > 0;
        for (SInt32 i = 0; i < typeCount; ++i) {
            SInt32 classID;
            if (!in.Read(classID))
                return false;
            SerializedTypeRecord& record = m_Types[classID];
            record.tree.reset(new TypeTree());
            if (!record.tree->Read(in.Position(), in.End(), version, m_SwapEndian))
                return false;
        }
    }
    if (version >= 7 && version <= 13 && !in.Skip(4))
        return false;

    // Object table.
    m_ParseSection = "the object table";
    SInt32 objectCount;
    const size_t minimumEntrySize = version >= 14 ? 24 : 20;
    if (!in.Read(objectCount) || !in.CountFits(objectCount, minimumEntrySize))
        return false;
    m_Objects.reserve(size_t(objectCount));
    for (SInt32 i = 0; i < objectCount; ++i) {
        SerializedObjectEntry entry;
        if (!in.ReadPathID(version, entry.pathID))
            return false;
        SInt32 byteStart, byteSize;
        UInt16 classID;
        if (!in.Read(byteStart) || !in.Read(byteSize) || !in.Read(entry.typeID) || !in.Read(classID))
            return false;
        entry.classID = SInt16(classID);
        if (version >= 11) {
            if (!in.Read(entry.scriptTypeIndex))
                return false;
        } else if (!in.Skip(2)) {
            return false;
        }
        if (version >= 15 && !in.Read(entry.flags))
            return false;
        const SInt64 absoluteStart = SInt64(byteStart) + dataOffset;
        if (byteStart < 0 || byteSize < 0 || absoluteStart > std::numeric_limits<SInt32>::max() ||
            absoluteStart + SInt64(byteSize) > objectBound)
            return Refuse(FormatString("object %lld claims bytes %lld to %lld, outside its data (%lld bytes)",
                                       (long long)entry.pathID, (long long)absoluteStart,
                                       (long long)(absoluteStart + SInt64(byteSize)), (long long)objectBound));
        entry.byteStart = SInt32(absoluteStart);
        entry.byteSize = byteSize;
        // Objects are found by binary search on the path ID: out of order (or twice), some could never be found,
        // and whoever listed them would ask for objects the file then says it does not hold.
        if (!m_Objects.empty() && entry.pathID <= m_Objects.back().pathID)
            return Refuse(FormatString("its objects are not in ascending path ID order (%lld after %lld)",
                                       (long long)entry.pathID, (long long)m_Objects.back().pathID));
        m_Objects.push_back(entry);
    }

    const bool versionRefused = !m_Objects.empty() && !m_HasTypeTrees &&
                                (m_OpenFlags & kSerializedFileBuiltinResources) == 0 &&
                                !EngineVersionAccepted(m_EngineVersion);
    if (versionRefused)
        m_RefusalReason = FormatString("it has no type trees and was written by engine version \"%s\", not %s",
                                       m_EngineVersion.c_str(), kSerializedFileEngineVersion);
    VEXIL_FAIL_IF_V(versionRefused, false,
                    FormatString("Invalid serialized file version. File: \"%s\". Expected version: 5.0.2p2. Actual "
                                 "version: %s.",
                                 m_Path.c_str(), m_EngineVersion.c_str())
                        .c_str());

    m_ParseSection = "the script references";
    if (version >= 11) {
        SInt32 count;
        if (!in.Read(count) || !in.CountFits(count, 8))
            return false;
        m_ScriptReferences.reserve(size_t(count));
        for (SInt32 i = 0; i < count; ++i) {
            LocalSerializedObjectIdentifier reference;
            if (!in.Read(reference.m_FileID) || !in.ReadPathID(version, reference.m_PathID))
                return false;
            m_ScriptReferences.push_back(reference);
        }
    }
    // An index past the script references would be followed by whoever creates the object.
    for (const SerializedObjectEntry& entry : m_Objects) {
        if (entry.scriptTypeIndex < -1 || entry.scriptTypeIndex >= SInt32(m_ScriptReferences.size()))
            return Refuse(FormatString("object %lld names script reference %d of %d", (long long)entry.pathID,
                                       int(entry.scriptTypeIndex), int(m_ScriptReferences.size())));
    }

    m_ParseSection = "the external files";
    SInt32 externalCount;
    if (!in.Read(externalCount) || !in.CountFits(externalCount, 1))
        return false;
    m_Externals.reserve(size_t(externalCount));
    for (SInt32 i = 0; i < externalCount; ++i) {
        FileIdentifier external;
        const char* text;
        if (version >= 6 && !in.ReadString(text))
            return false;
        if (version >= 5) {
            for (uint32_t& word : external.guid.data) {
                if (!in.Read(word))
                    return false;
            }
            if (!in.Read(external.type))
                return false;
        }
        if (!in.ReadString(text))
            return false;
        external.pathName = text;
        m_Externals.push_back(std::move(external));
    }
    if (version >= 5) {
        const char* text;
        if (!in.ReadString(text))
            return false;
    }
    return true;
}

bool SerializedObjectFile::ExtractLegacyScriptReferences()
{
    for (SerializedObjectEntry& entry : m_Objects) {
        if (entry.classID != kTransilBehaviourClassID)
            continue;
        auto type = m_Types.find(entry.typeID);
        VEXIL_FAIL_IF_V(type == m_Types.end() || type->second.tree == nullptr, false, "Script extraction failure");
        SInt64 offset = 0;
        bool found = false;
        for (TypeTreeCursor child = type->second.tree->Root().FirstChild(); !child.IsNull();
             child = child.NextSibling()) {
            const TypeTreeNode& node = child.GetNode();
            if (node.m_ByteSize < 0)
                break;
            if (strcmp(child.GetName(), "m_Script") == 0) {
                found = true;
                break;
            }
            offset += node.m_ByteSize;
            if (node.m_MetaFlag & kAlignBytesMetaFlag)
                offset = (offset + 3) & ~SInt64(3);
        }
        // The 8 bytes must lie inside the object: a stored tree may claim any sizes.
        VEXIL_FAIL_IF_V(!found || offset + 8 > entry.byteSize, false, "Script extraction failure");
        SInt32 words[2];
        m_Source->CopyBytes(words, SInt64(m_ByteStart) + entry.byteStart + offset, 8);
        if (m_SwapEndian) {
            SwapEndianBytes(words[0]);
            SwapEndianBytes(words[1]);
        }
        SInt32 index = -1;
        for (size_t i = 0; i < m_ScriptReferences.size(); ++i) {
            if (m_ScriptReferences[i].m_FileID == words[0] && m_ScriptReferences[i].m_PathID == words[1]) {
                index = SInt32(i);
                break;
            }
        }
        if (index < 0) {
            if (m_ScriptReferences.size() >= size_t(std::numeric_limits<SInt16>::max()))
                return false;  // the index is 16 bits wide
            index = SInt32(m_ScriptReferences.size());
            m_ScriptReferences.push_back({words[0], SInt64(words[1])});
        }
        entry.scriptTypeIndex = SInt16(index);
    }
    return true;
}

void SerializedObjectFile::PatchLegacyClassIDs()
{
    for (SerializedObjectEntry& entry : m_Objects) {
        if (entry.classID == kTransilBehaviourClassID && entry.scriptTypeIndex >= 0 &&
            size_t(entry.scriptTypeIndex) < m_ScriptReferences.size()) {
            const LocalSerializedObjectIdentifier& reference = m_ScriptReferences[size_t(entry.scriptTypeIndex)];
            // The external must exist: a stored file index is not trusted.
            if (reference.m_FileID > 0 && size_t(reference.m_FileID) <= m_Externals.size() &&
                reference.m_PathID == kDefaultResourcesTerrainPathID) {
                const FileIdentifier& external = m_Externals[size_t(reference.m_FileID) - 1];
                const GUID defaultResources = {{0, 0, 14, 0}};
                if (external.guid == defaultResources || external.pathName == "library/vexil default resources") {
                    entry.classID = kTerrainClassID;
                    entry.scriptTypeIndex = -1;
                }
            }
        }
        switch (entry.classID) {
        case 241:
            entry.classID = 240;
            break;
        case 243:
            entry.classID = 273;
            break;
        case 245:
            entry.classID = 272;
            break;
        case 1012:
            entry.classID = 1011;
            break;
        default:
            break;
        }
    }
}

void SerializedObjectFile::Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_relaxed); }

void SerializedObjectFile::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

const SerializedObjectEntry* SerializedObjectFile::FindEntry(SInt64 pathID) const
{
    auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                  [](const SerializedObjectEntry& entry, SInt64 id) { return entry.pathID < id; });
    if (found == m_Objects.end() || found->pathID != pathID)
        return nullptr;
    return &*found;
}

SerializedTypeRecord& SerializedObjectFile::GetOrCreateTypeRecord(SInt32 typeID) { return m_Types[typeID]; }

bool SerializedObjectFile::Refuse(std::string reason)
{
    m_RefusalReason = std::move(reason);
    return false;
}

bool SerializedObjectFile::HasObject(SInt64 pathID) const { return FindEntry(pathID) != nullptr; }

int SerializedObjectFile::GetClassID(SInt64 pathID) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    VEXIL_ASSERT(entry != nullptr);
    return entry != nullptr ? entry->classID : 0;
}

bool SerializedObjectFile::GetObjectCreationInfo(SInt64 pathID, SInt32& classID,
                                                 LocalSerializedObjectIdentifier& scriptReference,
                                                 MemoryLabel& label) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr)
        return false;
    classID = entry->classID;
    if (entry->scriptTypeIndex >= 0 && size_t(entry->scriptTypeIndex) < m_ScriptReferences.size())
        scriptReference = m_ScriptReferences[size_t(entry->scriptTypeIndex)];
    else
        scriptReference = {-1, 0};
    label = m_ObjectLabel;
    return true;
}

void SerializedObjectFile::GetAllObjectIDs(std::vector<SInt64>& pathIDs) const
{
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    for (const SerializedObjectEntry& entry : m_Objects) {
        const ClassRecord* record = GetClassRecord(entry.classID);
        if (record != nullptr && record->factory != nullptr)
            pathIDs.push_back(entry.pathID);
    }
}

SInt64 SerializedObjectFile::GetHighestPathID() const { return m_Objects.empty() ? 0 : m_Objects.back().pathID; }

void SerializedObjectFile::AddExternal(const FileIdentifier& external) { m_Externals.push_back(external); }

const TypeTree* SerializedObjectFile::LoadObjectData(SInt64 pathID, int loadMode, bool persistent, Object& object,
                                                     bool* readThroughTree)
{
    if (readThroughTree != nullptr)
        *readThroughTree = false;
    const SerializedObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr || m_Source == nullptr)
        return nullptr;
    SerializedTypeRecord& record = GetOrCreateTypeRecord(entry->typeID);
    if (m_HasTypeTrees && record.comparisonState == -1 && object.GetClassID() == entry->typeID) {
        TypeTree generated;
        GenerateTypeTreeForObject(object, generated, m_OpenFlags | kTypeTreeForComparison);
        record.comparisonState =
            record.tree != nullptr && TypeTreesEqual(record.tree->Root(), generated.Root()) ? 0 : 1;
    }

    UInt32 flags = m_OpenFlags | kReadWriteFromSerializedFile;
    if (m_SwapEndian)
        flags |= kSwapEndianess;
    if (loadMode == kSerializedLoadOnLoadingThread)
        flags |= kLoadingThreadRead;
    object.SetIsPersistent(persistent);

    const SInt64 position = SInt64(m_ByteStart) + entry->byteStart;
    const SInt64 size = entry->byteSize;
    if (record.tree != nullptr && record.comparisonState != 0) {
        CheckedReadTransfer transfer(record.tree->Root(), position, size, flags, object.GetMemoryLabel());
        transfer.GetCache().Attach(*m_Source, position, size);
        object.Reset();
        object.VirtualRedirectTransfer(transfer);
        const SInt64 consumed = transfer.GetCache().AbsolutePosition() - position;
        if (consumed > size)
            ReportSerializationSizeMismatch(entry->classID, size, consumed);
        if (readThroughTree != nullptr)
            *readThroughTree = true;
    } else if (m_SwapEndian) {
        SwappedBinaryReadTransfer transfer(flags, object.GetMemoryLabel());
        transfer.GetCache().Attach(*m_Source, position, size);
        object.VirtualRedirectTransfer(transfer);
        const SInt64 consumed = transfer.GetCache().AbsolutePosition() - position;
        if (consumed != size)
            ReportSerializationSizeMismatch(entry->classID, size, consumed);
    } else {
        BinaryReadTransfer transfer(flags, object.GetMemoryLabel());
        transfer.GetCache().Attach(*m_Source, position, size);
        transfer.GetCache().AttachResourceImage(m_ResourceImages);
        object.VirtualRedirectTransfer(transfer);
        const SInt64 consumed = transfer.GetCache().AbsolutePosition() - position;
        if (consumed != size)
            ReportSerializationSizeMismatch(entry->classID, size, consumed);
    }
    if (m_OpenFlags & kSerializedFileBuiltinResources)
        object.Object::SetHideFlags(object.GetHideFlags() | kAllHideFlags);
    return record.tree.get();
}
