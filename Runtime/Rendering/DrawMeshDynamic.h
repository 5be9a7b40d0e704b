#pragma once
// A mesh drawn through the device's dynamic vertex buffer (text meshes: GUI text and the immediate-mode GUI's
// labels): its positions (moved by an offset), colours and first texture coordinates as effect vertices, all
// of its sub-meshes as one triangle list, once per pass of the material. The buffers it reads the mesh into are
// kept from draw to draw. Main thread.
#include "Runtime/Foundation/Vector2.h"

class Mesh;
namespace Vexil {
class Material;
}

// Nothing is drawn without a device or global properties, for an empty mesh or one without indices.
void DrawMeshDynamic(Mesh& mesh, Vexil::Material& material, const Vector2f& offset = Vector2f(0.0f, 0.0f));
