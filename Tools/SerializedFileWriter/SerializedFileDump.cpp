#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {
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
            FormatString("  %d: file %d path %lld\n", int(i), int(reference.m_FileID), (long long)reference.m_PathID);
    }

    out += FormatString("Externals: %d\n", int(file.GetExternals().size()));
    for (size_t i = 0; i < file.GetExternals().size(); ++i) {
        const FileIdentifier& external = file.GetExternals()[i];
        out += FormatString("  %d: \"%s\" guid %08X %08X %08X %08X type %d\n", int(i + 1), external.pathName.c_str(),
                            external.guid.data[0], external.guid.data[1], external.guid.data[2], external.guid.data[3],
                            int(external.type));
    }
    return out;
}
