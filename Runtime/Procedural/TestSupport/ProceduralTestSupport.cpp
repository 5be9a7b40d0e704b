#include "Runtime/Procedural/TestSupport/ProceduralTestSupport.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/ShaderAssetsRegistration.h"

std::vector<ProceduralLogged> s_Log;

void ProceduralTest::SetUp()
{
    ObjectTest::ObjectSystemTest::SetUp();
    InitializeDefaultResourceRegistry();
    RegisterShaderAssetClassLifecycles();
    SetClassLifecycleCallbacks(ProceduralMaterial::kClassID, &ProceduralMaterial::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(ProceduralTexture::kClassID, &ProceduralTexture::RegisterClass, nullptr, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(TextureKitArchive::kClassID, &TextureKitArchive::RegisterClass, nullptr, nullptr,
                               nullptr);
    InitializeClassRegistry();
    InstallShaderAssetHooks();
    s_Log.clear();
    SetLogPreprocessor([](const std::string& message, std::string&, std::string&, int, std::string&, int&, int32_t,
                          int32_t instanceID) {
        s_Log.push_back({message, instanceID});
    });
    TextureKitClearFailures();
}

void ProceduralTest::TearDown()
{
    // The object system's clean-up leaves materials: the test's objects go here, materials first.
    for (int classID : {ProceduralMaterial::kClassID, ProceduralTexture::kClassID, TextureKitArchive::kClassID}) {
        std::vector<Object*> objects;
        FindObjectsOfType(classID, &objects, false);
        for (Object* object : objects)
            DeleteObject(object);
    }
    TextureKitClearFailures();
    EXPECT_EQ(TextureKitLiveObjectCount(), 0);
    SetLogPreprocessor(nullptr);
    ObjectTest::ObjectSystemTest::TearDown();
    CleanupDefaultResourceRegistry();
}

TextureKitArchive* ProceduralTest::MakePackage(const std::vector<TextureKitGraph>& graphs)
{
    TextureKitArchive* package = static_cast<TextureKitArchive*>(
        CreateObjectFromClassID(TextureKitArchive::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    package->GetAssembly() = TextureKitBuildAssembly(graphs);
    return package;
}

ProceduralTexture* ProceduralTest::MakeOutput(uint32_t graphUID)
{
    ProceduralTexture* texture = ProceduralTexture::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    texture->SetTextureKitTextureUID(uint64_t(graphUID) << 32 | graphUID);
    return texture;
}

ProceduralMaterial* ProceduralTest::MakeMaterial(TextureKitArchive* package, const std::string& graph,
                                                 const std::vector<uint32_t>& outputs,
                                                 const std::vector<uint32_t>& inputs)
{
    ProceduralMaterial* material = ProceduralMaterial::CreateFromCode(kInstantiateAwakeFromLoad, kMemBaseObject);
    material->SetPackage(package);
    material->SetPrototypeName(graph);
    for (uint32_t uid : outputs)
        material->GetTextureReferences().push_back(PPtr<ProceduralTexture>(MakeOutput(uid)));
    for (size_t i = 0; i < inputs.size(); ++i) {
        TextureKitInput input;
        input.name = "input" + std::to_string(i);
        input.internalIdentifier = inputs[i];
        material->GetInputs().push_back(input);
    }
    material->SetFlags(0);
    material->ResolveReferences();
    m_Materials.push_back(material);
    return material;
}

bool ProceduralTest::Logs(const std::string& message) const
{
    for (const ProceduralLogged& entry : s_Log)
        if (entry.message == message)
            return true;
    return false;
}
