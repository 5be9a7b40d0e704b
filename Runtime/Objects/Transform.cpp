// Transform: local values, the hierarchy and its messages, the field walk, load repair and path look-up.
// World-space queries and the matrix cache are in TransformWorldSpace.cpp.
#include "Runtime/Objects/Transform.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/RotationKernels.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Internal/SceneTransferHelpers.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectClassImplementation.h"

#include <cmath>
#include <cstring>

using Vexil::GameObject;

namespace {
constexpr float kScaleEpsilon = 0.0001f;
// Compared with squared lengths, so it stands for a distance of 0.00001.
constexpr float kDeferredEpsilonSquared = 1e-10f;
constexpr float kNormalizeEpsilon = 0.00001f;
constexpr UInt8 kAllLocalChanges = kPositionChanged | kRotationChanged | kScaleChanged;  // 11
// The transform's bit of its game object's message mask: some component receives "OnTransformChanged".
constexpr UInt32 kTransformChangedMessageBit = 1u << 3;

// A quaternion too short to give a direction, such as all zeros, becomes the identity instead of
// being divided by almost nothing. NaN passes the length test, so CheckConsistency clears
// non-finite parts before it calls this.
Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = Magnitude(q);
    if (length < kNormalizeEpsilon)
        return Quaternionf::identity();
    return q / length;
}

bool IsFiniteBits(float value)
{
    // Infinity and NaN are the floats whose exponent bits are all ones. 1.0f is 0x3F800000 and
    // passes; infinity is 0x7F800000 and fails.
    UInt32 bits;
    memcpy(&bits, &value, 4);
    return (bits & 0x7F800000u) != 0x7F800000u;
}

void SendToGameObject(Transform& transform, const MessageIdentifier& message)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr()) {
        MessageData data;
        gameObject->SendMessageToComponents(message, data);
    }
}
}  // namespace

// The scale starts at zero, not one: Reset or a read has to supply the real values. All three
// local bits start out pending, so the first notification reports them whatever its own mask is.
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_LocalRotation(Quaternionf::identity()),
      m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_LocalScale(0.0f, 0.0f, 0.0f),
      m_Father(nullptr),
      m_CachedTransformType(0),
      m_CachedMatrixValid(0),
      m_HasChanged(1),
      m_PendingChanges(kAllLocalChanges),
      m_InternalTransformType(0),
      m_SendChanged(0),
      m_Children(label)
{
    m_CachedLocalToWorld.SetIdentity();
}

Transform::~Transform() = default;

void Transform::BeforeParentChange() {}
void Transform::AfterParentChangeKeepingWorldPose() {}
void Transform::AfterMergedLocalPosition(const Vector3f&) {}

// Expects the OR of the types along the parent chain. An OR can't count mirrors, so that bit is
// worked out again by walking up from the transform. With a mirrored parent and a mirrored child
// the OR has the bit set, but the parity is 0 and the bit is cleared. Non-uniform scale anywhere
// in the chain overrides uniform.
UInt8 CombineTransformTypes(UInt8 orOfTypes, const Transform& transform)
{
    UInt8 type = orOfTypes;
    if (type & kOddNegativeScaleTransformType) {
        // Two mirrors cancel: the bit is the parity of the chain's own mirrored bits.
        UInt8 parity = 0;
        for (const Transform* t = &transform; t != nullptr; t = t->m_Father)
            parity ^= t->m_InternalTransformType & kOddNegativeScaleTransformType;
        type = UInt8((type & ~kOddNegativeScaleTransformType) | parity);
    }
    if (type & kNonUniformScaleTransformType)
        type &= UInt8(~kUniformScaleTransformType);
    return type;
}

// Has to run after every change of m_LocalScale, since the type is derived from it. (2,2,2) is
// uniform and (1,1,1) no scale. (-1,-1,-1) counts as non-uniform and mirrored, and so does
// (1,2,-1) with its product of -2. (1,-2,-1) has the product 2 and is only non-uniform. The
// tolerance is absolute, not relative to the size of the scale.
void Transform::UpdateTransformType()
{
    const Vector3f& s = m_LocalScale;
    UInt8 type;
    if (std::fabs(s.x - s.y) <= kScaleEpsilon && std::fabs(s.y - s.z) <= kScaleEpsilon) {
        if (std::fabs(s.x - 1.0f) <= kScaleEpsilon)
            type = kNoScaleTransformType;
        else
            type = s.x < 0.0f ? UInt8(kNonUniformScaleTransformType | kOddNegativeScaleTransformType)
                              : UInt8(kUniformScaleTransformType);
    } else {
        type = s.x * s.y * s.z < 0.0f ? UInt8(kNonUniformScaleTransformType | kOddNegativeScaleTransformType)
                                      : UInt8(kNonUniformScaleTransformType);
    }
    m_InternalTransformType = type;
}

// ---- Local values ----

void Transform::SetLocalPosition(const Vector3f& position)
{
    if (position == m_LocalPosition)
        return;
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    if (rotation == m_LocalRotation)
        return;
    m_LocalRotation = rotation;
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalRotationSafe(const Quaternionf& rotation) { SetLocalRotation(NormalizeSafe(rotation)); }

void Transform::SetLocalScale(const Vector3f& scale)
{
    if (scale == m_LocalScale)
        return;
    m_LocalScale = scale;
    // Before the notification, so that a handler sees a type that fits the new scale.
    UpdateTransformType();
    SendTransformChanged(kAllLocalChanges);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    // Degrees to radians: 180 becomes about 3.14159.
    SetLocalRotationSafe(EulerToQuaternion(degrees * 0.017453294f));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return QuaternionToEuler(NormalizeSafe(m_LocalRotation)) * 57.295776f;
}

// The deferred setters store the value and remember a bit, but send nothing and leave the cached
// matrix marked as it was. SendPendingTransformChanges, or any other notification of this
// transform, delivers the bits later. Differences within the epsilon are dropped and the old value
// stays.
void Transform::SetLocalPositionDeferred(const Vector3f& position)
{
    if (SqrMagnitude(position - m_LocalPosition) > kDeferredEpsilonSquared) {
        m_LocalPosition = position;
        m_PendingChanges |= kPositionChanged;
    }
}

void Transform::SetLocalRotationDeferred(const Quaternionf& rotation)
{
    if (RotationDiffers(m_LocalRotation, rotation, kDeferredEpsilonSquared)) {
        m_LocalRotation = rotation;
        m_PendingChanges |= kRotationChanged;
    }
}

void Transform::SetLocalScaleDeferred(const Vector3f& scale)
{
    if (SqrMagnitude(scale - m_LocalScale) > kDeferredEpsilonSquared) {
        m_LocalScale = scale;
        m_PendingChanges |= kScaleChanged;
        UpdateTransformType();
    }
}

// Looks for the topmost transforms with pending bits. Below one of these no further search is
// needed, because SendTransformChanged merges and clears the pending bits of each child it
// reaches.
void Transform::SendPendingTransformChanges()
{
    if (m_PendingChanges != 0) {
        SendTransformChanged(m_PendingChanges);  // covers the whole subtree
        return;
    }
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->SendPendingTransformChanges();
}

// Copies the derived type together with the scale it belongs to. The cached matrix and the pending
// bits stay untouched, so making the change known is left to the caller.
void Transform::CopyLocalValuesFrom(const Transform& other)
{
    m_LocalRotation = other.m_LocalRotation;
    m_LocalPosition = other.m_LocalPosition;
    m_LocalScale = other.m_LocalScale;
    m_InternalTransformType = other.m_InternalTransformType;
}

// ---- Notification ----

void Transform::SendTransformChanged(int mask)
{
    // Bits left by the deferred setters go out with this change. They are cleared before any
    // handler runs, so a bit that a handler defers stays pending instead of being wiped out
    // afterwards.
    const int bits = m_PendingChanges | mask;
    m_PendingChanges = 0;
    m_CachedMatrixValid = 0;
    m_HasChanged = 1;
    if (m_GameObject != nullptr) {
        // Skips just the message when no component listens; the children are still visited, since
        // their own game objects may have listeners.
        if (m_SendChanged) {
            MessageData data;
            data.SetInt(bits);
            m_GameObject->SendMessageToComponents(kOnTransformChanged, data);
        }
        if (bits & (kParentChanged | kSiblingOrderChanged)) {
            m_GameObject->TransformParentHasChanged();
            SendToGameObject(*this, kOnTransformParentChanged);
        }
    }
    // By index: a message handler may change the hierarchy below. Only links both ends agree on are followed:
    // a loaded child list may hold null or foreign entries until its check has run, and so the walk ends.
    for (size_t i = 0; i < m_Children.size(); ++i) {
        Transform* child = m_Children[i];
        // A parent's rotation or scale also moves its children, so a mask with only
        // kRotationChanged reaches them as rotation and position. The parent bit is passed down
        // too, so descendants also get OnTransformParentChanged.
        if (child != nullptr && child->m_Father == this)
            child->SendTransformChanged(bits | kPositionChanged);
    }
}

void Transform::InvalidateTransformCache()
{
    m_CachedMatrixValid = 0;
    m_HasChanged = 1;
    // Only links both ends agree on (see SendTransformChanged).
    for (size_t i = 0; i < m_Children.size(); ++i) {
        Transform* child = m_Children[i];
        if (child != nullptr && child->m_Father == this)
            child->InvalidateTransformCache();
    }
}

UInt32 Transform::GetMessageMask()
{
    return m_GameObject != nullptr && m_GameObject->HasMessageReceiver(kOnTransformChanged)
               ? kTransformChangedMessageBit
               : 0u;
}

// Caches the answer of GetMessageMask, so SendTransformChanged needs only a flag test on each
// change. The flag is as current as the last call of this method.
void Transform::MessageMaskChanged(UInt32 mask) { m_SendChanged = (mask & kTransformChangedMessageBit) != 0 ? 1 : 0; }

// ---- Hierarchy ----

int Transform::FindChild(const Transform* child) const
{
    for (size_t i = 0; i < m_Children.size(); ++i) {
        if (m_Children[i] == child)
            return int(i);
    }
    return int(m_Children.size());
}

// Takes out the first matching entry and keeps the order of the rest. With 4 children and index 1,
// the 2 pointers behind it move down one place. The child's own m_Father is left as it is.
bool Transform::RemoveChild(const Transform* child)
{
    const int index = FindChild(child);
    if (index == int(m_Children.size()))
        return false;
    Transform** data = m_Children.data();
    memmove(data + index, data + index + 1, (m_Children.size() - size_t(index) - 1) * sizeof(Transform*));
    m_Children.pop_back();
    return true;
}

// Changes both ends of the link and nothing else: no cycle test, no messages, no cache update. The
// transform becomes the new father's last child.
void Transform::SetFather(Transform* father)
{
    if (m_Father != nullptr)
        m_Father->RemoveChild(this);
    if (father != nullptr)
        father->m_Children.push_back(this);
    m_Father = father;
}

// A null transform is nobody's child, so SetParent(nullptr) passes this test, while making a
// transform its own parent or a child of its descendant doesn't.
bool Transform::IsChildOrSame(const Transform* transform, const Transform* ancestor)
{
    for (const Transform* t = transform; t != nullptr; t = t->m_Father) {
        if (t == ancestor)
            return true;
    }
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* t = m_Father; t != nullptr; t = t->m_Father)
        ++depth;
    return depth;
}

// Parents hear the message before their children. The loop goes by index because a handler may
// change the child list while it runs.
void Transform::BroadcastMessage(const MessageIdentifier& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessageToComponents(message, data);
    for (size_t i = 0; i < m_Children.size(); ++i)
        m_Children[i]->BroadcastMessage(message, data);
}

// Returns true when the parent is already the requested one, without messages or a new place among
// the siblings. A refused change returns false and leaves the hierarchy as it was; only the
// activation case logs an error.
bool Transform::SetParent(Transform* newParent, int options)
{
    if (newParent == m_Father)
        return true;
    GameObject* newParentObject = newParent != nullptr ? newParent->m_GameObject : nullptr;
    GameObject* oldParentObject = m_Father != nullptr ? m_Father->m_GameObject : nullptr;
    if ((m_GameObject != nullptr && m_GameObject->IsDestroying()) ||
        (newParentObject != nullptr && newParentObject->IsDestroying()))
        return false;
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) ||
        (newParentObject != nullptr && newParentObject->IsActivating())) {
        LogMessage("Cannot change GameObject hierarchy while activating or deactivating the parent.", 0, "", 630,
                   kLogModeError, GetInstanceID());
        return false;
    }
    if (IsChildOrSame(newParent, this))
        return false;

    const bool sendMessages = (options & kDisableTransformMessage) == 0;
    const bool keepWorld = (options & kWorldPositionStays) != 0;
    if (sendMessages) {
        MessageData none;
        BroadcastMessage(kOnBeforeTransformParentChanged, none);
    }
    Vector3f worldPosition(0.0f, 0.0f, 0.0f);
    Quaternionf worldRotation = Quaternionf::identity();
    Matrix3x3f worldRotationAndScale;
    // Read while the old parent still applies: after SetFather the same local values would give a
    // different world pose.
    if (keepWorld) {
        worldPosition = GetPosition();
        worldRotation = GetRotation();
        worldRotationAndScale = GetWorldRotationAndScale();
    }
    BeforeParentChange();

    // SetFather overwrites m_Father, and the old parent still has to be told about its lost child.
    Transform* oldFather = m_Father;
    SetFather(newParent);

    if (sendMessages) {
        int mask;
        if (keepWorld) {
            SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
            SetWorldRotationAndScale(worldRotationAndScale);
            AfterParentChangeKeepingWorldPose();
            // The world pose was restored, so only the parent bit is reported for this transform.
            mask = kParentChanged;
        } else {
            mask = kParentChanged | kScaleChanged | kRotationChanged | kPositionChanged;  // 43
        }
        SendTransformChanged(mask);
        if (oldFather != nullptr)
            SendToGameObject(*oldFather, kOnTransformChildrenChanged);
        if (newParent != nullptr)
            SendToGameObject(*newParent, kOnTransformChildrenChanged);
    }
    // Needed when messages are off, since nothing else has then marked the matrices of this
    // subtree as out of date.
    InvalidateTransformCache();
    return true;
}

// Index refers to the final order. With siblings A, B, C, D, moving B to 2 first leaves A, C, D
// and then gives A, C, B, D; moving B to -1 gives A, C, D, B. A root has no siblings and is left
// alone. Only the moved transform and its subtree are notified, not the siblings that shift.
void Transform::SetSiblingIndex(int index, bool notify)
{
    if (m_Father == nullptr)
        return;
    TransformComList& siblings = m_Father->m_Children;
    const size_t count = siblings.size();
    if (size_t(unsigned(index)) < count && siblings[size_t(unsigned(index))] == this)
        return;
    // A negative index, taken as unsigned, is past the end: the transform moves to the last place.
    size_t target = count == 0 ? 0 : (size_t(unsigned(index)) <= count - 1 ? size_t(unsigned(index)) : count - 1);
    if (!m_Father->RemoveChild(this))
        return;  // not listed (broken data): nothing to reorder
    if (target > siblings.size())
        target = siblings.size();
    Transform* self = this;
    siblings.insert(siblings.begin() + target, &self, &self + 1);
    if (notify)
        SendTransformChanged(kSiblingOrderChanged);
}

void Transform::RemoveFromParent(bool sendMessages)
{
    if (m_Father == nullptr)
        return;
    const bool notify = sendMessages && m_GameObject != nullptr;
    if (notify) {
        MessageData none;
        BroadcastMessage(kOnBeforeTransformParentChanged, none);
    }
    m_Father->RemoveChild(this);
    if (notify) {
        SendTransformChanged(kParentChanged);
        SendToGameObject(*m_Father, kOnTransformChildrenChanged);
    }
}

// ---- Object operations ----

// No live transform may keep a link to a freed one, whatever order the objects go in (a damaged file's orphan,
// a clean-up pass deleting objects one by one): a transform that goes leaves its parent's list and lets its
// children go as roots. A hierarchy destroyed together has its links cut before (see CollectHierarchy), so this
// costs nothing there.
void Transform::MainThreadCleanup()
{
    if (m_Father != nullptr) {
        // Repeats because a damaged list can name this transform more than once and RemoveChild
        // takes out one entry per call.
        while (m_Father->RemoveChild(this)) {}
    }
    for (Transform* child : m_Children) {
        // A listed child that names another parent keeps that link.
        if (child != nullptr && child->m_Father == this)
            child->m_Father = nullptr;
    }
    m_Father = nullptr;
    m_Children.clear();
    Component::MainThreadCleanup();
}

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    UpdateTransformType();
    m_CachedMatrixValid = 0;
    m_HasChanged = 1;
    // Without a game object there is nobody to notify, as when a new transform is reset before it
    // is added to one. The cache flags above are set directly for that case.
    if (m_GameObject != nullptr)
        SendTransformChanged(kAllLocalChanges);
}

void Transform::AwakeFromLoad(int awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    // Other awake modes leave the cache, the type and the listeners alone.
    if (awakeMode == kDefaultAwakeFromLoad) {
        InvalidateTransformCache();
        // Recomputed before the notification below, so handlers don't meet a stale type.
        UpdateTransformType();
        SendTransformChanged(kLoadedChanged | kAllLocalChanges);  // 75
    }
}

namespace {
// Load repair: a transform that is its own ancestor leaves its parent (the first parent wins).
void BreakParentCycle(Transform& self)
{
    // Two walkers up the parent chain, one twice as fast: they meet only inside a cycle.
    Transform* slow = self.GetParent();
    Transform* fast = self.GetParent();
    bool cycle = false;
    // For a parent chain A, B, A seen from A, both start at B. After one round slow is at A and
    // fast at B; after the second both are at B. A chain that ends stops the loop with fast at or
    // next to the root.
    while (fast != nullptr && fast->GetParent() != nullptr) {
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow == fast) {
            cycle = true;
            break;
        }
    }
    if (!cycle)
        return;
    // Only a cycle this transform is on is cut here (another one is cut by its own members' checks).
    bool onCycle = false;
    Transform* member = slow;
    // Goes once round the cycle from the meeting point. A transform that merely hangs below a
    // cycle is not found on it and keeps its parent.
    do {
        onCycle = onCycle || member == &self;
        member = member->GetParent();
    } while (member != slow);
    if (!onCycle)
        return;
    Transform* father = self.GetParent();
    // Cleared directly, without the messages of SetParent. The father was saved above because its
    // child list still has to lose the entry.
    self.SetFatherInternal(nullptr);
    Transform::TransformComList& siblings = father->GetChildrenInternal();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == &self) {
            for (size_t j = i + 1; j < siblings.size(); ++j)
                siblings[j - 1] = siblings[j];
            siblings.pop_back();
            break;
        }
    }
    LogMessage("CheckConsistency: Transform is its own ancestor; detached from its parent", 0, "", 0, kLogModeError,
               self.GetInstanceID());
}

}  // namespace

// Repairs what a load may have left broken: first the values, then the link to the parent, then
// the child list. Where the two ends of a link disagree, the child's m_Father decides.
void Transform::CheckConsistency()
{
    // Each pointer walks the consecutive floats of one value. A non-finite component becomes 0, so
    // a scale component turns to 0, not 1.
    float* values[3] = {&m_LocalRotation.x, &m_LocalPosition.x, &m_LocalScale.x};
    const int counts[3] = {4, 3, 3};
    for (int v = 0; v < 3; ++v) {
        for (int i = 0; i < counts[v]; ++i) {
            if (!IsFiniteBits(values[v][i]))
                values[v][i] = 0.0f;
        }
    }
    // After the clean-up above: a rotation that was all NaN is now all zeros and becomes the
    // identity.
    m_LocalRotation = NormalizeSafe(m_LocalRotation);

    // Must come before the parent's list is completed, because it may clear m_Father; otherwise a
    // transform just cut loose would be added back.
    BreakParentCycle(*this);
    // The parent is named but doesn't list this transform, so it is appended as the last child.
    if (m_Father != nullptr && m_Father->FindChild(this) == m_Father->GetChildrenCount())
        m_Father->m_Children.push_back(this);

    // The index advances only past a kept entry, because RemoveChildAt moves the next one into the
    // same place.
    for (size_t i = 0; i < m_Children.size();) {
        Transform* child = m_Children[i];
        if (child == nullptr) {
            LogMessage("CheckConsistency: Transform child can't be loaded", 0, "", 1797, kLogModeError,
                       GetInstanceID());
            RemoveChildAt(i);
            continue;
        }
        if (child->m_Father != this) {
            RemoveChildAt(i);
            LogMessage("CheckConsistency: Transform child has another parent", 0, "", 1821, kLogModeError,
                       child->GetInstanceID());
            continue;
        }
        bool removedDuplicate = false;
        // The first place wins: A, B, A becomes A, B.
        for (size_t j = i + 1; j < m_Children.size();) {
            if (m_Children[j] == child) {
                RemoveChildAt(j);
                removedDuplicate = true;
            } else {
                ++j;
            }
        }
        if (removedDuplicate)
            LogMessage(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                "links from parent",
                0, "", 1840, kLogModeError, child->GetInstanceID());
        ++i;
    }
    // Last: joining the game object wakes this transform, which walks the children repaired above.
    Component::CheckConsistency();
}

// The index must be below the child count: there is no check, and the unsigned length of the move
// would wrap around.
void Transform::RemoveChildAt(size_t index)
{
    Transform** data = m_Children.data();
    memmove(data + index, data + index + 1, (m_Children.size() - index - 1) * sizeof(Transform*));
    m_Children.pop_back();
}

// The order of the calls is the order of the stored fields, the base's first, so changing it
// changes the binary layout.
template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferMathValue(transfer, m_LocalRotation, "m_LocalRotation", "Quaternionf", kTransformValueMetaFlags);
    TransferMathValue(transfer, m_LocalPosition, "m_LocalPosition", CommonString(kCommonStringVector3f),
                      kTransformValueMetaFlags);
    TransferMathValue(transfer, m_LocalScale, "m_LocalScale", CommonString(kCommonStringVector3f),
                      kTransformValueMetaFlags);
    // The type isn't stored, so it is derived again from the scale just read.
    if constexpr (TransferFunction::kIsReading)
        UpdateTransformType();
    // Both directions of the hierarchy are left out together, so a walk with this flag carries
    // local values but no links.
    if (!transfer.HasFlag(kSkipGameObjectReference)) {
        TransferObjectPointerArray(transfer, m_Children, "m_Children", kSceneReferenceMetaFlags);
        TransferObjectPointer(transfer, m_Father, "m_Father", kFatherMetaFlags);
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Transform, 4, false)
VEXIL_INSTANTIATE_TRANSFERS(Transform)

// ---- Path look-up ----

namespace {
// Counts the nested FindChildByPath calls under way, so a long path fails with null instead of
// exhausting the stack. Each increment must be paired with a decrement once the call returns.
int s_FindChildNesting = 0;
constexpr int kMaxFindChildNesting = 2000;

// The component is a slice of a longer path without a terminator, hence the length. For "Arm/Hand"
// the length is 3: "Arm" matches, "Army" doesn't.
bool NameEquals(const char* name, const char* component, size_t length)
{
    return strlen(name) == length && memcmp(name, component, length) == 0;
}
}  // namespace

// Takes one component off the path and recurses with the rest. "Arm/Hand" looks for a child "Arm"
// and asks it for "Hand"; "Arm/" ends with an empty rest and yields "Arm" itself. The active test
// applies only to this level, as the nested calls pass false.
Transform* Transform::FindChildByPath(const char* path, bool activeOnly)
{
    if (path == nullptr)
        return nullptr;
    if (s_FindChildNesting >= kMaxFindChildNesting)
        return nullptr;
    if (*path == '\0')
        return this;
    // Also reached by a rest that starts with a slash: "a//b" leaves this hierarchy at the second
    // slash and looks for a root "b".
    if (*path == '/')
        return FindGameObjectByPath(path);
    const char* slash = strchr(path, '/');
    const size_t length = slash != nullptr ? size_t(slash - path) : strlen(path);
    const char* rest = slash != nullptr ? slash + 1 : nullptr;
    if (length == 2 && path[0] == '.' && path[1] == '.') {
        if (rest == nullptr || m_Father == nullptr)
            return m_Father;
        ++s_FindChildNesting;
        Transform* found = m_Father->FindChildByPath(rest, false);
        --s_FindChildNesting;
        return found;
    }
    for (size_t i = 0; i < m_Children.size(); ++i) {
        Transform* child = m_Children[i];
        GameObject* gameObject = child->m_GameObject;
        if (activeOnly && (gameObject == nullptr || !gameObject->IsActiveInHierarchy()))
            continue;
        if (gameObject == nullptr || !NameEquals(gameObject->GetName(), path, length))
            continue;
        if (rest == nullptr)
            return child;
        ++s_FindChildNesting;
        Transform* found = child->FindChildByPath(rest, false);
        --s_FindChildNesting;
        // A miss below one child isn't final: a later sibling of the same name may hold the rest
        // of the path.
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

// A leading slash demands a root; without it a listed object at any depth can match the first
// component. "/" alone finds nothing. The first level below the match must be active, since the
// child search is called with true.
Transform* FindGameObjectByPath(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool absolute = *path == '/';
    if (absolute)
        ++path;
    if (*path == '\0')
        return nullptr;
    const char* slash = strchr(path, '/');
    const size_t length = slash != nullptr ? size_t(slash - path) : strlen(path);
    Vexil::GameObjectListNode* lists = Vexil::GetActiveGameObjectLists();
    if (lists == nullptr)
        return nullptr;
    for (int list = 0; list < 2; ++list) {
        Vexil::GameObjectListNode* head = &lists[list];
        // The list is a ring walked backwards from its head, which is only a marker, so its owner
        // is never read.
        for (Vexil::GameObjectListNode* node = head->prev; node != nullptr && node != head;) {
            GameObject* gameObject = node->owner;
            node = node->prev;  // read first: the search below changes nothing, but stays safe if it did
            if (!NameEquals(gameObject->GetName(), path, length))
                continue;
            Transform* transform = gameObject->FindTransform();
            if (transform == nullptr || (absolute && transform->GetParent() != nullptr))
                continue;
            if (slash == nullptr)
                return transform;
            // On a miss the walk goes on to other objects of the same name.
            if (Transform* found = transform->FindChildByPath(slash + 1, true))
                return found;
        }
    }
    return nullptr;
}

// Leaves out the root's name: for Hand under Arm under Body, with Body as root, the result is
// "Arm/Hand". With a null root, or one that isn't an ancestor, the path starts at the top of the
// hierarchy.
std::string Transform::GetTransformPath(const Transform* root) const
{
    if (root == this)
        return std::string();
    std::string path;
    for (const Transform* t = this; t != nullptr && t != root; t = t->m_Father) {
        const char* name = t->m_GameObject != nullptr ? t->m_GameObject->GetName() : "";
        path = path.empty() ? std::string(name) : std::string(name) + "/" + path;
    }
    return path;
}
