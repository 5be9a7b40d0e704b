/*
 * Finds what lies under the mouse each frame and turns changes of hit and button state into script
 * messages. DoSendMouseEvents walks the cameras and fills the current hit of each slot, then hands
 * each slot to SendEvents, which compares it with the stored press target and the previous hit.
 * Those stored hits are static arrays that outlive the frame, so the result depends on the calls
 * being made once per frame and in sequence. Later cameras in the list override or clear what
 * earlier ones found.
 */
#include "Runtime/ScriptingAPI/MouseEvents.h"

#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/GeometryMath.h"
#include "Runtime/ScriptingAPI/InputClasses.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

#include <cmath>
#include <limits>

namespace VexilEngine {

TRANSIL_DEFINE_STRUCT(HitInfo, "VexilEngine", "HitInfo", "VexilEngine")
{
    TRANSIL_METHOD(SendMessage);
    TRANSIL_METHOD(Compare);
    TRANSIL_METHOD(op_Implicit);
}

void HitInfo::SendMessage(Transil::String* name)
{
    // SendEvents tests a hit with op_Implicit before messaging it, so an empty slot does not get
    // as far as this null check.
    Transil::CheckNull(target)->SendMessage(name, nullptr, SendMessageOptions::DontRequireReceiver);
}

bool HitInfo::Compare(HitInfo lhs, HitInfo rhs)
{
    return VexilEngine::Object::op_Equality(lhs.target, rhs.target) &&
           VexilEngine::Object::op_Equality(lhs.camera, rhs.camera);
}

bool HitInfo::op_Implicit(HitInfo exists)
{
    return VexilEngine::Object::op_Implicit(exists.target) && VexilEngine::Object::op_Implicit(exists.camera);
}

Transil::Array<HitInfo>* SendMouseEvents::m_LastHit;
Transil::Array<HitInfo>* SendMouseEvents::m_MouseDownHit;
Transil::Array<HitInfo>* SendMouseEvents::m_CurrentHit;
Transil::Array<Camera*>* SendMouseEvents::m_Cameras;

TRANSIL_DEFINE_CLASS(SendMouseEvents, "VexilEngine", "SendMouseEvents", "VexilEngine", Transil::Object)
{
    TRANSIL_STATIC_FIELD(m_LastHit).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(m_MouseDownHit).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(m_CurrentHit).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    TRANSIL_STATIC_FIELD(m_Cameras).Flags(Transil::kFieldPrivate | Transil::kFieldStatic);
    b.StaticConstructor(&SendMouseEvents::StaticInit);
    TRANSIL_METHOD(DoSendMouseEvents);
    TRANSIL_METHOD(SendEvents);
}

// Creates one element per slot, matching the three m_HitIndex constants. The camera array stays
// null until the first DoSendMouseEvents sizes it.
void SendMouseEvents::StaticInit()
{
    m_LastHit = Transil::Array<HitInfo>::New(3);
    m_MouseDownHit = Transil::Array<HitInfo>::New(3);
    m_CurrentHit = Transil::Array<HitInfo>::New(3);
}

namespace {

// The hit of one physics slot through one camera: a live object is the hit; nothing hit through a camera that
// paints over everything behind it (skybox or solid colour) clears what earlier cameras found; a depth-only or
// nothing-clearing camera leaves it.
void TakeHit(HitInfo& slot, GameObject* hit, Camera* camera)
{
    if (VexilEngine::Object::op_Implicit(hit)) {
        slot = HitInfo{hit, camera};
        return;
    }
    const CameraClearFlags flags = camera->get_clearFlags();
    if (flags == CameraClearFlags::Skybox || flags == CameraClearFlags::SolidColor)
        slot = HitInfo{};
}

}  // namespace

void SendMouseEvents::DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras)
{
    // Must come first: the hit arrays used below are created by the static constructor.
    Transil::ClassOf<SendMouseEvents>()->EnsureStaticInitialized();
    const Vector3 mousePosition = Input::get_mousePosition();
    const int32_t cameraCount = Camera::get_allCamerasCount();
    if (m_Cameras == nullptr || m_Cameras->Length() != cameraCount)
        m_Cameras = Transil::Array<Camera*>::New(cameraCount);
    Camera::GetAllCameras(m_Cameras);

    // Hits start empty each frame, so a slot that no camera fills counts as nothing under the
    // mouse.
    for (int32_t i = 0; i < 3; ++i)
        (*m_CurrentHit)[i] = HitInfo{};

    if (mouseUsed == 0) {
        for (Camera* camera : *m_Cameras) {
            if (!VexilEngine::Object::op_Implicit(camera))
                continue;
            if (skipRTCameras != 0 && VexilEngine::Object::op_Implicit(camera->get_targetTexture()))
                continue;
            if (!camera->get_pixelRect().ContainsVector3(mousePosition))
                continue;
            // A camera's GUI layer decides the GUI slot; a camera without one leaves it as it is.
            GUILayer* layer = camera->GetComponent<GUILayer>();
            if (VexilEngine::Object::op_Implicit(layer)) {
                GUIElement* element = layer->HitTest(mousePosition);
                (*m_CurrentHit)[m_HitIndexGUI] =
                    VexilEngine::Object::op_Implicit(element) ? HitInfo{element->get_gameObject(), camera} : HitInfo{};
            }
            // Tested after the GUI layer, so a camera with no event mask can still hit GUI
            // elements. It also skips TakeHit, and so never clears the collider hits of earlier
            // cameras.
            if (camera->get_eventMask() == 0)
                continue;
            Ray ray = camera->ScreenPointToRay(mousePosition);
            const float z = ray.get_direction().z;
            // The ray is lengthened so that its z extent covers the clip range: a range of 1000
            // with z at 0.5 or -0.5 gives 2000. A z near zero would divide by almost nothing, so
            // the ray becomes unlimited.
            const float distance = Mathf::Approximately(0.0f, z)
                                       ? std::numeric_limits<float>::infinity()
                                       : std::fabs((camera->get_farClipPlane() - camera->get_nearClipPlane()) / z);
            // A layer must be both drawn by the camera and enabled for events: masks 6 and 3 leave
            // 2.
            const int32_t mask = camera->get_cullingMask() & camera->get_eventMask();
            TakeHit((*m_CurrentHit)[m_HitIndexPhysics3D], camera->RaycastTry(ray, distance, mask), camera);
            TakeHit((*m_CurrentHit)[m_HitIndexPhysics2D], camera->RaycastTry2D(ray, distance, mask), camera);
        }
    }
    // Runs even when no camera was examined. The empty hits then deliver a pending OnMouseExit,
    // and OnMouseUp on release.
    for (int32_t i = 0; i < 3; ++i)
        SendEvents(i, (*m_CurrentHit)[i]);
}

void SendMouseEvents::SendEvents(int32_t i, HitInfo hit)
{
    const bool down = Input::GetMouseButtonDown(0);
    const bool held = Input::GetMouseButton(0);
    // A reference into the static array, so assignments here carry over to the next frames.
    HitInfo& pressed = (*m_MouseDownHit)[i];
    if (down) {
        // A press over nothing stores no target, so the drag and release that follow stay silent
        // unless a live target was already held.
        if (HitInfo::op_Implicit(hit)) {
            pressed = hit;
            pressed.SendMessage(Transil::String::New("OnMouseDown"));
        }
    } else if (!held) {
        if (HitInfo::op_Implicit(pressed)) {
            // The click message needs the release to be over the pressed target through the same
            // camera, and it comes before OnMouseUp. OnMouseUp is sent wherever the mouse is.
            if (HitInfo::Compare(hit, pressed))
                pressed.SendMessage(Transil::String::New("OnMouseUpAsButton"));
            pressed.SendMessage(Transil::String::New("OnMouseUp"));
            pressed = HitInfo{};
        }
    } else if (HitInfo::op_Implicit(pressed)) {
        // Goes to the press target even after the mouse has left it, starting the frame after the
        // press.
        pressed.SendMessage(Transil::String::New("OnMouseDrag"));
    }

    HitInfo& last = (*m_LastHit)[i];
    // Two empty hits compare equal and send nothing. The camera counts too: the same object seen
    // through another camera gets OnMouseExit, then OnMouseEnter.
    if (HitInfo::Compare(hit, last)) {
        if (HitInfo::op_Implicit(hit))
            hit.SendMessage(Transil::String::New("OnMouseOver"));
    } else {
        if (HitInfo::op_Implicit(last))
            last.SendMessage(Transil::String::New("OnMouseExit"));
        if (HitInfo::op_Implicit(hit)) {
            hit.SendMessage(Transil::String::New("OnMouseEnter"));
            hit.SendMessage(Transil::String::New("OnMouseOver"));
        }
    }
    // Stored even when empty, so OnMouseExit is sent once and not repeated in later frames.
    last = hit;
}

}  // namespace VexilEngine
