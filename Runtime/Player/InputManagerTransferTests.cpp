// The input manager's stored form: the type tree, the stream layout in both byte orders, round trips through
// every read kind, older data through the checked read, button names the key table does not hold, and a
// damaged count.
#include "Runtime/Player/InputManager.h"

#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Persistence/TestSupport/ByteBuilderTestSupport.h"
#include "Runtime/Player/TestSupport/InputTestSupport.h"
#include "Runtime/Serialization/BinaryWriteTransfer.h"
#include "Runtime/Serialization/CacheWriter.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using PersistenceTest::ByteBuilder;

// One axis as stored, buttons by name.
struct StoredAxis {
    const char* name;
    const char* descriptive;
    const char* descriptiveNegative;
    const char* negative;
    const char* positive;
    const char* altNegative;
    const char* altPositive;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    SInt32 type;
    SInt32 axis;
    SInt32 joyNum;
};

// Builds the stream by hand instead of through the writer, so one result serves both as the
// expected output of a write and as the input of a read. The order of the calls is the stored
// format: the count, then for each axis seven strings, three floats, two bools and three ints.
std::vector<UInt8> StoredManager(bool swapped, const std::vector<StoredAxis>& axes)
{
    ByteBuilder bytes(swapped);
    bytes.Int(SInt32(axes.size()));
    for (const StoredAxis& a : axes) {
        bytes.String(a.name).String(a.descriptive).String(a.descriptiveNegative);
        bytes.String(a.negative).String(a.positive).String(a.altNegative).String(a.altPositive);
        bytes.Float(a.gravity).Float(a.dead).Float(a.sensitivity);
        // The two bools take one byte each, so the padding after them is part of the format; it
        // matches the align flag the type tree test expects on "invert". Without it the three ints
        // would sit at the wrong offset.
        bytes.Bool(a.snap).Bool(a.invert).Align();
        bytes.Int(a.type).Int(a.axis).Int(a.joyNum);
    }
    return bytes.Get();
}

// The seven texts differ and all four buttons are set, so two fields exchanged in the stream show
// up as a mismatch. kStick covers the rest: empty texts, the bools the other way round, a negative
// sensitivity and three different non-zero ints.
const StoredAxis kThrust = {"Thrust", "Forward", "Back", "s",   "w", "down", "up", 2.5f,
                            0.125f,   4.0f,      true,   false, 0,   0,      0};
const StoredAxis kStick = {"Stick", "",    "",   "", "", "", "joystick 3 button 7", 0.0f, 0.25f,
                           -1.5f,   false, true, 2,  5,  3};

void ExpectAxis(const InputAxis& a, const StoredAxis& e)
{
    SCOPED_TRACE(e.name);
    EXPECT_EQ(a.m_Name, e.name);
    EXPECT_EQ(a.descriptiveName, e.descriptive);
    EXPECT_EQ(a.descriptiveNegativeName, e.descriptiveNegative);
    EXPECT_EQ(a.negativeButton, KeyCodeForName(e.negative));
    EXPECT_EQ(a.positiveButton, KeyCodeForName(e.positive));
    EXPECT_EQ(a.altNegativeButton, KeyCodeForName(e.altNegative));
    EXPECT_EQ(a.altPositiveButton, KeyCodeForName(e.altPositive));
    EXPECT_EQ(a.gravity, e.gravity);
    EXPECT_EQ(a.dead, e.dead);
    EXPECT_EQ(a.sensitivity, e.sensitivity);
    EXPECT_EQ(a.snap, e.snap);
    EXPECT_EQ(a.invert, e.invert);
    EXPECT_EQ(a.type, e.type);
    EXPECT_EQ(a.axis, e.axis);
    EXPECT_EQ(a.joyNum, e.joyNum);
}

// An empty path means the root itself. Names come back in sibling order, so comparing the list
// checks the order of the fields as well as their presence.
std::vector<std::string> ChildNames(const TypeTree& tree, const char* path)
{
    std::vector<std::string> names;
    TypeTreeCursor node = path[0] == 0 ? tree.Root() : tree.Root().FindByPath(path);
    for (TypeTreeCursor child = node.FirstChild(); !node.IsNull() && !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    return names;
}

class InputManagerTransferTest : public InputManagerTestBase {
protected:
    // Sets the axes directly, without a read, so that the write tests do not depend on the read
    // path. Buttons go through KeyCodeForName, so a name outside the key table ends up as no key
    // here too. An empty list leaves the manager with no axes.
    void Fill(InputManager& manager, const std::vector<StoredAxis>& axes)
    {
        manager.GetAxes().clear();
        for (const StoredAxis& e : axes) {
            InputAxis a(e.name);
            a.descriptiveName = e.descriptive;
            a.descriptiveNegativeName = e.descriptiveNegative;
            a.negativeButton = KeyCodeForName(e.negative);
            a.positiveButton = KeyCodeForName(e.positive);
            a.altNegativeButton = KeyCodeForName(e.altNegative);
            a.altPositiveButton = KeyCodeForName(e.altPositive);
            a.gravity = e.gravity;
            a.dead = e.dead;
            a.sensitivity = e.sensitivity;
            a.snap = e.snap;
            a.invert = e.invert;
            a.type = e.type;
            a.axis = e.axis;
            a.joyNum = e.joyNum;
            manager.GetAxes().push_back(a);
        }
    }
};

}  // namespace

TEST_F(InputManagerTransferTest, TypeTreeDeclaresTheAxesListAndEveryAxisField)
{
    TypeTree tree;
    GenerateTypeTreeForObject(*m_Input, tree, 0);
    EXPECT_STREQ(tree.Root().GetName(), "Base");
    EXPECT_STREQ(tree.Root().GetTypeName(), "InputManager");
    EXPECT_EQ(tree.Root().GetNode().m_Version, 2);
    EXPECT_EQ(ChildNames(tree, ""), (std::vector<std::string>{"m_Axes"}));
    // One "data" node describes every element: the default manager has 18 axes, yet the array has
    // just these two children.
    EXPECT_EQ(ChildNames(tree, "m_Axes.Array"), (std::vector<std::string>{"size", "data"}));
    EXPECT_EQ(tree.Root().FindByPath("m_Axes.Array.data").GetNode().m_Version, 3);
    EXPECT_EQ(ChildNames(tree, "m_Axes.Array.data"),
              (std::vector<std::string>{"m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton",
                                        "positiveButton", "altNegativeButton", "altPositiveButton", "gravity", "dead",
                                        "sensitivity", "snap", "invert", "type", "axis", "joyNum"}));
    struct Case {
        const char* path;
        const char* type;
        SInt32 byteSize;
        UInt32 metaFlags;
        bool aligned;
    };
    const Case kCases[] = {
        {"m_Axes", "vector", -1, 0x800, false},
        {"m_Axes.Array", "Array", -1, 0x800, false},
        {"m_Axes.Array.size", "int", 4, 0, false},
        {"m_Axes.Array.data", "InputAxis", -1, 0, false},
        {"m_Axes.Array.data.m_Name", "string", -1, 0, false},
        {"m_Axes.Array.data.m_Name.Array", "Array", -1, 0, true},  // the standard string: aligned after
        {"m_Axes.Array.data.m_Name.Array.data", "char", 1, 0, false},
        {"m_Axes.Array.data.altPositiveButton.Array", "Array", -1, 0x800, true},
        {"m_Axes.Array.data.descriptiveName", "string", -1, 0, false},
        {"m_Axes.Array.data.descriptiveNegativeName", "string", -1, 0, false},
        {"m_Axes.Array.data.negativeButton", "string", -1, 0x800, false},
        {"m_Axes.Array.data.positiveButton", "string", -1, 0x800, false},
        {"m_Axes.Array.data.altNegativeButton", "string", -1, 0x800, false},
        {"m_Axes.Array.data.altPositiveButton", "string", -1, 0x800, false},
        {"m_Axes.Array.data.gravity", "float", 4, 0, false},
        {"m_Axes.Array.data.dead", "float", 4, 0, false},
        {"m_Axes.Array.data.sensitivity", "float", 4, 0x800, false},
        {"m_Axes.Array.data.snap", "bool", 1, 0, false},
        {"m_Axes.Array.data.invert", "bool", 1, 0, true},
        {"m_Axes.Array.data.type", "int", 4, 0x800, false},
        {"m_Axes.Array.data.axis", "int", 4, 0, false},
        {"m_Axes.Array.data.joyNum", "int", 4, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        const TypeTreeCursor node = tree.Root().FindByPath(c.path);
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), c.type);
        EXPECT_EQ(node.GetNode().m_ByteSize, c.byteSize);
        // Masked, so a row with 0 accepts any flags here. The align bit is compared both ways on
        // the next line, so a node that is aligned without being marked so in the table fails.
        EXPECT_EQ(node.GetNode().m_MetaFlag & c.metaFlags, c.metaFlags);
        EXPECT_EQ((node.GetNode().m_MetaFlag & kAlignBytesMetaFlag) != 0, c.aligned);
    }
}

TEST_F(InputManagerTransferTest, WriteStoresTheAxesByKeyNameInTheStreamLayout)
{
    Fill(*m_Input, {kThrust, kStick});
    m_Input->GetAxes()[0].value = 0.5f;  // not stored
    EXPECT_EQ(Write(*m_Input), StoredManager(false, {kThrust, kStick}));

    // Codes without a name are stored as the empty text.
    InputAxis& thrust = m_Input->GetAxes()[0];
    // No name was entered for these codes: 37 is left out of the printable range 33 to 64, and
    // 5000 and -3 lie outside the table. KeyNameForCode gives the empty string for such codes.
    // altPositiveButton stays at "up" and still has to be written by name.
    thrust.negativeButton = 37;
    thrust.positiveButton = 5000;
    thrust.altNegativeButton = -3;
    StoredAxis nameless = kThrust;
    nameless.negative = nameless.positive = nameless.altNegative = "";
    EXPECT_EQ(Write(*m_Input), StoredManager(false, {nameless, kStick}));
}

TEST_F(InputManagerTransferTest, BothByteOrdersReadBackEveryFieldAndResizeTheList)
{
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        InputManager& manager = *MakeManager();
        ASSERT_EQ(manager.GetAxes().size(), 18u);
        // Marks axis 0 with live values that the stream does not carry, so that the checks below
        // can tell a read into the existing axis from a rebuilt one.
        manager.GetAxes()[0].value = 0.75f;
        manager.GetAxes()[0].rawValue = 1.0f;
        const std::vector<UInt8> bytes = StoredManager(swapped, {kThrust, kStick});
        // The result must equal the whole size, which shows that the read ended exactly at the
        // last int.
        EXPECT_EQ(Read(manager, bytes, swapped), SInt64(bytes.size()));
        ASSERT_EQ(manager.GetAxes().size(), 2u);
        ExpectAxis(manager.GetAxes()[0], kThrust);
        ExpectAxis(manager.GetAxes()[1], kStick);
        // Read in place: the live values stay.
        EXPECT_EQ(manager.GetAxes()[0].GetValue(), 0.75f);
        EXPECT_EQ(manager.GetAxes()[0].rawValue, 1.0f);

        // More stored axes than held: the list grows.
        const std::vector<UInt8> three = StoredManager(swapped, {kStick, kThrust, kStick});
        Read(manager, three, swapped);
        ASSERT_EQ(manager.GetAxes().size(), 3u);
        ExpectAxis(manager.GetAxes()[2], kStick);
        // The first read left two axes, so this one is made new and its live value starts at 0.
        EXPECT_EQ(manager.GetAxes()[2].GetValue(), 0.0f);
    }
}

TEST_F(InputManagerTransferTest, WriteThenReadThroughEveryReadKindGivesTheSameAxes)
{
    // The default axes (a list long enough for the checked read's block path) and a short custom one.
    InputManager& custom = *MakeManager();
    Fill(custom, {kThrust, kStick});
    for (InputManager* source : {m_Input, &custom}) {
        const std::vector<UInt8> bytes = Write(*source);
        TypeTree tree;
        GenerateTypeTreeForObject(*source, tree, kTypeTreeForComparison);

        InputManager& native = *MakeManager();
        // Emptied first, because a new manager already holds the default axes: with m_Input as the
        // source, a read that did nothing would otherwise pass.
        native.GetAxes().clear();
        Read(native, bytes, false);
        EXPECT_EQ(Write(native), bytes);

        InputManager& checked = *MakeManager();
        checked.GetAxes().clear();
        ReadChecked(checked, bytes, tree);
        EXPECT_EQ(checked.GetAxes().size(), source->GetAxes().size());
        EXPECT_EQ(Write(checked), bytes);
    }
    // The default axes keep their key codes through the names.
    const std::vector<UInt8> bytes = Write(*m_Input);
    InputManager& copy = *MakeManager();
    Fill(copy, {});
    Read(copy, bytes, false);
    ASSERT_EQ(copy.GetAxes().size(), 18u);
    // Equal bytes only prove equal names, as the stream holds no codes; the numbers here prove
    // that the names led back to the codes.
    EXPECT_EQ(copy.GetAxes()[2].altPositiveButton, 323);
    EXPECT_EQ(copy.GetAxes()[17].altPositiveButton, 331);
}

TEST_F(InputManagerTransferTest, ButtonNamesTheKeyTableDoesNotHoldReadAsNoKey)
{
    // Each name just misses the table: the lookup is case-sensitive and the key is "space";
    // joystick numbers end at 11; joystick 0 is entered as "joystick button 0", without its
    // number; mouse buttons end at 6.
    StoredAxis odd = kThrust;
    odd.negative = "Space";
    odd.positive = "joystick 12 button 0";
    odd.altNegative = "joystick 0 button 0";
    odd.altPositive = "mouse 7";
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped);
        // The first read goes over the 18 default axes, so the unknown names must overwrite the
        // buttons axis 0 held and not leave them as they were.
        Read(*m_Input, StoredManager(swapped, {odd}), swapped);
        ASSERT_EQ(m_Input->GetAxes().size(), 1u);
        const InputAxis& axis = m_Input->GetAxes()[0];
        EXPECT_EQ(axis.negativeButton, kNoKeyCode);
        EXPECT_EQ(axis.positiveButton, kNoKeyCode);
        EXPECT_EQ(axis.altNegativeButton, kNoKeyCode);
        EXPECT_EQ(axis.altPositiveButton, kNoKeyCode);
    }
    // The unknown text is not kept: a read followed by a write turns the four names into empty
    // ones, while the other fields come back unchanged.
    StoredAxis empty = odd;
    empty.negative = empty.positive = empty.altNegative = empty.altPositive = "";
    EXPECT_EQ(Write(*m_Input), StoredManager(false, {empty}));
    // None of them turns into a held key.
    m_Input->SetKeyState(kNoKeyCode, true);
    m_Input->ProcessJoysticks();
    EXPECT_EQ(m_Input->GetAxisRaw("Thrust"), 0.0f);
}

namespace {

// An older layout: version 1 of the manager, an axis without the descriptive names, dead zone or joystick.
struct OldAxis {
    std::string m_Name;
    std::string positiveButton;
    float sensitivity = 0.0f;
    SInt32 type = 0;
    // The same type name as the current axis has, so the stored tree differs from the current one
    // in its fields and version, not in the type.
    static const char* GetTypeString() { return "InputAxis"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(positiveButton, "positiveButton");
        transfer.Transfer(sensitivity, "sensitivity");
        transfer.Transfer(type, "type");
    }
};

struct OldInputManager {
    SInt32 version = 1;
    std::vector<OldAxis> m_Axes;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 1 is what the tree reports when nothing is declared, which the test asserts
        // before its read.
        if (version != 1)
            transfer.DeclareVersion(version);
        transfer.Transfer(m_Axes, "m_Axes");
    }
};

// Runs the same Transfer twice, first to build the tree and then to write the bytes, so both
// describe one layout. The results go out by reference because ASSERT_TRUE needs a function
// returning void; its failure ends Store but not the test that called it.
void Store(OldInputManager& old, TypeTree& tree, std::vector<UInt8>& bytes)
{
    {
        TypeTreeTransfer declare(tree, 0, nullptr, 0);
        declare.TransferRoot(old, "InputManager");
    }
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0, -2);
    transfer.GetCache().Attach(writer);
    transfer.TransferRoot(old, "InputManager");
    ASSERT_TRUE(transfer.GetCache().CompleteWriting());
}

}  // namespace

TEST_F(InputManagerTransferTest, VersionOneDataGainsSubmitAndCancelAndMissingFieldsKeepDefaults)
{
    OldInputManager old;
    old.m_Axes = {{"Throttle", "page up", 2.0f, 0}, {"Submit", "tab", 1.0f, 0}};
    TypeTree tree;
    std::vector<UInt8> bytes;
    Store(old, tree, bytes);
    ASSERT_EQ(tree.Root().GetNode().m_Version, 1);

    ReadChecked(*m_Input, bytes, tree);
    const InputAxes& axes = m_Input->GetAxes();
    // Two stored axes plus three appended ones, "Submit" twice and "Cancel" once; the other 16
    // defaults are gone.
    ASSERT_EQ(axes.size(), 5u);
    EXPECT_EQ(axes[0].m_Name, "Throttle");
    // By the key table, 280 is "page up"; further down, 9 is "tab", 13 is "return", 271 is "enter"
    // and 32 is "space".
    EXPECT_EQ(axes[0].positiveButton, 280);
    EXPECT_EQ(axes[0].sensitivity, 2.0f);
    EXPECT_EQ(axes[1].m_Name, "Submit");
    EXPECT_EQ(axes[1].positiveButton, 9);
    // Appended even though a "Submit" axis was stored.
    EXPECT_EQ(axes[2].m_Name, "Submit");
    EXPECT_EQ(axes[2].positiveButton, 13);
    EXPECT_EQ(axes[3].m_Name, "Submit");
    EXPECT_EQ(axes[3].positiveButton, 271);
    EXPECT_EQ(axes[3].altPositiveButton, 32);
    EXPECT_EQ(axes[4].m_Name, "Cancel");
    EXPECT_EQ(axes[4].altPositiveButton, 331);

    // Fields the old data lacks keep what the axes held: the first two are the default axes read over, so
    // "Throttle" keeps the "Horizontal" keys' negative button, dead zone and gravity.
    EXPECT_EQ(axes[0].negativeButton, KeyCodeForName("left"));
    EXPECT_EQ(axes[0].gravity, 3.0f);
    EXPECT_EQ(axes[0].dead, 0.001f);
    EXPECT_EQ(axes[0].joyNum, 0);

    // Version 2 data: no axes appended.
    OldInputManager current;
    current.version = 2;
    current.m_Axes = {{"Only", "x", 1.0f, 0}};
    TypeTree currentTree;
    std::vector<UInt8> currentBytes;
    Store(current, currentTree, currentBytes);
    InputManager& fresh = *MakeManager();
    // With the list empty, the read has to construct the axis, so the missing fields cannot come
    // from a default axis, as they do for "Throttle" above.
    fresh.GetAxes().clear();
    ReadChecked(fresh, currentBytes, currentTree);
    ASSERT_EQ(fresh.GetAxes().size(), 1u);
    EXPECT_EQ(fresh.GetAxes()[0].positiveButton, 120);
    // A new axis starts from the constructor's defaults for what is not stored.
    EXPECT_EQ(fresh.GetAxes()[0].dead, 0.001f);
    EXPECT_EQ(fresh.GetAxes()[0].gravity, 0.0f);
    EXPECT_EQ(fresh.GetAxes()[0].descriptiveName, "");
}

TEST_F(InputManagerTransferTest, DamagedCountIsRefusedWithoutAHugeList)
{
    std::vector<UInt8> bytes = StoredManager(false, {kThrust});
    // This is 2147483632, still positive as a signed count, so a check for negative counts alone
    // would not stop it.
    const UInt32 huge = 0x7FFFFFF0u;
    memcpy(&bytes[0], &huge, 4);
    LogCapture log;
    Read(*m_Input, bytes, false);
    EXPECT_NE(log.Stop().find("is corrupted"), std::string::npos);
    // The bytes behind the count hold one axis, so no more than that may remain in the list.
    EXPECT_LE(m_Input->GetAxes().size(), 1u);

    // A stream cut inside the axis: no crash, the manager stays usable.
    std::vector<UInt8> cut = StoredManager(false, {kThrust});
    // 20 bytes end inside the second string: 4 for the count, 12 for "Thrust" (length 4, text 6,
    // padding 2) and 4 for the length of "Forward", whose text is missing.
    cut.resize(20);
    LogCapture cutLog;
    Read(*m_Input, cut, false);
    EXPECT_NE(cutLog.Stop().find("is corrupted"), std::string::npos);
    m_Input->ProcessJoysticks();
    m_Input->GetAxis("Thrust");
}

TEST_F(InputManagerTransferTest, RemapVisitsNothing)
{
    // An axis stores texts, numbers and bools but no reference to another object, so a remap has
    // nothing to visit, and the default list must keep its size.
    EXPECT_EQ(ObjectTest::CountRemapVisits(*m_Input), 0);
    EXPECT_EQ(m_Input->GetAxes().size(), 18u);
}
