#include "Tools/DataBuilder/FieldValueTree.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"

#include <cstring>

namespace {
// The element node of an array node: its children are "size", then the element.
TypeTreeCursor ArrayElement(TypeTreeCursor array)
{
    const TypeTreeCursor size = array.FirstChild();
    return size.IsNull() ? TypeTreeCursor() : size.NextSibling();
}

SInt64 AlignedTo4(SInt64 position) { return (position + 3) & ~SInt64(3); }

class Reader {
public:
    Reader(const std::vector<UInt8>& bytes, std::string& error) : m_Bytes(bytes), m_Error(error) {}

    bool Read(TypeTreeCursor node, FieldValue& value)
    {
        const TypeTreeNode& n = node.GetNode();
        value.node = node.GetIndex();
        if (n.m_IsArray) {
            SInt32 count = 0;
            if (!Take(node, &count, 4))
                return false;
            const TypeTreeCursor element = ArrayElement(node);
            // Every element takes at least one byte, so a count above the bytes left is never real.
            if (count < 0 || (count > 0 && element.IsNull()) || SInt64(count) > SInt64(m_Bytes.size()) - m_Position)
                return Fail(node, FormatString("holds an impossible count %d", int(count)));
            value.children.resize(size_t(count));
            for (SInt32 i = 0; i < count; ++i) {
                if (!Read(element, value.children[size_t(i)]))
                    return false;
            }
        } else if (node.FirstChild().IsNull()) {
            if (n.m_ByteSize < 0)
                return Fail(node, "is a scalar of no fixed size");
            value.bytes.resize(size_t(n.m_ByteSize));
            if (!Take(node, value.bytes.data(), n.m_ByteSize))
                return false;
        } else {
            for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
                value.children.emplace_back();
                if (!Read(child, value.children.back()))
                    return false;
            }
        }
        if (n.m_MetaFlag & kAlignBytesMetaFlag)
            m_Position = AlignedTo4(m_Position);
        if (m_Position > SInt64(m_Bytes.size()))
            return Fail(node, "ends past the written data");
        return true;
    }

    SInt64 Position() const { return m_Position; }

private:
    bool Take(TypeTreeCursor node, void* destination, SInt64 size)
    {
        if (m_Position + size > SInt64(m_Bytes.size()))
            return Fail(node, "runs past the written data");
        memcpy(destination, m_Bytes.data() + m_Position, size_t(size));
        m_Position += size;
        return true;
    }

    bool Fail(TypeTreeCursor node, const std::string& what)
    {
        m_Error = FormatString("field '%s' (%s) %s at byte %lld", node.GetName(), node.GetTypeName(), what.c_str(),
                               (long long)m_Position);
        return false;
    }

    const std::vector<UInt8>& m_Bytes;
    std::string& m_Error;
    SInt64 m_Position = 0;
};

void Write(TypeTreeCursor node, const FieldValue& value, std::vector<UInt8>& bytes)
{
    const TypeTreeNode& n = node.GetNode();
    if (n.m_IsArray) {
        const SInt32 count = SInt32(value.children.size());
        const UInt8* countBytes = reinterpret_cast<const UInt8*>(&count);
        bytes.insert(bytes.end(), countBytes, countBytes + 4);
        const TypeTreeCursor element = ArrayElement(node);
        for (const FieldValue& child : value.children)
            Write(element, child, bytes);
    } else if (node.FirstChild().IsNull()) {
        bytes.insert(bytes.end(), value.bytes.begin(), value.bytes.end());
    } else {
        size_t i = 0;
        for (TypeTreeCursor child = node.FirstChild(); !child.IsNull() && i < value.children.size();
             child = child.NextSibling(), ++i)
            Write(child, value.children[i], bytes);
    }
    if (n.m_MetaFlag & kAlignBytesMetaFlag)
        bytes.resize(size_t(AlignedTo4(SInt64(bytes.size()))), 0);
}
}  // namespace

bool ReadFieldValues(const TypeTree& tree, const std::vector<UInt8>& bytes, FieldValue& root, std::string& error)
{
    root = FieldValue();
    Reader reader(bytes, error);
    if (!reader.Read(tree.Root(), root))
        return false;
    if (reader.Position() != SInt64(bytes.size())) {
        error = FormatString("the type tree describes %lld of the %lld bytes written", (long long)reader.Position(),
                             (long long)bytes.size());
        return false;
    }
    return true;
}

void WriteFieldValues(const TypeTree& tree, const FieldValue& root, std::vector<UInt8>& bytes)
{
    bytes.clear();
    Write(tree.Root(), root, bytes);
}

FieldValue MakeDefaultFieldValue(TypeTreeCursor node)
{
    FieldValue value;
    value.node = node.GetIndex();
    const TypeTreeNode& n = node.GetNode();
    if (n.m_IsArray)
        return value;
    if (node.FirstChild().IsNull()) {
        value.bytes.assign(size_t(n.m_ByteSize > 0 ? n.m_ByteSize : 0), 0);
        return value;
    }
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        value.children.push_back(MakeDefaultFieldValue(child));
    return value;
}
