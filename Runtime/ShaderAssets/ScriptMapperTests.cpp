/*
 * Checks the rename table by itself, then the choice among shaders sharing a name, and last the
 * fallback from an old name to its new one.
 */
#include "Runtime/ShaderAssets/ScriptMapper.h"

#include "Runtime/ShaderAssets/TestSupport/ShaderAssetsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// Adds nothing of its own; m_Mapper and MakeShader come from the base fixture.
class ScriptMapperTest : public ShaderAssetsTest::Test {};

TEST(LegacyShaderNames, OldNamesMapExactlyLeadingSpacesIncluded)
{
    // The null rows cover a trailing space, wrong case, a missing leading space, a name that is
    // already new, and the empty string.
    const struct {
        const char* oldName;
        const char* newName;  // null: no row
    } cases[] = {
        {"Diffuse", "Legacy Shaders/Diffuse"},
        {" Diffuse", "Legacy Shaders/Diffuse"},
        {"Diffuse ", nullptr},
        {"diffuse", nullptr},
        {" Glossy", "Legacy Shaders/Specular"},
        {"Glossy", nullptr},
        {"RenderFX/Skybox", "Skybox/6 Sided"},
        {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
        {"Transparent/Cutout/Bumped Diffuse", "Legacy Shaders/Transparent/Cutout/Bumped Diffuse"},
        {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
        {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
        {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
        {"Legacy Shaders/Diffuse", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const char* found = GetLegacyShaderName(c.oldName);
        // The quotes in the failure message make leading and trailing spaces visible.
        if (c.newName == nullptr)
            EXPECT_EQ(found, nullptr) << "'" << c.oldName << "'";
        else
            EXPECT_STREQ(found, c.newName) << "'" << c.oldName << "'";
    }
}

TEST_F(ScriptMapperTest, NamesFindTheLastVisibleShaderOrElseTheFirstHiddenOne)
{
    const std::string source = "Shader \"Same\" { SubShader { Pass { } } }";
    Shader* first = MakeShader(source, false);
    Shader* second = MakeShader(source, false);
    // The test does not rely on the order in which IDs are handed out, so it sorts the two itself.
    if (second->GetInstanceID() < first->GetInstanceID())
        std::swap(first, second);  // first: the lower instance ID
    m_Mapper->AddShader(second, "Same");
    m_Mapper->AddShader(first, "Same");  // the index orders by instance ID, not by insertion
    EXPECT_EQ(m_Mapper->FindShaderInMap("Same"), second);

    // With second hidden, first is the only visible one. Once both are hidden, the lower ID is
    // kept.
    second->SetHideFlags(Object::kHideAndDontSave);
    EXPECT_EQ(m_Mapper->FindShaderInMap("Same"), first);
    first->SetHideFlags(Object::kHideAndDontSave);
    EXPECT_EQ(m_Mapper->FindShaderInMap("Same"), first);
    // Without the bit of value 1 the masked flags can no longer equal 61. Both shaders are then
    // visible, and the higher ID wins again.
    first->SetHideFlags(Object::kHideAndDontSave & ~1u);  // not all of the flags: visible
    second->SetHideFlags(0);
    EXPECT_EQ(m_Mapper->FindShaderInMap("Same"), second);

    // A reference that no longer resolves is skipped.
    m_Mapper->AddShader(reinterpret_cast<Shader*>(0), "Gone");
    // "Gone" is in the index under ID 0 but yields no shader, whereas "Nothing" is in neither the
    // index nor the table.
    EXPECT_EQ(m_Mapper->FindShaderInMap("Gone"), nullptr);
    EXPECT_EQ(m_Mapper->ShaderByName("Nothing"), nullptr);
}

TEST_F(ScriptMapperTest, ALookupFallsBackToTheLegacyNamesNewName)
{
    // Only the new name is listed here, so both spellings have to pass through the table.
    Shader* legacy = MakeShader("Shader \"Legacy Shaders/Diffuse\" { SubShader { Pass { } } }");
    EXPECT_EQ(m_Mapper->ShaderByName("Diffuse"), legacy);
    EXPECT_EQ(m_Mapper->ShaderByName(" Diffuse"), legacy);
    EXPECT_EQ(m_Mapper->ShaderByName("Diffuse "), nullptr);
    // A shader listed under the old name itself wins.
    Shader* current = MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    // The index now answers directly, before the table is reached.
    EXPECT_EQ(m_Mapper->ShaderByName("Diffuse"), current);
}

}  // namespace
