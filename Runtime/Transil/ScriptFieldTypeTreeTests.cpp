/*
 * Builds type trees for sample script classes and compares them, as text, with the layout that
 * stored trees rely on. The fixture's Generate runs the type-tree transfer over an instance, or
 * over a class alone, and Dump flattens the result to one line per node. One test compares a whole
 * dump, two look for fragments in a larger one, and the last checks that the dump is the same with
 * and without an instance. A failure here means that the declared format has changed, not just an
 * internal detail.
 */
#include "Runtime/Transil/TestSupport/ScriptFieldTestSupport.h"

#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <string>

namespace ScriptFieldTypeTreeTestsFile {

using namespace FieldTests;

namespace {

// One line per node: indentation by depth, name, type, byte size and meta flags in hex.
void Dump(TypeTreeCursor node, std::string& out)
{
    const TypeTreeNode& record = node.GetNode();
    char line[256];
    // The "%*s" with an empty string prints m_Depth * 2 spaces, so a node at depth 2 is indented
    // by four and the root by none. A byte size of -1 stands for a length that varies, as with
    // strings and vectors. snprintf cuts a line at 255 characters, newline included, so names in
    // the sample classes have to stay well below that.
    snprintf(line, sizeof(line), "%*s%s %s %d %x\n", int(record.m_Depth) * 2, "", node.GetName(), node.GetTypeName(),
             record.m_ByteSize, record.m_MetaFlag);
    out += line;
    // A node's line is written before those of its children, and siblings keep their order, so the
    // text follows the order of declaration.
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        Dump(child, out);
}

class ScriptFieldTypeTree : public ScriptFieldTest {
protected:
    // `className` only labels the root node; it is not used to look up a class. The class comes
    // from the object or, when that is null, from m_Class, which the test then has to set
    // beforehand.
    std::string Generate(ScriptingObjectPtr object, const char* className)
    {
        TypeTree tree;
        TypeTreeTransfer transfer(tree, 0, nullptr, 0);
        // The transfer of the instance declares the fields but no node around them, so the root is
        // opened here and closed before the tree is read.
        transfer.EnterField("Base", className, nullptr, 0);
        TransferScriptInstance(transfer, object, object != nullptr ? ScriptingObjectGetClass(object) : m_Class, nullptr,
                               Common(), &IsTestScriptImage);
        transfer.LeaveField();
        std::string out;
        Dump(tree.Root(), out);
        return out;
    }
    // Read only when Generate gets a null object.
    Transil::Class* m_Class = nullptr;
};

TEST_F(ScriptFieldTypeTree, PaddingClassDeclaresSizesFlagsAndAlignment)
{
    const std::string tree = Generate(New<Padding>(), "Padding");
    // The full text is compared, so an added, missing or reordered node fails as well. The
    // alignment shows as 4000 in the flags: on "m_Flag" and "m_Byte" themselves, on the "vector"
    // node of the 2-byte array, but on the inner "Array" of the string, whose own node has 8800
    // instead.
    EXPECT_EQ(tree,
              "Base Padding -1 8000\n"
              "  m_Flag UInt8 1 4900\n"
              "  m_Number int 4 800\n"
              "  m_Shorts vector -1 4800\n"
              "    Array Array -1 800\n"
              "      size int 4 800\n"
              "      data SInt16 2 800\n"
              "  m_Text string -1 8800\n"
              "    Array Array -1 4801\n"
              "      size int 4 801\n"
              "      data char 1 801\n"
              "  m_Byte UInt8 1 4800\n"
              "  m_Point Vector3f 12 200800\n"
              "    x float 4 200800\n"
              "    y float 4 200800\n"
              "    z float 4 200800\n")
        << tree;
}

TEST_F(ScriptFieldTypeTree, ReferencesArraysAndNestedClasses)
{
    const std::string tree = Generate(New<AllKinds>(), "AllKinds");
    // Sizes of the parents are the sums of their children: 4 + 8 = 12 for a PPtr, 16 * 4 = 64 for
    // the matrix, 2 * 12 = 24 for the bounds. As soon as a string or array is inside, the size is
    // -1, as with Item.
    const char* const expected[] = {
        "  m_Char UInt16 2 2004800\n",
        "  m_Engine PPtr<$EngineObject> 12 800\n    m_FileID int 4 801\n    m_PathID SInt64 8 801\n",
        "  m_Script PPtr<$OtherScript> 12 800\n",
        "  m_Color32 ColorRGBA 4 800\n    rgba unsigned int 4 801\n",
        "  m_Layers BitField 4 800\n    m_Bits unsigned int 4 400801\n",
        "  m_Matrix Matrix4x4f 64 800\n    e00 float 4 800\n    e01 float 4 800\n",
        "  m_Bounds AABB 24 800\n    m_Center Vector3f 12 200800\n",
        "  m_Pair Pair 8 800\n    a int 4 800\n    b float 4 800\n",
        "  m_Item Item -1 8800\n    m_Id int 4 800\n    m_Label string -1 8800\n",
        // Byte arrays align after "Array" and after "vector".
        "  m_Bytes vector -1 c800\n    Array Array -1 4800\n      size int 4 800\n      data UInt8 1 800\n",
        "  m_Ints vector -1 800\n    Array Array -1 800\n      size int 4 800\n      data int 4 800\n",
        "  m_Strings vector -1 8800\n    Array Array -1 8800\n      size int 4 800\n      data string -1 8800\n",
        // A List of a nested class: typed by the element class, one "Generic Transil" element.
        "  m_ItemList Item -1 8800\n    Array Array -1 8800\n      size int 4 800\n      data Generic Transil -1 8800\n"
        "        m_Id int 4 800\n        m_Label string -1 8800\n",
        "  m_EngineList vector -1 800\n    Array Array -1 800\n      size int 4 800\n      data PPtr<$EngineObject> 12 "
        "800\n",
    };
    // Each fragment is searched for on its own, so the order of the fragments among each other is
    // not checked, while the lines within one fragment have to follow each other exactly.
    for (const char* part : expected)
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\nin\n" << tree;
}

// Engine-class fields declare their native value's layout under the field's name; arrays of them a "vector"
// of one such "data" element. The style's name aligns twice (after its characters and after the node), its
// bools after "m_RichText" and "m_StretchHeight".
TEST_F(ScriptFieldTypeTree, EngineClassFieldsDeclareTheirNativeLayouts)
{
    const std::string tree = Generate(New<AllKinds>(), "AllKinds");
    // The fixed sizes can be added up by hand: a Keyframe is four floats, 16 bytes; a
    // GUIStyleState is a 12-byte PPtr and a 16-byte color, 28; the gradient is 8 * 4 for the keys,
    // 8 * 2 for each of the two sets of times and two count bytes, 66.
    const char* const expected[] = {
        "  m_Curve AnimationCurve -1 800\n    m_Curve vector -1 801\n      Array Array -1 801\n        size int 4 801\n"
        "        data Keyframe 16 801\n          time float 4 801\n          value float 4 801\n"
        "          inSlope float 4 801\n          outSlope float 4 801\n"
        "    m_PreInfinity int 4 801\n    m_PostInfinity int 4 801\n",
        "  m_Gradient GradientNEW 66 8800\n    key0 ColorRGBA 4 801\n      rgba unsigned int 4 801\n",
        "    ctime0 UInt16 2 801\n",
        "    atime7 UInt16 2 801\n    m_NumColorKeys UInt8 1 801\n    m_NumAlphaKeys UInt8 1 4801\n",
        "  m_Offset RectOffset 16 800\n    m_Left int 4 800\n    m_Right int 4 800\n    m_Top int 4 800\n"
        "    m_Bottom int 4 800\n",
        "  m_Style GUIStyle -1 8800\n    m_Name string -1 c800\n      Array Array -1 4801\n        size int 4 801\n"
        "        data char 1 801\n    m_Normal GUIStyleState 28 800\n      m_Background PPtr<Texture2D> 12 800\n"
        "        m_FileID int 4 801\n        m_PathID SInt64 8 801\n      m_TextColor ColorRGBA 16 800\n"
        "        r float 4 800\n        g float 4 800\n        b float 4 800\n        a float 4 800\n"
        "    m_Hover GUIStyleState 28 800\n",
        "    m_OnFocused GUIStyleState 28 800\n",
        "    m_Overflow RectOffset 16 800\n      m_Left int 4 800\n",
        "    m_Font PPtr<Font> 12 800\n      m_FileID int 4 801\n      m_PathID SInt64 8 801\n"
        "    m_FontSize int 4 800\n    m_FontStyle int 4 800\n    m_Alignment int 4 800\n"
        "    m_WordWrap bool 1 800\n    m_RichText bool 1 4800\n    m_TextClipping int 4 800\n"
        "    m_ImagePosition int 4 800\n    m_ContentOffset Vector2f 8 200800\n      x float 4 200800\n"
        "      y float 4 200800\n    m_FixedWidth float 4 800\n    m_FixedHeight float 4 800\n"
        "    m_StretchWidth bool 1 800\n    m_StretchHeight bool 1 4800\n",
        "  m_Curves vector -1 800\n    Array Array -1 800\n      size int 4 800\n      data AnimationCurve -1 800\n",
        "  m_Gradients vector -1 8800\n    Array Array -1 8800\n      size int 4 800\n      data GradientNEW 66 8800\n",
        "  m_Offsets vector -1 800\n    Array Array -1 800\n      size int 4 800\n      data RectOffset 16 800\n",
        "  m_Styles vector -1 8800\n    Array Array -1 8800\n      size int 4 800\n      data GUIStyle -1 8800\n"
        "        m_Name string -1 c800\n",
        "  m_StyleList vector -1 8800\n    Array Array -1 8800\n      size int 4 800\n      data GUIStyle -1 8800\n",
    };
    for (const char* part : expected)
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\nin\n" << tree;
}

// Without an instance every node is still declared; nested objects are throw-away ones.
TEST_F(ScriptFieldTypeTree, DeclaredWithoutInstance)
{
    // Has to be set before the call with null, which has no object to take the class from.
    m_Class = ClassOf<AllKinds>();
    const std::string without = Generate(nullptr, "AllKinds");
    const std::string with = Generate(New<AllKinds>(), "AllKinds");
    // The dump holds names, types, sizes and flags but no offsets, so the comparison covers the
    // layout and not the addresses, which are missing without an instance.
    EXPECT_EQ(without, with);
}

}  // namespace

}  // namespace ScriptFieldTypeTreeTestsFile
