// The component requirement tables' life across an engine restart in one process, and the stability of a
// class's list between lookups.
#include "Runtime/Objects/ComponentRequirements.h"

#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

namespace {

class ComponentRequirements : public ObjectTest::ObjectSystemTest {
protected:
    void SetUp() override
    {
        ObjectSystemTest::SetUp();
        DestroyComponentRequirementTables();
    }
    void TearDown() override
    {
        DestroyComponentRequirementTables();
        ObjectSystemTest::TearDown();
    }
};

TEST_F(ComponentRequirements, AnEngineStartedAgainRefillsTheTables)
{
    BuildComponentRequirementTables();
    EXPECT_EQ(FindRequiredComponents(102), ComponentClassSet({4, 23}));

    // Shutdown, then a second start-up in the same process: the tables must not come back empty.
    DestroyComponentRequirementTables();
    BuildComponentRequirementTables();
    EXPECT_EQ(FindRequiredComponents(102), ComponentClassSet({4, 23}));
    EXPECT_EQ(GetConflictingComponents(102), ComponentClassSet({33}));
    EXPECT_TRUE(AllowsMultipleComponents(114));

    // A lookup alone, with no explicit build, fills them too.
    DestroyComponentRequirementTables();
    EXPECT_EQ(FindRequiredComponents(183), ComponentClassSet({4, 137}));
}

TEST_F(ComponentRequirements, AClassWithoutRequirementsKeepsOneEmptyList)
{
    const ComponentClassSet& first = FindRequiredComponents(Transform::GetClassIDStatic());
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&FindRequiredComponents(Transform::GetClassIDStatic()), &first);
    EXPECT_TRUE(FindRequiredComponents(-3).empty());
    EXPECT_TRUE(FindRequiredComponents(1 << 20).empty());
}

}  // namespace
