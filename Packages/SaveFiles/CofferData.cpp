#include "Packages/SaveFiles/CofferData.h"

namespace Packages {

TRANSIL_DEFINE_CLASS(CofferData, "Packages", "CofferData", "Packages", Transil::Object) { TRANSIL_CONSTRUCTOR(Ctor); }

void CofferData::Ctor() { loadedData = Transil::Dictionary<Transil::String*, Transil::Object*>::New(); }

void CofferData::Add(const std::string& tag, Transil::Object* value)
{
    loadedData->set_Item(Transil::String::New(tag), value);
}

bool CofferData::TagExists(const std::string& tag) { return loadedData->ContainsKey(Transil::String::New(tag)); }

std::vector<std::string> CofferData::GetTags()
{
    std::vector<std::string> tags;
    for (auto& entry : *loadedData)
        tags.push_back(entry.m_Key->ToUtf8());
    return tags;
}

bool CofferData::Find(const std::string& tag, Transil::Object*& value)
{
    if (loadedData->TryGetValue(Transil::String::New(tag), value))
        return true;
    CofferLogError(
        "This tag does not exist in this data. Please use CofferData.Exists beforehand if you are "
        "uncertain that a tag exists.");
    return false;
}

}  // namespace Packages
