#pragma once
// The scene forms of a source's "objects" array, expanded into the plain objects the builder makes before
// anything else reads the source (Tools/DataBuilder/README.md gives the forms):
//   {"gameObject": ...}  a game object with its transform, its components and its children, nested;
//   {"prefab": ...}      an instance of a prefab file of the sources folder (a game object tree of its own), with
//                        overrides of its objects' fields;
//   {"textAsset": ...}   a TextAsset holding a file of the sources folder.
// The made objects are named by their place in the tree: "Hub/Camera" for a game object, "Hub/Camera#Transform"
// for its transform, "Hub/Camera#Camera" (the class or script name, or the component's "name") for a component,
// so that fields reference them as any object. Plain entries pass through as they are.
#include "Tools/DataBuilder/JsonDocument.h"

#include <string>
#include <vector>

// Expands the document's tree, prefab and text asset entries in place. sourceFolder is the folder prefab and text
// files are read from; sourcePath names the source in the errors. False with each problem in errors ("<source>:
// <what>: <why>"); the document is then not to be built.
bool ExpandSceneSource(rapidjson::Document& document, const std::string& sourceFolder, const std::string& sourcePath,
                       std::vector<std::string>& errors);

// A path of the sources folder as the sources give it: relative, lexically normal, no "." or ".." step. A file
// of a subfolder ("Lists/Dungeons.json") is one.
bool IsSourcesFolderPath(const std::string& path);
