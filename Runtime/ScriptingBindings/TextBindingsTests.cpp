// The text members as scripts call them: a GUI text's material, instantiated for the element once, and the null
// receiver.
#include "Runtime/ScriptingBindings/ScriptingBindings.h"

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingBridge.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Player/HeadlessKeyboard.h"
#include "Runtime/Rendering/RuntimeRegistration.h"
#include "Runtime/ScriptingAPI/GUIElements.h"
#include "Runtime/ScriptingAPI/RenderingObjects.h"
#include "Runtime/ScriptingBindings/TestSupport/RaisedText.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextRegistration.h"
#include "Runtime/Transil/TestSupport/LifecycleTestSupport.h"

#include <gtest/gtest.h>

namespace {

class TextBindings : public LifecycleTest::ScriptBehaviourTest {
protected:
    void RegisterClasses() override
    {
        RegisterRuntimeClassLifecycles();
        RegisterTextClassLifecycles();
    }
    void SetUp() override
    {
        RegisterHeadlessKeyboardInternalCalls();
        SetInternalCallRegistrationList(&RegisterScriptingBindings);
        ScriptBehaviourTest::SetUp();
    }
};

TEST_F(TextBindings, GUITextMaterialIsTheElementsOwnInstanceOfItsMaterial)
{
    Vexil::GameObject& gameObject = MakeObject("Label");
    auto* native = Make<TextRenderingPrivate::GUIText>();
    gameObject.AddComponentInternal(native);
    auto* shared = Make<Vexil::Material>();
    shared->SetName("Label Material");
    native->m_Material = shared;
    auto* text = static_cast<VexilEngine::GUIText*>(GetOrCreateScriptingObject(native));

    VexilEngine::Material* first = text->get_material();
    ASSERT_NE(first, nullptr);
    Vexil::Material* instance = native->m_Material;
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance, shared) << "an instance of the element's own";
    EXPECT_EQ(static_cast<void*>(first), static_cast<void*>(GetOrCreateScriptingObject(instance)));
    EXPECT_STREQ(instance->GetName(), "Label Material (Instance)");
    EXPECT_EQ(text->get_material(), first) << "instantiated once";

    DestroyObjectImmediate(native);
    EXPECT_EQ(RaisedText([&] { text->get_material(); }).rfind("System.NullReferenceException", 0), 0u);
    DeleteObject(instance);
    DeleteObject(shared);
}

}  // namespace
