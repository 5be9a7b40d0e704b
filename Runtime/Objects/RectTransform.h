#pragma once
// RectTransform: the Transform of user-interface objects. Besides position, rotation and scale it holds a
// rectangle laid out inside its parent RectTransform's rectangle by two anchors, an anchored position, a
// size delta and a pivot. The rectangle decides the local x and y position; moving the transform moves the
// anchored position instead. Size changes reach the child rectangles and are announced to the game objects
// with "OnRectTransformDimensionsChange". Main thread only.
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Objects/Transform.h"

namespace UI {

// A rectangle by its lower-left corner and its size.
struct Rectf {
    float x, y, width, height;
};
inline bool operator==(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rectf& a, const Rectf& b) { return !(a == b); }

class RectTransform : public Transform {
    VEXIL_DECLARE_OBJECT_CLASS(RectTransform, Transform)
public:
    // What RecomputeRectAndPosition changed.
    enum : int {
        kRecomputedPosition = 1,
        kRecomputedRect = 2,
    };

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override;

    // Object and Component operations.
    void AwakeFromLoad(int awakeMode) override;
    void Reset() override;
    void ResetFromContext() override;
    void MessageMaskChanged(UInt32 mask) override;
    void Deactivate(int operation) override;

    // The rectangle relative to the pivot; computed first when it never was (all four values 0).
    Rectf GetRect();
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // A value approximately equal to the stored one changes nothing; any other is stored and laid out.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // The rectangle in the father's space: against the father's rectangle when the father is a
    // RectTransform, else against an empty rectangle at the origin.
    Rectf GetRectInParentSpace();
    // Moves the local x, y to the pivot point and caches the rectangle; kRecomputed* bits of what changed.
    int RecomputeRectAndPosition();
    // Recomputes; when the rectangle changed, the child rectangles follow and the game objects hear of it,
    // the deepest first.
    void UpdateRectTransform();
    // The handler of "OnTransformChanged": a new father lays out again; a moved position moves the
    // anchored position.
    void OnTransformChanged(int changeBits);

    // Around a re-parenting that keeps the world pose: the size and the place in the world are kept.
    void SaveRectBeforeReparent(Vector3f& worldPosition, Rectf& rect);
    void RestoreRectAfterReparent(const Vector3f& worldPosition, const Rectf& rect);

    // Asks the script layer to reapply what drives this transform's values (nothing without the script
    // runtime's manager or its RectTransform class).
    void SendReapplyDrivenProperties();
    // Driven properties belong to the canvas, which this player leaves to the script layer.
    Object* GetDrivenByObject() const { return nullptr; }
    void SetDrivenByObject(Object*) {}
    void SetDrivenProperties(UInt32) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Start-up of the class: the "m_Position" rename, the message handler and the hierarchy hooks.
    static void InitializeClass();
    static void CleanupClass();

protected:
    // Transform::SetParent and MergeTransform: the rectangle follows (see the .cpp).
    void BeforeParentChange() override;
    void AfterParentChangeKeepingWorldPose() override;
    void AfterMergedLocalPosition(const Vector3f& localPosition) override;

private:
    void SetValue(Vector2f& stored, const Vector2f& value);

    Rectf m_Rect;  // relative to the pivot; all 0 until computed
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

}  // namespace UI

// The lifecycle entry of RectTransform (class 224, after Transform) for the class registration list.
void RegisterRectTransformClassLifecycle();
