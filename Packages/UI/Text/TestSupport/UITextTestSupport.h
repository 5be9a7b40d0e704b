#pragma once
// The UI text tests' engine: the graphics fixture with the text library, a dynamic DejaVu Sans font (the built-in
// font's bytes) and fixed-size bitmap fonts of a few glyphs.
#include "Packages/UI/Graphics/TestSupport/UIGraphicsTestSupport.h"
#include "Packages/UI/Text/Text.h"

#include "Runtime/ScriptingAPI/EngineObjects.h"

namespace TextRenderingPrivate {
class Font;
}

namespace UITextTest {

void ForgetTextStatics();

class UITextTest : public UIGraphicsTest::UIGraphicsTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void AddModules(EngineTestScope::Modules& modules) const override;

    // A dynamic font of DejaVu Sans at size 16 over a 256 x 256 atlas.
    VexilEngine::Font* MakeDynamicFont();
    // A fixed-size font of its own size whose glyphs 'A' to 'Z' are each 0.5 size wide and 0.75 size high.
    VexilEngine::Font* MakeBitmapFont(int32_t size);
    TextRenderingPrivate::Font* NativeOf(VexilEngine::Font* font);
    // A text object under the parent (lower left (x, y), size (w, h)) in the font at the size.
    VexilEngine::UI::Text* MakeText(VexilEngine::GameObject* parent, float x, float y, float w, float h,
                                    VexilEngine::Font* font, const char* text, int32_t size = 16);
    // The engine's announcement that the font's atlas was rebuilt.
    void AnnounceRebuild(VexilEngine::Font* font);
};

}  // namespace UITextTest
