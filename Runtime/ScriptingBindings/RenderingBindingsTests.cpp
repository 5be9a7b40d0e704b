// Cameras, renderers, mesh filters, materials, shaders and property blocks seen from script code: the camera
// callbacks during a frame, the camera list, material slots, sorting order storage, name-to-ID conversions and
// the property block's native life.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include "Runtime/Foundation/ColorSpace.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/TestSupport/TagManagerTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Rendering/Camera.h"
#include "Runtime/Rendering/CameraManager.h"
#include "Runtime/Rendering/CameraRenderLoop.h"
#include "Runtime/Rendering/GUILayer.h"
#include "Runtime/Rendering/GUITexture.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingBindings/Internal/ImmediatePass.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/GraphicsAPI.h"
#include "Runtime/ScriptingAPI/MeshAPI.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/ShaderAssets/TestSupport/MaterialTestSupport.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/ScriptingAPI/ComputeBufferAPI.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/ShaderAssets/ComputeBuffer.h"
#include "Runtime/TextureObjects/RenderTexture.h"
#include "Runtime/TextureObjects/Texture2D.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include "Platform/Transil/Array.h"
#include "Platform/Transil/Delegate.h"
#include "Platform/Transil/Heap.h"
#include "Platform/Transil/String.h"

#include "TestSupport/LogCapture.h"
#include "Runtime/ScriptingBindings/TestSupport/ScriptText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace VexilEngine {

using Transil::String;

namespace {

// A colour, a vector, a float and a texture property, and one pass.
constexpr char kPropertiesShader[] =
    "Shader \"Test/Properties\" { Properties { _Color (\"Colour\", Color) = (1,1,1,1) "
    "_Offset (\"Offset\", Vector) = (0,0,0,0) _Gloss (\"Gloss\", Float) = 0.5 _MainTex (\"Tex\", 2D) = \"white\" {} "
    "} SubShader { Pass { } } }";

// The log that the camera handlers append to and the tests read back. It is shared by the whole
// file, so SetUp empties it and TakeCalls drains it; otherwise one check would see the calls of
// the one before.
std::vector<std::string> g_Calls;

// The fixture the tests in this file run on. It puts in a render loop that draws nothing, a small
// window and a tag manager, and TearDown takes them out again, because they are process-wide and
// would reach the next test.
class RenderingBindingsTest : public RuntimeBindingsTest {
protected:
    void SetUp() override
    {
        RuntimeBindingsTest::SetUp();
        // Frames cull and send the callbacks; nothing is drawn.
        SetCameraRenderLoopForTests([](::Camera&, CameraCullResults&) {});
        // The window size that the pixel checks count on: a camera over the right half, for
        // example, starts at x = 0.5 * 64 = 32.
        GetCameraManager().SetWindowRect(Rectf(0, 0, 64, 32));
        // Tags such as "MainCamera" and the sorting layers are looked up through the manager
        // context, so a tag manager has to be registered there before a test touches either.
        m_Tags = Make<TagManager>();
        m_Tags->ResetToDefaults();
        GetManagerContext().SetManager(ManagerContext::kTagManager, m_Tags);
        g_Calls.clear();
    }
    void TearDown() override
    {
        // The callbacks are static fields and outlive the test, so a handler left here would run
        // during another test's frames.
        Camera::onPreCull = Camera::onPreRender = Camera::onPostRender = nullptr;
        // Tests make materials, meshes, render textures and shaders freely and leave them to this
        // sweep. An object of another class, such as a Texture2D, has to be deleted by its own
        // test.
        DeleteObjectsOfClasses({Vexil::Material::GetClassIDStatic(), ::Mesh::GetClassIDStatic(),
                                ::RenderTexture::GetClassIDStatic(), ::Shader::GetClassIDStatic()});
        DestroyShaderPlaceholder();
        // Only the test that looks shaders up by name makes a mapper. The context's entry is
        // cleared before the object is deleted, so the context does not point at a deleted
        // manager; the tag manager below goes the same way.
        if (m_Mapper != nullptr) {
            GetManagerContext().SetManager(ManagerContext::kScriptMapper, nullptr);
            DeleteObject(m_Mapper);
        }
        GetManagerContext().SetManager(ManagerContext::kTagManager, nullptr);
        DeleteObject(m_Tags);
        SetCameraRenderLoopForTests(nullptr);
        ScriptBehaviourTest::TearDown();
        CleanupDefaultResourceRegistry();
    }

    // A game object with a component of the class, the component's wrapper.
    template <class Wrapper>
    Wrapper* MakeWith(const char* name, int classID)
    {
        return AddWrappedComponent<Wrapper>(MakeObject(name), classID);
    }
    // Gives the camera its depth and puts it in the camera manager's list, which RenderCameras
    // walks. Tests pass depths that differ from the order of creation to show which of the two
    // decides.
    Camera* MakeCamera(const char* name, float depth)
    {
        Camera* camera = MakeWith<Camera>(name, ::Camera::GetClassIDStatic());
        Native<::Camera>(camera).SetDepth(depth);
        GetCameraManager().AddCamera(Native<::Camera>(camera));
        return camera;
    }
    // The engine object behind a wrapper. The cached pointer is dereferenced unchecked and cast to
    // T as the caller says, so the wrapper must be non-null, still have its engine object, and
    // really wrap a T.
    template <class T>
    static T& Native(Object* wrapper)
    {
        return *static_cast<T*>(wrapper->m_CachedPtr);
    }
    static Shader* WrapShader(::Shader* shader) { return static_cast<Shader*>(GetOrCreateScriptingObject(shader)); }
    // Builds a new shader from the same source on every call, so two materials made by NewMaterial
    // have separate shader objects with equal properties.
    Shader* PropertiesShader() { return WrapShader(MaterialTest::MakeShader(kPropertiesShader)); }
    // NewObject only allocates here; the script constructor is the separate CtorShader call. Until
    // that has run the material has no shader, so the two steps belong together.
    Material* NewMaterial()
    {
        auto* material = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
        material->CtorShader(PropertiesShader());
        return material;
    }
    static std::string NameOf(Camera* camera) { return String::ToUtf8(camera->get_name()); }
    // Returns the calls logged so far and leaves the log empty, by swapping it with a fresh
    // vector. Two checks in a row therefore each see only what happened since the last one.
    static std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        calls.swap(g_Calls);
        return calls;
    }

    TagManager* m_Tags = nullptr;
    // Stays null unless a test makes a mapper; TearDown uses that to tell whether there is one to
    // unregister and delete.
    ScriptMapper* m_Mapper = nullptr;
};

// Makes a handler that logs its label and the camera's name, for instance "cull First". With
// throwsForFirst it then raises for the camera named "First" and for no other. The label is kept
// as a bare pointer, so it must outlive the delegate; the callers pass string literals.
CameraCallback* Recorder(const char* what, bool throwsForFirst)
{
    struct Capture {
        const char* what;
        bool throwsForFirst;
    };
    const Capture capture{what, throwsForFirst};
    return Transil::NewDelegateFromLambda<CameraCallback>([capture](Camera* camera) {
        const std::string name = String::ToUtf8(camera->get_name());
        // Logged before the throw, so a call that fails still shows up in the list and only the
        // handlers after it are missing.
        g_Calls.push_back(std::string(capture.what) + " " + name);
        if (capture.throwsForFirst && name == "First")
            Transil::ThrowInvalidOperation("handler failed");
    });
}

}  // namespace

TEST_F(RenderingBindingsTest, CameraCallbacksRunInCombinedOrderAndAThrowingHandlerOnlyStopsItsOwnCall)
{
    // The camera with the greater depth is made first, so the expected order, First at 0 and then
    // Second at 1, can only come from the depths and not from the order of creation.
    MakeCamera("Second", 1.0f);
    Camera* first = MakeCamera("First", 0.0f);
    Camera::onPreCull = Recorder("cull", false);
    // Two handlers in one delegate, the first of which raises for "First". That ends this one
    // combined call, so "pre-b First" never appears, while the post-render call for the same
    // camera and the whole of the second camera still run.
    Camera::onPreRender = Transil::Combine(Recorder("pre-a", true), Recorder("pre-b", false));
    Camera::onPostRender = Recorder("post", false);

    // The raised exception does not come back out of RenderCameras; it ends up in the console,
    // which has to be captured before the frame starts.
    ConsoleCapture console;
    GetCameraManager().RenderCameras();
    const std::vector<std::string> expected = {"cull First",   "pre-a First",  "post First", "cull Second",
                                               "pre-a Second", "pre-b Second", "post Second"};
    EXPECT_EQ(TakeCalls(), expected);
    EXPECT_TRUE(console.Contains("handler failed")) << console.Text();

    // A render a script asks for culls and renders that camera alone, with the same callbacks.
    first->Render();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"cull First", "pre-a First", "post First"}));

    // Removing every handler leaves the fields null: the engine's calls do nothing.
    Camera::onPreCull = Camera::onPreRender = Camera::onPostRender = nullptr;
    GetCameraManager().RenderCameras();
    EXPECT_TRUE(TakeCalls().empty());
}

// Inside a camera's render (a post-render handler's or an image effect's draw) Graphics.DrawMeshNow draws in that
// camera's view, whatever view earlier immediate drawing left on the device, and gives that view back.
TEST_F(RenderingBindingsTest, DrawMeshNowDuringACameraRenderDrawsInTheCamerasView)
{
    // The device lives on this test's stack, so it has to be taken out again before the function
    // returns. That is why the resets further down come ahead of the first ASSERT, which would
    // leave the function early.
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    Camera* camera = MakeCamera("Eye", 0.0f);
    // Moves the camera off the origin so that its view matrix differs from identity. Without this,
    // a draw in the wrong view would look the same as one in the right view.
    Native<::Camera>(camera).GetGameObject().GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, -4));
    // Static so that the handler below can name it without capturing it. It is assigned anew on
    // every run of the test.
    static Mesh* s_Mesh;
    s_Mesh = Transil::New<Mesh>();
    s_Mesh->set_vertices(Transil::Array<Vector3>::New(3));
    auto* triangle = Transil::Array<int32_t>::New(3);
    for (int32_t i = 0; i < 3; ++i)
        triangle->Data()[i] = i;
    s_Mesh->set_triangles(triangle);
    ShaderChannelAssignment channels;
    channels.Bind(kShaderChannelVertex, 0);
    // DrawMeshNow takes no shader, so the pass to draw with is set by hand here. The pass holds a
    // pointer to the local channels, and so it is cleared again before they go out of scope.
    Bindings::CurrentImmediatePass() =
        Bindings::ImmediatePass{Native<::Shader>(PropertiesShader()).GetInstanceID(), 0, &channels};
    Camera::onPostRender = Transil::NewDelegateFromLambda<CameraCallback>([](Camera*) {
        // Leaves an identity view on the device, as earlier immediate drawing might. The draw must
        // ignore it and use the camera's view, and the check after the draw must find identity
        // again.
        GL::LoadIdentity();
        Graphics::DrawMeshNow(s_Mesh, Matrix4x4::get_identity());
        g_Calls.push_back(GetGfxDevice().GetViewMatrix().IsIdentity(0) ? "identity view kept" : "view changed");
    });
    GetCameraManager().RenderCameras();
    const Matrix4x4f cameraView = Native<::Camera>(camera).GetWorldToCameraMatrix();
    Bindings::CurrentImmediatePass() = Bindings::ImmediatePass{};
    SetGfxDevice(nullptr);
    ASSERT_EQ(device.draws.size(), 1u);
    // With a tolerance of 0 the recorded view has to be the camera's own matrix, not merely one
    // close to it.
    EXPECT_TRUE(CompareApproximately(device.draws[0].view, cameraView, 0));
    EXPECT_FALSE(cameraView.IsIdentity(1e-3f));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"identity view kept"});
}

// The depths are 2, -1 and 0. Sorting by depth alone would put the offscreen camera in the middle;
// it comes last because it renders to a texture.
TEST_F(RenderingBindingsTest, GetAllCamerasListsScreenCamerasByDepthThenOffscreenOnesAndRefusesAShortArray)
{
    Camera* late = MakeCamera("Late", 2.0f);
    Camera* early = MakeCamera("Early", -1.0f);
    Camera* offscreen = MakeCamera("Offscreen", 0.0f);
    auto* target = Make<::RenderTexture>();
    target->Reset();
    Native<::Camera>(offscreen).SetTargetTexture(target);
    ASSERT_EQ(Camera::get_allCamerasCount(), 3);

    auto* roomy = Transil::Array<Camera*>::New(5);
    // A leftover entry beyond the three cameras. The call has to clear it as well, so a script
    // that reuses a larger array finds no stale camera in the tail.
    roomy->Set(4, early);
    EXPECT_EQ(Camera::GetAllCameras(roomy), 3);
    const std::vector<Camera*> listed(roomy->begin(), roomy->end());
    EXPECT_EQ(listed, (std::vector<Camera*>{early, late, offscreen, nullptr, nullptr}));
    // An array of exactly the needed size is accepted; only a shorter one is refused.
    EXPECT_EQ(Camera::GetAllCameras(Transil::Array<Camera*>::New(3)), 3);

    auto* tight = Transil::Array<Camera*>::New(2);
    // Marks the array, so the checks after the raise can tell that the size is tested before
    // anything is written: slot 0 still holds this camera and slot 1 is still null.
    tight->Set(0, late);
    EXPECT_EQ(RaisedText([&] { Camera::GetAllCameras(tight); }),
              "System.ArgumentException: Passed in array to fill with cameras is to small to hold the number of "
              "cameras. Use Camera.allCamerasCount to get the needed size.");
    EXPECT_EQ(tight->Get(0), late);
    EXPECT_EQ(tight->Get(1), nullptr);
    EXPECT_EQ(RaisedText([] { Camera::GetAllCameras(nullptr); }), "System.NullReferenceException: (null)");
}

// Values go in through the wrapper and are read partly from the engine camera and partly through
// the wrapper, so a setter that kept its value on the script side would be caught.
TEST_F(RenderingBindingsTest, CameraMembersReachTheEngineCamera)
{
    Camera* camera = MakeCamera("Eye", 0.0f);
    ::Camera& native = Native<::Camera>(camera);
    camera->set_fieldOfView(30.0f);
    camera->set_orthographic(true);
    camera->set_orthographicSize(4.0f);
    camera->set_cullingMask(0x5);
    camera->set_clearFlags(CameraClearFlags::SolidColor);
    camera->set_depthTextureMode(DepthTextureMode::DepthNormals);
    // The right half of the window in normalized units: x from 0.5 * 64 = 32, width 0.5 * 64 = 32,
    // height 1 * 32 = 32.
    camera->set_rect(Rect{0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(native.GetFieldOfView(), 30.0f);
    EXPECT_TRUE(camera->get_orthographic());
    EXPECT_EQ(camera->get_orthographicSize(), 4.0f);
    EXPECT_EQ(camera->get_cullingMask(), 5);
    EXPECT_EQ(native.GetClearFlags(), UInt32(kClearSolidColor));
    EXPECT_EQ(camera->get_depthTextureMode(), DepthTextureMode::DepthNormals);
    // Half of the 64 x 32 window, so the implicit aspect is 1.
    EXPECT_EQ(camera->get_pixelWidth(), 32);
    EXPECT_EQ(camera->get_pixelHeight(), 32);
    EXPECT_EQ(camera->get_pixelRect().m_XMin, 32.0f);
    EXPECT_EQ(camera->get_aspect(), 1.0f);

    // A matrix set by a script takes over from the one worked out from field of view, size and
    // aspect, until ResetProjectionMatrix. The diagonal of 2 is a value the implicit projection
    // does not give here, which the last check relies on.
    Matrix4x4 explicitProjection{};
    explicitProjection.m00 = explicitProjection.m11 = explicitProjection.m22 = explicitProjection.m33 = 2.0f;
    camera->set_projectionMatrix(explicitProjection);
    EXPECT_EQ(camera->get_projectionMatrix().m00, 2.0f);
    EXPECT_FALSE(native.IsProjectionImplicit());
    camera->ResetProjectionMatrix();
    EXPECT_TRUE(native.IsProjectionImplicit());
    EXPECT_NE(camera->get_projectionMatrix().m00, 2.0f);

    ConsoleCapture console;
    // Copying from null logs an error instead of raising, and leaves the camera as it was, with
    // its field of view still 30.
    camera->CopyFrom(nullptr);
    EXPECT_TRUE(console.Contains("Camera to copy from must not be null"));
    EXPECT_EQ(native.GetFieldOfView(), 30.0f);
}

// The result follows the current state at each call: an untagged camera never counts, a tagged one
// stops counting once it is disabled, and a camera tagged later takes its place.
TEST_F(RenderingBindingsTest, MainIsTheEnabledCameraTaggedMainCamera)
{
    Camera* plain = MakeCamera("Plain", 0.0f);
    EXPECT_EQ(Camera::get_main(), nullptr);
    Camera* tagged = MakeCamera("Tagged", 1.0f);
    tagged->set_tag(Text("MainCamera"));
    EXPECT_EQ(Camera::get_main(), tagged);
    tagged->set_enabled(false);
    EXPECT_EQ(Camera::get_main(), nullptr);
    plain->set_tag(Text("MainCamera"));
    EXPECT_EQ(Camera::get_main(), plain);
}

// The order keeps only the low sixteen bits of the script's int, read as signed: 40000 becomes
// 40000 - 65536 = -25536, and 65536 + 7 becomes 7. Values from -32768 to 32767 come back
// unchanged, and the getter reports the stored value, not the one passed in.
TEST_F(RenderingBindingsTest, SortingOrderIsStoredInSixteenBits)
{
    MeshRenderer* renderer = MakeWith<MeshRenderer>("Sprite", ::MeshRenderer::GetClassIDStatic());
    struct Case {
        int32_t set, read;
    };
    const Case kCases[] = {{40000, -25536}, {32767, 32767}, {-32768, -32768}, {65536 + 7, 7}, {-1, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.set);
        renderer->set_sortingOrder(c.set);
        EXPECT_EQ(renderer->get_sortingOrder(), c.read);
        EXPECT_EQ(Native<::Renderer>(renderer).GetSortingOrder(), c.read);
    }
}

// The tag manager's layers as stored data gives them, "Back" drawn before "Default": a name gives its layer's
// unique ID (an unsigned one past 2^31 reads as the same 32 bits) and its place from "Default" for the sort; an
// unknown name, a different case or "" gives the default layer.
TEST_F(RenderingBindingsTest, SortingLayerNamesGiveTheirLayersIDAndUnknownNamesTheDefaultLayer)
{
    // The place is the layer's index less that of "Default". With "Default" at index 1, "Back" is
    // 0 - 1 = -1 and "Front" is 2 - 1 = 1.
    ObjectTest::ReadStoredSortingLayers(*m_Tags, {{"Back", 7}, {"Default", 0}, {"Front", 3000000000u}});
    MeshRenderer* renderer = MakeWith<MeshRenderer>("Sprite", ::MeshRenderer::GetClassIDStatic());
    EXPECT_EQ(renderer->get_sortingLayerID(), 0);
    struct Case {
        const char* name;
        int32_t id;
        SInt16 place;
    };
    // "Back" is set again ahead of the names that give the default layer. The renderer then holds
    // ID 7 beforehand, so a 0 afterwards shows that the unknown name really changed the layer and
    // did not just leave an old 0 in place.
    const Case kCases[] = {
        {"Front", int32_t(3000000000u), 1},
        {"Back", 7, -1},
        {"Default", 0, 0},
        {"Back", 7, -1},
        {"Nowhere", 0, 0},
        {"Back", 7, -1},
        {"back", 0, 0},
        {"Back", 7, -1},
        {"", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        renderer->set_sortingLayerName(Text(c.name));
        EXPECT_EQ(renderer->get_sortingLayerID(), c.id);
        EXPECT_EQ(Native<::Renderer>(renderer).GetSortingLayerValue(), c.place);
    }
    // The ID a name gave sets the same layer back.
    renderer->set_sortingLayerID(int32_t(3000000000u));
    EXPECT_EQ(Native<::Renderer>(renderer).GetSortingLayerValue(), 1);
    renderer->set_sortingLayerName(Text("Front"));
    EXPECT_EQ(renderer->get_sortingLayerID(), int32_t(3000000000u));

    // Stored layers without "Default" gain it in front: every named layer then sorts after it.
    ObjectTest::ReadStoredSortingLayers(*m_Tags, {{"Back", 7}});
    // The list is now "Default", "Back", so "Back" moves from place -1 to 1 although its stored ID
    // is still 7.
    renderer->set_sortingLayerName(Text("Default"));
    EXPECT_EQ(renderer->get_sortingLayerID(), 0);
    renderer->set_sortingLayerName(Text("Back"));
    EXPECT_EQ(Native<::Renderer>(renderer).GetSortingLayerValue(), 1);
}

// The mesh spans 0 to 2 in x and 0 to 4 in y, which gives a local center of (1, 2) and extents of
// (1, 2). The object stands at x = 10, so the world center is (11, 2) and the extents stay the
// same.
TEST_F(RenderingBindingsTest, RendererBoundsAreInWorldSpaceAndEnabledReachesTheComponent)
{
    Vexil::GameObject& gameObject = MakeObject("Placed");
    gameObject.GetTransformPtr()->SetPosition(Vector3f(10, 0, 0));
    std::string error;
    auto* filter =
        static_cast<::MeshFilter*>(AddComponent(gameObject, ::MeshFilter::GetClassIDStatic(), nullptr, &error));
    auto* native =
        static_cast<::Renderer*>(AddComponent(gameObject, ::MeshRenderer::GetClassIDStatic(), nullptr, &error));
    ASSERT_NE(native, nullptr) << error;
    auto* mesh = Make<::Mesh>();
    mesh->Reset();
    const Vector3f corners[3] = {{0, 0, 0}, {2, 0, 0}, {0, 4, 0}};
    mesh->SetVertices(corners, 3);
    // The renderer is not told about the mesh itself. It gets its bounds from the filter on the
    // same game object, which is why both components are added there.
    filter->SetSharedMesh(mesh->GetInstanceID());
    auto* renderer = static_cast<Renderer*>(GetOrCreateScriptingObject(native));

    const Bounds bounds = renderer->get_bounds();
    EXPECT_EQ((std::vector<float>{bounds.m_Center.x, bounds.m_Center.y, bounds.m_Extents.x, bounds.m_Extents.y}),
              (std::vector<float>{11, 2, 1, 2}));
    EXPECT_TRUE(renderer->get_enabled());
    renderer->set_enabled(false);
    EXPECT_FALSE(native->GetEnabled());
    EXPECT_FALSE(renderer->get_isVisible());
    renderer->set_receiveShadows(false);
    EXPECT_FALSE(native->GetReceiveShadows());
}

// The single-material setter writes slot 0 and leaves the others, whereas the array setters make
// the slot count equal to the array's length, gaps included.
TEST_F(RenderingBindingsTest, SharedMaterialChangesSlotZeroOnlyAndMaterialArraysResizeTheSlots)
{
    MeshRenderer* renderer = MakeWith<MeshRenderer>("Body", ::MeshRenderer::GetClassIDStatic());
    ::Renderer& native = Native<::Renderer>(renderer);
    Material* a = NewMaterial();
    Material* b = NewMaterial();
    Material* c = NewMaterial();

    EXPECT_EQ(renderer->get_sharedMaterial(), nullptr);
    renderer->set_sharedMaterial(a);
    EXPECT_EQ(native.GetMaterialCount(), 1);

    // Slot 1 is left null on purpose: an empty slot has to keep its position, so that b is still
    // read from slot 2.
    auto* three = Transil::Array<Material*>::New(3);
    three->Set(0, a);
    three->Set(2, b);
    renderer->set_sharedMaterials(three);
    renderer->set_sharedMaterial(c);
    Transil::Array<Material*>* read = renderer->get_sharedMaterials();
    const std::vector<Material*> slots(read->begin(), read->end());
    EXPECT_EQ(slots, (std::vector<Material*>{c, nullptr, b}));
    EXPECT_EQ(renderer->get_sharedMaterial(), c);

    // A null array raises and changes nothing; a destroyed material is stored as no material.
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "sharedMaterials" : "materials");
        EXPECT_EQ(
            RaisedText([&] { shared ? renderer->set_sharedMaterials(nullptr) : renderer->set_materials(nullptr); }),
            "System.NullReferenceException: material array is null");
        EXPECT_EQ(native.GetMaterialCount(), 3);
        EXPECT_EQ(native.GetMaterial(0).GetInstanceID(), c->GetInstanceID());
    }
    auto* one = Transil::Array<Material*>::New(1);
    one->Set(0, b);
    // The array still holds the wrapper, but its engine object is gone. The slot is made all the
    // same and stores instance ID 0, so the count is 1 with no material in it.
    Object::DestroyImmediate(b);
    renderer->set_materials(one);
    EXPECT_EQ(native.GetMaterialCount(), 1);
    EXPECT_EQ(native.GetMaterial(0).GetInstanceID(), 0);
}

// The first read of material clones the shared one, adds " (Instance)" to its name and puts the
// clone into the slot. Later reads through material, materials or sharedMaterial find that clone,
// so a script reading the property every frame does not pile up copies.
TEST_F(RenderingBindingsTest, MaterialGivesTheRendererItsOwnCopyOnce)
{
    MeshRenderer* renderer = MakeWith<MeshRenderer>("Body", ::MeshRenderer::GetClassIDStatic());
    Material* shared = NewMaterial();
    shared->set_name(Text("Skin"));
    renderer->set_sharedMaterial(shared);

    Material* own = renderer->get_material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(String::ToUtf8(own->get_name()), "Skin (Instance)");
    EXPECT_EQ(renderer->get_sharedMaterial(), own);
    EXPECT_EQ(renderer->get_material(), own);
    Transil::Array<Material*>* copies = renderer->get_materials();
    ASSERT_EQ(copies->Length(), 1);
    EXPECT_EQ(copies->Get(0), own);
}

// Names are turned into IDs that stay the same for the same name, so a value written through one
// form can be read through the other. A null name gives -1.
TEST_F(RenderingBindingsTest, MaterialValuesByNameAndByIDMeetInTheSameProperty)
{
    Material* material = NewMaterial();
    const int32_t colorID = Shader::PropertyToID(Text("_Color"));
    EXPECT_EQ(Shader::PropertyToID(Text("_Color")), colorID);
    EXPECT_EQ(Shader::PropertyToID(nullptr), -1);

    material->set_color(Color{0.25f, 0.5f, 0.75f, 1.0f});
    const Color byID = material->GetColor(colorID);
    EXPECT_EQ(byID.g, 0.5f);
    EXPECT_EQ(material->GetColor(Text("_Color")).b, 0.75f);

    material->SetVector(Text("_Offset"), Vector4{1.5f, -2.0f, 3.25f, 4.0f});
    const Vector4 back = material->GetVector(Shader::PropertyToID(Text("_Offset")));
    EXPECT_EQ((std::vector<float>{back.x, back.y, back.z, back.w}), (std::vector<float>{1.5f, -2.0f, 3.25f, 4.0f}));

    // An int is stored as a float, so SetInt with 3 reads back through GetFloat as 3.0.
    material->SetInt(Text("_Gloss"), 3);
    EXPECT_EQ(material->GetFloat(Shader::PropertyToID(Text("_Gloss"))), 3.0f);
    EXPECT_TRUE(material->HasProperty(Text("_Gloss")));
    EXPECT_FALSE(material->HasProperty(Text("_Nothing")));
    // Reading a property the material does not have gives zeros in all four channels and does not
    // raise.
    const Color missing = material->GetColor(Text("_Nothing"));
    EXPECT_EQ((std::vector<float>{missing.r, missing.g, missing.b, missing.a}), (std::vector<float>(4, 0.0f)));

    material->SetTextureOffset(Text("_MainTex"), Vector2{0.25f, 0.5f});
    material->SetTextureScale(Text("_MainTex"), Vector2{2.0f, 3.0f});
    EXPECT_EQ(material->GetTextureOffset(Text("_MainTex")).y, 0.5f);
    EXPECT_EQ(material->GetTextureScale(Text("_MainTex")).x, 2.0f);

    // A buffer is stored by its GPU handle; a null or disposed one stores 0.
    auto* buffer = Transil::New<ComputeBuffer>(4, 16, 0);
    // Taken while the buffer is alive, because Dispose below releases the engine buffer the handle
    // is read from.
    const uint64_t handle = static_cast<::ComputeBuffer*>(buffer->m_Ptr)->GetBufferID();
    const int32_t dataID = Shader::PropertyToID(Text("_Data"));
    // Looks in the material's property sheet for the entry under _Data. A missing entry gives all
    // bits set instead of 0, so that "stored as 0" cannot be mistaken for "not stored at all".
    auto storedBuffer = [&]() -> uint64_t {
        const Tessary::PropertySheet* sheet = Native<Vexil::Material>(material).GetPropertySheet();
        const auto found = sheet->GetBuffersMap().find(dataID);
        return found != sheet->GetBuffersMap().end() ? found->second : ~uint64_t(0);
    };
    material->SetBuffer(Text("_Data"), buffer);
    EXPECT_EQ(storedBuffer(), handle);
    buffer->Dispose();
    material->SetBuffer(Text("_Data"), buffer);
    EXPECT_EQ(storedBuffer(), 0u);
    material->SetBuffer(Text("_Data"), nullptr);
    EXPECT_EQ(storedBuffer(), 0u);

    // The copy takes the name, shader and saved values.
    material->set_name(Text("Painted"));
    auto* copy = static_cast<Material*>(Transil::NewObject(Material::StaticClass()));
    copy->CtorMaterial(material);
    EXPECT_NE(copy->GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(String::ToUtf8(copy->get_name()), "Painted");
    EXPECT_EQ(copy->get_shader(), material->get_shader());
    // The color was set on the source after it was made and differs from the shader's default of
    // 1, so 0.25 shows that the saved values were copied and not just the shader.
    EXPECT_EQ(copy->get_color().r, 0.25f);
}

TEST_F(RenderingBindingsTest, KeywordsQueuePassesAndShaderLookUp)
{
    Material* material = NewMaterial();
    material->EnableKeyword(Text("FOG_ON"));
    material->EnableKeyword(Text("BLUR"));
    material->DisableKeyword(Text("FOG_ON"));
    Transil::Array<String*>* keywords = material->get_shaderKeywords();
    ASSERT_EQ(keywords->Length(), 1);
    EXPECT_EQ(String::ToUtf8(keywords->Get(0)), "BLUR");

    // Remembers the queue the shader gives. Setting -1 later drops the material's own value of
    // 3100 and goes back to this one.
    const int32_t shaderQueue = material->get_renderQueue();
    material->set_renderQueue(3100);
    EXPECT_EQ(material->get_renderQueue(), 3100);
    material->set_renderQueue(-1);
    EXPECT_EQ(material->get_renderQueue(), shaderQueue);

    ConsoleCapture console;
    // The pass count is one past the last valid index, so this and -1 check both ends of the
    // range. Both return false, and the message names the pass that was asked for.
    EXPECT_FALSE(material->SetPass(material->get_passCount()));
    EXPECT_FALSE(material->SetPass(-1));
    EXPECT_TRUE(console.Contains("Trying to access pass -1, but material 'Test/Properties' subshader (0) has only " +
                                 std::to_string(material->get_passCount()) + " valid passes."))
        << console.Text();

    // Find goes through the script mapper in the manager context, so the shader has to be
    // registered under its name first. An unknown name gives null.
    m_Mapper = Make<ScriptMapper>();
    GetManagerContext().SetManager(ManagerContext::kScriptMapper, m_Mapper);
    Shader* shader = material->get_shader();
    m_Mapper->AddShader(&Native<::Shader>(shader), "Test/Properties");
    EXPECT_EQ(Shader::Find(Text("Test/Properties")), shader);
    EXPECT_EQ(Shader::Find(Text("Test/None")), nullptr);
}

TEST_F(RenderingBindingsTest, PropertyBlocksAppendAndRenderersCopyThem)
{
    MeshRenderer* renderer = MakeWith<MeshRenderer>("Body", ::MeshRenderer::GetClassIDStatic());
    ::Renderer& native = Native<::Renderer>(renderer);
    auto* block = Transil::New<MaterialPropertyBlock>();
    ASSERT_NE(block->m_Ptr, 0);
    const int32_t gloss = Shader::PropertyToID(Text("_Gloss"));
    // Adding the same property twice keeps both entries: two for _Gloss and one for _Offset make
    // the 3 counted below. A read by name then finds the earlier one, 1.0, not the later 2.0.
    block->AddFloat(gloss, 1.0f);
    block->AddFloat(gloss, 2.0f);
    block->AddVector(Shader::PropertyToID(Text("_Offset")), Vector4{1, 2, 3, 4});
    renderer->SetPropertyBlock(block);
    ASSERT_EQ(native.GetOrCreatePropertyBlock().GetProperties().size(), 3u);
    EXPECT_EQ(*native.GetOrCreatePropertyBlock().GetFloat(FastPropertyName(gloss)), 1.0f);

    // The renderer holds a copy: the script block's release leaves it.
    block->DestroyBlock();
    EXPECT_EQ(block->m_Ptr, 0);
    // A second release finds the pointer already 0 and does nothing, so calling it twice is
    // allowed. Adding a value after the release raises instead.
    block->DestroyBlock();
    EXPECT_EQ(native.GetOrCreatePropertyBlock().GetProperties().size(), 3u);
    EXPECT_EQ(RaisedText([&] { block->AddFloat(gloss, 1.0f); }), "System.NullReferenceException: GetRef");
    EXPECT_EQ(RaisedText([&] { block->AddVector(gloss, Vector4{}); }), "System.NullReferenceException: GetRef");

    // A block without its native part, and null, clear the renderer's.
    renderer->SetPropertyBlock(block);
    EXPECT_TRUE(native.GetOrCreatePropertyBlock().GetProperties().empty());
    auto* again = Transil::New<MaterialPropertyBlock>();
    // Gives the renderer a block with one value first, so that the empty result after null is a
    // real change and not what the previous step left behind.
    again->AddFloat(gloss, 5.0f);
    renderer->SetPropertyBlock(again);
    renderer->SetPropertyBlock(nullptr);
    EXPECT_TRUE(native.GetOrCreatePropertyBlock().GetProperties().empty());
}

// A release from another thread raises and leaves the native block in place, with the pointer
// unchanged. The same block can then still be freed from the main thread, here through its
// finalizer.
TEST_F(RenderingBindingsTest, PropertyBlocksAreFreedOnlyOnTheMainThread)
{
    auto* block = Transil::New<MaterialPropertyBlock>();
    const intptr_t native = block->m_Ptr;
    std::string raised;
    std::thread other([&] {
        // Attaches the thread to the script runtime for as long as the lambda runs, since it calls
        // into script code and raises a script exception there.
        Transil::ThreadScope attached;
        raised = RaisedText([&] { block->DestroyBlock(); });
    });
    // The join comes before raised is read, because the other thread writes that string.
    other.join();
    EXPECT_EQ(raised,
              "VexilEngine.VexilException: MaterialPropertyBlock::DestroyBlock can only be called from the "
              "main thread.");
    EXPECT_EQ(block->m_Ptr, native);
    block->Finalize();
    EXPECT_EQ(block->m_Ptr, 0);
}

// Works like the renderer's material: sharedMesh gives the mesh as assigned, while the first read
// of mesh makes the filter's own copy and puts it in place of the shared one, so later reads of
// either give that copy.
TEST_F(RenderingBindingsTest, MeshFilterSharesOrCopiesItsMesh)
{
    MeshFilter* filter = MakeWith<MeshFilter>("Shape", ::MeshFilter::GetClassIDStatic());
    auto* mesh = Make<::Mesh>();
    mesh->Reset();
    const Vector3f corners[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(corners, 3);
    auto* shared = static_cast<Mesh*>(GetOrCreateScriptingObject(mesh));
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
    filter->set_sharedMesh(shared);
    EXPECT_EQ(filter->get_sharedMesh(), shared);

    Mesh* own = filter->get_mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(filter->get_sharedMesh(), own);
    EXPECT_EQ(filter->get_mesh(), own);
    filter->set_mesh(nullptr);
    EXPECT_EQ(filter->get_sharedMesh(), nullptr);
}

TEST_F(RenderingBindingsTest, SkinnedRendererBonesMeshBoundsAndQuality)
{
    SkinnedMeshRenderer* renderer = MakeWith<SkinnedMeshRenderer>("Arm", ::SkinnedMeshRenderer::GetClassIDStatic());
    Transform* upper = static_cast<Transform*>(GetOrCreateScriptingObject(MakeObject("Upper").GetTransformPtr()));
    Vexil::GameObject& lowerObject = MakeObject("Lower");
    Transform* lower = static_cast<Transform*>(GetOrCreateScriptingObject(lowerObject.GetTransformPtr()));
    // Holds upper, nothing and lower. The gap in the middle and the bone destroyed after the
    // assignment both read back as null, and the array keeps its length of 3, so the indices of
    // the other bones do not shift.
    auto* bones = Transil::Array<Transform*>::New(3);
    bones->Set(0, upper);
    bones->Set(2, lower);
    renderer->set_bones(bones);
    DestroyGameObjectHierarchy(lowerObject);
    Transil::Array<Transform*>* read = renderer->get_bones();
    EXPECT_EQ((std::vector<Transform*>(read->begin(), read->end())),
              (std::vector<Transform*>{upper, nullptr, nullptr}));
    // Unlike the material arrays, a null bone array is accepted: it clears the list, and the
    // getter then returns an empty array, not null.
    renderer->set_bones(nullptr);
    EXPECT_EQ(renderer->get_bones()->Length(), 0);

    renderer->set_quality(SkinQuality::Bone2);
    EXPECT_EQ(renderer->get_quality(), SkinQuality::Bone2);
    renderer->set_localBounds(Bounds{Vector3{1, 2, 3}, Vector3{0.5f, 0.5f, 0.5f}});
    const Bounds bounds = renderer->get_localBounds();
    EXPECT_EQ((std::vector<float>{bounds.m_Center.y, bounds.m_Extents.z}), (std::vector<float>{2.0f, 0.5f}));

    auto* mesh = Make<::Mesh>();
    mesh->Reset();
    auto* wrapper = static_cast<Mesh*>(GetOrCreateScriptingObject(mesh));
    renderer->set_sharedMesh(wrapper);
    EXPECT_EQ(renderer->get_sharedMesh(), wrapper);
    renderer->set_sharedMesh(nullptr);
    EXPECT_EQ(renderer->get_sharedMesh(), nullptr);
    // Without blend shapes every weight reads 0.
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
}

// Runs every member in the table twice, once on null and once on a wrapper whose engine object was
// destroyed. A script sees the same exception for both, with no text after the colon.
TEST_F(RenderingBindingsTest, NullAndDestroyedReceiversRaiseNullReference)
{
    struct Case {
        const char* member;
        // A plain function pointer, which the lambdas in the table convert to because they capture
        // nothing.
        void (*call)(Object*);
    };
    const Case kCases[] = {
        {"Camera.fieldOfView", [](Object* o) { static_cast<Camera*>(o)->get_fieldOfView(); }},
        {"Camera.rect", [](Object* o) { static_cast<Camera*>(o)->set_rect(Rect{}); }},
        {"Camera.Render", [](Object* o) { static_cast<Camera*>(o)->Render(); }},
        {"Renderer.sortingOrder", [](Object* o) { static_cast<Renderer*>(o)->set_sortingOrder(1); }},
        {"Renderer.sharedMaterials", [](Object* o) { static_cast<Renderer*>(o)->get_sharedMaterials(); }},
        {"Material.color", [](Object* o) { static_cast<Material*>(o)->get_color(); }},
        {"Material.SetFloat", [](Object* o) { static_cast<Material*>(o)->SetFloat(0, 1.0f); }},
        {"MeshFilter.mesh", [](Object* o) { static_cast<MeshFilter*>(o)->get_mesh(); }},
    };
    Camera* destroyed = MakeCamera("Doomed", 0.0f);
    Object::DestroyImmediate(destroyed);
    for (Object* receiver : {static_cast<Object*>(nullptr), static_cast<Object*>(destroyed)}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.member) + (receiver == nullptr ? " on null" : " on a destroyed wrapper"));
            EXPECT_EQ(RaisedText([&] { c.call(receiver); }), "System.NullReferenceException: ");
        }
    }
}

// A GUI texture 20 x 10 pixels from (10, 5) of the 64 x 32 window, and the GUI layer of the camera over it.
TEST_F(RenderingBindingsTest, GUITextureMembersReachTheElementAndTheLayerHitTestAnswersItsWrapper)
{
    Camera* camera = MakeCamera("Camera", 0.0f);
    std::string error;
    ::Object* layerObject =
        AddComponent(Native<::Camera>(camera).GetGameObject(), ::GUILayer::GetClassIDStatic(), nullptr, &error);
    ASSERT_NE(layerObject, nullptr) << error;
    auto* layer = static_cast<GUILayer*>(GetOrCreateScriptingObject(layerObject));
    GUITexture* element = MakeWith<GUITexture>("Element", ::GUITexture::GetClassIDStatic());
    ::GUITexture& native = Native<::GUITexture>(element);
    // With a scale of zero the transform adds nothing to the element's size, so its rectangle on
    // screen is the pixel inset alone.
    native.GetGameObject().GetTransformPtr()->SetLocalScale(Vector3f(0, 0, 0));

    element->set_color(Color{0.25f, 0.5f, 0.75f, 1.0f});
    const ColorRGBAf& stored = native.GetColor();
    EXPECT_TRUE(stored.r == 0.25f && stored.g == 0.5f && stored.b == 0.75f && stored.a == 1.0f);
    const Color color = element->get_color();
    EXPECT_TRUE(color.r == 0.25f && color.g == 0.5f && color.b == 0.75f && color.a == 1.0f);
    element->set_pixelInset(Rect{10, 5, 20, 10});
    EXPECT_EQ(native.GetPixelInset(), Rectf(10, 5, 20, 10));
    const Rect inset = element->get_pixelInset();
    EXPECT_TRUE(inset.m_XMin == 10 && inset.m_YMin == 5 && inset.m_Width == 20 && inset.m_Height == 10);
    auto* texture = Make<::Texture2D>();
    element->set_texture(static_cast<Texture*>(GetOrCreateScriptingObject(texture)));
    EXPECT_EQ(native.GetTexture(), texture);
    element->set_texture(nullptr);
    EXPECT_EQ(native.GetTexture(), nullptr);

    GetGUIElementRegistry()->ApplyPendingChanges();  // as the layer's next draw does
    // The inset covers x from 10 to 30 and y from 5 to 15, so (15, 8) is inside. The point at x =
    // 30 lies exactly on the right edge, 10 + 20, which no longer belongs to the element.
    EXPECT_EQ(layer->HitTest(Vector3{15, 8, 0}), static_cast<GUIElement*>(element));
    EXPECT_EQ(layer->HitTest(Vector3{30, 8, 0}), nullptr);

    // From here the native reference must not be used; only the wrapper is left. Its members
    // raise, and the checks compare just the start of the message, so the text after the
    // exception's name is left open.
    DestroyObjectImmediate(&native);
    EXPECT_EQ(RaisedText([&] { element->get_color(); }).rfind("System.NullReferenceException", 0), 0u);
    EXPECT_EQ(RaisedText([&] { element->set_pixelInset(Rect{}); }).rfind("System.NullReferenceException", 0), 0u);
    // Texture2D is not among the classes TearDown sweeps, so the test deletes its texture itself.
    DeleteObject(texture);
}

}  // namespace VexilEngine
