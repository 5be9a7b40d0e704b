#include "Runtime/Mesh/MeshRegistration.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/ClassRegistry.h"

void RegisterMeshClassLifecycles()
{
    SetClassLifecycleCallbacks(Mesh::GetClassIDStatic(), &Mesh::RegisterClass, nullptr, nullptr, nullptr);
}
