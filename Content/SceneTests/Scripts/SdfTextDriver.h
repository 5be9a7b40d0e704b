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

}  // namespace SceneTests
