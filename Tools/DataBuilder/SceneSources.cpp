/*
 * Rewrites the "objects" list of a source document so that nested game objects, prefab instances
 * and text assets become flat entries with a class or script, a name and fields. Run takes the
 * entries in order: ReadEntry parses a tree entry into TreeNodes, loading prefab files on the way,
 * and Flatten writes the nodes out, linked by "ref" names. Entries of other kinds are copied
 * unchanged. Errors gather in the caller's list while reading goes on, so one run can report
 * several. Values that are kept live in the document's allocator.
 */
#include "Tools/DataBuilder/SceneSources.h"

#include "Runtime/Objects/ClassRegistry.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace {

using JsonValue = rapidjson::Value;
using JsonAllocator = rapidjson::Document::AllocatorType;

// Whether a member lookup found nothing. rapidjson compares its non-const member iterators through a conversion
// that C++20 finds ambiguous with the reversed comparison; their distance says the same.
bool NotFound(JsonValue& object, JsonValue::MemberIterator member) { return member - object.MemberEnd() == 0; }

constexpr int kMaximumTreeDepth = 64;         // game objects within game objects, prefabs included
constexpr int kMaximumPrefabJsonDepth = 128;  // as the sources themselves
// The class ID listed in m_Component for a component that has a script, whatever class it names.
constexpr int kBehaviourComponentID = 114;

struct ComponentNode {
    std::string className;  // empty for a script behaviour of the default class
    std::string script;
    std::string key;  // what follows '#' in its name
    JsonValue fields{rapidjson::kObjectType};
    // Zero means the source gave none: ReadGameObject accepts only positive numbers, and Flatten
    // then leaves the key out.
    int64_t pathID = 0;
};

// One game object between reading and flattening. rapidjson values cannot be copied without an
// allocator, so nodes are held by pointer and components are moved into place.
struct TreeNode {
    std::string name;
    bool active = true;
    JsonValue fields{rapidjson::kObjectType};     // the game object's own
    JsonValue transform{rapidjson::kObjectType};  // its transform's
    std::vector<ComponentNode> components;
    std::vector<std::unique_ptr<TreeNode>> children;
};

// An empty parent gives the bare name, so a root is "Car" and its child "Car/Wheel". These paths
// are also the names that references use.
std::string JoinTreePath(const std::string& parent, const std::string& name)
{
    return parent.empty() ? name : parent + "/" + name;
}

// Walks with its own stack instead of recursion, so a deep file costs heap and not call stack. The
// root counts as 1: {"a": [1]} has depth 3.
int PrefabJsonDepth(const JsonValue& root)
{
    std::vector<std::pair<const JsonValue*, int>> pending{{&root, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // Stops at the first value past the limit, so a result above the limit says only that the
        // file is too deep, not how deep it goes.
        if (depth > kMaximumPrefabJsonDepth)
            return depth;
        if (value->IsArray()) {
            for (const JsonValue& element : value->GetArray())
                pending.push_back({&element, depth + 1});
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject())
                pending.push_back({&member.value, depth + 1});
        }
    }
    return deepest;
}

int LineOfJsonOffset(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(offset), '\n'));
}

// Members of override into target: objects merge member by member, anything else replaces.
void MergeJson(JsonValue& target, const JsonValue& override, JsonAllocator& allocator)
{
    // Merging {"a": {"x": 5}} into {"a": {"x": 1, "y": 2}} gives x 5 and keeps y 2. An array is
    // replaced whole, and a null overwrites the value without removing the member.
    if (!target.IsObject() || !override.IsObject()) {
        target.CopyFrom(override, allocator);
        return;
    }
    for (const auto& member : override.GetObject()) {
        auto found = target.FindMember(member.name);
        if (NotFound(target, found)) {
            target.AddMember(JsonValue(member.name, allocator), JsonValue(member.value, allocator), allocator);
        } else {
            MergeJson(found->value, member.value, allocator);
        }
    }
}

// References without "file" to a name the map holds take the mapped name.
void RenameReferences(JsonValue& value, const std::map<std::string, std::string>& names, JsonAllocator& allocator)
{
    if (value.IsArray()) {
        for (JsonValue& element : value.GetArray())
            RenameReferences(element, names, allocator);
        return;
    }
    if (!value.IsObject())
        return;
    // An object with a string "ref" and no "file" counts as a reference and is not searched
    // further. A name the map does not hold stays as written, so a prefab can refer to objects
    // outside itself.
    auto ref = value.FindMember("ref");
    if (!NotFound(value, ref) && ref->value.IsString() && !value.HasMember("file")) {
        const auto found = names.find(std::string(ref->value.GetString(), ref->value.GetStringLength()));
        if (found != names.end())
            ref->value.SetString(found->second.c_str(), rapidjson::SizeType(found->second.size()), allocator);
        return;
    }
    // Counting by index avoids comparing the non-const member iterators, the comparison that
    // NotFound works around too.
    for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i)
        RenameReferences((value.MemberBegin() + i)->value, names, allocator);
}

// Holds what one expansion shares. The document and the error list are held by reference, so both
// must outlive the expander; prefab and text asset paths are resolved against m_Folder.
class SceneExpander {
public:
    SceneExpander(rapidjson::Document& document, const std::string& folder, const std::string& source,
                  std::vector<std::string>& errors)
        : m_Document(document),
          m_Allocator(document.GetAllocator()),
          m_Folder(folder),
          m_Source(source),
          m_Errors(errors)
    {
    }

    bool Run();

private:
    // Returns false in every case, so a caller can leave with it at once or store it in ok and
    // carry on to the next error.
    bool Fail(const std::string& where, const std::string& why)
    {
        m_Errors.push_back(m_Source + ": " + where + ": " + why);
        return false;
    }
    // A tree entry ("gameObject" or "prefab") into node; parentPath is where it goes in the whole tree.
    bool ReadEntry(const JsonValue& json, const std::string& where, const std::string& parentPath, TreeNode& node,
                   int depth);
    bool ReadGameObject(const JsonValue& json, const std::string& where, const std::string& parentPath, TreeNode& node,
                        int depth);
    bool ReadPrefabInstance(const JsonValue& json, const std::string& where, const std::string& parentPath,
                            TreeNode& node, int depth);
    bool ApplyOverrides(const JsonValue& overrides, const std::string& where, TreeNode& root);
    bool CheckReserved(const JsonValue& fields, const std::string& where, const char* what,
                       std::initializer_list<const char*> keys);
    void CollectNames(const TreeNode& node, const std::string& path, std::vector<std::string>& names) const;
    void RenameTree(TreeNode& node, const std::map<std::string, std::string>& names);
    bool Flatten(const TreeNode& node, const std::string& path, const std::string& parentTransform,
                 const std::string& where, JsonValue& out);
    bool ExpandTextAsset(const JsonValue& json, const std::string& where, JsonValue& out);
    // Copies the text into the allocator, as the strings passed in are often temporaries that a
    // value pointing at them would outlast.
    JsonValue String(const std::string& text)
    {
        return JsonValue(text.c_str(), rapidjson::SizeType(text.size()), m_Allocator);
    }
    // Builds the same form that RenameReferences looks for. Flatten uses it only after all
    // renaming is done, so the name given here must already be the full one.
    JsonValue Ref(const std::string& name)
    {
        JsonValue ref(rapidjson::kObjectType);
        ref.AddMember("ref", String(name), m_Allocator);
        return ref;
    }

    rapidjson::Document& m_Document;
    JsonAllocator& m_Allocator;
    std::string m_Folder;
    std::string m_Source;
    std::vector<std::string>& m_Errors;
    std::vector<std::string> m_PrefabStack;  // the prefab files being read, outermost first
};

// Reports each reserved key found, not just the first. Flatten adds these members itself with
// AddMember, which does not look for an existing one, so a key let through here would end up in
// the object twice.
bool SceneExpander::CheckReserved(const JsonValue& fields, const std::string& where, const char* what,
                                  std::initializer_list<const char*> keys)
{
    bool ok = true;
    for (const char* key : keys) {
        if (fields.HasMember(key))
            ok = Fail(where, std::string("'") + key + "' of the " + what + " is set by the tree") && ok;
    }
    return ok;
}

bool SceneExpander::ReadEntry(const JsonValue& json, const std::string& where, const std::string& parentPath,
                              TreeNode& node, int depth)
{
    if (!json.IsObject())
        return Fail(where, "a child must be an object with \"gameObject\" or \"prefab\"");
    // Run starts at depth 1 and each level of children adds 1. A prefab's root takes the depth of
    // its instance, so levels inside prefabs count towards the same limit.
    if (depth > kMaximumTreeDepth)
        return Fail(where, "game objects are nested deeper than " + std::to_string(kMaximumTreeDepth) + " levels");
    // An entry with both keys goes this way and is then refused, since "gameObject" is no key of a
    // prefab instance.
    if (json.HasMember("prefab"))
        return ReadPrefabInstance(json, where, parentPath, node, depth);
    if (json.HasMember("gameObject"))
        return ReadGameObject(json, where, parentPath, node, depth);
    return Fail(where, "a child must be an object with \"gameObject\" or \"prefab\"");
}

// Reads in two steps: first the plain members, in whatever order they come, then components and
// children, whose error messages and paths need the name. The caller must have checked that json
// is an object with "gameObject". After an error the node may be partly filled and must not be
// used.
bool SceneExpander::ReadGameObject(const JsonValue& json, const std::string& where, const std::string& parentPath,
                                   TreeNode& node, int depth)
{
    bool ok = true;
    const JsonValue* children = nullptr;
    for (const auto& member : json.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        if (key == "gameObject" && value.IsString() && value.GetStringLength() > 0) {
            node.name.assign(value.GetString(), value.GetStringLength());
        } else if (key == "active" && value.IsBool()) {
            node.active = value.GetBool();
        } else if (key == "fields" && value.IsObject()) {
            // A copy is needed because json may belong to a prefab document that is destroyed when
            // ReadPrefabInstance returns, while the node lives on.
            node.fields.CopyFrom(value, m_Allocator);
        } else if (key == "transform" && value.IsObject()) {
            node.transform.CopyFrom(value, m_Allocator);
        } else if (key == "components" && value.IsArray()) {
            // Read below, once the name is known.
        } else if (key == "children" && value.IsArray()) {
            children = &value;
        } else if (key == "gameObject" || key == "active" || key == "fields" || key == "transform" ||
                   key == "components" || key == "children") {
            // A known key arrives here when its value has the wrong type, or when the game
            // object's name is an empty string.
            ok = Fail(where, "'" + key + "' cannot be " +
                                 (value.IsObject()   ? "an object"
                                  : value.IsArray()  ? "an array"
                                  : value.IsString() ? "that string"
                                                     : "that value"));
        } else {
            ok = Fail(where, "unknown key '" + key + "' of a game object");
        }
    }
    if (!ok)
        return false;
    // A name "A/B" would read as child B of A, and '#' marks where a component's name begins. The
    // NUL needs its own search because it would end the character list given to find_first_of.
    if (node.name.find_first_of("/#") != std::string::npos || node.name.find('\0') != std::string::npos)
        return Fail(where, "the game object name '" + node.name + "' holds '/', '#' or a NUL");
    const std::string path = JoinTreePath(parentPath, node.name);
    const std::string here = where + " (game object '" + path + "')";
    ok = CheckReserved(node.fields, here, "game object", {"m_Name", "m_IsActive", "m_Component"});
    // The check stands before && so that it runs even when ok is already false; the other way
    // round, the transform's errors would stay hidden behind the game object's.
    ok = CheckReserved(node.transform, here, "transform", {"m_GameObject", "m_Father", "m_Children"}) && ok;
    // "Transform" is taken from the start, because Flatten gives the name path#Transform to the
    // transform that the tree makes.
    std::set<std::string> keys = {"Transform"};
    const auto components = json.FindMember("components");
    if (components != json.MemberEnd()) {
        for (rapidjson::SizeType i = 0; i < components->value.Size(); ++i) {
            const JsonValue& entry = components->value[i];
            const std::string at = here + ": components[" + std::to_string(i) + "]";
            if (!entry.IsObject()) {
                ok = Fail(at, "must be an object");
                continue;
            }
            ComponentNode component;
            std::string name;
            bool entryOk = true;
            for (const auto& member : entry.GetObject()) {
                const std::string key = member.name.GetString();
                const JsonValue& value = member.value;
                if (key == "class" && value.IsString() && value.GetStringLength() > 0)
                    component.className = value.GetString();
                else if (key == "script" && value.IsString() && value.GetStringLength() > 0)
                    component.script = value.GetString();
                else if (key == "name" && value.IsString() && value.GetStringLength() > 0)
                    name = value.GetString();
                else if (key == "fields" && value.IsObject())
                    component.fields.CopyFrom(value, m_Allocator);
                else if (key == "pathID" && value.IsInt64() && value.GetInt64() > 0)
                    component.pathID = value.GetInt64();
                else
                    entryOk = Fail(at, "'" + key + "' is no key of a component or cannot be that value");
            }
            if (!entryOk) {
                ok = false;
                continue;
            }
            if (component.className.empty() && component.script.empty()) {
                ok = Fail(at, "needs a 'class' or a 'script'");
                continue;
            }
            if (component.className == "Transform" || component.className == "GameObject") {
                ok = Fail(at, "a " + component.className + " is made by the tree itself");
                continue;
            }
            // An explicit name wins, then the script, then the class: {"class": "Light"} gets the
            // key "Light", and with "name": "Left" it gets "Left".
            component.key = !name.empty() ? name : !component.script.empty() ? component.script : component.className;
            if (component.key.find_first_of("/#") != std::string::npos) {
                ok = Fail(at, "the component name '" + component.key + "' holds '/' or '#'");
                continue;
            }
            // Keys must differ within a game object, since references name a component as path#key
            // and overrides find it by key.
            if (!keys.insert(component.key).second) {
                ok = Fail(at, "a second component named '" + component.key + "': give each its own 'name'");
                continue;
            }
            ok = CheckReserved(component.fields, at, "component", {"m_GameObject"}) && ok;
            node.components.push_back(std::move(component));
        }
    }
    if (children != nullptr) {
        std::set<std::string> names;
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            auto child = std::make_unique<TreeNode>();
            const std::string at = here + ": children[" + std::to_string(i) + "]";
            // A child that fails is dropped but its siblings are still read, so their errors show
            // up in the same run.
            if (!ReadEntry((*children)[i], at, path, *child, depth + 1)) {
                ok = false;
                continue;
            }
            // Siblings with one name would share a path and so a reference name. The test comes
            // after ReadEntry because a prefab instance without a "name" gets its name from the
            // prefab file.
            if (!names.insert(child->name).second) {
                ok = Fail(at, "a second child named '" + child->name + "'");
                continue;
            }
            node.children.push_back(std::move(child));
        }
    }
    return ok;
}

// Lists the names that Flatten will give to this subtree: for "Car" with a "Light" and a child
// "Wheel", these are Car, Car#Transform, Car#Light, Car/Wheel and Car/Wheel#Transform. The two
// methods must build names alike, or some references would miss the renaming.
void SceneExpander::CollectNames(const TreeNode& node, const std::string& path, std::vector<std::string>& names) const
{
    names.push_back(path);
    names.push_back(path + "#Transform");
    for (const ComponentNode& component : node.components)
        names.push_back(path + "#" + component.key);
    for (const auto& child : node.children)
        CollectNames(*child, JoinTreePath(path, child->name), names);
}

// Changes only the references held in fields. Node names and component keys are relative to their
// place in the tree, so they need no change when the tree moves.
void SceneExpander::RenameTree(TreeNode& node, const std::map<std::string, std::string>& names)
{
    RenameReferences(node.fields, names, m_Allocator);
    RenameReferences(node.transform, names, m_Allocator);
    for (ComponentNode& component : node.components)
        RenameReferences(component.fields, names, m_Allocator);
    for (auto& child : node.children)
        RenameTree(*child, names);
}

// Works in a fixed order: the file is read with names counted from its own root, its references
// are moved to the place of the instance, and only then are the name, the active state and the
// overrides applied.
bool SceneExpander::ReadPrefabInstance(const JsonValue& json, const std::string& where, const std::string& parentPath,
                                       TreeNode& node, int depth)
{
    std::string file, rename;
    const JsonValue* overrides = nullptr;
    const JsonValue* active = nullptr;
    bool ok = true;
    for (const auto& member : json.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        if (key == "prefab" && value.IsString())
            file.assign(value.GetString(), value.GetStringLength());
        else if (key == "name" && value.IsString() && value.GetStringLength() > 0)
            rename.assign(value.GetString(), value.GetStringLength());
        else if (key == "overrides" && value.IsArray())
            overrides = &value;
        else if (key == "active" && value.IsBool())
            active = &value;
        else
            ok = Fail(where, "'" + key + "' is no key of a prefab instance or cannot be that value");
    }
    if (!ok)
        return false;
    const std::string here = where + " (prefab '" + file + "')";
    // Only one spelling of a path is accepted, so "a//b.json" is refused. That lets the plain
    // string comparison below recognise a file that is already being read.
    if (!IsSourcesFolderPath(file))
        return Fail(here, "names no file of the sources folder");
    // The whole stack is searched, so a prefab that holds itself through another one is found too.
    // Two instances side by side are fine, because a file leaves the stack once it has been read.
    if (std::find(m_PrefabStack.begin(), m_PrefabStack.end(), file) != m_PrefabStack.end())
        return Fail(here, "the prefab holds an instance of itself");
    std::ifstream in(m_Folder + "/" + file, std::ios::binary);
    if (!in)
        return Fail(here, "cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document prefab;
    // The iterative parser does not recurse, so a deeply nested file gets as far as the depth
    // check below. Full precision matters here because the numbers end up in fields.
    prefab.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag |
                 rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    if (prefab.HasParseError()) {
        return Fail(here, "malformed JSON at line " + std::to_string(LineOfJsonOffset(text, prefab.GetErrorOffset())) +
                              ": " + rapidjson::GetParseError_En(prefab.GetParseError()));
    }
    // Must come before the tree is read: copying, merging and renaming values all recurse once per
    // level of JSON.
    if (PrefabJsonDepth(prefab) > kMaximumPrefabJsonDepth)
        return Fail(here, "the JSON is nested deeper than " + std::to_string(kMaximumPrefabJsonDepth) + " levels");
    if (!prefab.IsObject() || !prefab.HasMember("gameObject"))
        return Fail(here, "a prefab file holds one game object: an object with \"gameObject\"");
    // Nothing returns between this push and the pop, so the stack stays balanced when the prefab
    // has errors.
    m_PrefabStack.push_back(file);
    // The prefab's own names are its paths from its root; its references use them.
    ok = ReadGameObject(prefab, file, "", node, depth);
    m_PrefabStack.pop_back();
    // Follows the errors reported under the prefab's own file name and tells which instance
    // brought that file in.
    if (!ok)
        return Fail(here, "the prefab has errors (above)");
    if (rename.find_first_of("/#") != std::string::npos)
        return Fail(here, "the instance name '" + rename + "' holds '/' or '#'");
    std::vector<std::string> local;
    CollectNames(node, node.name, local);
    // With prefab root "Lamp" placed under "House" as "Lamp2", root is "House/Lamp2". Cutting the
    // 4 characters of "Lamp" off each local name turns "Lamp/Bulb" into "House/Lamp2/Bulb" and
    // "Lamp#Transform" into "House/Lamp2#Transform".
    const std::string root = JoinTreePath(parentPath, rename.empty() ? node.name : rename);
    std::map<std::string, std::string> names;
    for (const std::string& name : local)
        names[name] = root + name.substr(node.name.size());
    // An instance within a prefab is renamed once per level: the inner pass gives names counted
    // from the outer prefab's root, which the outer pass then finds in its own map.
    RenameTree(node, names);
    // The name may change only now, because the map above was cut by the length of the prefab's
    // own root name.
    if (!rename.empty())
        node.name = rename;
    if (active != nullptr)
        node.active = active->GetBool();
    // Overrides come after the renaming, so references inside them are not mapped from the
    // prefab's names: they are written as names of the file that holds the instance.
    return overrides == nullptr || ApplyOverrides(*overrides, here, node);
}

// Each override: {"path": "<child path below the root>" ("" the root), "active", "fields" (the game object's),
// "transform", "components": {"<component name>": {fields}}}; values merge into the prefab's.
bool SceneExpander::ApplyOverrides(const JsonValue& overrides, const std::string& where, TreeNode& root)
{
    bool ok = true;
    // Entries apply in list order, so when two of them set the same field the later one wins.
    for (rapidjson::SizeType i = 0; i < overrides.Size(); ++i) {
        const JsonValue& entry = overrides[i];
        const std::string at = where + ": overrides[" + std::to_string(i) + "]";
        if (!entry.IsObject() || !entry.HasMember("path") || !entry["path"].IsString()) {
            ok = Fail(at, "must be an object with a 'path' string");
            continue;
        }
        const std::string path = entry["path"].GetString();
        TreeNode* node = &root;
        size_t start = 0;
        // Goes down one child name per step, leaving out the root's name: "Arm/Hand" looks for
        // "Arm" from 0 to 3, then "Hand" from 4 to 8. An empty path skips the loop and stays at
        // the root.
        while (node != nullptr && start < path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos)
                slash = path.size();
            const std::string step = path.substr(start, slash - start);
            TreeNode* next = nullptr;
            for (auto& child : node->children) {
                if (child->name == step)
                    next = child.get();
            }
            node = next;
            start = slash + 1;
        }
        if (node == nullptr) {
            ok = Fail(at, "the prefab has no game object at '" + path + "'");
            continue;
        }
        for (const auto& member : entry.GetObject()) {
            const std::string key = member.name.GetString();
            const JsonValue& value = member.value;
            if (key == "path")
                continue;
            if (key == "active" && value.IsBool()) {
                node->active = value.GetBool();
            } else if (key == "fields" && value.IsObject()) {
                // The prefab's own fields were checked while it was read, but a merge could bring
                // a reserved key back in, so the override is checked as well.
                ok = CheckReserved(value, at, "game object", {"m_Name", "m_IsActive", "m_Component"}) && ok;
                MergeJson(node->fields, value, m_Allocator);
            } else if (key == "transform" && value.IsObject()) {
                ok = CheckReserved(value, at, "transform", {"m_GameObject", "m_Father", "m_Children"}) && ok;
                MergeJson(node->transform, value, m_Allocator);
            } else if (key == "components" && value.IsObject()) {
                for (const auto& component : value.GetObject()) {
                    const std::string name = component.name.GetString();
                    ComponentNode* found = nullptr;
                    // The tree's own transform is not in this list, so "Transform" here is
                    // reported as no component; its fields are changed through "transform".
                    for (ComponentNode& candidate : node->components) {
                        if (candidate.key == name)
                            found = &candidate;
                    }
                    if (found == nullptr) {
                        ok = Fail(at, "the game object at '" + path + "' has no component '" + name + "'");
                    } else if (!component.value.IsObject()) {
                        ok = Fail(at, "the fields of component '" + name + "' must be an object");
                    } else {
                        ok = CheckReserved(component.value, at, "component", {"m_GameObject"}) && ok;
                        MergeJson(found->fields, component.value, m_Allocator);
                    }
                }
            } else {
                ok = Fail(at, "'" + key + "' is no key of an override or cannot be that value");
            }
        }
    }
    return ok;
}

// Appends the game object, its transform and its components, then does the same for the children,
// so a parent's entries come before theirs. The path must be the full one, as it becomes the
// entry's name. The node stays unchanged: its fields are copied before the tree's own members are
// added.
bool SceneExpander::Flatten(const TreeNode& node, const std::string& path, const std::string& parentTransform,
                            const std::string& where, JsonValue& out)
{
    bool ok = true;
    const std::string transformName = path + "#Transform";
    JsonValue componentList(rapidjson::kArrayType);
    auto pair = [&](int classID, const std::string& name) {
        JsonValue entry(rapidjson::kObjectType);
        entry.AddMember("first", classID, m_Allocator);
        entry.AddMember("second", Ref(name), m_Allocator);
        return entry;
    };
    // The transform leads the component list; the others follow in source order.
    componentList.PushBack(pair(4, transformName), m_Allocator);
    for (const ComponentNode& component : node.components) {
        // A component with only a script is looked up under the default class. One with both must
        // still name a known class, although its pair then carries kBehaviourComponentID.
        const int classID =
            ClassNameToID(component.className.empty() ? "TransilBehaviour" : component.className.c_str());
        if (classID < 0) {
            ok = Fail(where + " (game object '" + path + "')", "unknown class '" + component.className + "'");
            continue;
        }
        componentList.PushBack(
            pair(component.script.empty() ? classID : kBehaviourComponentID, path + "#" + component.key), m_Allocator);
    }

    JsonValue gameObject(rapidjson::kObjectType);
    gameObject.AddMember("class", "GameObject", m_Allocator);
    gameObject.AddMember("name", String(path), m_Allocator);
    JsonValue fields(node.fields, m_Allocator);
    fields.AddMember("m_Name", String(node.name), m_Allocator);
    fields.AddMember("m_IsActive", node.active, m_Allocator);
    // AddMember takes the value over and leaves the local one null, so componentList cannot be
    // used after this.
    fields.AddMember("m_Component", componentList, m_Allocator);
    gameObject.AddMember("fields", fields, m_Allocator);
    out.PushBack(gameObject, m_Allocator);

    JsonValue transform(rapidjson::kObjectType);
    transform.AddMember("class", "Transform", m_Allocator);
    transform.AddMember("name", String(transformName), m_Allocator);
    JsonValue transformFields(node.transform, m_Allocator);
    transformFields.AddMember("m_GameObject", Ref(path), m_Allocator);
    // A top-level object gets no m_Father member at all, not an empty reference.
    if (!parentTransform.empty())
        transformFields.AddMember("m_Father", Ref(parentTransform), m_Allocator);
    // These references point forward, as the children's entries are appended only at the end of
    // this call. The names must match the path and suffix that the recursive calls build.
    JsonValue children(rapidjson::kArrayType);
    for (const auto& child : node.children)
        children.PushBack(Ref(JoinTreePath(path, child->name) + "#Transform"), m_Allocator);
    transformFields.AddMember("m_Children", children, m_Allocator);
    transform.AddMember("fields", transformFields, m_Allocator);
    out.PushBack(transform, m_Allocator);

    for (const ComponentNode& component : node.components) {
        JsonValue entry(rapidjson::kObjectType);
        // A component with only a script is written without "class"; the default name used for the
        // lookup above does not appear in the entry.
        if (!component.className.empty())
            entry.AddMember("class", String(component.className), m_Allocator);
        if (!component.script.empty())
            entry.AddMember("script", String(component.script), m_Allocator);
        entry.AddMember("name", String(path + "#" + component.key), m_Allocator);
        if (component.pathID != 0)
            entry.AddMember("pathID", component.pathID, m_Allocator);
        JsonValue componentFields(component.fields, m_Allocator);
        componentFields.AddMember("m_GameObject", Ref(path), m_Allocator);
        entry.AddMember("fields", componentFields, m_Allocator);
        out.PushBack(entry, m_Allocator);
    }
    for (const auto& child : node.children)
        ok = Flatten(*child, JoinTreePath(path, child->name), transformName, where, out) && ok;
    return ok;
}

// Makes one TextAsset entry whose m_Script names the file as {"fromFile": path}; the text itself
// is not put into the document.
bool SceneExpander::ExpandTextAsset(const JsonValue& json, const std::string& where, JsonValue& out)
{
    std::string file, name;
    const JsonValue* fields = nullptr;
    const JsonValue* pathID = nullptr;
    bool ok = true;
    for (const auto& member : json.GetObject()) {
        const std::string key = member.name.GetString();
        const JsonValue& value = member.value;
        if (key == "textAsset" && value.IsString())
            file.assign(value.GetString(), value.GetStringLength());
        else if (key == "name" && value.IsString() && value.GetStringLength() > 0)
            name.assign(value.GetString(), value.GetStringLength());
        else if (key == "fields" && value.IsObject())
            fields = &value;
        else if (key == "pathID" && value.IsInt64() && value.GetInt64() > 0)
            pathID = &value;
        else
            ok = Fail(where, "'" + key + "' is no key of a text asset or cannot be that value");
    }
    if (!ok)
        return false;
    const std::string here = where + " (text asset '" + file + "')";
    if (!IsSourcesFolderPath(file))
        return Fail(here, "names no file of the sources folder");
    // Opening shows for any kind of file that it can be read; the contents are read here only for
    // the JSON check.
    std::ifstream in(m_Folder + "/" + file, std::ios::binary);
    if (!in)
        return Fail(here, "cannot be read");
    const std::string stem = std::filesystem::path(file).stem().string();
    if (std::filesystem::path(file).extension() == ".json") {
        // A list the game reads as JSON is checked now: a broken one fails the build, not the game.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document check;
        // Parsed for errors only and then dropped, so full precision is not asked for.
        check.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
        if (check.HasParseError()) {
            return Fail(here, "malformed JSON at line " +
                                  std::to_string(LineOfJsonOffset(text, check.GetErrorOffset())) + ": " +
                                  rapidjson::GetParseError_En(check.GetParseError()));
        }
    }
    // m_Script is added after the merge below, so one given in the fields would appear twice.
    if (fields != nullptr && fields->HasMember("m_Script"))
        return Fail(here, "'m_Script' is the file's");
    JsonValue entry(rapidjson::kObjectType);
    entry.AddMember("class", "TextAsset", m_Allocator);
    // For "lists/items.json" the stem is "items". A "name" replaces it as the entry's name, while
    // m_Name still starts from the stem.
    entry.AddMember("name", String(name.empty() ? stem : name), m_Allocator);
    if (pathID != nullptr)
        entry.AddMember("pathID", JsonValue(*pathID, m_Allocator), m_Allocator);
    JsonValue entryFields(rapidjson::kObjectType);
    entryFields.AddMember("m_Name", String(stem), m_Allocator);
    // Merged after m_Name is set, so the source's fields may replace it.
    if (fields != nullptr)
        MergeJson(entryFields, *fields, m_Allocator);
    JsonValue fromFile(rapidjson::kObjectType);
    fromFile.AddMember("fromFile", String(file), m_Allocator);
    entryFields.AddMember("m_Script", fromFile, m_Allocator);
    entry.AddMember("fields", entryFields, m_Allocator);
    out.PushBack(entry, m_Allocator);
    return true;
}

// Returns true also when there is nothing to expand, and false once any entry had an error.
bool SceneExpander::Run()
{
    if (!m_Document.IsObject())
        return true;  // the builder says what is wrong with it
    auto objects = m_Document.FindMember("objects");
    if (NotFound(m_Document, objects) || !objects->value.IsArray())
        return true;
    // A document without such entries is left exactly as it was, with no copying.
    bool any = false;
    for (const JsonValue& entry : objects->value.GetArray()) {
        any = any || (entry.IsObject() &&
                      (entry.HasMember("gameObject") || entry.HasMember("prefab") || entry.HasMember("textAsset")));
    }
    if (!any)
        return true;
    JsonValue expanded(rapidjson::kArrayType);
    bool ok = true;
    // A root's name is its whole path, so two alike would give their objects the same reference
    // names. Text assets and plain entries are not compared here.
    std::set<std::string> roots;
    for (rapidjson::SizeType i = 0; i < objects->value.Size(); ++i) {
        JsonValue& entry = objects->value[i];
        const std::string where = "objects[" + std::to_string(i) + "]";
        const bool tree = entry.IsObject() && (entry.HasMember("gameObject") || entry.HasMember("prefab"));
        if (entry.IsObject() && entry.HasMember("textAsset")) {
            ok = ExpandTextAsset(entry, where, expanded) && ok;
        } else if (tree) {
            TreeNode node;
            if (!ReadEntry(entry, where, "", node, 1)) {
                ok = false;
                continue;
            }
            if (!roots.insert(node.name).second) {
                ok = Fail(where, "a second game object at the top named '" + node.name + "'");
                continue;
            }
            ok = Flatten(node, node.name, "", where, expanded) && ok;
        } else {
            // Copied in its turn, so plain entries keep their place among the expanded ones.
            expanded.PushBack(JsonValue(entry, m_Allocator), m_Allocator);
        }
    }
    // Assignment moves the new array in, and it has to wait until the loop has finished reading
    // the old one. It happens after errors too, with the failed trees left out, so the caller must
    // go by the result.
    objects->value = expanded;
    return ok;
}

}  // namespace

// Accepts a relative path in its normal form, such as "a/b.json". "/a", "./a", "a//b" and "a/../b"
// are refused, the last three because normalising changes them.
bool IsSourcesFolderPath(const std::string& path)
{
    if (path.empty() || path.find('\0') != std::string::npos || path[0] == '/' || path.find('\\') != std::string::npos)
        return false;
    const std::filesystem::path given(path);
    if (given.lexically_normal().string() != path)
        return false;
    // Catches what is already in normal form: "../a" and "." stay as they are when normalised, and
    // "a/" ends in an empty step.
    for (const auto& step : given) {
        if (step == "." || step == ".." || step.empty())
            return false;
    }
    return true;
}

// Errors are added to the list without clearing it. sourcePath serves only to begin the messages,
// while files are opened below sourceFolder.
bool ExpandSceneSource(rapidjson::Document& document, const std::string& sourceFolder, const std::string& sourcePath,
                       std::vector<std::string>& errors)
{
    SceneExpander expander(document, sourceFolder, sourcePath, errors);
    return expander.Run();
}
