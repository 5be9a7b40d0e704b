#include "Runtime/Textures/Procedural/ProceduralRegistration.h"

#include "Runtime/Shaders/Assets/MaterialHooks.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/TextureBaseHooks.h"

void InstallProceduralHooks()
{
    MaterialHooks materials = GetMaterialHooks();
    materials.cloneProceduralMaterial = [](Vexil::Material& source) -> Vexil::Material* {
        return static_cast<ProceduralMaterial&>(source).Clone();
    };
    SetMaterialHooks(materials);

    TextureBaseHooks textures = GetTextureBaseHooks();
    textures.reloadProceduralMaterials = &ProceduralMaterial::ReloadAll;
    SetTextureBaseHooks(textures);
}
