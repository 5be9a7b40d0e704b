// Transform in world space: values derived by walking the father chain, the world setters, and the cached
// local-to-world matrices.
//
// Threads: a matrix query writes the caches of the transforms it computes, so it is a write. No lock is
// taken; callers must not query transforms that share uncached ancestors from several threads at once, nor
// change a hierarchy while another thread queries it.
#include "Runtime/Objects/Transform.h"

#include <cmath>

namespace {
// A scale component of this size or smaller inverts to 0 in SafeInverse: 0.00002 gives 50000, but
// 0.00001 gives 0.
constexpr float kInverseScaleEpsilon = 0.00001f;
constexpr float kNormalizeEpsilon = 0.00001f;
// ComputeLocalToWorld collects at most this many uncached transforms: no allocation on the render path.
constexpr int kLocalToWorldStackSize = 31;

// The unit-quaternion rotation matrix applied to v; q is not normalized first.
inline Vector3f RotateVector(const Quaternionf& q, const Vector3f& v)
{
    // With q = (0, 0, 2, 2), zz and wz are both 8 and (1, 0, 0) maps to (-7, 8, 0), so the caller
    // decides whether q must have unit length. The bit-for-bit position test repeats this
    // arithmetic, so keep the grouping of the sums.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                    (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}

inline float SafeInverse(float s) { return std::fabs(s) <= kInverseScaleEpsilon ? 0.0f : 1.0f / s; }

Quaternionf NormalizeSafe(const Quaternionf& q)
{
    // A quaternion this close to zero has no usable direction and the division would blow up. (0,
    // 0, 2, 2) becomes about (0, 0, 0.707, 0.707).
    const float length = Magnitude(q);
    if (length < kNormalizeEpsilon)
        return Quaternionf::identity();
    return q / length;
}
}  // namespace

Vector3f Transform::GetPosition() const
{
    // p starts in the father's space, and each pass scales, rotates and offsets it by one
    // ancestor, in that order. Under a father at (10, 0, 0) scaled by 2, a local (1, 0, 0) ends at
    // 10 + 2 * 1 = 12.
    Vector3f p = m_LocalPosition;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        p = a->m_LocalPosition + RotateVector(a->m_LocalRotation, Scale(a->m_LocalScale, p));
    return p;
}

Quaternionf Transform::GetRotation() const
{
    // Ancestors multiply from the left. Lengths multiply as well, so one unnormalized rotation in
    // the chain makes the result unnormalized.
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father)
        q = a->m_LocalRotation * q;
    return q;
}

// Does the work of GetPosition and GetRotation in one walk. The position step must stay the same
// as in GetPosition, or the two give different results.
void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father) {
        p = a->m_LocalPosition + RotateVector(a->m_LocalRotation, Scale(a->m_LocalScale, p));
        q = a->m_LocalRotation * q;
    }
    position = p;
    rotation = q;
}

UInt8 Transform::GetPositionRotationAndType(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    UInt8 types = m_InternalTransformType;
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father) {
        p = a->m_LocalPosition + RotateVector(a->m_LocalRotation, Scale(a->m_LocalScale, p));
        q = a->m_LocalRotation * q;
        types |= a->m_InternalTransformType;
    }
    position = p;
    rotation = q;
    // The OR only tells that some transform is mirrored, not how many. This step settles the
    // combined type: two mirrors cancel out.
    return CombineTransformTypes(types, *this);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    // Builds father * rotation * scale, from the root down. MultiplyInto leaves the product in the
    // matrix it is called on, so father is overwritten here on purpose.
    Matrix3x3f m = QuaternionToMatrix3x3(m_LocalRotation);
    if (m_Father != nullptr) {
        Matrix3x3f father = m_Father->GetWorldRotationAndScale();
        m = father.MultiplyInto(m);
    }
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    m.MultiplyInto(scale);
    return m;
}

Matrix3x3f Transform::GetWorldScale() const
{
    // Taking the world rotation off the left leaves S for a lone transform. A rotated child of a
    // non-uniformly scaled father also gets off-diagonal shear, which GetLossyScale drops.
    Matrix3x3f inverseRotation = QuaternionToMatrix3x3(Conjugate(GetRotation()));
    inverseRotation.MultiplyInto(GetWorldRotationAndScale());
    return inverseRotation;
}

Vector3f Transform::GetLossyScale() const
{
    const Matrix3x3f scale = GetWorldScale();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* a = this; a != nullptr; a = a->m_Father)
        p = a->m_LocalPosition + RotateVector(a->m_LocalRotation, Scale(a->m_LocalScale, p));
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // Undoes TransformPoint from the root down: each level subtracts the position, turns back,
    // then divides by the scale. The conjugate is the inverse only for a unit rotation.
    Vector3f p = m_Father != nullptr ? m_Father->InverseTransformPoint(point) : point;
    p = RotateVector(Conjugate(m_LocalRotation), p - m_LocalPosition);
    if (m_InternalTransformType != kNoScaleTransformType)
        p = Vector3f(p.x * SafeInverse(m_LocalScale.x), p.y * SafeInverse(m_LocalScale.y),
                     p.z * SafeInverse(m_LocalScale.z));
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    // Uses the rotation alone: positions, scales and mirrors in the chain have no effect on a
    // direction.
    return RotateVector(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVector(Conjugate(GetRotation()), direction);
}

// ---- Matrices ----

UInt8 Transform::GetLocalMatrix(Matrix4x4f& out) const
{
    if (m_InternalTransformType == kNoScaleTransformType)
        out.SetTR(m_LocalPosition, m_LocalRotation);  // no scale multiplication on the common path
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_InternalTransformType;
}

// Walks upward with no stack, so the depth has no limit. Because the ancestors stay uncached, a
// cached transform can sit below uncached ones, and an invalidation must not stop at the first
// uncached transform it meets.
UInt8 Transform::ComputeLocalToWorldRun()
{
    if (m_CachedMatrixValid)
        return m_CachedTransformType;
    Matrix4x4f m;
    UInt8 types = GetLocalMatrix(m);
    for (const Transform* a = m_Father; a != nullptr; a = a->m_Father) {
        Matrix4x4f product;
        if (a->m_CachedMatrixValid) {
            // This cache already covers everything above a, types included, so the walk can end
            // here.
            MultiplyMatrices4x4(a->m_CachedLocalToWorld.m_Data, m.m_Data, product.m_Data);
            types |= a->m_CachedTransformType;
            m = product;
            break;
        }
        Matrix4x4f local;
        types |= a->GetLocalMatrix(local);
        MultiplyMatrices4x4(local.m_Data, m.m_Data, product.m_Data);
        m = product;
    }
    // Only this transform's cache is written; the ones walked over stay uncached.
    CopyMatrix4x4(m.m_Data, m_CachedLocalToWorld.m_Data);
    m_CachedTransformType = CombineTransformTypes(types, *this);
    m_CachedMatrixValid = 1;
    return types;
}

// Fills the caches from the highest collected ancestor down to this transform. In an uncached
// chain of 40, the stack takes the lowest 31, ComputeLocalToWorldRun caches the 32nd, and the 8
// above stay uncached.
UInt8 Transform::ComputeLocalToWorld(Matrix4x4f& out)
{
    if (m_CachedMatrixValid) {
        CopyMatrix4x4(m_CachedLocalToWorld.m_Data, out.m_Data);
        return m_CachedTransformType;
    }
    Transform* stack[kLocalToWorldStackSize];
    int count = 0;
    Transform* next = this;
    while (next != nullptr && !next->m_CachedMatrixValid && count < kLocalToWorldStackSize) {
        stack[count++] = next;
        next = next->m_Father;
    }
    Transform* base = next;  // a cached ancestor, the ancestor beyond a full stack, or null after the root
    UInt8 types = 0;
    // Only with a full stack can base be uncached. Otherwise the loop above stopped at a cached
    // ancestor or ran past the root.
    if (base != nullptr && count == kLocalToWorldStackSize)
        types = base->ComputeLocalToWorldRun();
    // Runs top down, because each step multiplies by the cache that the step before has just
    // written.
    for (int i = count - 1; i >= 0; --i) {
        Transform& t = *stack[i];
        Matrix4x4f local;
        const UInt8 own = t.GetLocalMatrix(local);
        if (base != nullptr) {
            MultiplyMatrices4x4(base->m_CachedLocalToWorld.m_Data, local.m_Data, t.m_CachedLocalToWorld.m_Data);
            types |= own | base->m_CachedTransformType;
        } else {
            CopyMatrix4x4(local.m_Data, t.m_CachedLocalToWorld.m_Data);
            types |= own;
        }
        t.m_CachedTransformType = CombineTransformTypes(types, t);
        t.m_CachedMatrixValid = 1;
        base = &t;
    }
    CopyMatrix4x4(m_CachedLocalToWorld.m_Data, out.m_Data);
    return m_CachedTransformType;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f m;
    ComputeLocalToWorld(m);
    return m;
}

// Inverts each level and multiplies own inverse * father inverse, the reverse of the
// local-to-world order. It neither reads nor writes the caches. A zero scale axis gives a zero row
// instead of infinities.
Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f w;
    w.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_InternalTransformType != kNoScaleTransformType) {
        const float inverse[3] = {SafeInverse(m_LocalScale.x), SafeInverse(m_LocalScale.y),
                                  SafeInverse(m_LocalScale.z)};
        // diag(1/s) x W scales W's rows.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                w.Get(row, column) *= inverse[row];
    }
    if (m_Father != nullptr) {
        const Matrix4x4f father = m_Father->GetWorldToLocalMatrix();
        Matrix4x4f product;
        MultiplyMatrices4x4(w.m_Data, father.m_Data, product.m_Data);
        return product;
    }
    return w;
}

// Only the axes are free of scale: the position still includes the scales of the ancestors.
Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTR(position, rotation);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f m;
    m.SetTRInverse(position, rotation);
    return m;
}

UInt8 Transform::GetWorldScaleMatrix(Matrix4x4f& out)
{
    Matrix4x4f localToWorld;
    const UInt8 type = ComputeLocalToWorld(localToWorld);
    if ((type & (kUniformScaleTransformType | kNonUniformScaleTransformType)) == 0) {
        out.SetIdentity();
        return type;
    }
    Matrix4x4f inverse;
    // Inverse of the unscaled world pose times the full matrix leaves scale and shear. The
    // translation should cancel, so its rounding residue is cleared below.
    inverse.SetTRInverse(GetPosition(), GetRotation());
    MultiplyMatrices4x4(inverse.m_Data, localToWorld.m_Data, out.m_Data);
    out.m_Data[12] = out.m_Data[13] = out.m_Data[14] = 0.0f;
    return type;
}

// ---- World setters ----

namespace {
// Conjugating the father's rotation inverts it only if it has unit length.
Quaternionf LocalRotationFor(const Transform* father, const Quaternionf& worldRotation)
{
    return father != nullptr ? Conjugate(father->GetRotation()) * worldRotation : worldRotation;
}
Vector3f LocalPositionFor(const Transform* father, const Vector3f& worldPosition)
{
    return father != nullptr ? father->InverseTransformPoint(worldPosition) : worldPosition;
}
}  // namespace

// Under a father with a zero scale axis the local value on that axis becomes 0, so the requested
// position may not be reached.
void Transform::SetPosition(const Vector3f& position) { SetLocalPosition(LocalPositionFor(m_Father, position)); }

void Transform::SetRotation(const Quaternionf& rotation) { SetLocalRotation(LocalRotationFor(m_Father, rotation)); }

// Normalizes after the father's rotation is taken out, so a length error from the father is
// removed too.
void Transform::SetRotationSafe(const Quaternionf& rotation)
{
    SetLocalRotation(NormalizeSafe(LocalRotationFor(m_Father, rotation)));
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    SetPositionAndRotationWithoutNotification(position, rotation);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

// Writes the local fields and nothing else. Matrices that are already cached keep their old values
// until something clears them, so callers must see to that themselves, as SetPositionAndRotation
// does by sending the change.
void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
{
    m_LocalPosition = LocalPositionFor(m_Father, position);
    m_LocalRotation = NormalizeSafe(LocalRotationFor(m_Father, rotation));
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    m_LocalPosition = LocalPositionFor(m_Father, position);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    m_LocalRotation = LocalRotationFor(m_Father, rotation);
}

// Moves the transform by the gap between target and point. At (1, 0, 0), unrotated and unscaled,
// local point (2, 0, 0) lies at 3; for target 10 the new position is 10 - 3 + 1 = 8.
void Transform::SetPositionOfLocalPoint(const Vector3f& worldTarget, const Vector3f& localPoint)
{
    SetPosition(worldTarget - TransformPoint(localPoint) + GetPosition());
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& worldRotationAndScale)
{
    // With the own scale at 1 the query below returns father * own rotation, and its inverse times
    // the wanted matrix is the missing scale. Under a father scaled by 2, a wanted identity gives
    // 0.5. The rotation is not changed.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();  // singular: the zero matrix, so the scale becomes 0
    inverse.MultiplyInto(worldRotationAndScale);
    // Only the diagonal is representable: shear from a rotated, non-uniformly scaled father is dropped.
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    // The scale was written directly, so the type must be derived again: InverseTransformPoint and
    // GetLocalMatrix skip the scale when the type says there is none.
    UpdateTransformType();
}
