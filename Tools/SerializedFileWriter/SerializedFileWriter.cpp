/*
 * Turns live objects and raw byte blobs into one serialized file image. The Add calls only collect
 * entries and references in State; WriteToMemory then checks them, SerializeObjects fills in bytes
 * and trees, and Assemble lays out header, metadata and object data. The format version decides
 * which metadata fields exist, so the order of the writes is the file format itself. Object bytes
 * are made in native order and swapped afterwards for big-endian output.
 */
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/SwapBytesByTypeTree.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

namespace {
// Metadata in the file's byte order; alignment counts from the start of the metadata.
class MetadataWriter {
public:
    explicit MetadataWriter(bool bigEndian) : m_Swap(bigEndian) {}

    template <class T>
    void Write(T value)
    {
        // One-byte values have no order to swap, and the constexpr test keeps SwapEndianBytes from
        // being instantiated for them.
        if constexpr (sizeof(T) > 1) {
            if (m_Swap)
                SwapEndianBytes(value);
        }
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    void WriteString(const char* text) { m_Bytes.insert(m_Bytes.end(), text, text + strlen(text) + 1); }
    void WriteBytes(const void* data, size_t size)
    {
        const UInt8* p = static_cast<const UInt8*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + size);
    }
    // Rounds the size up to a multiple of four with zero bytes: 5 becomes 8, and 8 stays 8.
    void AlignTo4() { m_Bytes.resize((m_Bytes.size() + 3) & ~size_t(3), 0); }

    std::vector<UInt8>& Bytes() { return m_Bytes; }

private:
    std::vector<UInt8> m_Bytes;
    bool m_Swap;
};

// Flat form: both counts, then the nodes in array order, then the string buffer. Nodes go out
// field by field so that each field is swapped at its own width.
void WriteBlobTree(MetadataWriter& out, const TypeTree& tree)
{
    const TypeTree::NodeArray& nodes = tree.Nodes();
    const TypeTree::StringBuffer& strings = tree.Strings();
    out.Write(UInt32(nodes.size()));
    out.Write(UInt32(strings.size()));
    for (const TypeTreeNode& node : nodes) {
        out.Write(node.m_Version);
        out.Write(node.m_Depth);
        out.Write(node.m_IsArray);
        out.Write(node.m_Type);
        out.Write(node.m_Name);
        out.Write(node.m_ByteSize);
        out.Write(node.m_Index);
        out.Write(node.m_MetaFlag);
    }
    out.WriteBytes(strings.data(), strings.size());
}

// Nested form: a node, its child count, then each child's whole subtree, depth first. Type and
// field names are written out in every node instead of going through a shared string buffer.
void WriteRecursiveNode(MetadataWriter& out, TypeTreeCursor node, SInt32 version)
{
    const TypeTreeNode& n = node.GetNode();
    out.WriteString(node.GetTypeName());
    out.WriteString(node.GetName());
    out.Write(n.m_ByteSize);
    // Format 3 drops the index and the meta flags and puts the array flag straight after the byte
    // size. The other formats keep both, and format 2 alone has one more zero word before the
    // index.
    if (version == 3) {
        out.Write(SInt32(n.m_IsArray));
        out.Write(SInt32(n.m_Version));
    } else {
        if (version == 2)
            out.Write(SInt32(0));
        out.Write(n.m_Index);
        out.Write(SInt32(n.m_IsArray));
        out.Write(SInt32(n.m_Version));
        out.Write(n.m_MetaFlag);
    }
    SInt32 childCount = 0;
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        ++childCount;
    out.Write(childCount);
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        WriteRecursiveNode(out, child, version);
}

void WriteTree(MetadataWriter& out, const TypeTree& tree, SInt32 version)
{
    // Format 11 uses the nested form although 10 and 12 use the flat one, so this can't be
    // shortened to version >= 10.
    if (version == 10 || version >= 12)
        WriteBlobTree(out, tree);
    else
        WriteRecursiveNode(out, tree.Root(), version);
}

// Shifts make the result independent of the host's order and of the bigEndian option: 0x01020304
// is stored as 01 02 03 04.
void PutBigEndian32(UInt8* p, UInt32 value)
{
    p[0] = UInt8(value >> 24);
    p[1] = UInt8(value >> 16);
    p[2] = UInt8(value >> 8);
    p[3] = UInt8(value);
}

bool IsAcceptedVersion(SInt32 version)
{
    return version == 0 || (version >= 2 && version <= kSerializedFileFormatVersion);
}
}  // namespace

// Everything gathered between construction and writing. Entries own their bytes and trees, but an
// added object is only pointed to, so it has to stay alive until the last write.
struct SerializedFileBuilder::State {
    struct Entry {
        SInt64 pathID = 0;
        Object* object = nullptr;  // null for raw objects
        SInt32 typeID = 0;
        SInt16 classID = 0;
        SInt16 scriptTypeIndex = -1;
        std::vector<UInt8> bytes;
        std::unique_ptr<TypeTree> tree;
    };

    SerializedFileWriteOptions options;
    std::vector<Entry> entries;
    std::vector<std::string> externals;
    std::vector<LocalSerializedObjectIdentifier> scriptReferences;
    std::map<SInt32, LocalSerializedObjectIdentifier> references;  // instance ID -> file-local pair

    // The mapping function has no context argument, so it reaches the current builder through this
    // pointer. All builders share it, so writes must not overlap on two threads.
    static State* s_Writing;  // the builder whose references the transfers' mapping answers
    // An instance ID that was never mapped is written as (0, 0), the same pair as a null
    // reference, and nothing is logged.
    static void InstanceIDToFileAndPathID(SInt32 instanceID, SInt32& fileID, SInt64& pathID)
    {
        fileID = 0;
        pathID = 0;
        if (s_Writing == nullptr || instanceID == 0)
            return;
        auto found = s_Writing->references.find(instanceID);
        if (found != s_Writing->references.end()) {
            fileID = found->second.m_FileID;
            pathID = found->second.m_PathID;
        }
    }

    bool SerializeObjects();
    bool Assemble(std::vector<UInt8>& output);
};

SerializedFileBuilder::State* SerializedFileBuilder::State::s_Writing = nullptr;

SerializedFileBuilder::SerializedFileBuilder(const SerializedFileWriteOptions& options) : m_State(new State())
{
    m_State->options = options;
}

SerializedFileBuilder::~SerializedFileBuilder() = default;

void SerializedFileBuilder::AddObject(Object& object, SInt64 pathID, SInt16 scriptTypeIndex)
{
    State::Entry entry;
    entry.pathID = pathID;
    entry.object = &object;
    // Script index 0 gives type -1 and index 2 gives type -3, so each script has a type ID of its
    // own below zero.
    entry.typeID = scriptTypeIndex >= 0 ? -1 - SInt32(scriptTypeIndex) : object.GetClassID();
    entry.classID = SInt16(object.GetClassID());
    entry.scriptTypeIndex = scriptTypeIndex >= 0 ? scriptTypeIndex : -1;
    m_State->entries.push_back(std::move(entry));
    m_State->references[object.GetInstanceID()] = {0, pathID};
}

SInt32 SerializedFileBuilder::AddExternal(const std::string& path)
{
    m_State->externals.push_back(path);
    // The size after the push is the ID: the first external gets 1, which leaves 0 to mean this
    // file.
    return SInt32(m_State->externals.size());
}

void SerializedFileBuilder::MapInstanceID(SInt32 instanceID, SInt32 localFileID, SInt64 pathID)
{
    m_State->references[instanceID] = {localFileID, pathID};
}

SInt16 SerializedFileBuilder::AddScriptReference(SInt32 localFileID, SInt64 pathID)
{
    m_State->scriptReferences.push_back({localFileID, pathID});
    return SInt16(m_State->scriptReferences.size() - 1);
}

void SerializedFileBuilder::AddRawObject(SInt64 pathID, SInt32 typeID, SInt16 classID, const std::vector<UInt8>& bytes,
                                         const TypeTree* tree, SInt16 scriptTypeIndex)
{
    // The object pointer stays null, which makes SerializeObjects pass over this entry: its bytes
    // are neither regenerated nor swapped.
    State::Entry entry;
    entry.pathID = pathID;
    entry.typeID = typeID;
    entry.classID = classID;
    entry.scriptTypeIndex = scriptTypeIndex;
    entry.bytes = bytes;
    if (tree != nullptr)
        entry.tree.reset(new TypeTree(*tree));
    m_State->entries.push_back(std::move(entry));
}

// Objects are read here and not when they were added, so a second write picks up their current
// state. Stops at the first failure.
bool SerializedFileBuilder::State::SerializeObjects()
{
    // Big-endian output needs a tree even when the file will not store one, since the swap walks
    // the bytes by it.
    const bool needTrees = options.typeTrees || options.bigEndian;
    // Put back at the end, so that a write nested inside another one's loop leaves the outer
    // mapping in place. This is why failures break out of the loop and don't return.
    State* const previousWriter = s_Writing;
    s_Writing = this;
    bool ok = true;
    for (Entry& entry : entries) {
        if (entry.object == nullptr)
            continue;
        entry.bytes.clear();
        MemoryCacheWriter writer(entry.bytes);
        BinaryWriteTransfer transfer(kReadWriteFromSerializedFile, options.targetPlatform);
        transfer.SetPPtrToFileFunction(&State::InstanceIDToFileAndPathID);
        transfer.GetCache().Attach(writer);
        entry.object->VirtualRedirectTransfer(transfer);
        // The entry's bytes are complete only once the cache has finished, so this has to come
        // before the swap.
        if (!transfer.GetCache().CompleteWriting()) {
            VEXIL_ERROR("The serialized file writer could not write an object's data");
            ok = false;
            break;
        }
        if (needTrees) {
            entry.tree.reset(new TypeTree());
            GenerateTypeTreeForObject(*entry.object, *entry.tree, 0);
        }
        // Big-endian data is the native data reversed field by field along the object's own tree.
        if (options.bigEndian && !SwapBytesByTypeTree(*entry.tree, entry.bytes)) {
            VEXIL_ERROR(FormatString("The serialized file writer could not byte-swap an object of class '%s'",
                                     entry.object->GetClassName())
                            .c_str());
            ok = false;
            break;
        }
        if (!options.typeTrees)
            entry.tree.reset();
    }
    s_Writing = previousWriter;
    return ok;
}

// The checks that can fail stand before output is cleared, so a false answer leaves the caller's
// buffer as it was.
bool SerializedFileBuilder::State::Assemble(std::vector<UInt8>& output)
{
    const SInt32 version = options.formatVersion;
    // Path ID order fixes the order of both the data and the object table. Entries must keep this
    // order from here on, because starts is matched to them by index.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.pathID < b.pathID; });

    // Types: the first tree given for each type ID stands for the type.
    std::map<SInt32, const TypeTree*> types;
    for (const Entry& entry : entries) {
        auto inserted = types.emplace(entry.typeID, entry.tree.get());
        // A type first seen without a tree takes one from a later entry: given null, A, B the type
        // gets A.
        if (!inserted.second && inserted.first->second == nullptr)
            inserted.first->second = entry.tree.get();
    }
    if (options.typeTrees) {
        for (const auto& type : types) {
            VEXIL_FAIL_IF_V(
                type.second == nullptr, false,
                FormatString("The serialized file writer has no type tree for type %d", int(type.first)).c_str());
            // Format 3 trees keep no meta flags: a layout with aligned fields would be read at wrong positions.
            if (version == 3) {
                for (const TypeTreeNode& node : type.second->Nodes()) {
                    VEXIL_FAIL_IF_V(
                        node.m_MetaFlag & kAlignBytesMetaFlag, false,
                        FormatString("Format version 3 cannot describe the aligned fields of type %d", int(type.first))
                            .c_str());
                }
            }
        }
    }

    // Data region: each object at the requested alignment.
    const UInt32 alignment = std::max<UInt32>(1, options.objectAlignment);
    std::vector<UInt8> data;
    std::vector<SInt64> starts;
    const SInt64 dataBase = version >= 9 ? 0 : SInt64(kSerializedFileHeaderSize);  // below 9 offsets count from 0
    for (const Entry& entry : entries) {
        SInt64 at = SInt64(data.size());
        // Rounds up the position in the file or data region, then takes dataBase off again to get
        // the position in data. With dataBase 0 and alignment 8, 13 becomes (20 / 8) * 8 = 16. The
        // lower limit of 1 on alignment keeps an objectAlignment of 0 from dividing by zero.
        at = ((dataBase + at + alignment - 1) / alignment) * alignment - dataBase;
        data.resize(size_t(at), 0);
        starts.push_back(dataBase + at);
        data.insert(data.end(), entry.bytes.begin(), entry.bytes.end());
    }

    MetadataWriter out(options.bigEndian);
    if (version >= 7)
        out.WriteString(options.engineVersion.c_str());
    if (version >= 8)
        out.Write(options.targetPlatform);
    // From 13 on the types are listed with or without trees, and a flag byte says which. The map's
    // order puts negative script types first.
    if (version >= 13) {
        out.Write(UInt8(options.typeTrees ? 1 : 0));
        out.Write(SInt32(types.size()));
        for (const auto& type : types) {
            out.Write(type.first);
            // A script type carries four more words than the others: without trees, type -1 takes
            // 4 + 16 + 16 = 36 bytes and type 5 takes 20.
            if (type.first < 0) {
                for (int i = 0; i < 4; ++i)
                    out.Write(UInt32(0));
            }
            for (int i = 0; i < 4; ++i)
                out.Write(UInt32(0));
            if (options.typeTrees)
                WriteTree(out, *type.second, version);
        }
    } else if (options.typeTrees) {
        out.Write(SInt32(types.size()));
        for (const auto& type : types) {
            out.Write(type.first);
            WriteTree(out, *type.second, version);
        }
    } else {
        out.Write(SInt32(0));
    }
    if (version >= 7 && version <= 13)
        out.Write(SInt32(0));

    out.Write(SInt32(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (version >= 14) {
            // A format 15 entry is 25 bytes long, so three bytes of padding go before the next
            // one; a format 14 entry is 24 and needs none once the table is aligned.
            out.AlignTo4();
            out.Write(entry.pathID);
        } else {
            // The cast keeps the value, because WriteToMemory refuses larger IDs below format 14.
            out.Write(SInt32(entry.pathID));
        }
        out.Write(SInt32(starts[i]));
        out.Write(SInt32(entry.bytes.size()));
        out.Write(entry.typeID);
        out.Write(UInt16(entry.classID));
        if (version >= 11)
            out.Write(entry.scriptTypeIndex);
        else
            out.Write(UInt16(0));
        if (version >= 15)
            out.Write(UInt8(0));
    }
    if (version >= 11) {
        out.Write(SInt32(scriptReferences.size()));
        for (const LocalSerializedObjectIdentifier& reference : scriptReferences) {
            out.Write(reference.m_FileID);
            if (version >= 14) {
                out.AlignTo4();
                out.Write(reference.m_PathID);
            } else {
                out.Write(SInt32(reference.m_PathID));
            }
        }
    }
    out.Write(SInt32(externals.size()));
    for (const std::string& path : externals) {
        if (version >= 6)
            out.WriteString("");
        if (version >= 5) {
            for (int i = 0; i < 4; ++i)
                out.Write(UInt32(0));
            out.Write(SInt32(0));
        }
        out.WriteString(path.c_str());
    }
    if (version >= 5)
        out.WriteString("");

    const std::vector<UInt8>& metadata = out.Bytes();
    output.clear();
    output.resize(kSerializedFileHeaderSize, 0);
    UInt32 metadataSize, fileSize, dataOffset;
    // From 9 on the metadata comes before the data and the order flag sits in the header. Below 9
    // the data follows the header directly and the metadata ends the file.
    if (version >= 9) {
        output.insert(output.end(), metadata.begin(), metadata.end());
        // The data region itself starts aligned, so offsets counted from it are aligned in the
        // file too.
        output.resize(((output.size() + alignment - 1) / alignment) * alignment, 0);
        dataOffset = UInt32(output.size());
        output.insert(output.end(), data.begin(), data.end());
        metadataSize = UInt32(metadata.size());
        output[16] = options.bigEndian ? 1 : 0;
    } else {
        output.insert(output.end(), data.begin(), data.end());
        output.push_back(options.bigEndian ? 1 : 0);
        output.insert(output.end(), metadata.begin(), metadata.end());
        // The order flag belongs to the metadata here, hence the + 1: file size minus metadata
        // size is the position of the flag.
        metadataSize = UInt32(metadata.size() + 1);
        dataOffset = 0;
    }
    fileSize = UInt32(output.size());
    PutBigEndian32(output.data(), metadataSize);
    PutBigEndian32(output.data() + 4, fileSize);
    PutBigEndian32(output.data() + 8, UInt32(version));
    PutBigEndian32(output.data() + 12, dataOffset);
    return true;
}

// Checks version and path IDs before any object is serialized. Path ID 0 is refused because a
// reference to it would look like a null reference, and formats below 14 store 32 bits, so
// 2147483647 is their highest ID.
bool SerializedFileBuilder::WriteToMemory(std::vector<UInt8>& output)
{
    State& state = *m_State;
    const SInt32 version = state.options.formatVersion;
    VEXIL_FAIL_IF_V(!IsAcceptedVersion(version), false,
                    FormatString("The serialized file writer cannot write format version %d", int(version)).c_str());
    std::vector<SInt64> pathIDs;
    for (const State::Entry& entry : state.entries) {
        VEXIL_FAIL_IF_V(entry.pathID <= 0 || (version < 14 && entry.pathID > std::numeric_limits<SInt32>::max()), false,
                        FormatString("The serialized file writer cannot store path ID %lld in format version %d",
                                     (long long)entry.pathID, int(version))
                            .c_str());
        // Older formats key types by class ID alone and keep no script references: two scripts' layouts would
        // share one type.
        VEXIL_FAIL_IF_V(entry.object != nullptr && entry.scriptTypeIndex >= 0 && version < 13, false,
                        FormatString("The serialized file writer cannot store a script's own type in format version %d",
                                     int(version))
                            .c_str());
        pathIDs.push_back(entry.pathID);
    }
    std::sort(pathIDs.begin(), pathIDs.end());
    VEXIL_FAIL_IF_V(std::adjacent_find(pathIDs.begin(), pathIDs.end()) != pathIDs.end(), false,
                    "The serialized file writer was given the same path ID twice");
    // Assemble reads the bytes and trees that SerializeObjects fills in, so the order matters, and
    // && skips it after a failure.
    return state.SerializeObjects() && state.Assemble(output);
}

bool SerializedFileBuilder::WriteToFile(const std::string& path)
{
    std::vector<UInt8> bytes;
    // The file is opened only after the image is complete, so a failed build doesn't truncate an
    // existing one.
    if (!WriteToMemory(bytes))
        return false;
    FILE* file = fopen(path.c_str(), "wb");
    VEXIL_FAIL_IF_V(file == nullptr, false,
                    FormatString("The serialized file writer could not open \"%s\" for writing", path.c_str()).c_str());
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may be written only at fclose, so its result counts too. It is called even
    // after a short fwrite, which releases the handle either way.
    const bool closed = fclose(file) == 0;
    VEXIL_FAIL_IF_V(!written || !closed, false,
                    FormatString("The serialized file writer could not write \"%s\"", path.c_str()).c_str());
    return true;
}
