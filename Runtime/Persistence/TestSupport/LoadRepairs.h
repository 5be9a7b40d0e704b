#pragma once
// What loading does with the objects it read before any of them is used, for the tests and the fuzz target that
// read objects without a persistent manager.
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/InstanceIDMap.h"

#include <algorithm>
#include <vector>

// Runs the consistency check of every object given (nulls skipped), so that each repairs what disagrees between
// them; answers the objects the repairs made (a missing transform, say), which the caller deletes too.
inline std::vector<Object*> CheckConsistencyOfReadObjects(const std::vector<Object*>& objects)
{
    std::vector<SInt32> before;
    FindObjectIDsOfType(Object::GetClassIDStatic(), &before, false);
    for (Object* object : objects) {
        if (object != nullptr)
            object->CheckConsistency();
    }
    std::vector<SInt32> after;
    FindObjectIDsOfType(Object::GetClassIDStatic(), &after, false);
    std::vector<Object*> made;
    for (SInt32 id : after) {
        if (std::find(before.begin(), before.end(), id) == before.end())
            made.push_back(GetInstanceIDMap()->FindObject(id));
    }
    return made;
}
