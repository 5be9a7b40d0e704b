/*
 * Fills and replaces the path list of a 2D polygon collider. Points handed in by a caller are
 * copied through MakePath into arrays labelled kMemPhysics2D, so the caller keeps its own buffer.
 * To set several paths, call SetPathCount first, because SetPath does not grow a list that already
 * has paths.
 */
#include "Runtime/GraphicsDevice/Polygon2D.h"

#include "Runtime/Foundation/LogAssert.h"

namespace {

dynamic_array<Vector2f> MakePath(const Vector2f* points, size_t count)
{
    dynamic_array<Vector2f> path(kMemPhysics2D);
    path.assign(points, points + count);
    return path;
}

}  // namespace

Polygon2D::Polygon2D()
{
    const Vector2f square[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    m_Paths.push_back(MakePath(square, 4));
}

void Polygon2D::SetPoints(const Vector2f* points, size_t count)
{
    m_Paths.clear();
    m_Paths.push_back(MakePath(points, count));
}

void Polygon2D::SetPathCount(size_t count) { m_Paths.resize(count, dynamic_array<Vector2f>(kMemPhysics2D)); }

void Polygon2D::SetPath(int index, const Vector2f* points, size_t count)
{
    // This must come before the bounds check, which would otherwise reject index 0 on an empty
    // list.
    if (index == 0 && m_Paths.empty())
        m_Paths.push_back(dynamic_array<Vector2f>(kMemPhysics2D));
    VEXIL_FAIL_IF(index < 0 || size_t(index) >= m_Paths.size(), "Failed setting path. Index is out of bounds.");
    dynamic_array<Vector2f>& path = m_Paths[size_t(index)];
    if (points == path.data())
        return;  // set from itself
    // The new array is complete before it replaces the old one.
    path = MakePath(points, count);
}

void Polygon2D::GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, int detail, int merge, float tolerance)
{
    // Old paths go first, so an outline without paths leaves the list empty.
    m_Paths.clear();
    GetGfxTextureHooks().generateSpriteOutline(sprite, detail, merge, m_Paths, 0, tolerance);
    if (offset.x == 0.0f && offset.y == 0.0f)
        return;
    for (dynamic_array<Vector2f>& path : m_Paths)
        for (Vector2f& point : path)
            point += offset;
}

size_t Polygon2D::GetTotalPointCount() const
{
    size_t total = 0;
    for (const dynamic_array<Vector2f>& path : m_Paths)
        total += path.size();
    return total;
}
