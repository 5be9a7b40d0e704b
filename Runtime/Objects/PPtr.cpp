#include "Runtime/Objects/PPtr.h"

#include "Runtime/Foundation/Mutex.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"

#include <set>
#include <string>

Object* PPtrToObjectOfClass(SInt32 instanceID, int classID)
{
    Object* object = PPtrToObject(instanceID);
    if (object == nullptr || classID == Object::GetClassIDStatic())
        return object;
    return IsDerivedFromClassID(object->GetClassID(), classID) ? object : nullptr;
}

const char* GetPPtrTypeString(const char* className)
{
    // One string per class for the whole process: type trees keep the pointer.
    static Mutex mutex;
    static std::set<std::string>* names = new std::set<std::string>();  // never freed: outlives every tree
    AutoLock lock(mutex);
    return names->insert(std::string("PPtr<") + className + ">").first->c_str();
}
