/*
 * Maps a type name and current field name to the set of former names, in one process-wide registry
 * that RegisterFieldRename fills and Find queries. The map has no lock, so registering or clearing
 * must not overlap with lookups on other threads.
 */
#include "Runtime/Serialization/FieldRenameRegistry.h"

#include <map>
#include <utility>

struct FieldRenameRegistry::Entries {
    std::map<std::pair<std::string, std::string>, NameSet> renames;
};

FieldRenameRegistry& FieldRenameRegistry::Get()
{
    static FieldRenameRegistry registry;
    return registry;
}

FieldRenameRegistry::FieldRenameRegistry() : m_Entries(new Entries) {}

FieldRenameRegistry::~FieldRenameRegistry() { delete m_Entries; }

void FieldRenameRegistry::Register(const char* typeName, const char* oldName, const char* newName)
{
    // The first rename of a field creates its set; further old names join it, and repeating one
    // changes nothing.
    m_Entries->renames[std::make_pair(std::string(typeName), std::string(newName))].insert(oldName);
}

// The returned set stays owned by the registry: later registrations may add to it, and Clear makes
// the pointer invalid.
const FieldRenameRegistry::NameSet* FieldRenameRegistry::Find(const char* typeName, const char* newName) const
{
    // Avoids building two strings per lookup when no rename is registered.
    if (m_Entries->renames.empty())
        return nullptr;
    auto found = m_Entries->renames.find(std::make_pair(std::string(typeName), std::string(newName)));
    return found == m_Entries->renames.end() ? nullptr : &found->second;
}

bool FieldRenameRegistry::IsEmpty() const { return m_Entries->renames.empty(); }

void FieldRenameRegistry::Clear() { m_Entries->renames.clear(); }

void RegisterFieldRename(const char* typeName, const char* oldName, const char* newName)
{
    FieldRenameRegistry::Get().Register(typeName, oldName, newName);
}
