// A terrain's neighbours as scripts set them: each side reaches the component, null and destroyed terrains are
// none, and a destroyed terrain raises as a missing object does.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainManager.h"

#include <gtest/gtest.h>

namespace {

class TerrainBindings : public ModuleBindingsTest<&RegisterTerrainClasses> {
protected:
    // A terrain component on a game object of its own, and its script wrapper.
    VexilEngine::Terrain* MakeTerrainComponent(const char* name, Vexil::Terrain*& native)
    {
        native = Make<Vexil::Terrain>();
        native->Reset();
        MakeObject(name).AddComponentInternal(native);
        return static_cast<VexilEngine::Terrain*>(GetOrCreateScriptingObject(native));
    }
};

TEST_F(TerrainBindings, NeighboursReachTheTerrainSideBySide)
{
    Vexil::Terrain *centre = nullptr, *left = nullptr, *right = nullptr, *top = nullptr;
    VexilEngine::Terrain* centreScript = MakeTerrainComponent("Centre", centre);
    VexilEngine::Terrain* leftScript = MakeTerrainComponent("Left", left);
    VexilEngine::Terrain* rightScript = MakeTerrainComponent("Right", right);
    VexilEngine::Terrain* topScript = MakeTerrainComponent("Top", top);
    ASSERT_NE(centreScript, nullptr);

    centreScript->SetNeighbors(leftScript, rightScript, nullptr, topScript);
    EXPECT_EQ(centre->GetNeighbor(0), left);
    EXPECT_EQ(centre->GetNeighbor(1), right);
    EXPECT_EQ(centre->GetNeighbor(2), nullptr);
    EXPECT_EQ(centre->GetNeighbor(3), top);

    // A terrain destroyed before it is given is none; one destroyed after drops out of its neighbour's side.
    DestroyObjectImmediate(top);
    centreScript->SetNeighbors(rightScript, leftScript, topScript, nullptr);
    EXPECT_EQ(centre->GetNeighbor(0), right);
    EXPECT_EQ(centre->GetNeighbor(1), left);
    EXPECT_EQ(centre->GetNeighbor(2), nullptr);
    DestroyObjectImmediate(left);
    EXPECT_EQ(centre->GetNeighbor(1), nullptr);

    DestroyObjectImmediate(centre);
    EXPECT_EQ(RaisedText([&] {
                  centreScript->SetNeighbors(nullptr, rightScript, nullptr, nullptr);
              }).rfind("System.NullReferenceException", 0),
              0u);
}

}  // namespace
