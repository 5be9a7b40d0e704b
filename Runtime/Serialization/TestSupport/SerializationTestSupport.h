#pragma once
// Test records with one field walk for all six kinds, and helpers that run a walk of each kind over a
// byte buffer in memory.
#include "TestSupport/LogCapture.h"
#include "Runtime/Serialization/BinaryReadTransfer.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Serialization/PPtrRemapTransfer.h"
#include "Runtime/Serialization/SwappedBinaryReadTransfer.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace SerializationTest {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
    bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Stand-in for the object model's PPtr<T>: an instance ID whose walk is the transfer's pointer visit.
struct TexturePtr {
    SInt32 m_InstanceID = 0;
    static const char* GetTypeString() { return "PPtr<Texture>"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.VisitPPtr(m_InstanceID);
    }
    bool operator==(const TexturePtr& o) const { return m_InstanceID == o.m_InstanceID; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        VisitRectf(transfer, *this);
    }
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// A nested struct with a string, a bool and a 16-bit field that ends a group.
struct Keyframe {
    float time = 0;
    Vector3 value;
    std::string label;
    bool enabled = false;
    SInt16 weight = 0;
    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(label, "label");
        transfer.Transfer(enabled, "enabled");
        transfer.Transfer(weight, "weight");
        transfer.AlignTo4();
    }
    bool operator==(const Keyframe& o) const
    {
        return time == o.time && value == o.value && label == o.label && enabled == o.enabled && weight == o.weight;
    }
};

// A base class and a derived one: the derived walk runs the base's fields first, in the same level.
class NamedThing {
public:
    std::string m_Name;
    SInt32 m_HideFlags = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_HideFlags, "m_HideFlags");
    }
};

class Widget : public NamedThing {
public:
    bool m_Enabled = false;
    UInt8 m_Layer = 0;
    UInt16 m_Mask = 0;
    SInt64 m_Big = 0;
    UInt64 m_Huge = 0;
    double m_Precise = 0;
    SInt8 m_Tiny = 0;
    std::vector<Vector3> m_Points;
    std::vector<std::string> m_Tags;
    std::vector<UInt8> m_Bytes;
    TexturePtr m_Texture;
    std::vector<TexturePtr> m_Materials;
    Rect m_Rect;
    std::vector<Keyframe> m_Keys;
    std::vector<float> m_Weights;

    static const char* GetTypeString() { return "Widget"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        NamedThing::Transfer(transfer);
        transfer.DeclareVersion(3);
        transfer.Transfer(m_Enabled, "m_Enabled");
        transfer.Transfer(m_Layer, "m_Layer");
        transfer.Transfer(m_Mask, "m_Mask");
        transfer.AlignTo4();
        transfer.Transfer(m_Big, "m_Big");
        transfer.Transfer(m_Huge, "m_Huge");
        transfer.Transfer(m_Precise, "m_Precise");
        transfer.Transfer(m_Tiny, "m_Tiny");
        transfer.AlignTo4();
        transfer.Transfer(m_Points, "m_Points");
        transfer.Transfer(m_Tags, "m_Tags");
        transfer.Transfer(m_Bytes, "m_Bytes");
        transfer.AlignTo4();
        transfer.Transfer(m_Texture, "m_Texture", kStrongPPtrMetaFlag);
        transfer.Transfer(m_Materials, "m_Materials");
        transfer.Transfer(m_Rect, "m_Rect");
        transfer.Transfer(m_Keys, "m_Keys");
        transfer.Transfer(m_Weights, "m_Weights");
    }
};

// Widgets and a field after them: an array of records, then what follows it.
struct WidgetList {
    std::vector<Widget> m_Widgets;
    SInt32 m_Trailer = 0;
    static const char* GetTypeString() { return "WidgetList"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Widgets, "m_Widgets");
        transfer.Transfer(m_Trailer, "m_Trailer");
    }
};

inline void ExpectWidgetsEqual(const Widget& a, const Widget& b)
{
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_EQ(a.m_HideFlags, b.m_HideFlags);
    EXPECT_EQ(a.m_Enabled, b.m_Enabled);
    EXPECT_EQ(a.m_Layer, b.m_Layer);
    EXPECT_EQ(a.m_Mask, b.m_Mask);
    EXPECT_EQ(a.m_Big, b.m_Big);
    EXPECT_EQ(a.m_Huge, b.m_Huge);
    EXPECT_EQ(a.m_Precise, b.m_Precise);
    EXPECT_EQ(a.m_Tiny, b.m_Tiny);
    EXPECT_EQ(a.m_Points, b.m_Points);
    EXPECT_EQ(a.m_Tags, b.m_Tags);
    EXPECT_EQ(a.m_Bytes, b.m_Bytes);
    EXPECT_EQ(a.m_Texture, b.m_Texture);
    EXPECT_EQ(a.m_Materials, b.m_Materials);
    EXPECT_EQ(a.m_Rect, b.m_Rect);
    EXPECT_EQ(a.m_Keys, b.m_Keys);
    EXPECT_EQ(a.m_Weights, b.m_Weights);
}

// A widget whose every field differs from its default.
inline Widget MakeWidget(int seed)
{
    Widget w;
    w.m_Name = "widget #" + std::to_string(seed);
    w.m_HideFlags = 0x11 + seed;
    w.m_Enabled = true;
    w.m_Layer = UInt8(7 + seed);
    w.m_Mask = UInt16(0xBEEF + seed);
    w.m_Big = -0x123456789ALL - seed;
    w.m_Huge = 0xFEDCBA9876543210ULL + UInt64(seed);
    w.m_Precise = 3.25 + seed;
    w.m_Tiny = SInt8(-5 - seed);
    w.m_Points = {{1.5f, -2.f, 3.f}, {4.f, 5.f, float(seed)}};
    w.m_Tags = {"a", "", "three", std::string(40 + seed, 'x')};
    w.m_Bytes = {1, 2, 3, UInt8(seed)};
    w.m_Texture.m_InstanceID = 1234 + seed;
    w.m_Materials = {{-10}, {0}, {42 + seed}};
    w.m_Rect = {1.f, 2.f, 30.f, 40.f + seed};
    Keyframe k;
    k.time = 0.5f;
    k.value = {7.f, 8.f, 9.f};
    k.label = "ease";
    k.enabled = true;
    k.weight = SInt16(-300 - seed);
    w.m_Keys = {k, Keyframe(), k};
    w.m_Weights = {0.25f, -1.f, 1e30f};
    return w;
}

// The value of type T stored at byte `offset` of the buffer, in this machine's byte order.
template <class T>
T ValueAt(const std::vector<UInt8>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, &bytes[offset], sizeof(T));
    return value;
}

template <class T>
std::vector<UInt8> WriteToBytes(T& object, const char* typeName, UInt32 flags = 0)
{
    std::vector<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags, -2);
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(object, typeName);
    EXPECT_TRUE(transfer.GetCache().CompleteWriting());
    return bytes;
}

// Runs the read kind over the whole buffer; answers the number of bytes consumed.
template <class Transfer, class T>
SInt64 ReadFromBytes(T& object, const char* typeName, const std::vector<UInt8>& bytes, UInt32 flags = 0)
{
    MemoryCacheReader reader(bytes);
    Transfer transfer(flags);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    transfer.TransferRoot(object, typeName);
    return transfer.GetCache().AbsolutePosition();
}

template <class T>
void GenerateTypeTree(T& object, const char* typeName, TypeTree& tree, UInt32 flags = 0)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, flags, &object, sizeof(T));
    transfer.TransferRoot(object, typeName);
}

// The tree a file stores for a record, as an older layout of a class declares it: without the record's
// memory, so no field offsets.
template <class T>
void DeclareStoredTypeTree(T& record, const char* typeName, TypeTree& tree)
{
    tree.Reset();
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    transfer.TransferRoot(record, typeName);
}

// One row of a table of a tree's fields: the path from the root, the type name, the byte size, and the meta
// flag bits the field must carry (others may be set too).
struct TypeTreeFieldCase {
    const char* path;
    const char* type;
    SInt32 byteSize;
    UInt32 metaFlags = 0;
};

// Checks each row against the tree; stops at the first path the tree lacks.
inline void ExpectTypeTreeFields(const TypeTree& tree, std::span<const TypeTreeFieldCase> cases)
{
    for (const TypeTreeFieldCase& c : cases) {
        SCOPED_TRACE(c.path);
        TypeTreeCursor node = tree.Root().FindByPath(c.path);
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), c.type);
        EXPECT_EQ(node.GetNode().m_ByteSize, c.byteSize);
        EXPECT_EQ(node.GetNode().m_MetaFlag & c.metaFlags, c.metaFlags);
    }
}

template <class T>
SInt64 ReadChecked(T& object, const char* typeName, const std::vector<UInt8>& bytes, const TypeTree& stored,
                   UInt32 flags = 0)
{
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(stored.Root(), 0, SInt64(bytes.size()), flags, kMemDefault);
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    transfer.TransferRoot(object, typeName);
    return transfer.GetCache().AbsolutePosition();
}

// Rewrites natively written data into the other byte order by walking its type tree: every scalar leaf
// and every array count is reversed. Independent of the transfers under test.
void SwapBytesByTypeTree(const TypeTree& tree, std::vector<UInt8>& bytes);

// An object written in this machine's byte order, its type tree, and the same bytes in the other order: what
// the read kinds of a round trip start from.
struct WrittenInBothOrders {
    std::vector<UInt8> bytes;
    TypeTree tree;
    std::vector<UInt8> swapped;
};

template <class T>
WrittenInBothOrders WriteInBothOrders(T& object, const char* typeName)
{
    WrittenInBothOrders written;
    written.bytes = WriteToBytes(object, typeName);
    GenerateTypeTree(object, typeName, written.tree);
    written.swapped = written.bytes;
    SerializationTest::SwapBytesByTypeTree(written.tree, written.swapped);
    return written;
}

// Records each reference a pointer remap walk visits, with its meta flags, and answers what `remap` makes of its
// ID (the ID itself when there is no remap).
class RecordingIDFunctor : public GenerateIDFunctor {
public:
    RecordingIDFunctor() = default;
    explicit RecordingIDFunctor(std::function<SInt32(SInt32)> remapID) : remap(std::move(remapID)) {}
    SInt32 GenerateInstanceID(SInt32 oldInstanceID, UInt32 metaFlags) override
    {
        visits.push_back({oldInstanceID, metaFlags});
        return remap ? remap(oldInstanceID) : oldInstanceID;
    }

    // The visited IDs alone, in order.
    std::vector<SInt32> VisitedIDs() const
    {
        std::vector<SInt32> ids;
        for (const auto& visit : visits)
            ids.push_back(visit.first);
        return ids;
    }

    std::function<SInt32(SInt32)> remap;
    std::vector<std::pair<SInt32, UInt32>> visits;
};

// The read kinds a round trip goes through, for tables of cases.
enum class ReadKind { Native, Swapped, Checked, CheckedSwapped };
inline constexpr ReadKind kReadKinds[] = {ReadKind::Native, ReadKind::Swapped, ReadKind::Checked,
                                          ReadKind::CheckedSwapped};
const char* ReadKindName(ReadKind kind);
inline bool IsSwappedKind(ReadKind kind) { return kind == ReadKind::Swapped || kind == ReadKind::CheckedSwapped; }

using ::LogCapture;

// Reads bytes already in the kind's byte order with the kind; answers what was logged.
template <class T>
std::string ReadWithKind(ReadKind kind, T& object, const char* typeName, const std::vector<UInt8>& bytes,
                         const TypeTree& tree)
{
    LogCapture log;
    if (kind == ReadKind::Native)
        ReadFromBytes<BinaryReadTransfer>(object, typeName, bytes);
    else if (kind == ReadKind::Swapped)
        ReadFromBytes<SwappedBinaryReadTransfer>(object, typeName, bytes);
    else
        ReadChecked(object, typeName, bytes, tree, kind == ReadKind::CheckedSwapped ? UInt32(kSwapEndianess) : 0u);
    return log.Stop();
}

}  // namespace SerializationTest
