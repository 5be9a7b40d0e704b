/*
 * Tests how shaders, script mappers and program texts survive being written and read back. Objects
 * are written to bytes together with a type tree, swapped where the read kind asks for it, and
 * read into fresh objects that are compared with the originals. Type tree layouts are compared as
 * text, which pins field names, types and order. Further tests cover the remapping of references,
 * the option that leaves out the shader map, and whole serialized files.
 */
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Persistence/TestSupport/SerializedFileInMemory.h"
#include "Runtime/Persistence/SerializedFile.h"
#include "Runtime/Serialization/TestSupport/SerializationTestSupport.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/ShaderAssets/CGProgram.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestSupport.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using SerializationTest::ReadKind;

// The tree's nodes in pre-order as "name:type ".
void AppendLayout(TypeTreeCursor node, std::string& layout)
{
    // A node is added before its children, so a reference reads as "data:PPtr<Shader> m_FileID:int
    // m_PathID:SInt64 ". Depth is not marked; only the order shows the nesting.
    layout += std::string(node.GetName()) + ":" + node.GetTypeName() + " ";
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        AppendLayout(child, layout);
}

std::string Layout(const TypeTree& tree)
{
    std::string layout;
    AppendLayout(tree.Root(), layout);
    return layout;
}

// Objects made here go into m_Made, which leaves their deletion to the base fixture, even when an
// assertion ends a test early.
class ShaderTransferTest : public ShaderAssetsTest::Test {
protected:
    template <class T>
    T* Make()
    {
        // Creates an empty object with no script or parse, ready to be filled by hand or by a
        // read.
        T* object =
            static_cast<T*>(CreateObjectFromClassID(T::GetClassIDStatic(), 0, kMemShader, kCreateObjectDefault));
        m_Made.push_back(object);
        return object;
    }
    // Bytes of the object in the read kind's byte order, with the type tree they were written under.
    template <class T>
    std::vector<UInt8> Write(T& object, ReadKind kind, TypeTree& tree, UInt32 flags = 0)
    {
        std::vector<UInt8> bytes = SerializationTest::WriteToBytes(object, T::GetClassStringStatic(), flags);
        // The tree must be generated with the same flags as the bytes: swapping walks the bytes by
        // the tree, so a field present in only one of them would shift the fields after it.
        SerializationTest::GenerateTypeTree(object, T::GetClassStringStatic(), tree, flags);
        if (SerializationTest::IsSwappedKind(kind))
            SerializationTest::SwapBytesByTypeTree(tree, bytes);
        return bytes;
    }
    // Reduces references to their IDs, so tests can compare ones that name no existing object,
    // such as 1234 and -56.
    static std::vector<SInt32> IDs(const std::vector<PPtr<Shader>>& references)
    {
        std::vector<SInt32> ids;
        for (const PPtr<Shader>& reference : references)
            ids.push_back(reference.GetInstanceID());
        return ids;
    }
};

TEST_F(ShaderTransferTest, ShadersReadBackInEveryKindAndAreAlwaysWrittenBaked)
{
    Shader* shader = Make<Shader>();
    shader->AssignScript("Shader \"X\" { SubShader { Pass { } } }");
    shader->SetName("saved name");
    shader->GetDependencies() = {PPtr<Shader>::FromInstanceID(1234), PPtr<Shader>::FromInstanceID(-56)};
    // The source object is not baked, so the 1 found in the bytes below comes from the writing and
    // not from the object's own state.
    ASSERT_FALSE(shader->IsBaked());
    for (ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        TypeTree tree;
        const std::vector<UInt8> bytes = Write(*shader, kind, tree);
        // The last field is the flag, then padding to 4.
        ASSERT_GE(bytes.size(), 4u);
        // The flag takes one byte and three bytes of padding follow, so it sits fourth from the
        // end: in 60 bytes, at index 56.
        EXPECT_EQ(bytes[bytes.size() - 4], 1);
        // A new object for each kind, so nothing left from an earlier read can make a check pass.
        Shader* read = Make<Shader>();
        EXPECT_EQ(SerializationTest::ReadWithKind(kind, *read, "Shader", bytes, tree), "");
        EXPECT_EQ(std::string(read->GetScript().c_str()), shader->GetScript().c_str());
        EXPECT_EQ(IDs(read->GetDependencies()), IDs(shader->GetDependencies()));
        EXPECT_TRUE(read->IsBaked());
    }
    // The type tree names the two fields in order, after the text asset's.
    TypeTree tree;
    SerializationTest::GenerateTypeTree(*shader, "Shader", tree);
    const std::string layout = Layout(tree);
    // Searched as a substring because the text asset's fields come first in the layout. A renamed,
    // retyped or reordered field breaks the match.
    EXPECT_NE(layout.find("m_Dependencies:vector Array:Array size:int data:PPtr<Shader> m_FileID:int m_PathID:SInt64 "
                          "m_ShaderIsBaked:bool"),
              std::string::npos)
        << layout;
}

TEST_F(ShaderTransferTest, TheRemapWalkVisitsEveryDependency)
{
    Shader* shader = Make<Shader>();
    shader->GetDependencies() = {PPtr<Shader>::FromInstanceID(10), PPtr<Shader>::FromInstanceID(20)};
    ScriptMapper* mapper = Make<ScriptMapper>();
    // A null shader is stored under ID 0, which gives the walk a mapper entry without the need for
    // a real shader.
    mapper->AddShader(reinterpret_cast<Shader*>(0), "ignored");  // instance 0
    // Maps 10 to 21, 20 to 41 and 0 to 1. The added 1 matters for the mapper: with doubling alone,
    // ID 0 would stay 0 and a skipped entry would look the same as a visited one.
    SerializationTest::RecordingIDFunctor doubling([](SInt32 id) { return id * 2 + 1; });
    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&doubling);
    shader->VirtualRedirectTransfer(remap);
    // Both entries changed and kept their order.
    EXPECT_EQ(IDs(shader->GetDependencies()), (std::vector<SInt32>{21, 41}));
    mapper->VirtualRedirectTransfer(remap);
    ASSERT_EQ(mapper->GetShaders().GetObjectToName().size(), 1u);
    // The mapper holds the reference twice, as a key in one map and as a value in the other. Both
    // must show the new ID, or lookups by name and by object would disagree.
    EXPECT_EQ(mapper->GetShaders().GetObjectToName().begin()->first, 1);
    EXPECT_EQ(mapper->GetShaders().GetNameToObject().begin()->second.GetInstanceID(), 1);
}

TEST_F(ShaderTransferTest, AReadScriptMapperFindsItsShadersAtOnce)
{
    Shader* diffuse = MakeShader("Shader \"Legacy Shaders/Diffuse\" { SubShader { Pass { } } }", false);
    Shader* other = MakeShader("Shader \"Other\" { SubShader { Pass { } } }", false);
    ScriptMapper* mapper = Make<ScriptMapper>();
    // The mapper is filled by hand with the full declared names; the short name "Diffuse" is never
    // added.
    mapper->AddShader(diffuse, "Legacy Shaders/Diffuse");
    mapper->AddShader(other, "Other");
    for (ReadKind kind : SerializationTest::kReadKinds) {
        SCOPED_TRACE(SerializationTest::ReadKindName(kind));
        TypeTree tree;
        const std::vector<UInt8> bytes = Write(*mapper, kind, tree);
        ScriptMapper* read = Make<ScriptMapper>();
        EXPECT_EQ(SerializationTest::ReadWithKind(kind, *read, "ScriptMapper", bytes, tree), "");
        // Works straight after the read. The layout below has only the object-to-name map, so the
        // name-to-object side has to be rebuilt from it while reading.
        EXPECT_EQ(read->ShaderByName("Other"), other);
        EXPECT_EQ(read->ShaderByName("Diffuse"), diffuse);  // through the legacy name
        EXPECT_EQ(read->GetShaders().GetObjectToName(), mapper->GetShaders().GetObjectToName());
    }
    TypeTree tree;
    SerializationTest::GenerateTypeTree(*mapper, "ScriptMapper", tree);
    const std::string layout = Layout(tree);
    // Pins the stored form: the map from shader to name, then the preload flag.
    EXPECT_NE(
        layout.find("m_Shaders:NameToObjectMap m_ObjectToName:map Array:Array size:int data:pair first:PPtr<Shader> "
                    "m_FileID:int m_PathID:SInt64 second:string Array:Array size:int data:char m_PreloadShaders:bool"),
        std::string::npos)
        << layout;
}

TEST_F(ShaderTransferTest, TheShaderMapIsSkippedUnderThePreloadOptionWithoutPreload)
{
    Shader* shader = MakeShader("Shader \"S\" { SubShader { Pass { } } }", false);
    ScriptMapper* mapper = Make<ScriptMapper>();
    mapper->AddShader(shader, "S");
    const UInt32 option = ScriptMapper::kShaderMapNeedsPreloadFlag;
    // The map is left out only when the option is set and preload is off. Without the option it is
    // written whatever the preload flag says, as the first case shows with preload off.
    const struct {
        UInt32 flags;
        bool preload;
        bool mapWritten;
    } cases[] = {{0, false, true}, {option, false, false}, {option, true, true}};
    for (const auto& c : cases) {
        // Set before writing, because the writer reads the flag to decide about the map and also
        // stores it.
        mapper->SetPreloadShaders(c.preload);
        const std::vector<UInt8> bytes = SerializationTest::WriteToBytes(*mapper, "ScriptMapper", c.flags);
        // The flag alone is one byte without padding.
        EXPECT_EQ(bytes.size() == 1u, !c.mapWritten) << c.flags << " " << c.preload;
        // The flag is the last byte with or without the map before it.
        EXPECT_EQ(bytes.back(), c.preload ? 1 : 0);
    }
}

// Serialized files of shaders, a script mapper and a program text, in both byte orders, with and without type
// trees, read back through the file reader. With VEXIL_SHADER_FUZZ_SEEDS naming a folder the files are also
// written there as seeds of the serialized-file fuzz target (Fuzz/Seeds/).
TEST_F(ShaderTransferTest, SerializedFilesReadBack)
{
    // Null when the variable is not set; the value is handed to WriteAndOpen for each form.
    const char* seeds = std::getenv("VEXIL_SHADER_FUZZ_SEEDS");
    for (const SerializedFileTest::SerializedFileForm& form : SerializedFileTest::SerializedFileForms("shaders")) {
        SCOPED_TRACE(form.name);
        Shader* shader = Make<Shader>();
        shader->AssignScript("Shader \"Seed\" { SubShader { Pass { } } Fallback \"Diffuse\" }");
        Shader* fallback = Make<Shader>();
        fallback->AssignScript("Shader \"Legacy Shaders/Diffuse\" { SubShader { Pass { } } }");
        // The scripts are only assigned here, so the reference to the fallback is added by hand.
        shader->GetDependencies().push_back(PPtr<Shader>(fallback));
        ScriptMapper* mapper = Make<ScriptMapper>();
        mapper->AddShader(shader, "Seed");
        CGProgram* program = Make<CGProgram>();
        program->AssignScript("program text");
        // The order sets the local IDs in the file, 1 for the shader up to 4 for the program, and
        // the positions used in read[] below. Change them together.
        Object* objects[] = {shader, fallback, mapper, program};

        SerializedFileBuilder builder(form.options);
        for (size_t i = 0; i < 4; ++i)
            builder.AddObject(*objects[i], SInt64(i + 1));
        std::vector<UInt8> bytes;
        SerializedObjectFile* file = SerializedFileTest::WriteAndOpen(builder, seeds, form.name, bytes);
        ASSERT_NE(file, nullptr);
        const std::vector<Object*> read = SerializedFileTest::ReadEachBack(*file, objects, kMemShader);
        // Handed to the fixture before the checks, so that a failed assertion further down still
        // leaves these objects to be deleted.
        m_Made.insert(m_Made.end(), read.begin(), read.end());
        const Shader& readShader = *static_cast<Shader*>(read[0]);
        EXPECT_STREQ(readShader.GetScript().c_str(), shader->GetScript().c_str());
        EXPECT_EQ(readShader.GetDependencies().size(), 1u);
        // The shader was never marked baked before it was written; the file makes it so.
        EXPECT_TRUE(readShader.IsBaked());
        const ScriptMapper& readMapper = *static_cast<ScriptMapper*>(read[2]);
        ASSERT_EQ(readMapper.GetShaders().GetObjectToName().size(), 1u);
        EXPECT_EQ(readMapper.GetShaders().GetObjectToName().begin()->second, "Seed");
        // This map is filled on reading, so the count shows that the rebuild also happens when
        // loading through a file.
        EXPECT_EQ(readMapper.GetShaders().GetNameToObject().count("Seed"), 1u);
        EXPECT_STREQ(static_cast<CGProgram*>(read[3])->GetScript().c_str(), "program text");
        // Each pass opens its own file, so it is released here, after the last check on what was
        // read from it.
        file->Release();
    }
}

}  // namespace
