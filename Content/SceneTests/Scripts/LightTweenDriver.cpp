/*
 * Starts a single colour tween when the component starts and leaves its progress to the tween
 * package.
 */
#include "Content/SceneTests/Scripts/LightTweenDriver.h"

#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Runtime/ScriptingAPI/VectorMath.h"

#include "Platform/Transil/String.h"

namespace SceneTests {

using Packages::HashTween;
using Transil::String;

TRANSIL_DEFINE_CLASS(LightTweenDriver, "SceneTests", "LightTweenDriver", "SceneTests", VexilEngine::TransilBehaviour)
{
    TRANSIL_METHOD(Start);
}

void LightTweenDriver::Start()
{
    if (m_Light == nullptr)
        return;
    // The arguments alternate between a key and its value, so their order matters; the colour and
    // the time are boxed to be passed as objects.
    HashTween::ColorTo(
        m_Light, HashTween::HashOf(String::New("color"), Transil::BoxValue(VexilEngine::Color{0.2f, 0.4f, 1.0f, 1.0f}),
                                   String::New("time"), Transil::BoxValue(1.0f), String::New("easetype"),
                                   String::New("linear")));
}

}  // namespace SceneTests
