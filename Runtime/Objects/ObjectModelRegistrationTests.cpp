/*
 * Runs the registration list, then InitializeClassRegistry, and compares the registry with a table
 * of class IDs, names and direct bases. Ancestry over several levels is asked for separately at
 * the end.
 */
#include "Runtime/Objects/ObjectModelRegistration.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TestSupport/ObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ObjectModelRegistration : public ObjectTest::ObjectSystemTest {};

TEST_F(ObjectModelRegistration, RegistersEveryClassWithItsBase)
{
    RegisterObjectModelClassLifecycles();
    InitializeClassRegistry();
    struct Case {
        int classID;
        const char* name;
        int baseClassID;
    };
    // Whole chains can be followed in the table: 224 leads to 4, 2, 18 and 0, and 98 leads to 6, 9
    // and 0.
    const Case kCases[] = {
        {1, "GameObject", 18},
        {4, "Transform", 2},
        {8, "Behaviour", 2},
        {78, "TagManager", 6},
        {98, "DelayedCallManager", 6},
        {116, "TransilManager", 6},
        {224, "RectTransform", 4},
        // Bases come with the first class derived from them.
        {2, "Component", 18},
        {18, "EditorExtension", 0},
        {6, "GlobalGameManager", 9},
        {9, "GameManager", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const ClassRecord* record = GetClassRecord(c.classID);
        // Has to be an ASSERT, since the next check dereferences the record.
        ASSERT_NE(nullptr, record);
        EXPECT_EQ(std::string(c.name), record->name);
        EXPECT_EQ(c.baseClassID, GetBaseClassID(c.classID));
    }
    // These two answers need a walk of more than one step. Behaviour and Transform are siblings
    // under Component, so neither derives from the other.
    EXPECT_TRUE(IsDerivedFromClassID(UI::RectTransform::GetClassIDStatic(), Vexil::Component::GetClassIDStatic()));
    EXPECT_TRUE(IsDerivedFromClassID(DelayedCallManager::GetClassIDStatic(), GameManager::GetClassIDStatic()));
    EXPECT_FALSE(IsDerivedFromClassID(Behaviour::GetClassIDStatic(), Transform::GetClassIDStatic()));
}

}  // namespace
