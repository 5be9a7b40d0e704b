/*
 * Prepares the scene for renderer tests and records, as text, the visibility and cull messages
 * that a listener component receives. The set-up hands over the class callbacks before the base
 * fixture's set-up runs. The message handlers then append to one shared list, which is emptied
 * before and after each test.
 */
#include "Runtime/Renderers/TestSupport/RendererTestSupport.h"

#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Renderers/IntermediateRenderer.h"
#include "Runtime/Renderers/RenderersRegistration.h"

namespace RendererTest {

std::vector<std::string> g_Messages;

namespace {
// The receiver must be a VisibilityListener, which holds because the handlers are registered for
// that class ID only.
void Record(const char* what, Object* receiver)
{
    // Kept as a local copy so that the action may clear or grow the shared list without
    // invalidating the string it was given.
    const std::string message = std::string(what) + " " + receiver->GetName();
    g_Messages.push_back(message);
    VisibilityListener& listener = *static_cast<VisibilityListener*>(receiver);
    // Runs after the message is stored, so an action that reads the list finds its own message
    // last.
    if (listener.m_Action)
        listener.m_Action(message);
}

void InitializeListener()
{
    const int id = kVisibilityListenerClassID;
    RegisterMessageHandler(
        id, kOnBecameVisible, [](Object* r, int, MessageData&) { Record("visible", r); }, 0);
    RegisterMessageHandler(
        id, kOnBecameInvisible, [](Object* r, int, MessageData&) { Record("invisible", r); }, 0);
    RegisterMessageHandler(
        id, kOnWillRenderObject, [](Object* r, int, MessageData&) { Record("willrender", r); }, 0);
}
}  // namespace

VEXIL_IMPLEMENT_OBJECT_CLASS(TestRenderer, kTestRendererClassID, false)
VEXIL_IMPLEMENT_OBJECT_CLASS(VisibilityListener, kVisibilityListenerClassID, false)

void RendererSceneTest::SetUp()
{
    g_Messages.clear();
    RegisterRendererClassLifecycles();
    SetClassLifecycleCallbacks(kTestRendererClassID, &TestRenderer::RegisterClass, nullptr, nullptr, nullptr);
    SetClassLifecycleCallbacks(kVisibilityListenerClassID, &VisibilityListener::RegisterClass, &InitializeListener,
                               nullptr, nullptr);
    SceneGraphTest::SetUp();
}

void RendererSceneTest::TearDown()
{
    g_Messages.clear();
    SceneGraphTest::TearDown();
}

TestRenderer& RendererSceneTest::MakeRenderer(const char* name, const Vector3f& position, UInt32 layer)
{
    Vexil::GameObject& gameObject = MakeGameObject(name, nullptr, false, false);
    gameObject.SetLayer(layer);
    TransformOf(gameObject).SetPosition(position);
    gameObject.AddComponentInternal(Make<VisibilityListener>());
    TestRenderer* renderer = Make<TestRenderer>();
    renderer->Reset();
    gameObject.AddComponentInternal(renderer);
    // Both components are attached by now, so the listener is already in place when the renderer's
    // object becomes active.
    gameObject.Activate();
    Renderer::UpdatePendingRenderers();
    return *renderer;
}

VisibilityListener& RendererSceneTest::ListenerOf(Renderer& renderer)
{
    // The renderer's game object must carry a listener, as those from MakeRenderer do, because the
    // lookup's result is dereferenced directly.
    return *static_cast<VisibilityListener*>(
        renderer.GetGameObject().FindComponentByClassID(kVisibilityListenerClassID));
}

}  // namespace RendererTest
