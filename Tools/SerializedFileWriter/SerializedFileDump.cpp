/*
 * Turns a serialized file into readable text, in two independent passes. The first prints what the
 * reader parsed: header, types, objects, script references and externals. The second finds each
 * object's bytes in the file's contents and lets a FieldPrinter walk them along a type tree, taken
 * from the file when it has one and otherwise generated from a fresh object of the class. The
 * printer keeps one read position that every step moves forward, so tree and data must agree field
 * by field. An object that fails gets an error line, clears the caller's complete flag, and the
 * dump goes on with the next.
 */
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

namespace {
// Arrays longer than this show only their first elements; strings longer than kShownText their first bytes.
constexpr SInt32 kShownElements = 8;
// Limits the printed text only; the walk still steps over the full string.
constexpr SInt32 kShownText = 256;

// How the loader treats a reference's file index: 0 is this file, 1 to the externals' count one of them,
// anything else resolves to nothing.
std::string RefusedFileIndex(SInt32 fileID, size_t externalCount)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. With 2 externals,
    // 0, 1 and 2 pass with an empty text, while 3 and -1 are reported.
    if (fileID >= 0 && size_t(fileID) <= externalCount)
        return std::string();
    return FormatString(" refused: file index %d is outside the %d externals", int(fileID), int(externalCount));
}

// Keeps any string on one line of plain ASCII: the bytes 41 22 0A come out as "A\"\x0A", and a
// UTF-8 letter as one escape per byte. The full size is added only when the text was cut.
std::string QuotedText(const UInt8* text, size_t size)
{
    std::string out = "\"";
    for (size_t i = 0; i < size && i < size_t(kShownText); ++i) {
        const UInt8 c = text[i];
        if (c == '"' || c == '\\')
            out += FormatString("\\%c", c);
        else if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += FormatString("\\x%02X", unsigned(c));
    }
    out += "\"";
    if (size > size_t(kShownText))
        out += FormatString(" (%d bytes)", int(size));
    return out;
}

// Walks one object's bytes along a type tree. Every read is checked against the object's size: a field the
// bytes do not hold ends the walk with an error naming the field, never a read past the data.
class FieldPrinter {
public:
    // Keeps a reference to out and a bare pointer to data, so both must outlive the printer. Make
    // one per object: the position starts at 0 and alignment is counted from there.
    FieldPrinter(std::string& out, const UInt8* data, size_t size, bool swap, size_t externalCount)
        : m_Out(out), m_Data(data), m_Size(size), m_Swap(swap), m_ExternalCount(externalCount)
    {
    }

    // Succeeds only when the tree uses up the object's bytes exactly. Lines printed before a
    // failure stay in the output and show how far the walk came.
    bool PrintObject(TypeTreeCursor root)
    {
        if (!Walk(root, 2, root.GetName()))
            return false;
        if (m_Position < m_Size) {
            m_Error = FormatString("%d bytes of the object's data follow its last field", int(m_Size - m_Position));
            return false;
        }
        return true;
    }
    const std::string& Error() const { return m_Error; }

private:
    // Drops the text while printing is off. Callers have built it by then, and building it is what
    // moves the read position, so skipped elements are still consumed.
    void Line(int depth, const std::string& text)
    {
        if (m_Printing) {
            m_Out.append(size_t(depth) * 2, ' ');
            m_Out += text;
            m_Out += '\n';
        }
    }
    // Notes the field and the position, counted from the object's start, and answers false so that
    // callers can return it directly. They all pass false straight up, so the first error is the
    // one reported.
    bool Fail(TypeTreeCursor node, const char* what)
    {
        m_Error =
            FormatString("field \"%s\" (%s) at byte %d: %s", node.GetName(), node.GetTypeName(), int(m_Position), what);
        return false;
    }
    // m_Position stays at or below m_Size, so the subtraction cannot wrap. Comparing with what is
    // left, instead of adding to the position, also keeps a huge size from overflowing.
    bool Fits(size_t bytes) const { return bytes <= m_Size - m_Position; }
    // Needs bytes to be at most 8 and already checked with Fits. The unused upper bytes stay zero,
    // so a negative number comes back zero-extended and the caller must restore its sign.
    UInt64 ReadValue(size_t bytes)
    {
        UInt8 raw[8] = {};
        memcpy(raw, m_Data + m_Position, bytes);
        // Only the bytes read are reversed, not all eight: big-endian 00 00 00 05 becomes 05 00 00
        // 00 and reads as 5.
        if (m_Swap) {
            for (size_t i = 0; i < bytes / 2; ++i)
                std::swap(raw[i], raw[bytes - 1 - i]);
        }
        m_Position += bytes;
        UInt64 value = 0;
        memcpy(&value, raw, sizeof(value));  // this machine is little-endian, as the reader assumes
        return value;
    }
    // An array of one-byte leaves: a string's characters.
    static bool IsByteArray(TypeTreeCursor array)
    {
        if (!array.GetNode().m_IsArray || array.FirstChild().IsNull())
            return false;
        // An array node's first child stands for its size and the second for its element, the
        // layout WalkArray relies on as well.
        const TypeTreeCursor element = array.FirstChild().NextSibling();
        return !element.IsNull() && element.FirstChild().IsNull() && !element.GetNode().m_IsArray &&
               element.GetNode().m_ByteSize == 1;
    }
    // Decides by the type's name, since a node's size says nothing about sign. Names outside the
    // list print as unsigned.
    static bool IsSigned(const char* type)
    {
        static const char* const kSigned[] = {"int",  "SInt32", "SInt16",    "short", "SInt8",
                                              "char", "SInt64", "long long", "long"};
        for (const char* name : kSigned) {
            if (strcmp(type, name) == 0)
                return true;
        }
        return false;
    }
    // A value of a leaf field as text; the caller has checked it fits.
    std::string Value(const TypeTreeNode& n, const char* type)
    {
        const size_t bytes = size_t(n.m_ByteSize);
        // Sizes that are no plain number are shown as hex, up to the first eight bytes, but the
        // position moves past all of them.
        if (bytes != 1 && bytes != 2 && bytes != 4 && bytes != 8) {
            const UInt8* at = m_Data + m_Position;
            m_Position += bytes;
            std::string text = FormatString("%d bytes", int(bytes));
            for (size_t i = 0; i < bytes && i < size_t(kShownElements); ++i)
                text += FormatString(" %02X", unsigned(at[i]));
            return text;
        }
        const UInt64 value = ReadValue(bytes);
        if (strcmp(type, "bool") == 0 && bytes == 1)
            return value ? "true" : "false";
        // Size is tested together with the name, so a "float" of another size falls through to the
        // integer output below. Nine digits, and seventeen for double, are enough to get the same
        // value back from the text.
        if (strcmp(type, "float") == 0 && bytes == 4) {
            float f;
            const UInt32 v = UInt32(value);
            memcpy(&f, &v, 4);
            return FormatString("%.9g", double(f));
        }
        if (strcmp(type, "double") == 0 && bytes == 8) {
            double d;
            memcpy(&d, &value, 8);
            return FormatString("%.17g", d);
        }
        if (IsSigned(type)) {
            // Moves the sign bit to the top and back down to extend it: a SInt16 holding FFFE is
            // shifted by 48 each way and prints as -2. Eight bytes need no shift.
            const int shift = int(64 - bytes * 8);
            const SInt64 extended = shift > 0 ? SInt64(value << shift) >> shift : SInt64(value);
            return FormatString("%lld", (long long)extended);
        }
        return FormatString("%llu", (unsigned long long)value);
    }
    // Rounds up to a multiple of 4 from the object's start, 5 to 8, but not past the end: in an
    // object of 5 bytes it stays at 5, which keeps Fits valid. It always answers true so that it
    // can end a chain of checks.
    bool Align(TypeTreeCursor node)
    {
        if (node.GetNode().m_MetaFlag & kAlignBytesMetaFlag)
            m_Position = std::min(m_Size, (m_Position + 3) & ~size_t(3));
        return true;
    }
    // Errors name the array's start.
    bool ReadCount(TypeTreeCursor node, SInt32& count)
    {
        if (!Fits(4))
            return Fail(node, "the data ends before the array's size");
        // Leaves the position on the first element. Since a good count is at most the bytes left,
        // arrays of one-byte elements need no further check.
        count = SInt32(UInt32(ReadValue(4)));
        // Every element takes at least a byte unless it is an empty record; a count past the remaining
        // bytes is damage, not data.
        if (count < 0 || size_t(count) > m_Size - m_Position) {
            const size_t left = m_Size - m_Position;
            // Steps back over the size so that the error gives the byte where the array begins;
            // the bytes left were taken before that.
            m_Position -= 4;
            return Fail(node,
                        FormatString("array size %d does not fit the %d bytes left", int(count), int(left)).c_str());
        }
        return true;
    }

    // Simple elements are checked as a block and share one line, while records and nested arrays
    // are walked one by one, as their sizes can differ.
    bool WalkArray(TypeTreeCursor node, int depth, const std::string& label)
    {
        SInt32 count = 0;
        if (!ReadCount(node, count))
            return false;
        const TypeTreeCursor element = node.FirstChild().IsNull() ? TypeTreeCursor() : node.FirstChild().NextSibling();
        // Without an element type there is no telling how far to move, so only an empty array can
        // pass.
        if (element.IsNull())
            return count == 0 ? Align(node) : Fail(node, "the array has no element type");
        const TypeTreeNode& e = element.GetNode();
        if (element.FirstChild().IsNull() && !e.m_IsArray) {
            // Elements of one simple type: a line of the first ones.
            if (e.m_ByteSize < 0 ||
                (e.m_ByteSize > 0 && size_t(count) > (m_Size - m_Position) / size_t(e.m_ByteSize))) {
                m_Position -= 4;
                return Fail(node, "the array's elements do not fit the object's data");
            }
            std::string text = FormatString("%s (%s) size %d:", label.c_str(), element.GetTypeName(), int(count));
            for (SInt32 i = 0; i < count; ++i) {
                if (i < kShownElements)
                    text += " " + Value(e, element.GetTypeName());
                else
                    m_Position += size_t(e.m_ByteSize);
            }
            if (count > kShownElements)
                text += " ...";
            Line(depth, text);
            // The element's align flag is applied once after the last one: three flagged UInt8
            // take 4 bytes together, not 4 each.
            return Align(element) && Align(node);
        }
        Line(depth, FormatString("%s (%s) size %d", label.c_str(), element.GetTypeName(), int(count)));
        // An outer array may have switched printing off already, so the former state is restored
        // instead of true.
        const bool printing = m_Printing;
        for (SInt32 i = 0; i < count; ++i) {
            if (i == kShownElements && printing) {
                Line(depth + 1, FormatString("... %d more", int(count - kShownElements)));
                // Elements past the limit are still walked, silently: their length is known only
                // by reading them, and damage in them must still be found.
                m_Printing = false;
            }
            if (!Walk(element, depth + 1, FormatString("[%d]", int(i)))) {
                m_Printing = printing;
                return false;
            }
        }
        m_Printing = printing;
        return Align(node);
    }

    // label: the field's name, or its index inside an array.
    bool Walk(TypeTreeCursor node, int depth, const std::string& label)
    {
        // The order of the cases matters: arrays first, then leaves, then the two shapes with a
        // short form, and last any record. A node that only carries the name of a string or
        // reference but not its shape is walked as a plain record. Sizes are trusted from leaves
        // alone; a parent's extent is the sum of its children.
        const TypeTreeNode& n = node.GetNode();
        const char* type = node.GetTypeName();
        if (n.m_IsArray)
            return WalkArray(node, depth, label);
        const TypeTreeCursor first = node.FirstChild();
        if (first.IsNull()) {
            if (n.m_ByteSize < 0 || !Fits(size_t(n.m_ByteSize)))
                return Fail(node, "the data ends inside the field");
            // Value runs while the argument is built, so the position moves even if Line prints
            // nothing.
            Line(depth, FormatString("%s (%s) = %s", label.c_str(), type, Value(n, type).c_str()));
            return Align(node);
        }
        // Text: a string is an array of chars.
        if (strcmp(type, "string") == 0 && first.NextSibling().IsNull() && IsByteArray(first)) {
            SInt32 count = 0;
            // Passes the string node, not its inner array, so that an error carries the field's
            // own name. Success means the characters fit, which QuotedText depends on.
            if (!ReadCount(node, count))
                return false;
            Line(depth, FormatString("%s (string) = %s", label.c_str(),
                                     QuotedText(m_Data + m_Position, size_t(count)).c_str()));
            m_Position += size_t(count);
            return Align(first) && Align(node);
        }
        // A reference: its file index and path ID, and whether the loader would follow the index.
        const TypeTreeCursor pathNode = first.NextSibling();
        // Every part of the shape is tested, because the reads below take 4 bytes and then 4 or 8
        // without consulting the children again.
        if (strncmp(type, "PPtr<", 5) == 0 && strcmp(first.GetName(), "m_FileID") == 0 && !pathNode.IsNull() &&
            pathNode.NextSibling().IsNull() && first.FirstChild().IsNull() && pathNode.FirstChild().IsNull() &&
            first.GetNode().m_ByteSize == 4 &&
            (pathNode.GetNode().m_ByteSize == 4 || pathNode.GetNode().m_ByteSize == 8)) {
            if (!Fits(4 + size_t(pathNode.GetNode().m_ByteSize)))
                return Fail(node, "the data ends inside the reference");
            // Index and path are read in separate statements: as arguments of one call their order
            // would be unspecified, and each read moves the position.
            const SInt32 fileID = SInt32(UInt32(ReadValue(4)));
            const size_t pathBytes = size_t(pathNode.GetNode().m_ByteSize);
            const UInt64 raw = ReadValue(pathBytes);
            // A 4-byte path ID is sign-extended, so FF FF FF FF prints as -1 and not as
            // 4294967295.
            const SInt64 pathID = pathBytes == 4 ? SInt64(SInt32(UInt32(raw))) : SInt64(raw);
            Line(depth, FormatString("%s (%s) = file %d path %lld%s", label.c_str(), type, int(fileID),
                                     (long long)pathID, RefusedFileIndex(fileID, m_ExternalCount).c_str()));
            return Align(pathNode) && Align(node);
        }
        Line(depth, FormatString("%s (%s)", label.c_str(), type));
        for (TypeTreeCursor child = first; !child.IsNull(); child = child.NextSibling()) {
            if (!Walk(child, depth + 1, child.GetName()))
                return false;
        }
        return Align(node);
    }

    std::string& m_Out;
    const UInt8* m_Data;
    size_t m_Size;
    bool m_Swap;
    size_t m_ExternalCount;
    size_t m_Position = 0;
    bool m_Printing = true;
    std::string m_Error;
};

// The layout the running build writes for a class: the tree its transfer declares on a fresh object.
std::unique_ptr<TypeTree> GenerateClassTree(SInt32 classID)
{
    // Answers null for a class that is unknown, abstract or has no factory, since no object can be
    // made to ask for its layout.
    const ClassRecord* record = GetClassRecord(classID);
    if (record == nullptr || record->factory == nullptr || record->isAbstract)
        return nullptr;
    Object* object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    std::unique_ptr<TypeTree> tree(new TypeTree());
    GenerateTypeTreeForObject(*object, *tree, 0);
    // The object served only to declare its fields; the caller owns the tree.
    DeleteObject(object);
    return tree;
}

// Nodes lie in one flat list, parents before children, and the depth alone gives the nesting:
// depth 0 is indented by 4 spaces, depth 2 by 8.
void DumpTree(std::string& out, const TypeTree& tree)
{
    for (size_t i = 0; i < tree.Nodes().size(); ++i) {
        const TypeTreeCursor node(&tree, SInt32(i));
        const TypeTreeNode& n = node.GetNode();
        out.append(size_t(n.m_Depth) * 2 + 4, ' ');
        out += FormatString("%s %s size %d index %d version %d%s flags 0x%X\n", node.GetTypeName(), node.GetName(),
                            int(n.m_ByteSize), int(n.m_Index), int(n.m_Version), n.m_IsArray ? " array" : "",
                            unsigned(n.m_MetaFlag));
    }
}
}  // namespace

// Uses only what the reader has already parsed and touches no object data, so it still works when
// that data is damaged.
std::string DumpSerializedFile(const SerializedObjectFile& file)
{
    std::string out;
    out += FormatString("File: %s\n", file.GetPath().c_str());
    out += FormatString("Format version: %d\n", int(file.GetFormatVersion()));
    out += FormatString("Byte order: %s\n", file.IsBigEndian() ? "big-endian" : "little-endian");
    out += FormatString("Engine version: %s\n", file.GetEngineVersion().c_str());
    out += FormatString("Target platform: %d\n", int(file.GetTargetPlatform()));
    out += FormatString("Type trees: %s\n", file.HasTypeTrees() ? "yes" : "no");

    out += FormatString("Types: %d\n", int(file.GetTypes().size()));
    for (const auto& type : file.GetTypes()) {
        const SerializedTypeRecord& record = type.second;
        const char* name = type.first >= 0 ? ClassIDToName(type.first) : "";
        out += FormatString("  type %d%s%s%s\n", int(type.first), *name ? " (" : "", name, *name ? ")" : "");
        // Negative type keys belong to scripts: they have no class name to look up and are told
        // apart by the script id.
        if (type.first < 0) {
            out += FormatString("    script id %08X %08X %08X %08X\n", record.scriptID[0], record.scriptID[1],
                                record.scriptID[2], record.scriptID[3]);
        }
        out += FormatString("    hash %08X %08X %08X %08X\n", record.typeHash[0], record.typeHash[1],
                            record.typeHash[2], record.typeHash[3]);
        if (record.tree != nullptr)
            DumpTree(out, *record.tree);
    }

    out += FormatString("Objects: %d\n", int(file.GetObjects().size()));
    for (const SerializedObjectEntry& entry : file.GetObjects()) {
        const char* name = ClassIDToName(entry.classID);
        out += FormatString("  path %lld class %d%s%s%s type %d start %d size %d script %d flags %d\n",
                            (long long)entry.pathID, int(entry.classID), *name ? " (" : "", name, *name ? ")" : "",
                            int(entry.typeID), int(entry.byteStart), int(entry.byteSize), int(entry.scriptTypeIndex),
                            int(entry.flags));
    }

    out += FormatString("Script references: %d\n", int(file.GetScriptReferences().size()));
    for (size_t i = 0; i < file.GetScriptReferences().size(); ++i) {
        const LocalSerializedObjectIdentifier& reference = file.GetScriptReferences()[i];
        out +=
            FormatString("  %d: file %d path %lld%s\n", int(i), int(reference.m_FileID), (long long)reference.m_PathID,
                         RefusedFileIndex(reference.m_FileID, file.GetExternals().size()).c_str());
    }

    out += FormatString("Externals: %d\n", int(file.GetExternals().size()));
    for (size_t i = 0; i < file.GetExternals().size(); ++i) {
        const FileIdentifier& external = file.GetExternals()[i];
        // Numbered from 1, because index 0 in a reference means the file itself; "file 2" in a
        // field is the line marked 2 here.
        out += FormatString("  %d: \"%s\" guid %08X %08X %08X %08X type %d\n", int(i + 1), external.pathName.c_str(),
                            external.guid.data[0], external.guid.data[1], external.guid.data[2], external.guid.data[3],
                            int(external.type));
    }
    return out;
}

// contents must hold the whole file from its first byte, as object offsets index straight into it.
// complete is set on entry, so its former value does not matter, and one bad object is enough to
// clear it.
std::string DumpSerializedFileFields(const SerializedObjectFile& file, const std::vector<UInt8>& contents,
                                     bool& complete)
{
    complete = true;
    std::string out = "Fields:\n";
    std::map<SInt32, std::unique_ptr<TypeTree>> buildTrees;  // by class ID, made once
    for (const SerializedObjectEntry& entry : file.GetObjects()) {
        out += FormatString("  object path %lld\n", (long long)entry.pathID);
        const TypeTree* tree = nullptr;
        const char* source = "the file's type tree";
        auto type = file.GetTypes().find(entry.typeID);
        if (type != file.GetTypes().end())
            tree = type->second.tree.get();
        if (tree == nullptr) {
            source = "this build's layout";
            auto found = buildTrees.find(entry.classID);
            if (found == buildTrees.end())
                found = buildTrees.emplace(entry.classID, GenerateClassTree(entry.classID)).first;
            tree = found->second.get();
        }
        if (tree == nullptr) {
            out += FormatString("    error: no type tree in the file and no layout in this build for class %d\n",
                                int(entry.classID));
            complete = false;
            continue;
        }
        out += FormatString("    by %s\n", source);
        // Added in 64 bits so that two large offsets cannot wrap. A negative byteStart becomes a
        // large number here, but the next test refuses it by its sign.
        const UInt64 start = UInt64(file.GetByteStart()) + UInt64(UInt32(entry.byteStart));
        // start is compared first, which keeps the subtraction from wrapping. In a file of 100
        // bytes an object at 90 may have 10 bytes, not 12, and an empty one at 100 passes.
        if (entry.byteStart < 0 || entry.byteSize < 0 || start > contents.size() ||
            UInt64(entry.byteSize) > contents.size() - start) {
            out += FormatString("    error: the object's data (%d bytes at %lld) lies outside the file\n",
                                int(entry.byteSize), (long long)start);
            complete = false;
            continue;
        }
        FieldPrinter printer(out, contents.data() + start, size_t(entry.byteSize), file.IsBigEndian(),
                             file.GetExternals().size());
        // The fields go into out as they are read, so the error line follows the last field that
        // could be printed.
        if (!printer.PrintObject(tree->Root())) {
            out += FormatString("    error: %s\n", printer.Error().c_str());
            complete = false;
        }
    }
    return out;
}
