// A light's colour as scripts read and write it: the component's colour and its final colour follow, and a
// destroyed light answers as a missing object does.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "Runtime/ScriptingBindings/TestSupport/BindingsTestSupport.h"

#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include <gtest/gtest.h>

namespace {

class LightBindings : public ModuleBindingsTest<&RegisterLightingClassLifecycles> {};

TEST_F(LightBindings, TheColourReachesTheLightAndAGoneLightRaises)
{
    auto* native = Make<::Light>();
    native->Reset();
    MakeObject("Lamp").AddComponentInternal(native);
    // An intensity other than 1 makes the final colour differ from the colour that was set, so the
    // test can tell them apart.
    native->SetIntensity(2);
    auto* light = static_cast<VexilEngine::Light*>(GetOrCreateScriptingObject(native));
    ASSERT_NE(light, nullptr);

    const VexilEngine::Color initial = light->get_color();
    EXPECT_TRUE(initial.r == 1 && initial.g == 1 && initial.b == 1 && initial.a == 1);
    light->set_color(VexilEngine::Color{0.5f, 0.25f, 0.125f, 1});
    EXPECT_EQ(native->GetColor(), ColorRGBAf(0.5f, 0.25f, 0.125f, 1));
    // Intensity 2 doubles all four channels, alpha included: 0.5 becomes 1, 0.25 becomes 0.5,
    // 0.125 becomes 0.25 and 1 becomes 2. These fractions are exact in binary, so comparing for
    // equality works.
    EXPECT_EQ(native->GetFinalColor(), ColorRGBAf(1, 0.5f, 0.25f, 2));
    const VexilEngine::Color read = light->get_color();
    EXPECT_TRUE(read.r == 0.5f && read.g == 0.25f && read.b == 0.125f && read.a == 1);

    // Only the engine object goes; the wrapper is still held here and must now raise on both
    // reading and writing.
    DestroyObjectImmediate(native);
    // rfind with position 0 can match only at the start, so 0 means the text begins with the
    // exception's name, whatever message follows.
    EXPECT_EQ(RaisedText([&] { light->get_color(); }).rfind("System.NullReferenceException", 0), 0u);
    EXPECT_EQ(RaisedText([&] { light->set_color(VexilEngine::Color{}); }).rfind("System.NullReferenceException", 0),
              0u);
}

}  // namespace
