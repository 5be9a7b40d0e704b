#pragma once
// The text library as a test brings it up (TestSupport/EngineTestScope.h): Font, TextMesh and GUIText (over the
// GUI layer's element class) registered and FreeType running; stop flushes the text mesh cache, shuts FreeType down and forgets the built-in font.
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/Mesh/TestSupport/MeshTestModule.h"
#include "Runtime/Rendering/TestSupport/RenderingTestModule.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"

namespace Module {

inline constexpr EngineTestModule Text{
    .name = "Text",
    .needs = {&Objects, &TextureObjects, &MeshRenderers, &ScreenEffects},
    .registerClasses = &RegisterTextClassLifecycles,
    .install = [] { TextRenderingPrivate::Font::InitializeClass(); },
    .stop =
        [] {
            TextRenderingPrivate::TextMeshCache::Flush();
            TextRenderingPrivate::SetBuiltinFont(nullptr);
            TextRenderingPrivate::Font::SetAtlasWritesThroughImage(false);
            TextRenderingPrivate::Font::CleanupClass();
        },
};

}  // namespace Module
