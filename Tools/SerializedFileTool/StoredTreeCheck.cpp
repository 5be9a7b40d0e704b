/*
 * Checks that serialized files agree with this build: that each stored type tree describes its
 * object's bytes, equals the tree this build generates for the class, and leads to the same object
 * as the native read. CheckStoredTrees opens each distinct file once and hands it to a FileCheck,
 * which first walks all objects by their stored trees and then reads each engine object twice,
 * natively and by tree. The two copies are written back to bytes and compared. References pass
 * through one table shared by all files of a run, reached through a static pointer because the
 * serialization hooks are plain functions. Faults are printed and counted, and do not stop the
 * run.
 */
#include "Tools/SerializedFileTool/StoredTreeCheck.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/SerializationHooks.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <cstdio>
#include <sys/stat.h>
#include <map>
#include <utility>

namespace {

// References read from a file become instance IDs of their own, far from those of objects made in this process,
// and are written back as the (file, path) they came from: a read and a write give the stored reference again.
constexpr SInt32 kFirstReferenceID = -0x20000000;

// Maps (file, path) pairs to instance IDs and back. The IDs go down from the first in steps of
// two: -536870912, -536870914 and so on. The same pair gets the same ID each time, so both copies
// of an object hold equal IDs for equal references.
class ReferenceTable {
public:
    SInt32 ToInstanceID(SInt32 fileID, SInt64 pathID)
    {
        const auto key = std::make_pair(fileID, pathID);
        const auto found = m_IDs.find(key);
        if (found != m_IDs.end())
            return found->second;
        const SInt32 instanceID = kFirstReferenceID - 2 * SInt32(m_References.size());
        m_IDs.emplace(key, instanceID);
        m_References.push_back(key);
        return instanceID;
    }
    // Undoes ToInstanceID: -536870914 has offset 2 and so is entry 1. An ID that the table did not
    // give out, one above the first, odd or past the last, becomes the null reference (0, 0).
    void ToReference(SInt32 instanceID, SInt32& fileID, SInt64& pathID) const
    {
        fileID = 0;
        pathID = 0;
        // Worked out in 64 bits, since the difference of two 32-bit IDs can overflow 32 bits.
        const SInt64 offset = SInt64(kFirstReferenceID) - SInt64(instanceID);
        if (offset >= 0 && offset % 2 == 0 && offset / 2 < SInt64(m_References.size())) {
            fileID = m_References[size_t(offset / 2)].first;
            pathID = m_References[size_t(offset / 2)].second;
        }
    }

private:
    std::map<std::pair<SInt32, SInt64>, SInt32> m_IDs;
    std::vector<std::pair<SInt32, SInt64>> m_References;
};

// The table in use, set only while CheckStoredTrees runs. The two functions below use it without a
// check, so they may be called only in that time, and two runs cannot overlap.
ReferenceTable* s_References = nullptr;

SInt32 ReferenceToInstanceID(SInt32 fileID, SInt64 pathID) { return s_References->ToInstanceID(fileID, pathID); }

void InstanceIDToReference(SInt32 instanceID, SInt32& fileID, SInt64& pathID)
{
    s_References->ToReference(instanceID, fileID, pathID);
}

// Of the meta flags only the alignment is shown, the one flag that FirstTreeDifference compares.
std::string NodeText(const TypeTree& tree, SInt32 index)
{
    const TypeTreeCursor node(&tree, index);
    const TypeTreeNode& n = node.GetNode();
    return FormatString("%s %s (depth %d, size %d%s)", node.GetTypeName(), node.GetName(), int(n.m_Depth),
                        int(n.m_ByteSize), (n.m_MetaFlag & kAlignBytesMetaFlag) ? ", aligned" : "");
}

// The first node where two trees part, as the tree comparison sees them (depth-first, every node in order).
std::string FirstTreeDifference(const TypeTree& stored, const TypeTree& engine)
{
    // Nodes are compared by index up to the shorter tree's end. An inserted node shifts all that
    // follow, so only the first difference means anything.
    const SInt32 storedCount = SInt32(stored.Nodes().size());
    const SInt32 engineCount = SInt32(engine.Nodes().size());
    for (SInt32 i = 0; i < storedCount && i < engineCount; ++i) {
        const TypeTreeCursor a(&stored, i);
        const TypeTreeCursor b(&engine, i);
        const TypeTreeNode& x = a.GetNode();
        const TypeTreeNode& y = b.GetNode();
        // The XOR keeps the bits in which the flags differ, and the mask drops all but alignment,
        // which changes where the next field starts. Names are compared as strings, not as
        // pointers.
        if (x.m_Depth != y.m_Depth || x.m_ByteSize != y.m_ByteSize || x.m_Version != y.m_Version ||
            ((x.m_MetaFlag ^ y.m_MetaFlag) & kAlignBytesMetaFlag) != 0 || std::string(a.GetName()) != b.GetName() ||
            std::string(a.GetTypeName()) != b.GetTypeName())
            return FormatString("node %d: stored %s, this build %s", int(i), NodeText(stored, i).c_str(),
                                NodeText(engine, i).c_str());
    }
    // Reached when one tree is the beginning of the other.
    if (storedCount != engineCount)
        return FormatString("the stored tree has %d nodes, this build's %d", int(storedCount), int(engineCount));
    return "the trees differ";
}

// Writes an object's fields to bytes, so that two copies of any class can be compared without
// knowing the class. No byte swapping is asked for, so the result does not depend on the byte
// order of the file.
bool WriteBack(Object& object, SInt64 targetPlatform, std::vector<UInt8>& bytes)
{
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(kReadWriteFromSerializedFile, targetPlatform);
    // Turns the instance IDs back into the (file, path) pairs they were read from; without it the
    // bytes would not hold the stored references.
    transfer.SetPPtrToFileFunction(&InstanceIDToReference);
    transfer.GetCache().Attach(writer);
    object.VirtualRedirectTransfer(transfer);
    return transfer.GetCache().CompleteWriting();
}

std::string FirstByteDifference(const std::vector<UInt8>& a, const std::vector<UInt8>& b)
{
    // Stops at the first unequal byte or at the end of the shorter buffer. For 01 02 03 and 01 09
    // the text is "first differing byte 1 of 3 and 2: 02 03 / 09". If one is the beginning of the
    // other, its side stays empty.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    std::string text = FormatString("first differing byte %d of %d and %d:", int(i), int(a.size()), int(b.size()));
    for (size_t j = i; j < i + 8 && j < a.size(); ++j)
        text += FormatString(" %02X", unsigned(a[j]));
    text += " /";
    for (size_t j = i; j < i + 8 && j < b.size(); ++j)
        text += FormatString(" %02X", unsigned(b[j]));
    return text;
}

// An object without a stored tree, or of a class that cannot be made, counts as neither compared
// nor script, so those two need not add up to the objects. One object can cause several faults.
struct FileCounts {
    int objects = 0;
    int compared = 0;  // of an engine class: trees and reads compared
    int scripts = 0;   // of a script's type: walked by the stored tree alone
    int faults = 0;
};

// Checks one file. It keeps references to the path, the file and the contents, so these have to
// outlive it, and the counts add up over its life, so Run is meant to be called once.
class FileCheck {
public:
    FileCheck(const std::string& path, const SerializedObjectFile& file, const std::vector<UInt8>& contents)
        : m_Path(path), m_File(file), m_Contents(contents), m_Reader(contents)
    {
    }

    FileCounts Run()
    {
        bool complete = true;
        // The dump is used for its verdict: its text is searched only if an object was incomplete.
        const std::string fields = DumpSerializedFileFields(m_File, m_Contents, complete);
        if (!complete) {
            // The walk by the stored trees: the objects whose data their tree does not describe, with the field.
            std::string object;
            size_t start = 0;
            while (start < fields.size()) {
                size_t end = fields.find('\n', start);
                if (end == std::string::npos)
                    end = fields.size();
                const std::string line = fields.substr(start, end - start);
                // The dump prints an object's heading before its errors, so the last heading seen
                // is the object at fault. These prefixes have to match the dump's wording exactly.
                if (line.rfind("  object path ", 0) == 0)
                    object = line.substr(2);
                else if (line.find("    error: ") == 0)
                    Fault(FormatString("%s, read by the stored tree: %s", object.c_str(), line.c_str() + 11));
                start = end + 1;
            }
        }
        // Runs for all objects, even those the walk above found damaged, so one object can be
        // reported by both passes.
        for (const SerializedObjectEntry& entry : m_File.GetObjects()) {
            ++m_Counts.objects;
            CheckObject(entry);
        }
        return m_Counts;
    }

private:
    void Fault(const std::string& text)
    {
        ++m_Counts.faults;
        ConsolePrintf("SerializedFileTool: \"%s\": %s\n", m_Path.c_str(), text.c_str());
    }

    void CheckObject(const SerializedObjectEntry& entry)
    {
        // Looked up by type ID and not by class ID, since it is the type ID that tells script
        // types, which are negative, from engine classes.
        const auto type = m_File.GetTypes().find(entry.typeID);
        const TypeTree* stored = type != m_File.GetTypes().end() ? type->second.tree.get() : nullptr;
        const std::string what =
            FormatString("object path %lld (%s)", (long long)entry.pathID, ClassIDToName(entry.classID));
        if (stored == nullptr) {
            Fault(what + ": the file stores no type tree for it");
            return;
        }
        // A script's object lays out its script's fields, which only the loaded script knows: the reader always
        // reads it by its stored tree, which the walk above has checked against its bytes.
        if (entry.typeID < 0) {
            ++m_Counts.scripts;
            return;
        }
        // Two fresh objects of the same class, one for each way of reading, so that nothing left
        // by one read can hide a gap in the other.
        Object* native = CreateObjectFromClassID(entry.classID, 0, kMemBaseObject, kCreateObjectDefault);
        Object* byTree = CreateObjectFromClassID(entry.classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (native == nullptr || byTree == nullptr) {
            Fault(what + ": this build makes no object of its class");
        } else {
            ++m_Counts.compared;
            Compare(entry, *stored, *native, *byTree, what);
        }
        // Either may have been made without the other, so each is deleted on its own.
        if (native != nullptr)
            DeleteObject(native);
        if (byTree != nullptr)
            DeleteObject(byTree);
    }

    void Compare(const SerializedObjectEntry& entry, const TypeTree& stored, Object& native, Object& byTree,
                 const std::string& what)
    {
        // The tree the reader compares with the stored one to choose the native read.
        TypeTree engine;
        GenerateTypeTreeForObject(native, engine, m_File.GetOpenFlags() | kTypeTreeForComparison);
        // A difference is reported but does not end the check: the reads below show whether it
        // also changes the data.
        if (!TypeTreesEqual(stored.Root(), engine.Root()))
            Fault(what + ": the stored type tree is not this build's: " + FirstTreeDifference(stored, engine));

        // An entry's start is relative to the start of the file's object data, while the reader
        // counts from the start of the file.
        const SInt64 position = SInt64(m_File.GetByteStart()) + entry.byteStart;
        const SInt64 size = entry.byteSize;
        const UInt32 flags =
            m_File.GetOpenFlags() | kReadWriteFromSerializedFile | (m_File.IsBigEndian() ? UInt32(kSwapEndianess) : 0u);
        SInt64 consumed = 0;
        bool outOfBounds = false;
        // The two byte orders need different transfer types, so the steps are the same in both
        // branches and a change to one belongs in the other.
        if (m_File.IsBigEndian()) {
            SwappedBinaryReadTransfer transfer(flags, native.GetMemoryLabel());
            transfer.GetCache().Attach(m_Reader, position, size);
            native.VirtualRedirectTransfer(transfer);
            consumed = transfer.GetCache().AbsolutePosition() - position;
            outOfBounds = transfer.GetCache().IsOutOfBounds();
        } else {
            BinaryReadTransfer transfer(flags, native.GetMemoryLabel());
            transfer.GetCache().Attach(m_Reader, position, size);
            native.VirtualRedirectTransfer(transfer);
            consumed = transfer.GetCache().AbsolutePosition() - position;
            outOfBounds = transfer.GetCache().IsOutOfBounds();
        }
        // Taking too few bytes is as wrong as taking too many: a read of 72 bytes from an object
        // of 76 leaves a field unread. The out-of-bounds mark is asked as well, because the
        // position alone need not show a read past the end.
        if (consumed != size || outOfBounds)
            Fault(what +
                  FormatString(": the native read takes %lld of its %lld bytes", (long long)consumed, (long long)size));
        {
            // The second copy is read from the same bytes, but led by the stored tree, as for a
            // file from a build with another layout.
            CheckedReadTransfer transfer(stored.Root(), position, size, flags, byTree.GetMemoryLabel());
            transfer.GetCache().Attach(m_Reader, position, size);
            // Reset has to come before the read, or it could overwrite the values just read.
            byTree.Reset();
            byTree.VirtualRedirectTransfer(transfer);
        }

        std::vector<UInt8> nativeBytes, treeBytes;
        if (!WriteBack(native, m_File.GetTargetPlatform(), nativeBytes) ||
            !WriteBack(byTree, m_File.GetTargetPlatform(), treeBytes)) {
            Fault(what + ": its copies could not be written back");
            return;
        }
        // Equal bytes mean that both reads gave the same value to each field the class writes.
        if (nativeBytes != treeBytes)
            Fault(what + ": read by the stored tree it is not what the native read makes (" +
                  FirstByteDifference(nativeBytes, treeBytes) + ")");
    }

    const std::string& m_Path;
    const SerializedObjectFile& m_File;
    const std::vector<UInt8>& m_Contents;
    MemoryCacheReader m_Reader;
    FileCounts m_Counts;
};

}  // namespace

// Appends to contents without clearing it, so the caller passes an empty vector. On failure it may
// hold the part read so far.
bool ReadWholeFile(const std::string& path, std::vector<UInt8>& contents)
{
    FILE* in = fopen(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    UInt8 buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), in)) > 0)
        contents.insert(contents.end(), buffer, buffer + got);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. It has to
    // be asked before the file is closed.
    const bool ok = ferror(in) == 0;
    fclose(in);
    return ok;
}

// Returns the exit status: 0 without faults, which includes an empty list of paths, and 1
// otherwise.
int CheckStoredTrees(const std::vector<std::string>& paths)
{
    ReferenceTable references;
    s_References = &references;
    SerializationHooks hooks;
    hooks.fileAndPathIDToInstanceID = &ReferenceToInstanceID;
    SetSerializationHooks(hooks);
    int faults = 0, objects = 0, compared = 0, scripts = 0, links = 0;
    // The bundles share the built-in resources through links: each file is checked once, whatever its names.
    std::map<std::pair<UInt64, UInt64>, std::string> seen;
    for (const std::string& path : paths) {
        struct stat info;
        if (stat(path.c_str(), &info) == 0) {
            // Device and inode number identify a file under any name, and stat follows symbolic
            // links, so hard and symbolic links are both recognised. The first name given is the
            // one reported.
            const auto inserted = seen.emplace(std::make_pair(UInt64(info.st_dev), UInt64(info.st_ino)), path);
            if (!inserted.second) {
                ++links;
                continue;
            }
        }
        // Each outcome below falls through to the Release at the end of the loop; a new branch
        // must not leave the loop before it.
        SerializedObjectFile* file = new SerializedObjectFile();
        std::vector<UInt8> contents;
        if (!file->InitializeRead(path.c_str(), ResourceImageGroup(), FileCacherRead::kPersistentManagerBlockSize, 0, 0,
                                  -1)) {
            ConsolePrintf("SerializedFileTool: \"%s\" is not a serialized file this reader accepts: %s\n", path.c_str(),
                          file->GetRefusalReason().c_str());
            ++faults;
        } else if (!ReadWholeFile(path, contents)) {
            ConsolePrintf("SerializedFileTool: could not read \"%s\"\n", path.c_str());
            ++faults;
        } else if (!file->HasTypeTrees()) {
            ConsolePrintf("SerializedFileTool: \"%s\" stores no type trees\n", path.c_str());
            ++faults;
        } else {
            const FileCounts counts = FileCheck(path, *file, contents).Run();
            ConsolePrintf(
                "SerializedFileTool: \"%s\": %d objects, %d of engine classes compared, %d of scripts "
                "walked by their trees, %d faults\n",
                path.c_str(), counts.objects, counts.compared, counts.scripts, counts.faults);
            faults += counts.faults;
            objects += counts.objects;
            compared += counts.compared;
            scripts += counts.scripts;
        }
        file->Release();
    }
    // The hooks go first and the table after them, so no installed hook is left with a null table.
    // The table is a local of this function, so both steps have to happen before it returns.
    ResetSerializationHooks();
    s_References = nullptr;
    ConsolePrintf(
        "SerializedFileTool: %d files (%d of them a file checked under another name), %d objects "
        "(%d compared with this build, %d of scripts), %d faults\n",
        int(paths.size()), links, objects, compared, scripts, faults);
    return faults == 0 ? 0 : 1;
}
