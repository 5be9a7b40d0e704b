#pragma once
// The distance-field text scene's driver (Content/SceneTests/DistanceFieldText): makes the scene's texts through
// the text package's component on the built-in default font, sets a counter each frame, and checks what each
// text laid out (its textInfo counts and mesh extents) in LateUpdate, logging every value.
#include "Runtime/ScriptingAPI/EngineObjects.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"

#include <string>

namespace SdfText {
struct SdfTextMesh;
}

namespace SceneTests {

struct SdfTextDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SdfTextDriver);
    TRANSIL_DECLARE_FIELD(VexilEngine::Material*, m_Verdict);
    TRANSIL_DECLARE_FIELD(int32_t, m_LastFrame);
    TRANSIL_DECLARE_FIELD(bool, m_Failed, .Flags(Transil::kFieldPrivate));
    TRANSIL_DECLARE_FIELD(int32_t, m_Frames, .Flags(Transil::kFieldPrivate));
    SdfText::SdfTextMesh* m_Texts[6];  // C++ only: tags, wrapped, underline, outline, masked, counter

    void Start();
    void Update();
    void LateUpdate();

private:
    void Check();
    void Fail(const std::string& text);
};

// The small distance-field text scene's driver (Content/SceneTests/DistanceFieldTextSmall): rows of thin letters
// on the built-in default font, drawn at about a third of the font's own size, each row an eighth of a pixel
// further right than the one above, so every stem meets the pixel grid at another phase.
struct SdfSmallTextDriver : VexilEngine::TransilBehaviour {
    TRANSIL_CLASS(SdfSmallTextDriver);
    TRANSIL_DECLARE_FIELD(float, m_FontSize);
    TRANSIL_DECLARE_FIELD(float, m_PixelsPerUnit);

    void Start();
};

}  // namespace SceneTests
