#pragma once
// The table of the engine's own built-in resources (error shader, GUI shaders, the default font, primitive
// meshes, GUI skin textures, ...) stored in "Library/vexil default resources": engine modules fetch them by
// class and name. One per process, made by an initialisation hook and freed by its clean-up hook; filled
// once by graphics initialisation. Main thread.
#include "Runtime/Serialization/LabelAllocator.h"
#include "Runtime/Serialization/SerializationTypes.h"

#include <string>
#include <vector>

class Object;

class DefaultResourceRegistry {
public:
    struct Entry {
        const char* name;
        SInt32 classID;          // from the class name; -1 when that class is not registered
        SInt64 localIdentifier;  // the object's identifier inside the built-in resource file
        SInt32 instanceID;       // resolved at registration
    };
    // The instance ID the persistent manager gives the object of that file and local identifier.
    typedef SInt32 (*ResolveFileObjectIDFunction)(const std::string& path, SInt64 localIdentifier);

    static DefaultResourceRegistry& Instance();
    // The registry, or null before the engine has made it (lookups that may run earlier ask this one).
    static DefaultResourceRegistry* InstanceIfCreated();

    // Fills the table with IDs from the persistent manager; then sorted by name and class ID.
    void RegisterBuiltinResources();
    void RegisterBuiltinResources(ResolveFileObjectIDFunction resolve);

    // The ID of the entry with exactly that name and class ID; 0 when there is none.
    SInt32 GetInstanceID(int classID, const char* name) const;
    // The object, loaded when needed, when it exists and derives from the class; otherwise null and an error
    // logged. Before registration only a few names are looked up at all; the others give null silently.
    Object* Find(int classID, const char* name) const;

    const std::vector<Entry, LabelAllocator<Entry, kMemResource>>& GetEntries() const { return m_Entries; }
    const std::string& GetPath() const { return m_Path; }
    bool IsRegistered() const { return m_Registered; }

private:
    std::vector<Entry, LabelAllocator<Entry, kMemResource>> m_Entries;
    std::string m_Path;
    bool m_Registered = false;
};

// The hook pair's work, for engine start-up and tests.
void InitializeDefaultResourceRegistry();
void CleanupDefaultResourceRegistry();
