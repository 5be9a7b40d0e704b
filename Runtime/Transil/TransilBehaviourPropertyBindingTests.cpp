// The enable-state binding of script behaviours: which curves it binds, and how curve values switch the
// behaviour.
#include "Runtime/Transil/Internal/TransilBehaviourPropertyBinding.h"
#include "Runtime/Transil/TestSupport/TransilTestSupport.h"
#include "Runtime/Transil/TransilBehaviour.h"

#include <gtest/gtest.h>

namespace TransilBehaviourPropertyBindingTestsFile {

// The fixture's own stand-in class of the same name is not the one under test.
using TransilTest::TransilEngineTest;

namespace {

class TransilBehaviourPropertyBindingTest : public TransilEngineTest {
protected:
    void SetUp() override
    {
        TransilEngineTest::SetUp();
        TransilBehaviour::InitializeClass();
    }
    void TearDown() override
    {
        TransilBehaviour::CleanupClass();
        TransilEngineTest::TearDown();
    }
};

}  // namespace

TEST_F(TransilBehaviourPropertyBindingTest, CurveValuesAwayFromZeroEnableTheBehaviour)
{
    TransilBehaviourPropertyBinding* binding = GetTransilBehaviourPropertyBinding();
    ASSERT_NE(binding, nullptr);
    auto* behaviour = Make<TransilBehaviour>();
    const BoundCurve curve{behaviour};
    struct Case {
        float value;
        bool enabled;
    };
    const Case kCases[] = {{0.001f, false}, {-0.001f, false}, {0.0011f, true}, {-0.0011f, true},
                           {0.0f, false},   {250.0f, true},   {-1.0f, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        behaviour->SetEnabled(!c.enabled);
        binding->SetFloatValue(curve, c.value);
        EXPECT_EQ(behaviour->GetEnabled(), c.enabled);
        // Whatever value enabled it, an enabled behaviour reads as 1.
        EXPECT_EQ(binding->GetFloatValue(curve), c.enabled ? 1.0f : 0.0f);
    }

    // References are neither read nor written.
    binding->SetPPtrValue(curve, behaviour->GetInstanceID());
    EXPECT_EQ(binding->GetPPtrValue(curve), 0);
    // A curve without a behaviour target changes nothing and reads 0.
    EXPECT_EQ(binding->GetFloatValue(BoundCurve{}), 0.0f);
    binding->SetFloatValue(BoundCurve{}, 1.0f);
    DeleteObject(behaviour);
}

TEST_F(TransilBehaviourPropertyBindingTest, BindsOnlyTheEnabledFlagAsAValueCurve)
{
    const TransilBehaviourPropertyBinding& binding = *GetTransilBehaviourPropertyBinding();
    struct Case {
        const char* attribute;
        bool referenceCurve;
        bool bound;
    };
    const Case kCases[] = {{"m_Enabled", false, true},
                           {"m_Enabled", true, false},
                           {"m_enabled", false, false},
                           {"m_Script", false, false},
                           {"", false, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.attribute);
        GenericBinding output;
        output.attribute = 77;
        EXPECT_EQ(binding.GenerateBinding(c.attribute, c.referenceCurve, output), c.bound);
        EXPECT_EQ(output.attribute, 77u);  // never written
    }
    auto* behaviour = Make<TransilBehaviour>();
    BoundCurve bound{behaviour};
    EXPECT_EQ(binding.BindValue(*behaviour, GenericBinding{}, bound), 100001);
    EXPECT_EQ(binding.SerializedPropertyPathToCurveAttribute(behaviour, "m_Enabled"), "");
    EXPECT_EQ(binding.CurveAttributeToSerializedPath(bound), "");
    DeleteObject(behaviour);

    // One instance for the class's lifetime.
    TransilBehaviour::CleanupClass();
    EXPECT_EQ(GetTransilBehaviourPropertyBinding(), nullptr);
    TransilBehaviour::InitializeClass();
    EXPECT_NE(GetTransilBehaviourPropertyBinding(), nullptr);
}

}  // namespace TransilBehaviourPropertyBindingTestsFile
