#include "Runtime/Mesh/MeshRegistration.h"

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshRenderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace {
void InitializeMeshClass() { InstallIntermediateRendererMeshHooks(); }
}  // namespace

void RegisterMeshClassLifecycles()
{
    SetClassLifecycleCallbacks(Mesh::GetClassIDStatic(), &Mesh::RegisterClass, &InitializeMeshClass, nullptr, nullptr);
}

void RegisterMeshRendererClassLifecycles()
{
    SetClassLifecycleCallbacks(MeshFilter::GetClassIDStatic(), &MeshFilter::RegisterClass, &MeshFilter::InitializeClass,
                               nullptr, nullptr);
    SetClassLifecycleCallbacks(MeshRenderer::GetClassIDStatic(), &MeshRenderer::RegisterClass,
                               &MeshRenderer::InitializeClass, nullptr, nullptr);
    SetClassLifecycleCallbacks(SkinnedMeshRenderer::GetClassIDStatic(), &SkinnedMeshRenderer::RegisterClass,
                               &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass);
}
