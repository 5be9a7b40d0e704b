#pragma once
// The bounds of a game object's first renderer, refreshed first when its transform information is stale: its
// world box, or its local box with the cached local-to-world matrix. False when it has no renderer.

class Matrix4x4f;
struct AABB;
namespace Vexil {
class GameObject;
}

bool GetFirstRendererWorldAABB(Vexil::GameObject& gameObject, AABB& out);
bool GetFirstRendererLocalAABB(Vexil::GameObject& gameObject, AABB& local, Matrix4x4f& localToWorld);
