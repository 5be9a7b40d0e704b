/*
 * Keeps the box of a text consistent: a setter stores its value, then MarkChanged raises the
 * change flag and OnContainerChanged rebuilds the corners. Local corners come from size and pivot,
 * world corners from the local ones plus the transform, so the local step must run first. Awake
 * decides whether the box still has its default size and OnEnable does the first full rebuild.
 * LateUpdate follows later movement of the object by redoing the world corners alone.
 */
#include "Packages/DistanceFieldText/TextContainer.h"

#include "Runtime/ScriptingAPI/ScriptAttributes.h"

namespace SdfText {

using VexilEngine::Vector2;
using VexilEngine::Vector3;

TRANSIL_DEFINE_CLASS(TextContainer, "SdfText", "TextContainer", "Packages", VexilEngine::TransilBehaviour)
{
    TRANSIL_CONSTRUCTOR(Ctor);
    TRANSIL_METHOD(get_hasChanged);
    TRANSIL_METHOD(set_hasChanged);
    TRANSIL_METHOD(get_pivot);
    TRANSIL_METHOD(set_pivot);
    TRANSIL_METHOD(get_anchorPosition);
    TRANSIL_METHOD(set_anchorPosition);
    TRANSIL_METHOD(get_rect);
    TRANSIL_METHOD(set_rect);
    TRANSIL_METHOD(get_size);
    TRANSIL_METHOD(set_size);
    TRANSIL_METHOD(get_width);
    TRANSIL_METHOD(set_width);
    TRANSIL_METHOD(get_height);
    TRANSIL_METHOD(set_height);
    TRANSIL_METHOD(get_margins);
    TRANSIL_METHOD(set_margins);
    TRANSIL_METHOD(get_isAutoFitting);
    TRANSIL_METHOD(set_isAutoFitting);
    TRANSIL_METHOD(get_isDefaultWidth);
    TRANSIL_METHOD(get_isDefaultHeight);
    TRANSIL_METHOD(get_corners);
    TRANSIL_METHOD(get_worldCorners);
    TRANSIL_METHOD(get_normal);
    TRANSIL_METHOD(GetPivot);
    TRANSIL_METHOD(SetRect);
    TRANSIL_METHOD(OnContainerChanged);
    TRANSIL_METHOD(UpdateCorners);
    TRANSIL_METHOD(UpdateWorldCorners);
    // The engine's messages; nothing in this class calls them.
    TRANSIL_METHOD(Awake);
    TRANSIL_METHOD(OnEnable);
    TRANSIL_METHOD(OnDisable);
    TRANSIL_METHOD(OnValidate);
    TRANSIL_METHOD(LateUpdate);
}

// Both corner arrays exist from construction on, so the getters have four entries to return before
// Awake runs. The pivot is not set here; Awake derives it from the anchor when the box has no
// size.
void TextContainer::Ctor()
{
    m_anchorPosition = TextContainerAnchors::Middle;
    m_isAutoFitting = true;
    m_corners = Transil::Array<Vector3>::New(4);
    m_worldCorners = Transil::Array<Vector3>::New(4);
}

// Leaves m_anchorPosition as it is, so a custom pivot can differ from the one the anchor stands
// for.
void TextContainer::set_pivot(Vector2 value)
{
    if (value.x == m_pivot.x && value.y == m_pivot.y)
        return;
    m_pivot = value;
    MarkChanged();
}

// Overwrites the pivot too: TopRight, for example, sets it to (1, 1).
void TextContainer::set_anchorPosition(TextContainerAnchors value)
{
    if (value == m_anchorPosition)
        return;
    m_anchorPosition = value;
    m_pivot = GetPivot(value);
    MarkChanged();
}

// Unlike the size setters, this leaves the two default-size flags alone.
void TextContainer::set_rect(VexilEngine::Rect value)
{
    if (value.m_XMin == m_rect.m_XMin && value.m_YMin == m_rect.m_YMin && value.m_Width == m_rect.m_Width &&
        value.m_Height == m_rect.m_Height)
        return;
    m_rect = value;
    MarkChanged();
}

Vector2 TextContainer::get_size() { return Vector2{m_rect.m_Width, m_rect.m_Height}; }

void TextContainer::set_size(Vector2 value)
{
    // Setting the size it already has changes nothing, so the default-size flags survive such a
    // call.
    if (value.x == m_rect.m_Width && value.y == m_rect.m_Height)
        return;
    SetRect(value);
    m_isDefaultWidth = false;
    m_isDefaultHeight = false;
    MarkChanged();
}

float TextContainer::get_width() { return m_rect.m_Width; }

// There is no equality check here: even the current width clears the default flag and triggers a
// rebuild. The height and its flag are kept.
void TextContainer::set_width(float value)
{
    SetRect(Vector2{value, m_rect.m_Height});
    m_isDefaultWidth = false;
    MarkChanged();
}

float TextContainer::get_height() { return m_rect.m_Height; }

void TextContainer::set_height(float value)
{
    SetRect(Vector2{m_rect.m_Width, value});
    m_isDefaultHeight = false;
    MarkChanged();
}

void TextContainer::set_margins(VexilEngine::Vector4 value)
{
    if (value.x == m_margins.x && value.y == m_margins.y && value.z == m_margins.z && value.w == m_margins.w)
        return;
    m_margins = value;
    MarkChanged();
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top.
Vector2 TextContainer::GetPivot(TextContainerAnchors anchor)
{
    switch (anchor) {
    case TextContainerAnchors::TopLeft:
        return Vector2{0.0f, 1.0f};
    case TextContainerAnchors::Top:
        return Vector2{0.5f, 1.0f};
    case TextContainerAnchors::TopRight:
        return Vector2{1.0f, 1.0f};
    case TextContainerAnchors::Left:
        return Vector2{0.0f, 0.5f};
    case TextContainerAnchors::Middle:
        return Vector2{0.5f, 0.5f};
    case TextContainerAnchors::Right:
        return Vector2{1.0f, 0.5f};
    case TextContainerAnchors::BottomLeft:
        return Vector2{0.0f, 0.0f};
    case TextContainerAnchors::Bottom:
        return Vector2{0.5f, 0.0f};
    case TextContainerAnchors::BottomRight:
        return Vector2{1.0f, 0.0f};
    }
    // A value without a case above gets the same pivot as BottomLeft.
    return Vector2{0.0f, 0.0f};
}

// Changes only the size and keeps the rectangle's position. It notifies nobody, so the setters
// that use it call MarkChanged themselves.
void TextContainer::SetRect(Vector2 size)
{
    m_rect.m_Width = size.x;
    m_rect.m_Height = size.y;
}

// The transform is null until Awake or OnEnable has fetched it, and a setter may run earlier.
// Raising the transform's own flag also makes LateUpdate compute the world corners again.
void TextContainer::OnContainerChanged()
{
    UpdateCorners();
    UpdateWorldCorners();
    if (m_transform != nullptr)
        m_transform->set_hasChanged(true);
}

// Order: bottom left, top left, top right, bottom right. A 4 x 2 box with pivot (0, 1) gives (0,
// -2), (0, 0), (4, 0), (4, -2). The position stored in m_rect plays no part.
void TextContainer::UpdateCorners()
{
    if (m_corners == nullptr)
        m_corners = Transil::Array<Vector3>::New(4);
    float w = m_rect.m_Width;
    float h = m_rect.m_Height;
    float px = m_pivot.x;
    float py = m_pivot.y;
    (*m_corners)[0] = Vector3{-px * w, -py * h, 0.0f};
    (*m_corners)[1] = Vector3{-px * w, (1.0f - py) * h, 0.0f};
    (*m_corners)[2] = Vector3{(1.0f - px) * w, (1.0f - py) * h, 0.0f};
    (*m_corners)[3] = Vector3{(1.0f - px) * w, -py * h, 0.0f};
}

// Needs local corners that are up to date. Position and rotation are applied, the transform's
// scale is not.
void TextContainer::UpdateWorldCorners()
{
    if (m_transform == nullptr)
        return;
    if (m_worldCorners == nullptr)
        m_worldCorners = Transil::Array<Vector3>::New(4);
    Vector3 position = m_transform->get_position();
    VexilEngine::Quaternion rotation = m_transform->get_rotation();
    for (int32_t i = 0; i < 4; ++i)
        (*m_worldCorners)[i] = position + rotation * (*m_corners)[i];
    // Left edge cross bottom edge, not normalised: an unrotated 4 x 2 box gives (0, 0, -8).
    m_normal = Vector3::Cross((*m_worldCorners)[1] - (*m_worldCorners)[0], (*m_worldCorners)[3] - (*m_worldCorners)[0]);
}

void TextContainer::Awake()
{
    m_transform = get_transform();
    // One zero dimension is enough to make both default: a stored 5 x 0 box becomes 0 x 0, loses
    // its margins and takes the anchor's pivot. A box with a real size keeps its stored pivot and
    // margins.
    if (m_rect.m_Width == 0.0f || m_rect.m_Height == 0.0f) {
        m_isDefaultWidth = true;
        m_isDefaultHeight = true;
        m_pivot = GetPivot(m_anchorPosition);
        m_rect.m_Width = 0.0f;
        m_rect.m_Height = 0.0f;
        m_margins = VexilEngine::Vector4{0.0f, 0.0f, 0.0f, 0.0f};
        UpdateCorners();
    }
}

void TextContainer::OnEnable()
{
    // Calls OnContainerChanged directly, so enabling rebuilds the corners without raising
    // m_hasChanged.
    if (m_transform == nullptr)
        m_transform = get_transform();
    OnContainerChanged();
}

void TextContainer::LateUpdate()
{
    // Only reads the transform's flag; while it stays set, the world corners are recomputed on
    // every call.
    if (m_transform != nullptr && m_transform->get_hasChanged())
        UpdateWorldCorners();
}

}  // namespace SdfText
