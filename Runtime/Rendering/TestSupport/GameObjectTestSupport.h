#pragma once
// Game objects and cameras made by hand for the rendering tests that build their scenes without the scene graph.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"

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

// A camera at the depth, clearing by the flags to the colour over the normalized viewport, on a new game object
// of its own (as MakeTransformObject makes it), activated.
inline Camera& MakeCameraObject(std::vector<Vexil::GameObject*>& made, float depth, UInt32 clearFlags,
                                const ColorRGBAf& color, const Rectf& viewport = Rectf(0, 0, 1, 1))
{
    Vexil::GameObject& gameObject = MakeTransformObject(made);
    auto* camera = ObjectTest::MakeObject<Camera>();
    camera->SetDepth(depth);
    camera->SetClearFlags(clearFlags);
    camera->SetBackgroundColor(color);
    camera->SetNormalizedViewportRect(viewport);
    gameObject.AddComponentInternal(camera);
    gameObject.Activate();
    return *camera;
}

}  // namespace RenderingTest
