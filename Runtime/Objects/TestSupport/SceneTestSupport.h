#pragma once
// Test-only components that record what the scene graph does to them, and a fixture with the scene-graph
// classes registered, the message tables built and the active lists created.
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <string>
#include <vector>

namespace SceneTest {

constexpr int kRecorderClassID = 293;
// Joins the rigid bodies' awake group, which wakes before the ordinary components'.
constexpr int kBodyClassID = 54;

// Records its awake calls, its deactivations and every scene message it receives as "what name value".
class RecorderComponent : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(RecorderComponent, Vexil::Component)
public:
    RecorderComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int operation) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Set: its Deactivate activates its own game object again (a nested activation).
    bool m_ActivateOnDeactivate = false;
};

OBJECT_TEST_PLAIN_CLASS(BodyComponent, RecorderComponent)

extern std::vector<std::string> g_Trace;
// Called by every recorder's Deactivate when set.
extern void (*g_OnDeactivate)(RecorderComponent& recorder);

// A new game object named `name` whose first component is a new, reset transform of class T (Transform or a
// subclass); neither activated nor parented.
template <class T = Transform>
Vexil::GameObject& MakeGameObjectWithTransform(const char* name)
{
    Vexil::GameObject* gameObject = ObjectTest::MakeObject<Vexil::GameObject>();
    gameObject->SetName(name);
    T* transform = ObjectTest::MakeObject<T>();
    transform->Reset();
    gameObject->AddComponentInternal(transform);
    return *gameObject;
}

class SceneGraphTest : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A game object with a reset Transform, optionally a recorder, under the parent (local values kept);
    // active when asked. Deleted at tear-down.
    Vexil::GameObject& MakeGameObject(const char* name, Vexil::GameObject* parent = nullptr, bool active = true,
                                      bool recorder = true);
    static Transform& TransformOf(Vexil::GameObject& gameObject) { return *gameObject.FindTransform(); }
    // Deletes the object and its components, unlinked from every hierarchy (no messages).
    static void DeleteGameObject(Vexil::GameObject& gameObject);

    std::vector<Vexil::GameObject*> m_Made;
};

}  // namespace SceneTest
