// The graphics settings as stored: version 3 and its fields in order, a binary round trip of every field, and
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
// the context reset that touches only the modes.
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Rendering/GraphicsSettings.h"
#include "Runtime/Rendering/TestSupport/CameraTestSupport.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "TestSupport/LogCapture.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Adds the settings class to those the camera fixture registers. Objects from Make() belong to the
// test, which deletes them itself.
class GraphicsSettingsTest : public CameraTest::CameraFixture {
protected:
    void RegisterClasses() override { RegisterGraphicsSettingsClassLifecycle(); }
    static GraphicsSettings* Make()
    {
        return static_cast<GraphicsSettings*>(
            CreateObjectFromClassID(GraphicsSettings::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault));
    }
};

// The tree is generated from Transfer, so a field that is renamed, retyped or moved there fails
// here before it can silently change the stored layout.
TEST_F(GraphicsSettingsTest, TheTypeTreeHoldsVersionThreeAndTheFieldsInOrder)
{
    GraphicsSettings* settings = Make();
    TypeTree tree;
    GenerateTypeTreeForObject(*settings, tree, 0);
    const TypeTreeCursor root = tree.Root();
    EXPECT_STREQ(root.GetTypeName(), "GraphicsSettings");
    EXPECT_EQ(root.GetNode().m_Version, 3);
    // Paths go through the nodes of a vector: the vector itself, its "Array" and the element
    // "data". The last type name comes from the class string "ShaderVariantCollection" and not
    // from the name of the C++ struct that supplies it.
    const struct {
        const char* path;
        const char* type;
    } kFields[] = {
        {"m_Deferred", "BuiltinShaderSettings"},
        {"m_Deferred.m_Mode", "int"},
        {"m_Deferred.m_Shader", "PPtr<Shader>"},
        {"m_LegacyDeferred", "BuiltinShaderSettings"},
        {"m_LegacyDeferred.m_Mode", "int"},
        {"m_LegacyDeferred.m_Shader", "PPtr<Shader>"},
        {"m_AlwaysIncludedShaders", "vector"},
        {"m_AlwaysIncludedShaders.Array", "Array"},
        {"m_AlwaysIncludedShaders.Array.data", "PPtr<Shader>"},
        {"m_PreloadedShaders", "vector"},
        {"m_PreloadedShaders.Array.data", "PPtr<ShaderVariantCollection>"},
    };
    for (const auto& field : kFields) {
        SCOPED_TRACE(field.path);
        const TypeTreeCursor node = root.FindByPath(field.path);
        // Stops the test at a missing node, since the type name is read from it next.
        ASSERT_FALSE(node.IsNull());
        EXPECT_STREQ(node.GetTypeName(), field.type);
    }
    // The children of a node in stored order.
    auto names = [](const TypeTreeCursor& parent) {
        std::vector<std::string> list;
        for (TypeTreeCursor child = parent.FirstChild(); !child.IsNull(); child = child.NextSibling())
            list.push_back(child.GetName());
        return list;
    };
    // A lookup by path succeeds wherever a field stands, so the order needs this walk over the
    // siblings. Comparing the whole list also shows that the base class adds no child of its own
    // ahead of the four fields.
    EXPECT_EQ(names(root), (std::vector<std::string>{"m_Deferred", "m_LegacyDeferred", "m_AlwaysIncludedShaders",
                                                     "m_PreloadedShaders"}));
    EXPECT_EQ(names(root.FindByPath("m_LegacyDeferred")), (std::vector<std::string>{"m_Mode", "m_Shader"}));
    DeleteObject(settings);
}

TEST_F(GraphicsSettingsTest, AWrittenFileReadsBackEveryFieldAndTheContextResetOnlyTouchesTheModes)
{
    GraphicsSettings* written = Make();
    // Both values differ from the default of 1 and from each other, so a mode that is not read
    // back, or is read into the wrong path's settings, shows up.
    written->m_Deferred.mode = 2;
    written->m_LegacyDeferred.mode = 0;
    // The entries are null references. The different lengths, 3 and 2, tell the two lists apart,
    // and the lengths are all that is compared later.
    written->m_AlwaysIncludedShaders.resize(3);
    written->m_PreloadedShaders.resize(2);
    SerializedFileBuilder builder;
    // The 1 is the object's identifier in the file; LoadObjectData below asks for the same one.
    builder.AddObject(*written, 1);
    std::vector<UInt8> bytes;
    ASSERT_TRUE(builder.WriteToMemory(bytes));
    std::string refusal;
    SerializedObjectFile* file = SerializedFileTest::OpenFromMemory(bytes, 0, &refusal);
    ASSERT_NE(file, nullptr) << refusal;
    GraphicsSettings* read = Make();
    // Capturing starts before the load, so any message logged while reading fails the test.
    LogCapture log;
    file->LoadObjectData(1, kSerializedLoadOnMainThread, true, *read);
    EXPECT_EQ(log.Stop(), "");
    EXPECT_EQ(read->m_Deferred.mode, 2);
    EXPECT_EQ(read->m_LegacyDeferred.mode, 0);
    EXPECT_EQ(read->m_AlwaysIncludedShaders.size(), 3u);
    EXPECT_EQ(read->m_PreloadedShaders.size(), 2u);

    // The modes are 2 and 0 at this point, so finding 1 in both proves that the reset wrote them,
    // while the list lengths must survive it.
    read->ResetFromContext();
    EXPECT_EQ(read->m_Deferred.mode, 1);
    EXPECT_EQ(read->m_LegacyDeferred.mode, 1);
    EXPECT_EQ(read->m_AlwaysIncludedShaders.size(), 3u);
    EXPECT_EQ(read->m_PreloadedShaders.size(), 2u);
    file->Release();
    DeleteObject(read);
    DeleteObject(written);
}

}  // namespace
