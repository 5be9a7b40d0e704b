#pragma once
// The closed outline paths of a 2D polygon collider: set point by point, path by path, or from a sprite's
// outline. Stored as "Polygon2D" with its field "m_Paths".
#include "Runtime/Foundation/DynamicArray.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"

#include <vector>

class Sprite;

class Polygon2D {
public:
    // One path: the square (-1, -1), (-1, 1), (1, 1), (1, -1).
    Polygon2D();

    // The list becomes exactly one path of these points.
    void SetPoints(const Vector2f* points, size_t count);
    // New paths are empty; surplus paths go.
    void SetPathCount(size_t count);
    // An index outside the list logs "Failed setting path. Index is out of bounds." and changes nothing; index 0
    // on an empty list makes the first path.
    void SetPath(int index, const Vector2f* points, size_t count);
    // The sprite's outline paths (through the texture module), each point moved by the offset.
    void GenerateFromSprite(const Sprite& sprite, const Vector2f& offset, int detail, int merge, float tolerance);

    size_t GetPathCount() const { return m_Paths.size(); }
    const dynamic_array<Vector2f>& GetPath(size_t index) const { return m_Paths[index]; }
    size_t GetTotalPointCount() const;

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    Polygon2DPaths m_Paths;
};
