#pragma once
// The procedural tests' object system: the material, output and package classes registered for the test
// only, a log of every message with the instance ID it names, and makers of packages, outputs and materials.
#include "Platform/TextureKit/TextureKit.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Procedural/ProceduralLinking.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"

#include <cstdint>
#include <string>
#include <vector>

struct ProceduralLogged {
    std::string message;
    int32_t instanceID;
};
// Every message logged since the fixture's set-up (or the last clear).
extern std::vector<ProceduralLogged> s_Log;

class ProceduralTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TextureKitArchive* MakePackage(const std::vector<TextureKitGraph>& graphs);
    ProceduralTexture* MakeOutput(uint32_t graphUID);
    // A material of the graph with outputs and inputs of these UIDs, resolved.
    ProceduralMaterial* MakeMaterial(TextureKitArchive* package, const std::string& graph,
                                     const std::vector<uint32_t>& outputs, const std::vector<uint32_t>& inputs);
    bool Logs(const std::string& message) const;

    std::vector<ProceduralMaterial*> m_Materials;
};
