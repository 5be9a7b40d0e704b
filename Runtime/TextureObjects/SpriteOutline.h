#pragma once
// The sprite outline generator: closed contours around the pixels of a texture rectangle whose alpha exceeds a
// tolerance (grown by an extrusion), simplified, and handed out as collider paths or as a triangle mesh with
// the pixel rectangle it covers and its UV transform. One call, the calling thread; nothing persists.
#include "Runtime/Foundation/Rect.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector4.h"
#include "Runtime/GraphicsDevice/GfxTextureHooks.h"
#include "Runtime/Objects/PPtr.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Texture2D;
struct SpriteVertex;

// The most vertices a sprite mesh has: its indices are 16 bits wide.
constexpr size_t kMaxSpriteMeshVertices = size_t(UINT16_MAX) + 1;

// What a call did with its outputs.
enum class SpriteOutlineResult {
    kDone,          // written (vertices and indices only when the outline has triangles)
    kRefused,       // nothing touched: see GenerateSpriteOutline
    kMeshTooLarge,  // the mesh has more than kMaxSpriteMeshVertices: vertices and indices untouched, the rest written
};

// rect: the sprite rectangle in texture pixels; pivotOffset: the pivot relative to its centre, in pixels.
// detail: the fraction of points kept (0..1), or negative for automatic. Outputs given as null are skipped. A
// texture that does not resolve, or a rectangle beyond the texture, touches nothing; unreadable pixels, a
// rectangle or pivot that is not finite and pixels per unit that are not a positive number are logged and touch
// nothing.
SpriteOutlineResult GenerateSpriteOutline(PPtr<Texture2D> texture, const Rectf& rect, const Vector2f& pivotOffset,
                                          int32_t alphaTolerance, bool holeDetection, uint32_t extrude,
                                          Polygon2DPaths* paths, float pixelsToUnits, float detail,
                                          std::vector<SpriteVertex>* vertices, std::vector<uint16_t>* indices,
                                          Rectf* textureRect, Vector4f* uvTransform);
