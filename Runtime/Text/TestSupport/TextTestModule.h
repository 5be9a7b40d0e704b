#pragma once
// The text library as a test brings it up (TestSupport/EngineTestScope.h): the Font class registered and
// FreeType running; stop shuts FreeType down and forgets the built-in font.
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Internal/FontHooks.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/TextureObjects/TestSupport/TextureObjectsTestModule.h"

namespace Module {

inline constexpr EngineTestModule Text{
    .name = "Text",
    .needs = {&Objects, &TextureObjects},
    .registerClasses = &RegisterTextClassLifecycles,
    .install = [] { TextRenderingPrivate::Font::InitializeClass(); },
    .stop =
        [] {
            TextRenderingPrivate::SetBuiltinFont(nullptr);
            TextRenderingPrivate::Font::SetAtlasWritesThroughImage(false);
            TextRenderingPrivate::Font::CleanupClass();
        },
};

}  // namespace Module
