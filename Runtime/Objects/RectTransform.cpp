// RectTransform: layout of the rectangle, its propagation to children, re-parenting, the field walk and
// the call into the script layer.
#include "Runtime/Objects/RectTransform.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/ScriptingBackendApi.h"
#include "Runtime/Objects/ScriptingStackTrace.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <algorithm>
#include <cmath>

namespace UI {

namespace {
constexpr UInt32 kVector2MetaFlags = 0x200000;

// Relative for large values, absolute near zero, so that values read back from text or recomputed by
// layout do not trigger a relayout.
bool ApproximatelyEqual(float a, float b)
{
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), 0.00008f);
    return std::fabs(a - b) < tolerance;
}

RectTransform* AsRectTransform(Transform* transform)
{
    return transform != nullptr && transform->GetClassID() == kRectTransformClassID
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

void SendDimensionsChange(Transform& transform)
{
    if (Vexil::GameObject* gameObject = transform.GetGameObjectPtr()) {
        MessageData none;
        gameObject->SendMessageToComponents(kOnRectTransformDimensionsChange, none);
    }
}

// The children that changed hear of it after their own descendants.
void PropagateToChildren(Transform& transform)
{
    // By index: a message handler may change the hierarchy.
    for (int i = 0; i < transform.GetChildrenCount(); ++i) {
        RectTransform* child = AsRectTransform(&transform.GetChild(i));
        if (child == nullptr)
            continue;
        if (child->RecomputeRectAndPosition() & RectTransform::kRecomputedRect) {
            PropagateToChildren(*child);
            SendDimensionsChange(*child);
        }
    }
}

// "Vector2f" {x, y}, both "float".
template <class TransferFunction>
void TransferVector2(TransferFunction& transfer, Vector2f& value, const char* fieldName)
{
    if constexpr (kIsTypeTreeKind<TransferFunction>) {
        transfer.EnterField(fieldName, CommonString(kCommonStringVector2f), &value, kVector2MetaFlags);
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.LeaveField();
    } else if constexpr (kIsRemapKind<TransferFunction>) {
        // No references.
    } else if constexpr (kIsCheckedReadKind<TransferFunction>) {
        TypeConverter converter = nullptr;
        const int result = transfer.EnterField(fieldName, CommonString(kCommonStringVector2f), &converter, true);
        if (result == CheckedReadTransfer::kFieldAbsent)
            return;
        if (result > 0) {
            transfer.TransferBasic(value.x, "x");
            transfer.TransferBasic(value.y, "y");
        } else if (converter != nullptr) {
            converter(&value, transfer);
        }
        transfer.LeaveField();
    } else {
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
    }
}

// The wrapper the script layer knows this object by, made and bound when it has none yet.
ScriptingObjectPtr GetOrCreateWrapper(Object& object)
{
    if (ScriptingObjectPtr existing = object.GetCachedScriptingObject())
        return existing;
    ScriptingObjectPtr wrapper = CreateScriptingObjectForClassID(object.GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    ScriptingObjectSetCachedPtr(wrapper, &object);
    ScriptingObjectSetInstanceID(wrapper, object.GetInstanceID());
    object.SetCachedScriptingObject(wrapper);
    return wrapper;
}

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<RectTransform*>(receiver)->OnTransformChanged(data.GetInt());
}

// Transform::SetParent records before the link changes and restores after the world pose is set again;
// nothing sends messages in between, so one slot serves, keyed by the transform it belongs to (a
// re-parenting without the restore leaves a record that the next one overwrites).
struct SavedReparentState {
    SInt32 instanceID;
    Vector3f worldPosition;
    Rectf rect;
};
SavedReparentState s_SavedReparent = {0, Vector3f(0.0f, 0.0f, 0.0f), {0.0f, 0.0f, 0.0f, 0.0f}};

constexpr Vector2f kDefaultAnchor(0.5f, 0.5f);
constexpr Vector2f kDefaultSizeDelta(100.0f, 100.0f);
}  // namespace

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode),
      m_Rect{0.0f, 0.0f, 0.0f, 0.0f},
      m_AnchorMin(kDefaultAnchor),
      m_AnchorMax(kDefaultAnchor),
      m_AnchoredPosition(0.0f, 0.0f),
      m_SizeDelta(kDefaultSizeDelta),
      m_Pivot(kDefaultAnchor)
{
    m_SendChanged = 1;  // its own handler needs every change
}

RectTransform::~RectTransform() = default;

// ---- Object and Component operations ----

void RectTransform::AwakeFromLoad(int awakeMode)
{
    Transform::AwakeFromLoad(awakeMode);
    UpdateRectTransform();
    SendReapplyDrivenProperties();
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = kDefaultAnchor;
    m_AnchorMax = kDefaultAnchor;
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = kDefaultSizeDelta;
    m_Pivot = kDefaultAnchor;
}

void RectTransform::ResetFromContext() {}

void RectTransform::MessageMaskChanged(UInt32) { m_SendChanged = 1; }

void RectTransform::Deactivate(int operation)
{
    Transform::Deactivate(operation);
    if (operation == kWillDestroySingleComponentDeactivate) {
        MessageData none;
        BroadcastMessage(kOnRectTransformRemoved, none);
    }
    SendReapplyDrivenProperties();
}

// ---- Layout ----

Rectf RectTransform::GetRect()
{
    if (m_Rect.x == 0.0f && m_Rect.y == 0.0f && m_Rect.width == 0.0f && m_Rect.height == 0.0f)
        RecomputeRectAndPosition();
    return m_Rect;
}

Rectf RectTransform::GetRectInParentSpace()
{
    Rectf parent = {0.0f, 0.0f, 0.0f, 0.0f};
    if (RectTransform* father = AsRectTransform(m_Father))
        parent = father->GetRect();
    const float minX = parent.x + parent.width * m_AnchorMin.x;
    const float minY = parent.y + parent.height * m_AnchorMin.y;
    const float maxX = parent.x + parent.width * m_AnchorMax.x;
    const float maxY = parent.y + parent.height * m_AnchorMax.y;
    Rectf rect;
    rect.x = minX + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    rect.y = minY + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    rect.width = maxX - minX + m_SizeDelta.x;
    rect.height = maxY - minY + m_SizeDelta.y;
    return rect;
}

int RectTransform::RecomputeRectAndPosition()
{
    const Rectf inParent = GetRectInParentSpace();
    const float pivotX = inParent.x + inParent.width * m_Pivot.x;
    const float pivotY = inParent.y + inParent.height * m_Pivot.y;
    int result = 0;
    if (m_LocalPosition.x != pivotX || m_LocalPosition.y != pivotY) {
        m_LocalPosition = Vector3f(pivotX, pivotY, m_LocalPosition.z);
        m_PendingChanges |= kPositionChanged;
        // Loaded marks the move as the layout's own, so the handler does not move the anchors back.
        SendTransformChanged(kLoadedChanged | kPositionChanged);
        result |= kRecomputedPosition;
    }
    const Rectf relative = {inParent.x - pivotX, inParent.y - pivotY, inParent.width, inParent.height};
    if (relative != m_Rect) {
        m_Rect = relative;
        result |= kRecomputedRect;
    }
    return result;
}

void RectTransform::UpdateRectTransform()
{
    if ((RecomputeRectAndPosition() & kRecomputedRect) == 0)
        return;
    PropagateToChildren(*this);
    SendDimensionsChange(*this);
}

void RectTransform::SetValue(Vector2f& stored, const Vector2f& value)
{
    if (ApproximatelyEqual(value.x, stored.x) && ApproximatelyEqual(value.y, stored.y))
        return;
    stored = value;
    UpdateRectTransform();
}

void RectTransform::SetAnchorMin(const Vector2f& value) { SetValue(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { SetValue(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { SetValue(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { SetValue(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { SetValue(m_Pivot, value); }

void RectTransform::OnTransformChanged(int changeBits)
{
    if (changeBits & kParentChanged) {
        UpdateRectTransform();
        return;
    }
    if ((changeBits & kPositionChanged) == 0 || (changeBits & (kLoadedChanged | kSiblingOrderChanged)) != 0)
        return;
    const Rectf inParent = GetRectInParentSpace();
    const float pivotX = inParent.x + inParent.width * m_Pivot.x;
    const float pivotY = inParent.y + inParent.height * m_Pivot.y;
    SetAnchoredPosition(
        Vector2f(m_AnchoredPosition.x + m_LocalPosition.x - pivotX, m_AnchoredPosition.y + m_LocalPosition.y - pivotY));
}

// ---- Re-parenting ----

void RectTransform::SaveRectBeforeReparent(Vector3f& worldPosition, Rectf& rect)
{
    rect = GetRect();
    worldPosition = GetPosition();
}

void RectTransform::BeforeParentChange()
{
    SaveRectBeforeReparent(s_SavedReparent.worldPosition, s_SavedReparent.rect);
    s_SavedReparent.instanceID = GetInstanceID();
}

void RectTransform::AfterParentChangeKeepingWorldPose()
{
    if (s_SavedReparent.instanceID != GetInstanceID())
        return;  // nothing was recorded for this one
    // Copied out first: the restore sends messages, and a handler may re-parent another RectTransform.
    const SavedReparentState saved = s_SavedReparent;
    s_SavedReparent.instanceID = 0;
    RestoreRectAfterReparent(saved.worldPosition, saved.rect);
}

void RectTransform::AfterMergedLocalPosition(const Vector3f& localPosition)
{
    SetAnchoredPosition(Vector2f(localPosition.x, localPosition.y));
}

void RectTransform::RestoreRectAfterReparent(const Vector3f& worldPosition, const Rectf& rect)
{
    RecomputeRectAndPosition();
    m_SizeDelta += Vector2f(rect.width - m_Rect.width, rect.height - m_Rect.height);
    RecomputeRectAndPosition();
    const Vector3f offset = worldPosition - GetPosition();
    // The anchored position lives in the father's space. Without a father that space is the world: taking
    // this transform's own world-to-local matrix instead would scale and turn the correction by its own
    // scale and rotation, and a scaled or rotated root would miss its saved place.
    const Vector3f localOffset =
        m_Father != nullptr ? m_Father->GetWorldToLocalMatrix().MultiplyVector3(offset) : offset;
    m_AnchoredPosition += Vector2f(localOffset.x, localOffset.y);
    UpdateRectTransform();
}

// ---- Script layer ----

void RectTransform::SendReapplyDrivenProperties()
{
    const TransilManager* manager = GetTransilManager();
    if (manager == nullptr)
        return;
    ScriptingClassPtr klass = manager->FindClass("VexilEngine.dll", "VexilEngine", "RectTransform");
    if (klass == nullptr)
        return;
    ScriptingMethodPtr method =
        FindScriptingMethod(klass, "SendReapplyDrivenProperties", 1, kScriptingMethodStaticOnly);
    if (method == nullptr)
        return;
    void* arguments[] = {GetOrCreateWrapper(*this)};
    ScriptingExceptionPtr exception = nullptr;
    ScriptingMethodInvoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceID(), "");
}

// ---- Field walk and registration ----

template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferVector2(transfer, m_AnchorMin, "m_AnchorMin");
    TransferVector2(transfer, m_AnchorMax, "m_AnchorMax");
    TransferVector2(transfer, m_AnchoredPosition, "m_AnchoredPosition");
    TransferVector2(transfer, m_SizeDelta, "m_SizeDelta");
    TransferVector2(transfer, m_Pivot, "m_Pivot");
}

void RectTransform::InitializeClass()
{
    RegisterFieldRename("RectTransform", "m_Position", "m_AnchoredPosition");
    RegisterMessageHandler(kRectTransformClassID, kOnTransformChanged, HandleTransformChanged, kMessageParameterInt);
}

void RectTransform::CleanupClass() {}

VEXIL_IMPLEMENT_OBJECT_CLASS(RectTransform, kRectTransformClassID, false)
VEXIL_INSTANTIATE_TRANSFERS(RectTransform)

}  // namespace UI

void RegisterRectTransformClassLifecycle()
{
    SetClassLifecycleCallbacks(UI::RectTransform::GetClassIDStatic(), &UI::RectTransform::RegisterClass,
                               &UI::RectTransform::InitializeClass, nullptr, &UI::RectTransform::CleanupClass);
}
