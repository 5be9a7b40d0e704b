/*
 * Reads a scene or prefab source into a rapidjson document and walks it by game object name. Read
 * gives the document, Find an object in it, Component a part of that object and Field a value of
 * that part. The pointers point into the document, so it must outlive them. Each step takes the
 * null of the step before and passes it on, so a chain needs only one check at its end.
 */
#include "Game/Run/TestSupport/RunContentJson.h"

#include <fstream>
#include <sstream>

namespace RunContentJson {

rapidjson::Document Read(const std::string& relativePath)
{
    // The lists' folder is Content/Game/Lists: its parent holds the scenes and prefabs.
    std::ifstream in(std::string(VEXIL_GAME_LISTS_DIR) + "/../" + relativePath);
    // A file that did not open leaves the text empty, and parsing that gives a null document with
    // an error set, for which Find returns null.
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document document;
    document.Parse(text.str().c_str());
    return document;
}

namespace {

// With siblings of the same name the first in file order wins; Find never goes back to try the
// second.
const rapidjson::Value* Named(const rapidjson::Value& objects, const std::string& name)
{
    if (!objects.IsArray())
        return nullptr;
    for (const rapidjson::Value& object : objects.GetArray())
        if (object.IsObject() && object.HasMember("gameObject") && object["gameObject"].IsString() &&
            name == object["gameObject"].GetString())
            return &object;
    return nullptr;
}

}  // namespace

const rapidjson::Value* Find(const rapidjson::Value& document, const std::string& path)
{
    if (!document.IsObject())
        return nullptr;
    const size_t slash = path.find('/');
    // Without a slash the position is npos, so substr takes the whole path and the loop below does
    // not run.
    const std::string first = path.substr(0, slash);
    const rapidjson::Value* object = nullptr;
    if (document.HasMember("objects"))
        object = Named(document["objects"], first);
    else if (document.HasMember("gameObject") && document["gameObject"].IsString() &&
             first == document["gameObject"].GetString())
        object = &document;
    // For "A/B/C" the slash is at 1 and next at 3, so the name is one character from 2, "B"; then
    // next is npos and the name is the rest, "C".
    for (size_t at = slash; object != nullptr && at != std::string::npos;) {
        const size_t next = path.find('/', at + 1);
        const std::string name = path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        object = object->HasMember("children") ? Named((*object)["children"], name) : nullptr;
        at = next;
    }
    return object;
}

const rapidjson::Value* Component(const rapidjson::Value* object, const char* classOrScript)
{
    if (object == nullptr || !object->HasMember("components") || !(*object)["components"].IsArray())
        return nullptr;
    for (const rapidjson::Value& component : (*object)["components"].GetArray())
        for (const char* key : {"class", "script"})
            if (component.HasMember(key) && component[key].IsString() &&
                std::string(component[key].GetString()) == classOrScript)
                return &component;
    return nullptr;
}

const rapidjson::Value* Field(const rapidjson::Value* component, const char* name)
{
    if (component == nullptr || !component->HasMember("fields") || !(*component)["fields"].HasMember(name))
        return nullptr;
    return &(*component)["fields"][name];
}

float LocalPosition(const rapidjson::Value* object, const char* axis)
{
    // A missing object also gives 0, so a test that expects 0 should check the object itself
    // first.
    if (object == nullptr || !object->HasMember("transform"))
        return 0.0f;
    const rapidjson::Value& transform = (*object)["transform"];
    if (!transform.HasMember("m_LocalPosition") || !transform["m_LocalPosition"].HasMember(axis))
        return 0.0f;
    return transform["m_LocalPosition"][axis].GetFloat();
}

}  // namespace RunContentJson
