#pragma once
// Game objects made by hand for the rendering tests that build their scenes without the scene graph.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <vector>

namespace RenderingTest {

// A new game object holding a reset transform and nothing else, not yet active, listed in made (the fixture
// deletes what it lists at tear-down).
inline Vexil::GameObject& MakeTransformObject(std::vector<Vexil::GameObject*>& made)
{
    auto* gameObject = ObjectTest::MakeObject<Vexil::GameObject>();
    auto* transform = ObjectTest::MakeObject<Transform>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    made.push_back(gameObject);
    return *gameObject;
}

}  // namespace RenderingTest
