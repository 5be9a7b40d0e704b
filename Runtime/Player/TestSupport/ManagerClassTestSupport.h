#pragma once
// A check of a player manager's class registration, shared by the managers' tests.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"

#include <gtest/gtest.h>

namespace PlayerTest {

// The class ID is registered under the name, as a concrete class derived directly from GlobalGameManager.
inline void ExpectGlobalManagerClass(int classID, const char* name)
{
    const ClassRecord* record = GetClassRecord(classID);
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, name);
    EXPECT_EQ(GetBaseClassID(classID), GlobalGameManager::GetClassIDStatic());
    EXPECT_FALSE(record->isAbstract);
}

}  // namespace PlayerTest
