#pragma once
// Former field names: the checked read accepts a registered old name of a field for its current name.
#include <set>
#include <string>

class FieldRenameRegistry {
public:
    typedef std::set<std::string> NameSet;

    static FieldRenameRegistry& Get();

    void Register(const char* typeName, const char* oldName, const char* newName);
    // The former names of (type, current field name), or null.
    const NameSet* Find(const char* typeName, const char* newName) const;
    bool IsEmpty() const;
    void Clear();

private:
    FieldRenameRegistry();
    ~FieldRenameRegistry();
    struct Entries;
    Entries* m_Entries;
};

void RegisterFieldRename(const char* typeName, const char* oldName, const char* newName);
