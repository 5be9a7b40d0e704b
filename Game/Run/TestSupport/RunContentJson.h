#pragma once
// The run's scene and prefab sources (Content/Game) read as JSON, for the tests that hold the data to what the code
// reaches in it: an object found by its path of game object names, a component by its class or script.
#include "Tools/DataBuilder/JsonDocument.h"

#include <string>

namespace RunContentJson {

// The source file under Content/Game ("Scenes/DungeonRun.json"); a document with a parse error if unreadable.
rapidjson::Document Read(const std::string& relativePath);
// The object at "Root/Child/Grandchild" of a prefab or of a scene's objects, or null.
const rapidjson::Value* Find(const rapidjson::Value& document, const std::string& path);
// The object's component of that class or script ("ParticleSystem", "sk2dSprite"), or null.
const rapidjson::Value* Component(const rapidjson::Value* object, const char* classOrScript);
// A field of a component's "fields", or null.
const rapidjson::Value* Field(const rapidjson::Value* component, const char* name);
// The number at transform.m_LocalPosition.<axis> ("x", "y", "z"), 0 when the object does not set it.
float LocalPosition(const rapidjson::Value* object, const char* axis);

}  // namespace RunContentJson
