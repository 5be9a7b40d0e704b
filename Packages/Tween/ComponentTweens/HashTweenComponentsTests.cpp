// The colour holders the engine has no subsystem for yet (GUIText, Light), reached through the package-internal
// table of calls that these tests fill with fakes, and the holder order GUITexture, GUIText, Renderer, Light.
#include "Packages/Tween/ComponentTweens/HashTween.h"

#include "Packages/Tween/ComponentTweens/Internal/TweenComponents.h"
#include "Packages/Tween/ComponentTweens/TestSupport/TweenTestSupport.h"

#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace HashTweenComponentsTestsFile {

using namespace Packages;
using namespace VexilEngine;
using TweenTest::TweenEngineTest;

namespace {

// Objects named "Text..." have a fake GUI text, objects named "Lamp..." a fake light; each holds its colour
// here, keyed by the object. The fakes' pointers are only ever keys.
std::map<void*, Color> s_Held;
// Counts the fakes' setter calls for each key. Assigning to s_Held directly in a test does not
// count, so a missing key here means that no tween wrote that holder.
std::map<void*, int> s_Writes;

// rfind with a start position of 0 can only match at the very beginning, so this is a starts-with
// test: "TextOverTexture" matches "Text", "Box" does not.
bool NamedLike(GameObject* target, const char* prefix)
{
    std::string name = target->get_name()->ToUtf8();
    return name.rfind(prefix, 0) == 0;
}
// The count is checked first because operator[] would insert an entry on a mere read, and one test
// expects s_Held to stay empty. A key that was never held reads as opaque white.
Color HeldColor(void* key) { return s_Held.count(key) != 0 ? s_Held[key] : Color{1, 1, 1, 1}; }
void Hold(void* key, Color color)
{
    s_Held[key] = color;
    ++s_Writes[key];
}

class HashTweenComponents : public TweenEngineTest {
protected:
    void SetUp() override
    {
        TweenEngineTest::SetUp();
        // Both maps are static and outlive a single test, so colours and write counts are cleared
        // before each one.
        s_Held.clear();
        s_Writes.clear();
        // The finders hand back the GameObject's own address as the holder pointer. The colour
        // functions then use that address as their key, which is why a test can read a lamp's
        // colour as s_Held[lamp].
        SetTweenComponentCalls({
            .findGUIText = [](GameObject* target) -> GUIText* {
                return NamedLike(target, "Text") ? reinterpret_cast<GUIText*>(target) : nullptr;
            },
            .guiTextColor = [](GUIText* text) { return HeldColor(text); },
            .setGUITextColor = [](GUIText* text, Color color) { Hold(text, color); },
            .findLight = [](GameObject* target) -> Light* {
                return NamedLike(target, "Lamp") ? reinterpret_cast<Light*>(target) : nullptr;
            },
            .lightColor = [](Light* light) { return HeldColor(light); },
            .setLightColor = [](Light* light, Color color) { Hold(light, color); },
        });
    }
    void TearDown() override
    {
        // Takes the fakes out of the table again; left there, they would also answer for tests
        // that do not use this fixture.
        ResetTweenComponentCalls();
        TweenEngineTest::TearDown();
    }
};

}  // namespace

TEST_F(HashTweenComponents, AColourTweenStepsALightsColourToItsGoal)
{
    GameObject* lamp = MakeObject("Lamp");
    s_Held[lamp] = Color{0, 0, 0, 1};
    HashTween::ColorTo(lamp, Color{1, 0.5f, 0, 1}, 0.2f);
    // Two frames of 0.05 s reach about half of the 0.2 s tween, so red has left 0 and has not
    // arrived at 1. The bounds are strict, and no exact middle value is assumed.
    Frames(2, 0.05);
    Color mid = s_Held[lamp];
    EXPECT_GT(mid.r, 0.0f);
    EXPECT_LT(mid.r, 1.0f);
    // Ten more frames add 0.5 s, well past the end. The exact comparisons below require the tween
    // to finish on the goal itself and not on a value close to it.
    Frames(10, 0.05);
    EXPECT_EQ(s_Held[lamp].r, 1.0f);
    EXPECT_EQ(s_Held[lamp].g, 0.5f);
    EXPECT_EQ(s_Held[lamp].b, 0.0f);
    EXPECT_EQ(HashTween::Count(lamp), 0);
}

TEST_F(HashTweenComponents, AGUITextComesBeforeARendererAndAGUITextureBeforeAGUIText)
{
    GameObject* text = MakeObject("Text");
    MeshRenderer* renderer = text->AddComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    s_Held[text] = Color{1, 1, 1, 1};
    HashTween::FadeTo(text, 0.0f, 0.1f);
    // Six frames make 0.3 s against a 0.1 s fade, so the tween has ended with frames to spare.
    Frames(6, 0.05);
    EXPECT_EQ(s_Held[text].a, 0.0f);  // the GUI text's material, not the renderer's

    // The name also starts with "Text", so the fake would offer a GUI text for this object; only
    // the holder order lets the real GUITexture win.
    GameObject* both = MakeObject("TextOverTexture");
    GUITexture* texture = both->AddComponent<GUITexture>();
    ASSERT_NE(texture, nullptr);
    texture->set_color(Color{1, 1, 1, 1});
    HashTween::FadeTo(both, 0.0f, 0.1f);
    Frames(6, 0.05);
    EXPECT_EQ(texture->get_color().a, 0.0f);
    EXPECT_EQ(s_Writes.count(both), 0u);  // the GUI text is never written
}

TEST_F(HashTweenComponents, ColorFromAndTheColourUpdateWriteTheLight)
{
    GameObject* lamp = MakeObject("Lamp");
    s_Held[lamp] = Color{1, 1, 1, 1};
    // ColorFrom writes the given colour to the light in the same call, then tweens back to the
    // colour it found there, here from black to white.
    HashTween::ColorFrom(lamp, Color{0, 0, 0, 1}, 0.2f);
    EXPECT_EQ(s_Held[lamp].r, 0.0f);  // at once
    Frames(10, 0.05);
    EXPECT_EQ(s_Held[lamp].r, 1.0f);

    Frame(0.05);
    // A single ColorUpdate moves the colour only part of the way, so red must lie strictly between
    // 1 and 0 after it.
    HashTween::ColorUpdate(lamp, Color{0, 0, 0, 1}, 1.0f);
    EXPECT_LT(s_Held[lamp].r, 1.0f);
    EXPECT_GT(s_Held[lamp].r, 0.0f);
}

TEST_F(HashTweenComponents, WithTheScriptClassesNoObjectHasAGUITextOrALight)
{
    // Removes the fakes in the middle of the fixture's life, so the "Lamp" name no longer yields a
    // light. TearDown resets the table a second time.
    ResetTweenComponentCalls();
    GameObject* lamp = MakeObject("Lamp");
    EXPECT_EQ(FindColorHolder(lamp).kind, ColorHolderKind::None);
    HashTween::ColorTo(lamp, Color{1, 0, 0, 1}, 0.1f);
    // Without a holder the tween must still run out and leave the object, which the zero count
    // below shows.
    Frames(4, 0.05);
    EXPECT_TRUE(s_Held.empty());
    EXPECT_EQ(HashTween::Count(lamp), 0);
}

TEST_F(HashTweenComponents, TheStandInsAnswerAsForAMissingObject)
{
    Light* light = Transil::New<Light>();
    GUIText* text = Transil::New<GUIText>();
    // The expected text is the exception's type name, a colon and a blank with no message after
    // it.
    EXPECT_EQ(RaisedText([&] { light->get_color(); }), "System.NullReferenceException: ");
    EXPECT_EQ(RaisedText([&] { light->set_color(Color{1, 1, 1, 1}); }), "System.NullReferenceException: ");
    EXPECT_EQ(RaisedText([&] { text->get_material(); }), "System.NullReferenceException: ");
}

TEST_F(HashTweenComponents, ARendererWithEmptyMaterialSlotsRunsItsColourTweensToTheEndAndWritesNothing)
{
    using Transil::BoxValue;
    using Transil::String;
    GameObject* box = MakeObject("Box");
    Renderer* renderer = box->AddComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // An array of two slots with no material put into either.
    renderer->set_materials(Transil::Array<Material*>::New(2));
    HashTween::ColorTo(box,
                       HashTween::HashOf(String::New("color"), BoxValue(Color{1, 0.5f, 0, 1}), String::New("time"),
                                         BoxValue(0.1f), String::New("namedcolorvalue"), String::New("_SpecColor")));
    HashTween::ColorFrom(box, Color{0, 0, 0, 1}, 0.1f);
    HashTween::ColorUpdate(box, Color{1, 1, 1, 1}, 0.5f);
    // Three calls but two running tweens: ColorTo and ColorFrom each launch one, while ColorUpdate
    // does its work within the call and leaves nothing running.
    EXPECT_EQ(HashTween::Count(box), 2);
    Frames(6, 0.05);
    EXPECT_EQ(HashTween::Count(box), 0);  // both ended, none stuck at its start
    EXPECT_EQ(renderer->get_materials()->Length(), 2);
}

}  // namespace HashTweenComponentsTestsFile
