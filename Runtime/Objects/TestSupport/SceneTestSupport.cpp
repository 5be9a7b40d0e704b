/*
 * Builds the scene-graph test fixture and turns what happens to a recorder into lines of text.
 * Message handlers and the recorder's overrides append to one shared g_Trace, so a test can
 * compare the exact order of events. The fixture's set-up has to register the handlers before the
 * message table is built. Objects made through the fixture are kept in m_Made and deleted at
 * tear-down.
 */
#include "Runtime/Objects/TestSupport/SceneTestSupport.h"

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <algorithm>

namespace SceneTest {

std::vector<std::string> g_Trace;
void (*g_OnDeactivate)(RecorderComponent& recorder) = nullptr;

namespace {
std::string NameOf(Object* receiver) { return receiver->GetName(); }

// Leaves no trailing space without a value: a receiver named "Arm" gives "parent Arm", and with
// the value 43 "changed Arm 43".
void Record(const char* what, Object* receiver, const std::string& value)
{
    g_Trace.push_back(std::string(what) + " " + NameOf(receiver) + (value.empty() ? "" : " " + value));
}

void OnChanged(Object* r, int, MessageData& d) { Record("changed", r, std::to_string(d.GetInt())); }
void OnBeforeParent(Object* r, int, MessageData&) { Record("before-parent", r, ""); }
void OnParent(Object* r, int, MessageData&) { Record("parent", r, ""); }
void OnChildren(Object* r, int, MessageData&) { Record("children", r, ""); }
void OnLayers(Object* r, int, MessageData&) { Record("layers", r, ""); }
void OnAdded(Object* r, int, MessageData& d) { Record("added", r, d.GetObject()->GetClassName()); }
void OnRemoved(Object* r, int, MessageData& d) { Record("removed", r, d.GetObject()->GetClassName()); }

// Runs as the class's initialise callback, hence after InitializeMessageHandlers and before
// BuildMessageHandlerTable.
void InitializeRecorder()
{
    const int id = kRecorderClassID;
    RegisterMessageHandler(id, kOnTransformChanged, OnChanged, kMessageParameterInt);
    RegisterMessageHandler(id, kOnBeforeTransformParentChanged, OnBeforeParent, 0);
    RegisterMessageHandler(id, kOnTransformParentChanged, OnParent, 0);
    RegisterMessageHandler(id, kOnTransformChildrenChanged, OnChildren, 0);
    RegisterMessageHandler(id, kOnLayersChanged, OnLayers, 0);
    RegisterMessageHandler(id, kOnDidAddComponent, OnAdded, Vexil::Component::GetClassIDStatic());
    RegisterMessageHandler(id, kOnDidRemoveComponent, OnRemoved, Vexil::Component::GetClassIDStatic());
}
}  // namespace

void RecorderComponent::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    g_Trace.push_back(std::string("awake ") + GetClassName() + " " + GetName() + " " + std::to_string(awakeMode));
}

void RecorderComponent::Deactivate(int operation)
{
    // Traced before the hook and the nested activation, so whatever these record comes after this
    // line.
    g_Trace.push_back(std::string("deactivate ") + GetName() + " " + std::to_string(operation));
    if (g_OnDeactivate != nullptr)
        g_OnDeactivate(*this);
    if (m_ActivateOnDeactivate && m_GameObject != nullptr)
        m_GameObject->Activate();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(RecorderComponent, kRecorderClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(BodyComponent, kBodyClassID, false)

void SceneGraphTest::SetUp()
{
    ObjectSystemTest::SetUp();
    g_Trace.clear();
    RegisterSceneGraphClassLifecycles();
    SetClassLifecycleCallbacks(kRecorderClassID, &RecorderComponent::RegisterClass, &InitializeRecorder, nullptr,
                               nullptr);
    SetClassLifecycleCallbacks(kBodyClassID, &BodyComponent::RegisterClass, nullptr, nullptr, nullptr);
    // The registry is built from the callbacks set above, so a class registered after this point
    // would miss it. The handler table comes last because the initialise callbacks add to it.
    InitializeClassRegistry();
    InitializeMessageHandlers();
    RunClassInitializeCallbacks();
    RunClassPostInitializeCallbacks();
    BuildMessageHandlerTable();
}

void SceneGraphTest::TearDown()
{
    // Parents come before their children here. That works because DeleteGameObject first unlinks
    // the transform from both sides. Each entry must be live or null.
    for (Vexil::GameObject* gameObject : m_Made) {
        if (gameObject != nullptr)
            DeleteGameObject(*gameObject);
    }
    m_Made.clear();
    ObjectSystemTest::TearDown();
}

Vexil::GameObject& SceneGraphTest::MakeGameObject(const char* name, Vexil::GameObject* parent, bool active,
                                                  bool recorder)
{
    Vexil::GameObject& gameObject = MakeGameObjectWithTransform(name);
    if (recorder)
        gameObject.AddComponentInternal(Make<RecorderComponent>());
    // Parented before activation and without transform messages, so the recorder traces no parent
    // change for the set-up itself.
    if (parent != nullptr)
        TransformOf(gameObject).SetParent(parent->FindTransform(), kDisableTransformMessage);
    if (active)
        gameObject.Activate();
    m_Made.push_back(&gameObject);
    return gameObject;
}

void SceneGraphTest::DeleteGameObject(Vexil::GameObject& gameObject)
{
    ObjectTest::UnlinkTransform(gameObject);
    gameObject.WillDestroyGameObject();
    ObjectTest::DeleteGameObjectWithComponents(gameObject);
}

}  // namespace SceneTest
