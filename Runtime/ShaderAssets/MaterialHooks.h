#pragma once
// Installed by InstallProceduralHooks (Runtime/Procedural) at start-up; until then the default runs.
// What materials ask of the classes derived from them elsewhere. Main thread.

namespace Vexil {
class Material;
}

struct MaterialHooks {
    // A new procedural material copying the source's procedural state; the caller then copies the material's
    // own fields. Null: the clone fails.
    Vexil::Material* (*cloneProceduralMaterial)(Vexil::Material& source) = [](Vexil::Material&) -> Vexil::Material* {
        return nullptr;
    };
};

// SetMaterialHooks({.cloneProceduralMaterial = &Fn}): omitted and null entries keep what is installed.
void SetMaterialHooks(const MaterialHooks& hooks, const char* owner = __builtin_FILE());
const MaterialHooks& GetMaterialHooks();
