#pragma once
// Transform: the component that places a game object. It stores its rotation, position and scale relative
// to its father and the hierarchy itself (father and ordered children); world-space values are derived by
// walking the father chain, and the local-to-world matrix is cached per transform.
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Matrix3x3.h"
#include "Runtime/Foundation/Matrix4x4.h"
#include "Runtime/Foundation/Quaternion.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Objects/Component.h"

#include <string>

class Transform;
namespace Vexil {
void MergeTransform(Transform& from, Transform& into, bool copyValues);
}

// How a scale transforms: 0 no scale; bits Uniform, NonUniform, Mirrored (odd count of negative axes).
enum TransformType : UInt8 {
    kNoScaleTransformType = 0,
    kUniformScaleTransformType = 1,
    kNonUniformScaleTransformType = 2,
    kOddNegativeScaleTransformType = 4,
};

// What changed, the int argument of "OnTransformChanged".
enum TransformChangeBits : int {
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentChanged = 32,
    kLoadedChanged = 64,
    kSiblingOrderChanged = 128,
};

// Options of Transform::SetParent.
enum SetParentOption : int {
    kWorldPositionStays = 1,
    kLocalPositionStays = 2,  // no effect beyond leaving out kWorldPositionStays
    kDisableTransformMessage = 8,
};

// The chain's combined type: OR of the types, Mirrored the parity, Uniform cleared under NonUniform. The
// caller passes the OR of the raw types it met; Mirrored is recomputed from the chain when present.
UInt8 CombineTransformTypes(UInt8 orOfTypes, const class Transform& transform);

class Transform : public Vexil::Component {
    VEXIL_DECLARE_OBJECT_CLASS(Transform, Vexil::Component)
public:
    typedef dynamic_array<Transform*> TransformComList;
    // Transforms are packed together, apart from the other objects (see ObjectStoragePool).
    static constexpr bool kPooledStorage = true;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;

    // Object and Component operations.
    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void MainThreadCleanup() override;
    void Reset() override;
    UInt32 GetMessageMask() override;
    void MessageMaskChanged(UInt32 mask) override;

    // Local values. The notifying setters compare exactly and send only on a change.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);      // stored as given
    void SetLocalRotationSafe(const Quaternionf& rotation);  // normalized first
    void SetLocalScale(const Vector3f& scale);
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    // Deferred setters: record pending change bits and send nothing; SendPendingTransformChanges flushes.
    void SetLocalPositionDeferred(const Vector3f& position);
    void SetLocalRotationDeferred(const Quaternionf& rotation);
    void SetLocalScaleDeferred(const Vector3f& scale);
    void SendPendingTransformChanges();
    // A hint ahead of the deferred setters and the change walk over many transforms: the local values, the parent
    // link and the change flags are fetched (nothing is read or written).
    void PrefetchForDeferredSet() const
    {
        __builtin_prefetch(&m_LocalRotation, 1);
        __builtin_prefetch(&m_Father);
        __builtin_prefetch(&m_PendingChanges, 1);
    }
    // Copies rotation, position, scale and type without notification (cloning).
    void CopyLocalValuesFrom(const Transform& other);

    // Hierarchy.
    Transform* GetParent() const { return m_Father; }
    int GetChildrenCount() const { return int(m_Children.size()); }
    Transform& GetChild(int index) const { return *m_Children[size_t(index)]; }
    const TransformComList& GetChildren() const { return m_Children; }
    TransformComList& GetChildrenInternal() { return m_Children; }
    // Options: SetParentOption bits. False when refused (see the .cpp); true when the father is as asked.
    bool SetParent(Transform* newParent, int options = kWorldPositionStays);
    void SetSiblingIndex(int index, bool notify);
    // Out of the father's children (m_Father is kept); used when the game object is destroyed.
    void RemoveFromParent(bool sendMessages);
    // The raw link change: out of the old father's children, appended to the new one's. No messages.
    void SetFather(Transform* father);
    void SetFatherInternal(Transform* father) { m_Father = father; }
    // Index of the child, or the child count when absent.
    int FindChild(const Transform* child) const;
    // Erases the first occurrence, keeping the others' order; false when absent.
    bool RemoveChild(const Transform* child);
    static bool IsChildOrSame(const Transform* transform, const Transform* ancestor);
    int GetDepth() const;
    // To this transform's game object, then every descendant's, depth first in sibling order.
    void BroadcastMessage(const MessageIdentifier& message, MessageData& data);

    // Notification.
    void SendTransformChanged(int mask);
    // SendTransformChanged(0) for a transform without children or a listener and with no hierarchy change
    // pending, where it only sets flags: the pending changes are taken, the matrix cache dropped.
    void SendQuietLeafChanges()
    {
        m_PendingChanges = 0;
        m_CachedMatrixValid = 0;
        m_HasChanged = 1;
    }
    void InvalidateTransformCache();
    UInt8 GetPendingChanges() const { return m_PendingChanges; }
    // Adds changes for the next SendPendingTransformChanges (an animated layout value, for instance).
    void AddPendingChanges(UInt8 mask) { m_PendingChanges |= mask; }
    bool GetHasChanged() const { return m_HasChanged != 0; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    bool GetSendChanged() const { return m_SendChanged != 0; }
    void SetSendChanged(bool send) { m_SendChanged = send ? 1 : 0; }
    void UpdateTransformType();
    UInt8 GetInternalTransformType() const { return m_InternalTransformType; }
    bool HasValidCachedMatrix() const { return m_CachedMatrixValid != 0; }

    // Path look-up.
    Transform* FindChildByPath(const char* path, bool activeOnly);
    std::string GetTransformPath(const Transform* root) const;

    // World space.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    UInt8 GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale() const;
    Vector3f GetLossyScale() const;
    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;
    // Queries that fill the matrix cache: a query is a write (see the .cpp on threads).
    UInt8 ComputeLocalToWorld(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    UInt8 GetWorldScaleMatrix(Matrix4x4f& out);
    UInt8 GetLocalMatrix(Matrix4x4f& out) const;

    // World setters: store local values; the notifying ones go through the local setters.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationSafe(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetPositionOfLocalPoint(const Vector3f& worldTarget, const Vector3f& localPoint);
    // Local scale such that the world rotation-and-scale becomes the given matrix, as far as a diagonal can.
    void SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    friend void Vexil::MergeTransform(Transform& from, Transform& into, bool copyValues);
    friend UInt8 CombineTransformTypes(UInt8 orOfTypes, const Transform& transform);
    // Where a RectTransform takes part in the hierarchy operations (its rectangle); a plain transform does
    // nothing. SetParent: before the link changes, and, keeping the world pose, after the new local values
    // are set.
    virtual void BeforeParentChange();
    virtual void AfterParentChangeKeepingWorldPose();
    // MergeTransform copying values into this transform: the local position it took.
    virtual void AfterMergedLocalPosition(const Vector3f& localPosition);
    // The matrix of the one ancestor beyond ComputeLocalToWorld's bounded stack.
    UInt8 ComputeLocalToWorldRun();
    void RemoveChildAt(size_t index);

    // The father sits with the local values, not after the children: a world-space walk reads exactly these
    // 48 bytes per level, and keeping them together saves a cache line per ancestor on the hottest query.
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    Transform* m_Father;
    Matrix4x4f m_CachedLocalToWorld;
    UInt8 m_CachedTransformType;
    UInt8 m_CachedMatrixValid;
    UInt8 m_HasChanged;
    UInt8 m_PendingChanges;
    UInt8 m_InternalTransformType;
    UInt8 m_SendChanged;
    TransformComList m_Children;
};

// The script layer's find by name or path ("/A/B" from a root named A; "A" at any depth), over the active
// game objects, tagged ones first.
Transform* FindGameObjectByPath(const char* path);
