#pragma once
// The texture base as a test brings it up (TestSupport/EngineTestScope.h).
#include "TestSupport/EngineTestScope.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Shaders/TexEnvTextureHooks.h"
#include "Runtime/Textures/TextureTexEnvHooks.h"

namespace Module {

// The texture environments' view of real textures, in place of whatever filled the table before (a shader
// property scope's fakes); the table is back at its defaults after stop.
inline constexpr EngineTestModule Textures{
    .name = "Textures",
    .install =
        [] {
            ResetSeamTable<TexEnvTextureHooks>();
            RegisterTextureTexEnvHooks();
        },
    .stop = [] { ResetSeamTable<TexEnvTextureHooks>(); },
};

}  // namespace Module
