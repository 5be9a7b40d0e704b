#include "Tools/DataBuilder/DataBuilder.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Foundation/FileUtilities.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/Vector2.h"
#include "Runtime/Foundation/Vector3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/BaseObject.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransilManager.h"
#include "Runtime/Objects/TypeTreeGeneration.h"
#include "Runtime/Serialization/CacheReader.h"
#include "Runtime/Serialization/CheckedReadTransfer.h"
#include "Runtime/Persistence/WebArchive.h"
#include "Runtime/Serialization/TypeTree.h"
#include "Runtime/Transil/ScriptFieldCommands.h"
#include "Runtime/Transil/TransilBehaviour.h"
#include "Runtime/Transil/TransilScript.h"
#include "Tools/DataBuilder/AnimatorSources.h"
#include "Tools/DataBuilder/AudioClipData.h"
#include "Tools/DataBuilder/TerrainHeights.h"
#include "Tools/DataBuilder/AudioMixerSources.h"
#include "Tools/DataBuilder/FieldValueTree.h"
#include "Tools/DataBuilder/SceneSources.h"
#include "Tools/DataBuilder/TextureImage.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tools/WebArchiveWriter/WebArchiveWriter.h"

#include "Platform/Transil/Class.h"
#include "Platform/Transil/RuntimeApi.h"
#include "Platform/Transil/String.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wclass-memaccess"
#endif
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {
// A read with no file in view: a reference's m_FileID is taken as the instance ID itself.
constexpr UInt32 kInMemoryTransfer = 0;

struct SourceObject {
    std::string className;
    std::string name;
    const rapidjson::Value* fields = nullptr;  // null: the class defaults as they are
    SInt64 pathID = 0;
    Object* object = nullptr;
    // "script": the script class's full name ("Namespace.Name"), its class and the script asset it names.
    std::string script;
    // "scriptPathID": where the script asset goes, for files whose objects are loaded one at a time by
    // identifier (the built-in resources), the script looked up first; 0: the first free path IDs.
    SInt64 scriptPathID = 0;
    Transil::Class* scriptClass = nullptr;
    TransilScript* scriptAsset = nullptr;
};

// The script asset of one script class in one file, made by the builder: every behaviour of that class in the
// file names it.
struct ScriptAsset {
    Transil::Class* klass = nullptr;
    TransilScript* object = nullptr;
    SInt64 pathID = 0;
};

struct SourceFile {
    std::string sourcePath;
    std::string output;        // the file name written in the output folder
    std::string referencedAs;  // the path other files store to reach it
    // With "archive": the serialized file is written inside a web archive under this entry name.
    std::string archiveName;
    bool archiveCompressed = true;
    UInt32 archiveVersion = 3;
    rapidjson::Document document;
    std::vector<SourceObject> objects;
    std::map<std::string, size_t> byName;
    // Objects of other files its fields reference: (file index, object index).
    std::set<std::pair<size_t, size_t>> externalReferences;
    std::vector<ScriptAsset> scripts;
    // The path ID of each script name's asset, taken before the objects' own.
    std::map<std::string, SInt64> scriptPathIDs;
    // The script names whose asset's path ID a source gave.
    std::set<std::string> placedScripts;
    // The bytes the file's objects keep outside it (audio clips' sound files), written beside it as
    // resourceName ("<output without extension>.resource").
    std::string resource;
    std::string resourceName;
};

class Build {
public:
    bool Run(const std::string& sourceFolder, const std::string& outputFolder);
    ~Build();

private:
    bool Load(const std::string& path);
    bool ReadObjectList(SourceFile& file);
    void AssignPathIDs(SourceFile& file);
    void CreateObjects(SourceFile& file);
    // The "script" key: the class found among the script classes the program links, the file's script asset
    // of that class, and the script object bound to the behaviour, whose fields the source then sets.
    void AttachScript(SourceFile& file, SourceObject& entry);
    bool StartScriptManager();
    ScriptAsset& ScriptAssetFor(SourceFile& file, const std::string& script, Transil::Class* klass);
    // A script class outside the assemblies the data's script manager opens would not be found by the player.
    void CheckScriptAssemblies();
    void ApplyFields(size_t fileIndex, SourceObject& object);
    // The fields of the class's layout, through its own read; false (logged) when one is wrong.
    bool ApplyLayoutFields(Object& object, const rapidjson::Value& fields, Transil::Class* scriptClass);
    bool Write(const SourceFile& file, std::vector<UInt8>& bytes);
    // The "archive" key: the entry name (a plain relative path), the kind and the stream version.
    bool ReadArchiveOptions(SourceFile& file, const rapidjson::Value& archive);
    bool WriteAll(const std::string& outputFolder);

    // Field application; path is the field path for messages. scriptType is the script class of the value
    // when the node is a script field (or a part of one) whose class is known, else null: it gives enum
    // names their values and reference targets their script class.
    bool Apply(const rapidjson::Value& json, TypeTreeCursor node, FieldValue& value, const std::string& path,
               Transil::Class* scriptType = nullptr);
    bool ApplyScalar(const rapidjson::Value& json, TypeTreeCursor node, FieldValue& value, const std::string& path,
                     Transil::Class* scriptType);
    bool ApplyReference(const rapidjson::Value& json, TypeTreeCursor node, FieldValue& value, const std::string& path,
                        Transil::Class* scriptType);
    bool FieldError(const std::string& path, const std::string& what);
    // The bytes of a file of the sources folder that a string field names ({"fromFile": "<file name>"}).
    bool ReadSourceText(const rapidjson::Value& name, std::string& text, const std::string& path);
    // Content given in a form of its own rather than through the class's layout: a mesh's vertex arrays and
    // triangles (through the mesh's setters), a texture's image file (through the engine's decoder). Applied
    // after the fields, whose read would reset it.
    bool IsContentKey(const Object& object, const char* key) const;
    void ApplyContent(Object& object, const rapidjson::Value& fields);
    void ApplyMeshContent(Mesh& mesh, const rapidjson::Value& fields);
    void ApplyTextureImage(Object& texture, const rapidjson::Value& image);
    void ApplyAudioClipData(Object& clip, const rapidjson::Value& audio);
    void ApplyTerrainHeights(Object& terrainData, const rapidjson::Value& heightsFile);
    // An avatar's tree is read once every object has its fields: its transforms' links are fields too.
    void ApplyDeferredAvatars();
    // An array of count-component number arrays into values; false (logged) when it is not one.
    bool ReadTuples(const rapidjson::Value& json, int components, std::vector<float>& values, const char* path);
    void Error(const std::string& text);
    void ObjectError(const std::string& text);

    std::vector<std::unique_ptr<SourceFile>> m_Files;
    std::map<std::string, size_t> m_FilesByOutput;
    bool m_Failed = false;
    std::string m_SourceFolder;
    // The avatars with an "avatarRoot" key: (file index, entry).
    std::vector<std::pair<size_t, const SourceObject*>> m_DeferredAvatars;
    // The object being worked on, for messages and references.
    size_t m_CurrentFile = 0;
    const SourceObject* m_CurrentObject = nullptr;
    // The script manager the build looks script classes up through (every linked assembly open), in the
    // manager context's slot while the build runs; the slot's previous manager comes back after.
    TransilManager* m_ScriptManager = nullptr;
    Object* m_PreviousScriptManager = nullptr;
};

void Build::Error(const std::string& text)
{
    m_Failed = true;
    VEXIL_ERROR(text.c_str());
}

void Build::ObjectError(const std::string& text)
{
    const SourceFile& file = *m_Files[m_CurrentFile];
    const std::string what = m_CurrentObject->script.empty()
                                 ? m_CurrentObject->className
                                 : m_CurrentObject->className + " with the script " + m_CurrentObject->script;
    Error(FormatString("%s: object '%s' (%s): %s", file.sourcePath.c_str(), m_CurrentObject->name.c_str(), what.c_str(),
                       text.c_str()));
}

bool Build::FieldError(const std::string& path, const std::string& what)
{
    ObjectError(FormatString("field '%s': %s", path.c_str(), what.c_str()));
    return false;
}

// 1-based line of a byte offset, for parse errors.
int LineOfOffset(const std::string& text, size_t offset)
{
    offset = std::min(offset, text.size());
    return 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(offset), '\n'));
}

const char* JsonKind(const rapidjson::Value& json)
{
    if (json.IsNull())
        return "null";
    if (json.IsBool())
        return "a bool";
    if (json.IsNumber())
        return "a number";
    if (json.IsString())
        return "a string";
    if (json.IsArray())
        return "an array";
    return "an object";
}

constexpr int kMaximumJsonDepth = 128;

// Nesting depth of a value (a scalar is 1), walked without recursion.
int JsonDepth(const rapidjson::Value& root)
{
    std::vector<std::pair<const rapidjson::Value*, int>> pending{{&root, 1}};
    int deepest = 0;
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (depth > kMaximumJsonDepth)
            return depth;
        if (value->IsArray()) {
            for (const rapidjson::Value& element : value->GetArray())
                pending.push_back({&element, depth + 1});
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject())
                pending.push_back({&member.value, depth + 1});
        }
    }
    return deepest;
}

// Names and paths end up in file names and in the serialized files' string tables: no NUL in them. The
// parser has already refused text that is not UTF-8.
bool HasNul(const rapidjson::Value& text)
{
    return std::memchr(text.GetString(), 0, text.GetStringLength()) != nullptr;
}

bool Build::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    if (!in) {
        Error(FormatString("%s: cannot be read", path.c_str()));
        return false;
    }
    std::unique_ptr<SourceFile> file(new SourceFile());
    file->sourcePath = path;
    const std::string text = contents.str();
    // Full precision: a float or double written in a source reads back as the nearest value, not nearly so.
    // The iterative parser keeps deep nesting off the stack, and the text must be valid UTF-8.
    file->document.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag |
                         rapidjson::kParseValidateEncodingFlag>(text.c_str(), text.size());
    if (file->document.HasParseError()) {
        Error(FormatString("%s:%d: malformed JSON: %s", path.c_str(),
                           LineOfOffset(text, file->document.GetErrorOffset()),
                           rapidjson::GetParseError_En(file->document.GetParseError())));
        return false;
    }
    // Field application walks the document recursively: bound its depth first.
    if (JsonDepth(file->document) > kMaximumJsonDepth) {
        Error(FormatString("%s: the JSON is nested deeper than %d levels", path.c_str(), kMaximumJsonDepth));
        return false;
    }
    // Game object trees, prefab instances, text assets and mixers become the plain objects the rest reads.
    std::vector<std::string> expansionErrors;
    if (!ExpandSceneSource(file->document, m_SourceFolder, path, expansionErrors) ||
        !ExpandAudioMixerSources(file->document, path, expansionErrors)) {
        for (const std::string& error : expansionErrors)
            Error(error);
        return false;
    }
    if (!ReadObjectList(*file))
        return false;
    if (m_FilesByOutput.count(file->output) != 0) {
        Error(FormatString("%s: the output \"%s\" is already made by %s", path.c_str(), file->output.c_str(),
                           m_Files[m_FilesByOutput[file->output]]->sourcePath.c_str()));
        return false;
    }
    m_FilesByOutput[file->output] = m_Files.size();
    m_Files.push_back(std::move(file));
    return true;
}

bool Build::ReadObjectList(SourceFile& file)
{
    const rapidjson::Value& root = file.document;
    const char* source = file.sourcePath.c_str();
    if (!root.IsObject()) {
        Error(FormatString("%s: the top level must be an object, not %s", source, JsonKind(root)));
        return false;
    }
    bool ok = true;
    for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member) {
        const std::string key = member->name.GetString();
        if (key != "output" && key != "referencedAs" && key != "objects" && key != "archive") {
            Error(FormatString("%s: unknown top-level key '%s'", source, key.c_str()));
            ok = false;
        }
    }
    const auto output = root.FindMember("output");
    if (output == root.MemberEnd() || !output->value.IsString() || output->value.GetStringLength() == 0 ||
        strchr(output->value.GetString(), '/') != nullptr || HasNul(output->value) ||
        std::strcmp(output->value.GetString(), ".") == 0 || std::strcmp(output->value.GetString(), "..") == 0) {
        Error(FormatString("%s: 'output' must be a file name (a non-empty string without '/')", source));
        return false;
    }
    file.output = output->value.GetString();
    file.referencedAs = file.output;
    const auto referencedAs = root.FindMember("referencedAs");
    if (referencedAs != root.MemberEnd()) {
        if (!referencedAs->value.IsString() || referencedAs->value.GetStringLength() == 0 ||
            HasNul(referencedAs->value)) {
            Error(FormatString("%s: 'referencedAs' must be a non-empty string", source));
            return false;
        }
        file.referencedAs = referencedAs->value.GetString();
    }
    const auto archive = root.FindMember("archive");
    if (archive != root.MemberEnd() && !ReadArchiveOptions(file, archive->value))
        return false;
    const auto objects = root.FindMember("objects");
    if (objects == root.MemberEnd() || !objects->value.IsArray()) {
        Error(FormatString("%s: 'objects' must be an array", source));
        return false;
    }
    std::set<SInt64> pathIDs;
    for (rapidjson::SizeType i = 0; i < objects->value.Size(); ++i) {
        const rapidjson::Value& entry = objects->value[i];
        if (!entry.IsObject()) {
            Error(FormatString("%s: objects[%u] must be an object, not %s", source, unsigned(i), JsonKind(entry)));
            ok = false;
            continue;
        }
        SourceObject object;
        bool entryOk = true;
        for (auto member = entry.MemberBegin(); member != entry.MemberEnd(); ++member) {
            const std::string key = member->name.GetString();
            const rapidjson::Value& value = member->value;
            if ((key == "class" || key == "name" || key == "script") && value.IsString() && HasNul(value)) {
                Error(FormatString("%s: objects[%u]: '%s' holds a NUL character", source, unsigned(i), key.c_str()));
                entryOk = false;
            } else if (key == "class" && value.IsString()) {
                object.className = value.GetString();
            } else if (key == "name" && value.IsString()) {
                object.name = value.GetString();
            } else if (key == "script" && value.IsString() && value.GetStringLength() != 0) {
                object.script = value.GetString();
            } else if (key == "fields" && value.IsObject()) {
                object.fields = &value;
            } else if (key == "pathID" && value.IsInt64() && value.GetInt64() > 0) {
                object.pathID = value.GetInt64();
            } else if (key == "scriptPathID" && value.IsInt64() && value.GetInt64() > 0) {
                object.scriptPathID = value.GetInt64();
            } else {
                const bool known = key == "class" || key == "name" || key == "fields" || key == "pathID" ||
                                   key == "script" || key == "scriptPathID";
                Error(known ? FormatString("%s: objects[%u]: '%s' cannot be %s", source, unsigned(i), key.c_str(),
                                           JsonKind(value))
                            : FormatString("%s: objects[%u]: unknown key '%s'", source, unsigned(i), key.c_str()));
                entryOk = false;
            }
        }
        // A script's object is a script behaviour unless the source names its class.
        if (entryOk && object.className.empty() && !object.script.empty())
            object.className = "TransilBehaviour";
        if (entryOk && (object.className.empty() || object.name.empty())) {
            Error(FormatString("%s: objects[%u] needs a 'class' (or a 'script') and a 'name'", source, unsigned(i)));
            entryOk = false;
        }
        if (entryOk && object.scriptPathID != 0 && object.script.empty()) {
            Error(FormatString("%s: object '%s': a 'scriptPathID' needs a 'script'", source, object.name.c_str()));
            entryOk = false;
        }
        if (entryOk && object.scriptPathID != 0) {
            const auto placed = file.scriptPathIDs.find(object.script);
            if (placed != file.scriptPathIDs.end() && placed->second != object.scriptPathID) {
                Error(FormatString("%s: object '%s': the script %s is placed at path ID %lld already", source,
                                   object.name.c_str(), object.script.c_str(), (long long)placed->second));
                entryOk = false;
            } else if (placed == file.scriptPathIDs.end() && !pathIDs.insert(object.scriptPathID).second) {
                Error(FormatString("%s: object '%s': path ID %lld is taken", source, object.name.c_str(),
                                   (long long)object.scriptPathID));
                entryOk = false;
            } else {
                file.scriptPathIDs[object.script] = object.scriptPathID;
                file.placedScripts.insert(object.script);
            }
        }
        if (entryOk && file.byName.count(object.name) != 0) {
            Error(FormatString("%s: two objects are named '%s'", source, object.name.c_str()));
            entryOk = false;
        }
        if (entryOk && object.pathID != 0 && !pathIDs.insert(object.pathID).second) {
            Error(FormatString("%s: object '%s': path ID %lld is taken", source, object.name.c_str(),
                               (long long)object.pathID));
            entryOk = false;
        }
        if (!entryOk) {
            ok = false;
            continue;
        }
        file.byName[object.name] = file.objects.size();
        file.objects.push_back(object);
    }
    return ok;
}

// Objects without a path ID get 1, 2, 3, ... in source order, passing over the IDs given explicitly. The script
// assets the builder makes come first, one per script name in the order the names appear: the player reads a
// file's objects in path ID order, and a behaviour's script must be in memory before the behaviour is made.
void Build::AssignPathIDs(SourceFile& file)
{
    std::set<SInt64> taken;
    for (const SourceObject& object : file.objects) {
        if (object.pathID != 0)
            taken.insert(object.pathID);
    }
    for (const auto& [script, pathID] : file.scriptPathIDs)
        taken.insert(pathID);
    SInt64 next = 1;
    for (const SourceObject& object : file.objects) {
        if (object.script.empty() || file.scriptPathIDs.count(object.script) != 0)
            continue;
        while (taken.count(next) != 0)
            ++next;
        file.scriptPathIDs[object.script] = next++;
    }
    for (SourceObject& object : file.objects) {
        if (object.pathID != 0)
            continue;
        while (taken.count(next) != 0)
            ++next;
        object.pathID = next++;
    }
}

void Build::CreateObjects(SourceFile& file)
{
    for (SourceObject& entry : file.objects) {
        const int classID = ClassNameToID(entry.className.c_str());
        const ClassRecord* record = classID < 0 ? nullptr : GetClassRecord(classID);
        if (record == nullptr) {
            Error(FormatString("%s: object '%s': unknown class '%s'", file.sourcePath.c_str(), entry.name.c_str(),
                               entry.className.c_str()));
            continue;
        }
        if (record->isAbstract) {
            Error(FormatString("%s: object '%s': class '%s' is abstract", file.sourcePath.c_str(), entry.name.c_str(),
                               entry.className.c_str()));
            continue;
        }
        entry.object = CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
        if (entry.object == nullptr) {
            Error(FormatString("%s: object '%s': class '%s' made no object", file.sourcePath.c_str(),
                               entry.name.c_str(), entry.className.c_str()));
            continue;
        }
        entry.object->Reset();
        if (!entry.script.empty())
            AttachScript(file, entry);
    }
}

// The script classes of that full name among every assembly the program links (the core library's included:
// none of its classes is a script, which the script-kind check says).
std::vector<Transil::Class*> FindLinkedScriptClasses(const std::string& fullName)
{
    const size_t dot = fullName.rfind('.');
    const std::string nameSpace = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    const std::string name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    std::vector<Transil::Class*> found;
    for (Transil::Image* image : Transil::Image::All()) {
        if (Transil::Class* klass = image->FindClass(nameSpace.c_str(), name.c_str()))
            found.push_back(klass);
    }
    return found;
}

std::string AssemblyFileName(const Transil::Class* klass) { return std::string(klass->GetImage()->Name()) + ".dll"; }

std::string FullScriptName(const Transil::Class* klass)
{
    return klass->Namespace()[0] == '\0' ? klass->Name() : std::string(klass->Namespace()) + "." + klass->Name();
}

bool Build::StartScriptManager()
{
    if (m_ScriptManager != nullptr)
        return true;
    if (!RuntimeApi::IsInitialized())
        return false;
    Object* object =
        CreateObjectFromClassID(TransilManager::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return false;
    m_ScriptManager = static_cast<TransilManager*>(object);
    m_ScriptManager->Reset();
    for (Transil::Image* image : Transil::Image::All()) {
        if (image != Transil::Image::Core() && !image->Classes().empty())
            m_ScriptManager->GetAssemblyNames().push_back(image->Name());
    }
    m_PreviousScriptManager = GetManagerContext().GetManager(ManagerContext::kTransilManager);
    GetManagerContext().SetManager(ManagerContext::kTransilManager, m_ScriptManager);
    m_ScriptManager->AwakeFromLoad(kDidLoadFromDisk);
    return true;
}

ScriptAsset& Build::ScriptAssetFor(SourceFile& file, const std::string& script, Transil::Class* klass)
{
    for (ScriptAsset& asset : file.scripts) {
        if (asset.klass == klass)
            return asset;
    }
    ScriptAsset asset;
    asset.klass = klass;
    asset.pathID = file.scriptPathIDs[script];
    asset.object = CreateTransilScriptForClass(klass);
    if (asset.object != nullptr)
        asset.object->SetName(klass->Name());
    file.scripts.push_back(asset);
    return file.scripts.back();
}

void Build::AttachScript(SourceFile& file, SourceObject& entry)
{
    const char* source = file.sourcePath.c_str();
    const char* name = entry.name.c_str();
    if (!IsDerivedFromClassID(entry.object->GetClassID(), TransilBehaviour::GetClassIDStatic())) {
        Error(FormatString("%s: object '%s': a script is carried by a TransilBehaviour, not by a %s", source, name,
                           entry.className.c_str()));
        return;
    }
    if (!StartScriptManager()) {
        Error(FormatString("%s: object '%s': the script %s needs the script runtime, which this build did not start",
                           source, name, entry.script.c_str()));
        return;
    }
    const std::vector<Transil::Class*> found = FindLinkedScriptClasses(entry.script);
    if (found.empty()) {
        Error(
            FormatString("%s: object '%s': unknown script class '%s': the program registers no script class of "
                         "that name (the namespace, a dot, then the class name)",
                         source, name, entry.script.c_str()));
        return;
    }
    if (found.size() > 1) {
        Error(FormatString("%s: object '%s': the script class '%s' is in two assemblies (%s, %s)", source, name,
                           entry.script.c_str(), AssemblyFileName(found[0]).c_str(),
                           AssemblyFileName(found[1]).c_str()));
        return;
    }
    entry.scriptClass = found[0];
    ScriptAsset& asset = ScriptAssetFor(file, entry.script, entry.scriptClass);
    if (asset.object == nullptr) {
        Error(FormatString("%s: object '%s': the script asset of '%s' could not be made", source, name,
                           entry.script.c_str()));
        return;
    }
    // Only an explicit path ID can fall below the script's, which the first free ones go to; a script placed by
    // the source is for objects loaded one at a time, whose loader takes the script first.
    if (entry.pathID < asset.pathID && file.placedScripts.count(entry.script) == 0) {
        Error(
            FormatString("%s: object '%s': its path ID %lld comes before that of its script asset (%lld): the "
                         "player reads a file in path ID order and would make the behaviour without its script",
                         source, name, (long long)entry.pathID, (long long)asset.pathID));
        return;
    }
    entry.scriptAsset = asset.object;
    TransilBehaviour& behaviour = static_cast<TransilBehaviour&>(*entry.object);
    behaviour.AssignScript(PPtr<TransilScript>(asset.object));
    if (!IsValidScriptType(behaviour.GetScriptType())) {
        Error(FormatString("%s: object '%s': %s", source, name,
                           GetScriptTypeErrorMessage(behaviour.GetScriptType(), entry.script.c_str()).c_str()));
        return;
    }
    if (behaviour.GetInstance() == nullptr)
        Error(FormatString("%s: object '%s': the script object of '%s' could not be made", source, name,
                           entry.script.c_str()));
}

void Build::CheckScriptAssemblies()
{
    TransilManager* manager = nullptr;
    const SourceFile* managerFile = nullptr;
    for (const auto& file : m_Files) {
        for (const SourceObject& object : file->objects) {
            if (manager == nullptr && object.object != nullptr &&
                IsDerivedFromClassID(object.object->GetClassID(), TransilManager::GetClassIDStatic())) {
                manager = static_cast<TransilManager*>(object.object);
                managerFile = file.get();
            }
        }
    }
    // Data without its script manager (an asset bundle's) is read with the game's.
    if (manager == nullptr)
        return;
    std::set<const Transil::Class*> reported;
    for (const auto& file : m_Files) {
        for (const ScriptAsset& asset : file->scripts) {
            bool listed = false;
            for (const LabeledString& assembly : manager->GetAssemblyNames())
                listed = listed || Transil::Image::Find(assembly.c_str()) == asset.klass->GetImage();
            if (!listed && reported.insert(asset.klass).second)
                Error(
                    FormatString("%s: the script class '%s' is in the assembly %s, which the script manager of %s "
                                 "does not list in m_AssemblyNames: the player would not find it",
                                 file->sourcePath.c_str(), FullScriptName(asset.klass).c_str(),
                                 AssemblyFileName(asset.klass).c_str(), managerFile->sourcePath.c_str()));
        }
    }
}

void Build::ApplyFields(size_t fileIndex, SourceObject& entry)
{
    m_CurrentFile = fileIndex;
    m_CurrentObject = &entry;
    if (entry.fields == nullptr || entry.fields->MemberCount() == 0)
        return;
    Object& object = *entry.object;
    // The content keys go past the layout.
    rapidjson::Document layoutFields;
    layoutFields.SetObject();
    // A mesh's blend shapes name its vertices, which its content may give: they are read after it, or their
    // check against a mesh of no vertices yet would drop them.
    rapidjson::Document shapeFields;
    shapeFields.SetObject();
    const bool isMesh = dynamic_cast<Mesh*>(&object) != nullptr;
    bool hasContent = false;
    for (auto member = entry.fields->MemberBegin(); member != entry.fields->MemberEnd(); ++member) {
        // The script reference is the "script" key's: a reference given as a field would leave the file's
        // object without its script's type.
        if (strcmp(member->name.GetString(), "m_Script") == 0 &&
            IsDerivedFromClassID(object.GetClassID(), TransilBehaviour::GetClassIDStatic())) {
            FieldError("m_Script", "is set by the object's 'script' key (the script's class name)");
            return;
        }
        if (IsContentKey(object, member->name.GetString()))
            hasContent = true;
        else if (isMesh && strcmp(member->name.GetString(), "m_Shapes") == 0)
            shapeFields.AddMember(rapidjson::Value(member->name, shapeFields.GetAllocator()),
                                  rapidjson::Value(member->value, shapeFields.GetAllocator()),
                                  shapeFields.GetAllocator());
        else
            layoutFields.AddMember(rapidjson::Value(member->name, layoutFields.GetAllocator()),
                                   rapidjson::Value(member->value, layoutFields.GetAllocator()),
                                   layoutFields.GetAllocator());
    }
    if (layoutFields.MemberCount() != 0 && !ApplyLayoutFields(object, layoutFields, entry.scriptClass))
        return;
    if (hasContent)
        ApplyContent(object, *entry.fields);
    if (shapeFields.MemberCount() != 0)
        ApplyLayoutFields(object, shapeFields, entry.scriptClass);
}

bool Build::ApplyLayoutFields(Object& object, const rapidjson::Value& fields, Transil::Class* scriptClass)
{
    // A script behaviour's tree holds its script's fields after its own: its script object is bound.
    TypeTree classTree;
    GenerateTypeTreeForObject(object, classTree, 0);
    FieldValue root;
    if (!Apply(fields, classTree.Root(), root, "", scriptClass))
        return false;
    // Only the given fields are stored: the checked read finds them by name, and every field it does not
    // find keeps the value the object has (its class defaults).
    TypeTree storedTree;
    std::vector<UInt8> bytes;
    MakeStoredFields(classTree, root, storedTree, bytes);
    MemoryCacheReader reader(bytes);
    CheckedReadTransfer transfer(storedTree.Root(), 0, SInt64(bytes.size()), kInMemoryTransfer,
                                 object.GetMemoryLabel());
    transfer.GetCache().Attach(reader, 0, SInt64(bytes.size()));
    object.VirtualRedirectTransfer(transfer);
    transfer.GetCache().AbsolutePosition();
    if (transfer.GetCache().IsOutOfBounds()) {
        ObjectError("the class read past the data of its fields");
        return false;
    }
    return true;
}

TypeTreeCursor FindChild(TypeTreeCursor node, const char* name)
{
    for (TypeTreeCursor child = node.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        if (strcmp(child.GetName(), name) == 0)
            return child;
    }
    return TypeTreeCursor();
}

size_t ChildPosition(TypeTreeCursor node, TypeTreeCursor child)
{
    size_t position = 0;
    for (TypeTreeCursor c = node.FirstChild(); !c.IsNull() && !(c == child); c = c.NextSibling())
        ++position;
    return position;
}

bool IsCharArray(TypeTreeCursor node)
{
    if (!node.GetNode().m_IsArray)
        return false;
    const TypeTreeCursor size = node.FirstChild();
    const TypeTreeCursor element = size.IsNull() ? TypeTreeCursor() : size.NextSibling();
    return !element.IsNull() && strcmp(element.GetTypeName(), "char") == 0 && element.FirstChild().IsNull();
}

std::string Join(const std::string& path, const char* name) { return path.empty() ? name : path + "." + name; }

// The engine's own script classes (and the core library's) hold no script fields of a source's: a script
// class's field search stops at them.
bool IsEngineScriptClass(const Transil::Class* klass)
{
    const Transil::Image* image = klass->GetImage();
    return image == Transil::Image::Core() || image == Transil::Image::Find("VexilEngine");
}

// The instance field of that name declared by the class or a script base of it, or null.
const Transil::Field* FindScriptField(Transil::Class* klass, const char* name)
{
    for (Transil::Class* current = klass; current != nullptr && !IsEngineScriptClass(current);
         current = current->Parent()) {
        for (const Transil::Field* field : current->Fields()) {
            if (!field->IsStatic() && strcmp(field->m_Name, name) == 0)
                return field;
        }
    }
    return nullptr;
}

// The element class of an array or a generic List, or null.
Transil::Class* ScriptElementClass(Transil::Class* klass)
{
    if (klass == nullptr)
        return nullptr;
    if (klass->IsArray())
        return klass->ElementClass();
    if (klass->GenericDefinition() != nullptr && strcmp(klass->GenericDefinition()->Name(), "List`1") == 0 &&
        klass->GenericArguments().size() == 1)
        return klass->GenericArguments()[0];
    return nullptr;
}

std::string ScriptReferenceMismatch(const SourceObject& target, const std::string& className,
                                    Transil::Class* fieldClass);

std::string EnumNames(Transil::Class* enumClass)
{
    std::string names;
    for (const Transil::Field* field : enumClass->Fields()) {
        if ((field->m_Flags & Transil::kFieldLiteral) == 0)
            continue;
        names += (names.empty() ? "" : ", ") + std::string(field->m_Name);
    }
    return names;
}

bool Build::Apply(const rapidjson::Value& json, TypeTreeCursor node, FieldValue& value, const std::string& path,
                  Transil::Class* scriptType)
{
    const TypeTreeNode& n = node.GetNode();
    value.node = node.GetIndex();
    if (n.m_IsArray) {
        if (!json.IsArray())
            return FieldError(path, FormatString("expects an array, not %s", JsonKind(json)));
        const TypeTreeCursor element = node.FirstChild().IsNull() ? TypeTreeCursor() : node.FirstChild().NextSibling();
        if (element.IsNull())
            return FieldError(path, "is an array without an element type");
        // An array is replaced as a whole: each element starts from zero, not from the class's defaults.
        value.children.clear();
        Transil::Class* elementType = ScriptElementClass(scriptType);
        bool ok = true;
        for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
            value.children.push_back(MakeDefaultFieldValue(element));
            ok = Apply(json[i], element, value.children.back(), FormatString("%s[%u]", path.c_str(), unsigned(i)),
                       elementType) &&
                 ok;
        }
        return ok;
    }
    if (node.FirstChild().IsNull())
        return ApplyScalar(json, node, value, path, scriptType);
    if (strncmp(node.GetTypeName(), "PPtr<", 5) == 0)
        return ApplyReference(json, node, value, path, scriptType);

    const TypeTreeCursor first = node.FirstChild();
    const bool singleChild = first.NextSibling().IsNull();
    const rapidjson::Value* fromFile = nullptr;
    if (json.IsObject() && json.MemberCount() == 1 && json.HasMember("fromFile"))
        fromFile = &json["fromFile"];
    if (singleChild && IsCharArray(first) && (json.IsString() || fromFile != nullptr)) {
        std::string text;
        if (fromFile != nullptr && !ReadSourceText(*fromFile, text, path))
            return false;
        if (json.IsString())
            text.assign(json.GetString(), json.GetStringLength());
        value = MakeDefaultFieldValue(node);
        FieldValue& characters = value.children[0];
        characters.children.clear();
        characters.bytes.assign(text.begin(), text.end());
        characters.packed = true;
        return true;
    }
    // A container (a vector, a map, ...) holds one array: the source gives its elements directly.
    if (singleChild && first.GetNode().m_IsArray) {
        if (json.IsArray()) {
            value.children.resize(1);
            return Apply(json, first, value.children[0], path, scriptType);
        }
        return FieldError(path, FormatString("expects %s (%s), not %s", IsCharArray(first) ? "a string" : "an array",
                                             node.GetTypeName(), JsonKind(json)));
    }
    if (!json.IsObject())
        return FieldError(path,
                          FormatString("expects an object of fields (%s), not %s", node.GetTypeName(), JsonKind(json)));
    bool ok = true;
    std::set<std::string> given;
    for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member) {
        const char* name = member->name.GetString();
        const TypeTreeCursor child = FindChild(node, name);
        // JSON lets a key repeat; the later value would silently win.
        if (!given.insert(name).second) {
            ok = FieldError(Join(path, name), "is given twice");
            continue;
        }
        if (child.IsNull()) {
            // The root of a script behaviour: its own fields and its script's.
            const std::string owner = path.empty() && m_CurrentObject->scriptClass != nullptr
                                          ? FormatString("%s with the script %s", node.GetTypeName(),
                                                         FullScriptName(m_CurrentObject->scriptClass).c_str())
                                          : std::string(node.GetTypeName());
            ok = FieldError(Join(path, name), FormatString("%s has no such field", owner.c_str()));
            continue;
        }
        const Transil::Field* scriptField = scriptType != nullptr ? FindScriptField(scriptType, name) : nullptr;
        Transil::Class* childType =
            scriptField != nullptr && scriptField->m_Type != nullptr ? scriptField->m_Type->m_Class : nullptr;
        // The value holds every field (an array element) or only those given so far, in node order.
        auto at = std::lower_bound(value.children.begin(), value.children.end(), child.GetIndex(),
                                   [](const FieldValue& field, SInt32 index) { return field.node < index; });
        if (at == value.children.end() || at->node != child.GetIndex()) {
            at = value.children.insert(at, FieldValue());
            at->node = child.GetIndex();
        }
        ok = Apply(member->value, child, *at, Join(path, name), childType) && ok;
    }
    return ok;
}

template <class T>
void StoreScalar(FieldValue& value, T scalar)
{
    value.bytes.resize(sizeof(T));
    memcpy(value.bytes.data(), &scalar, sizeof(T));
}

struct IntegerType {
    const char* name;
    int size;
    bool isSigned;
};
const IntegerType kIntegerTypes[] = {
    {"char", 1, true},
    {"SInt8", 1, true},
    {"UInt8", 1, false},
    {"SInt16", 2, true},
    {"short", 2, true},
    {"UInt16", 2, false},
    {"unsigned short", 2, false},
    {"int", 4, true},
    {"SInt32", 4, true},
    {"unsigned int", 4, false},
    {"UInt32", 4, false},
    {"SInt64", 8, true},
    {"long long", 8, true},
    {"UInt64", 8, false},
    {"unsigned long long", 8, false},
};

bool Build::ApplyScalar(const rapidjson::Value& json, TypeTreeCursor node, FieldValue& value, const std::string& path,
                        Transil::Class* scriptType)
{
    const char* type = node.GetTypeName();
    const SInt32 size = node.GetNode().m_ByteSize;
    const UInt32 metaFlags = node.GetNode().m_MetaFlag;
    // An enum field by the name of its value; its number goes through the integer's range check.
    if (json.IsString() && scriptType != nullptr && scriptType->IsEnum()) {
        bool found = false;
        const int64_t number = scriptType->EnumValue(json.GetString(), false, &found);
        if (!found)
            return FieldError(path, FormatString("'%s' is no value of the enum %s (%s)", json.GetString(),
                                                 FullScriptName(scriptType).c_str(), EnumNames(scriptType).c_str()));
        const rapidjson::Value numberValue(static_cast<int64_t>(number));
        return ApplyScalar(numberValue, node, value, path, nullptr);
    }
    // Script bools and chars are stored as UInt8 and UInt16, marked by their meta flags.
    const bool scriptBool = strcmp(type, "UInt8") == 0 && size == 1 && (metaFlags & kScriptBoolMetaFlag) != 0;
    if (scriptBool || (strcmp(type, "bool") == 0 && size == 1)) {
        if (!json.IsBool())
            return FieldError(path, FormatString("expects a bool (%s), not %s", scriptBool ? "a script bool" : "bool",
                                                 JsonKind(json)));
        StoreScalar(value, UInt8(json.GetBool() ? 1 : 0));
        return true;
    }
    if ((strcmp(type, "float") == 0 && size == 4) || (strcmp(type, "double") == 0 && size == 8)) {
        if (!json.IsNumber())
            return FieldError(path, FormatString("expects a number (%s), not %s", type, JsonKind(json)));
        const double number = json.GetDouble();
        if (size == 4) {
            if (std::fabs(number) > double(std::numeric_limits<float>::max()))
                return FieldError(path, FormatString("%g does not fit a float", number));
            StoreScalar(value, float(number));
        } else {
            StoreScalar(value, number);
        }
        return true;
    }
    // A script char: a string of one UTF-16 unit, or its number.
    if (strcmp(type, "UInt16") == 0 && size == 2 && (metaFlags & kScriptCharMetaFlag) != 0 && json.IsString()) {
        if (Transil::Utf16LengthOfUtf8(json.GetString(), json.GetStringLength()) != 1)
            return FieldError(path,
                              FormatString("expects one character (a script char), not \"%s\"", json.GetString()));
        char16_t unit = 0;
        Transil::Utf8ToUtf16(json.GetString(), json.GetStringLength(), &unit);
        StoreScalar(value, UInt16(unit));
        return true;
    }
    for (const IntegerType& integer : kIntegerTypes) {
        if (strcmp(type, integer.name) != 0 || size != integer.size)
            continue;
        if (!json.IsInt64() && !json.IsUint64())
            return FieldError(path, FormatString("expects an integer (%s), not %s", type,
                                                 json.IsNumber() ? "a fraction" : JsonKind(json)));
        const int bits = integer.size * 8;
        if (integer.isSigned) {
            const SInt64 low = bits == 64 ? std::numeric_limits<SInt64>::min() : -(SInt64(1) << (bits - 1));
            const SInt64 high = bits == 64 ? std::numeric_limits<SInt64>::max() : (SInt64(1) << (bits - 1)) - 1;
            if (!json.IsInt64() || json.GetInt64() < low || json.GetInt64() > high)
                return FieldError(path, FormatString("the value does not fit %s", type));
            const SInt64 number = json.GetInt64();
            value.bytes.resize(size_t(integer.size));
            memcpy(value.bytes.data(), &number, size_t(integer.size));  // little-endian: the low bytes
        } else {
            const UInt64 high = bits == 64 ? std::numeric_limits<UInt64>::max() : (UInt64(1) << bits) - 1;
            if (!json.IsUint64() || json.GetUint64() > high)
                return FieldError(path, FormatString("the value does not fit %s", type));
            const UInt64 number = json.GetUint64();
            value.bytes.resize(size_t(integer.size));
            memcpy(value.bytes.data(), &number, size_t(integer.size));
        }
        return true;
    }
    return FieldError(path, FormatString("has a type the builder cannot write (%s, %d bytes)", type, int(size)));
}

bool Build::ApplyReference(const rapidjson::Value& json, TypeTreeCursor node, FieldValue& value,
                           const std::string& path, Transil::Class* scriptType)
{
    const TypeTreeCursor fileIDNode = FindChild(node, "m_FileID");
    const TypeTreeCursor pathIDNode = FindChild(node, "m_PathID");
    if (fileIDNode.IsNull() || pathIDNode.IsNull())
        return FieldError(path, FormatString("%s has no m_FileID and m_PathID", node.GetTypeName()));
    value = MakeDefaultFieldValue(node);
    FieldValue& fileID = value.children[ChildPosition(node, fileIDNode)];
    FieldValue& pathID = value.children[ChildPosition(node, pathIDNode)];
    SInt32 instanceID = 0;
    if (!json.IsNull()) {
        const bool isReference =
            json.IsObject() && json.FindMember("ref") != json.MemberEnd() && json.FindMember("ref")->value.IsString();
        if (!isReference)
            return FieldError(path, FormatString("expects a reference {\"ref\": <name>} or null (%s), not %s",
                                                 node.GetTypeName(), JsonKind(json)));
        const auto ref = json.FindMember("ref");
        size_t targetFile = m_CurrentFile;
        for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member) {
            const std::string key = member->name.GetString();
            if (key == "ref")
                continue;
            if (key != "file" || !member->value.IsString())
                return FieldError(path,
                                  FormatString("a reference takes 'ref' and 'file' (a string), not '%s'", key.c_str()));
            const auto found = m_FilesByOutput.find(member->value.GetString());
            if (found == m_FilesByOutput.end())
                return FieldError(path, FormatString("no source makes the file \"%s\"", member->value.GetString()));
            targetFile = found->second;
        }
        const SourceFile& file = *m_Files[targetFile];
        const auto target = file.byName.find(ref->value.GetString());
        if (target == file.byName.end()) {
            // A script asset has no source of its own: a reference to one (a clip's curve of a script field)
            // names the script class of a behaviour in that file.
            if (node.GetTypeName() == std::string("PPtr<TransilScript>") && targetFile == m_CurrentFile) {
                for (const ScriptAsset& asset : file.scripts) {
                    if (asset.object != nullptr && FullScriptName(asset.klass) == ref->value.GetString()) {
                        StoreScalar(fileID, SInt32(asset.object->GetInstanceID()));
                        StoreScalar(pathID, SInt64(0));
                        return true;
                    }
                }
                return FieldError(path, FormatString("no object '%s' in %s, nor a behaviour of that script class",
                                                     ref->value.GetString(), file.output.c_str()));
            }
            return FieldError(path, FormatString("no object '%s' in %s", ref->value.GetString(), file.output.c_str()));
        }
        const SourceObject& targetObject = file.objects[target->second];
        if (targetObject.object == nullptr)
            return false;  // its own error is logged
        // PPtr<Name>: the target must be of that class when the builder knows it (script types start with $).
        std::string expected(node.GetTypeName() + 5);
        if (!expected.empty() && expected.back() == '>')
            expected.pop_back();
        const int expectedID = ClassNameToID(expected.c_str());
        if (expectedID >= 0 && !IsDerivedFromClassID(targetObject.object->GetClassID(), expectedID))
            return FieldError(path, FormatString("'%s' is a %s, not a %s", targetObject.name.c_str(),
                                                 targetObject.className.c_str(), expected.c_str()));
        // A script field's reference ("PPtr<$Class>"): the player gives the field only an object of its class.
        if (!expected.empty() && expected[0] == '$') {
            const std::string why = ScriptReferenceMismatch(targetObject, expected.substr(1), scriptType);
            if (!why.empty())
                return FieldError(path, why);
        }
        instanceID = targetObject.object->GetInstanceID();
        if (targetFile != m_CurrentFile)
            m_Files[m_CurrentFile]->externalReferences.insert({targetFile, target->second});
    }
    if (fileID.bytes.size() != 4 || pathID.bytes.size() != 8)
        return FieldError(path, "is a reference of an unknown layout");
    StoreScalar(fileID, instanceID);
    StoreScalar(pathID, SInt64(0));
    return true;
}

// Why the target cannot be held by a script field of that class (its script class when known, else its
// name), or "" when it can.
std::string ScriptReferenceMismatch(const SourceObject& target, const std::string& className,
                                    Transil::Class* fieldClass)
{
    Object& object = *target.object;
    const TransilBehaviour* behaviour = IsDerivedFromClassID(object.GetClassID(), TransilBehaviour::GetClassIDStatic())
                                            ? static_cast<const TransilBehaviour*>(&object)
                                            : nullptr;
    Transil::Class* targetClass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
    if (targetClass == nullptr && GetTransilManager() != nullptr)
        targetClass = GetTransilManager()->GetClassForClassID(object.GetClassID());
    const std::string targetKind = target.script.empty() ? target.className : "script " + target.script;
    if (fieldClass != nullptr) {
        if (targetClass != nullptr && targetClass->IsSubclassOf(fieldClass))
            return std::string();
        return FormatString("'%s' is a %s, not a %s", target.name.c_str(), targetKind.c_str(),
                            FullScriptName(fieldClass).c_str());
    }
    // The class by name alone: an engine class's, else a script class somewhere above the target's script.
    const int engineID = ClassNameToID(className.c_str());
    if (engineID >= 0)
        return IsDerivedFromClassID(object.GetClassID(), engineID)
                   ? std::string()
                   : FormatString("'%s' is a %s, not a %s", target.name.c_str(), targetKind.c_str(), className.c_str());
    for (Transil::Class* current = targetClass; current != nullptr; current = current->Parent()) {
        if (className == current->Name())
            return std::string();
    }
    return FormatString("'%s' is a %s, not a %s", target.name.c_str(), targetKind.c_str(), className.c_str());
}

bool Build::Write(const SourceFile& file, std::vector<UInt8>& bytes)
{
    SerializedFileBuilder builder;
    // Each script asset of the file with its script reference; its behaviours are typed by it.
    std::map<const TransilScript*, SInt16> scriptTypes;
    for (const ScriptAsset& asset : file.scripts) {
        builder.AddObject(*asset.object, asset.pathID);
        scriptTypes[asset.object] = builder.AddScriptReference(0, asset.pathID);
    }
    for (const SourceObject& entry : file.objects) {
        const auto script = scriptTypes.find(entry.scriptAsset);
        builder.AddObject(*entry.object, entry.pathID, script != scriptTypes.end() ? script->second : SInt16(-1));
    }
    std::map<size_t, SInt32> externals;  // file index -> local file ID
    for (const auto& reference : file.externalReferences) {
        const SourceFile& other = *m_Files[reference.first];
        auto found = externals.find(reference.first);
        if (found == externals.end())
            found = externals.emplace(reference.first, builder.AddExternal(other.referencedAs)).first;
        const SourceObject& target = other.objects[reference.second];
        builder.MapInstanceID(target.object->GetInstanceID(), found->second, target.pathID);
    }
    if (!builder.WriteToMemory(bytes)) {
        Error(FormatString("%s: the serialized file \"%s\" could not be made", file.sourcePath.c_str(),
                           file.output.c_str()));
        return false;
    }
    if (!file.archiveName.empty()) {
        WebArchiveWriteOptions options;
        options.compressed = file.archiveCompressed;
        options.streamVersion = file.archiveVersion;
        std::vector<WebArchiveFileData> files(1);
        files[0].name = file.archiveName;
        files[0].bytes = std::move(bytes);
        std::string reason;
        if (!WriteWebArchive(files, options, bytes, &reason)) {
            Error(FormatString("%s: the archive \"%s\" could not be made: %s", file.sourcePath.c_str(),
                               file.output.c_str(), reason.c_str()));
            return false;
        }
    }
    return true;
}

bool Build::ReadArchiveOptions(SourceFile& file, const rapidjson::Value& archive)
{
    const char* source = file.sourcePath.c_str();
    const char* kShape =
        "%s: 'archive' must be {\"name\": <entry name>, \"compressed\": <bool>, \"streamVersion\": 1 to 3}";
    if (!archive.IsObject()) {
        Error(FormatString(kShape, source));
        return false;
    }
    for (auto member = archive.MemberBegin(); member != archive.MemberEnd(); ++member) {
        const std::string key = member->name.GetString();
        const rapidjson::Value& value = member->value;
        if (key == "name" && value.IsString() && !HasNul(value) && IsSafeArchiveEntryName(value.GetString())) {
            file.archiveName = value.GetString();
        } else if (key == "compressed" && value.IsBool()) {
            file.archiveCompressed = value.GetBool();
        } else if (key == "streamVersion" && value.IsInt() && value.GetInt() >= 1 && value.GetInt() <= 3) {
            file.archiveVersion = UInt32(value.GetInt());
        } else {
            Error(FormatString(kShape, source));
            return false;
        }
    }
    if (file.archiveName.empty()) {
        Error(FormatString(kShape, source));
        return false;
    }
    return true;
}

// Every output is made in memory, then written beside its place under a temporary name, and only when all
// of them are written do they take their names: a failing build leaves the output folder as it was (short
// of a rename failing part way, which the message reports).
bool Build::WriteAll(const std::string& outputFolder)
{
    // Every serialized file, then every resource file beside one.
    struct Output {
        const SourceFile* source;
        std::string name;
        std::vector<UInt8> bytes;
    };
    std::vector<Output> outputs;
    for (const auto& file : m_Files) {
        outputs.push_back({file.get(), file->output, {}});
        if (!Write(*file, outputs.back().bytes))
            return false;
    }
    for (const auto& file : m_Files) {
        if (!file->resourceName.empty())
            outputs.push_back({file.get(), file->resourceName, {file->resource.begin(), file->resource.end()}});
    }
    std::error_code error;
    std::filesystem::create_directories(outputFolder, error);
    if (error) {
        Error(
            FormatString("The output folder \"%s\" cannot be made: %s", outputFolder.c_str(), error.message().c_str()));
        return false;
    }
    std::vector<std::filesystem::path> temporaries;
    auto removeTemporaries = [&temporaries] {
        std::error_code ignored;
        for (const std::filesystem::path& path : temporaries)
            std::filesystem::remove(path, ignored);
    };
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::filesystem::path temporary = std::filesystem::path(outputFolder) / ("." + outputs[i].name + ".part");
        temporaries.push_back(temporary);
        if (!WriteBytesToFile(outputs[i].bytes.data(), outputs[i].bytes.size(), temporary.c_str())) {
            Error(FormatString("%s: could not write \"%s\"", outputs[i].source->sourcePath.c_str(), temporary.c_str()));
            removeTemporaries();
            return false;
        }
    }
    // A rename fails only where the place is taken by something a file cannot replace (a folder): look for
    // that before any output takes its place.
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::filesystem::path path = std::filesystem::path(outputFolder) / outputs[i].name;
        if (std::filesystem::exists(std::filesystem::symlink_status(path)) &&
            !std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) {
            Error(FormatString("%s: could not write \"%s\": something other than a file is in the way",
                               outputs[i].source->sourcePath.c_str(), path.c_str()));
            removeTemporaries();
            return false;
        }
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        const std::filesystem::path path = std::filesystem::path(outputFolder) / outputs[i].name;
        std::filesystem::rename(temporaries[i], path, error);
        if (error) {
            Error(FormatString("%s: could not write \"%s\": %s", outputs[i].source->sourcePath.c_str(), path.c_str(),
                               error.message().c_str()));
            removeTemporaries();
            return false;
        }
    }
    return true;
}

bool Build::ReadSourceText(const rapidjson::Value& name, std::string& text, const std::string& path)
{
    if (!name.IsString() || name.GetStringLength() == 0 || HasNul(name))
        return FieldError(path, "names its file with a non-empty string");
    const std::string fileName(name.GetString(), name.GetStringLength());
    // Only files of the sources folder (its subfolders too: "Lists/Dungeons.json"), or an installed font (read at
    // build time, never kept in the sources).
    const std::string kInstalledFonts = "/usr/share/fonts/";
    // No "." or ".." step and nothing lexical normalisation would change: the file lies below the fonts folder.
    const bool installedFont = fileName.size() > kInstalledFonts.size() &&
                               fileName.compare(0, kInstalledFonts.size(), kInstalledFonts) == 0 &&
                               std::filesystem::path(fileName).lexically_normal().string() == fileName &&
                               fileName.find("/.") == std::string::npos;
    if (!installedFont && !IsSourcesFolderPath(fileName))
        return FieldError(path, FormatString("names \"%s\", not a file of the sources folder", fileName.c_str()));
    std::ifstream in(installedFont ? fileName : m_SourceFolder + "/" + fileName, std::ios::binary);
    if (!in)
        return FieldError(path, FormatString("names \"%s\", which cannot be read", fileName.c_str()));
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

const char* const kMeshContentKeys[] = {"vertices", "normals", "uv", "uv2", "colors", "triangles", "boneWeights"};
const char kImageKey[] = "image";
const char kAudioKey[] = "audio";
const char kHeightsFileKey[] = "heightsFile";

bool Build::IsContentKey(const Object& object, const char* key) const
{
    if (dynamic_cast<const Mesh*>(&object) != nullptr) {
        for (const char* content : kMeshContentKeys) {
            if (strcmp(content, key) == 0)
                return true;
        }
    }
    if (IsDerivedFromClassID(object.GetClassID(), ClassNameToID("AudioClip")) && strcmp(key, kAudioKey) == 0)
        return true;
    if (IsDerivedFromClassID(object.GetClassID(), ClassNameToID("TerrainData")) && strcmp(key, kHeightsFileKey) == 0)
        return true;
    if (dynamic_cast<const AnimatorController*>(&object) != nullptr && strcmp(key, kAnimatorControllerKey) == 0)
        return true;
    if (dynamic_cast<const Avatar*>(&object) != nullptr &&
        (strcmp(key, kAvatarRootKey) == 0 || strcmp(key, kAvatarHumanKey) == 0))
        return true;
    if (dynamic_cast<const AnimationClip*>(&object) != nullptr && strcmp(key, kMuscleClipKey) == 0)
        return true;
    return IsDerivedFromClassID(object.GetClassID(), ClassNameToID("Texture2D")) && strcmp(key, kImageKey) == 0;
}

void Build::ApplyContent(Object& object, const rapidjson::Value& fields)
{
    if (Mesh* mesh = dynamic_cast<Mesh*>(&object))
        ApplyMeshContent(*mesh, fields);
    else if (fields.HasMember(kImageKey))
        ApplyTextureImage(object, fields[kImageKey]);
    else if (fields.HasMember(kAudioKey))
        ApplyAudioClipData(object, fields[kAudioKey]);
    else if (fields.HasMember(kHeightsFileKey))
        ApplyTerrainHeights(object, fields[kHeightsFileKey]);
    else if (AnimatorController* controller = dynamic_cast<AnimatorController*>(&object)) {
        std::string error;
        if (!ApplyAnimatorControllerContent(*controller, fields[kAnimatorControllerKey], error))
            ObjectError(error);
    } else if (AnimationClip* clip = dynamic_cast<AnimationClip*>(&object)) {
        std::string error;
        if (!ApplyMuscleClipContent(*clip, fields[kMuscleClipKey], error))
            ObjectError(error);
    } else if (dynamic_cast<Avatar*>(&object) != nullptr)
        m_DeferredAvatars.emplace_back(m_CurrentFile, m_CurrentObject);
}

void Build::ApplyDeferredAvatars()
{
    for (const auto& [fileIndex, entry] : m_DeferredAvatars) {
        m_CurrentFile = fileIndex;
        m_CurrentObject = entry;
        if (!entry->fields->HasMember(kAvatarRootKey)) {
            FieldError(kAvatarHumanKey, "a human avatar needs its \"avatarRoot\"");
            continue;
        }
        const rapidjson::Value& root = (*entry->fields)[kAvatarRootKey];
        const auto ref = root.IsObject() && root.MemberCount() == 1 ? root.FindMember("ref") : root.MemberEnd();
        if (ref == root.MemberEnd() || !ref->value.IsString()) {
            FieldError(kAvatarRootKey,
                       FormatString("expects {\"ref\": <game object or transform>}, not %s", JsonKind(root)));
            continue;
        }
        // A game object of a tree names its transform "<path>#Transform".
        const SourceFile& file = *m_Files[fileIndex];
        Transform* transform = nullptr;
        for (const std::string& name :
             {std::string(ref->value.GetString()), ref->value.GetString() + std::string("#Transform")}) {
            const auto found = file.byName.find(name);
            if (found != file.byName.end() && transform == nullptr)
                transform = dynamic_cast<Transform*>(file.objects[found->second].object);
        }
        if (transform == nullptr) {
            FieldError(kAvatarRootKey, FormatString("no transform or game object '%s' in %s", ref->value.GetString(),
                                                    file.output.c_str()));
            continue;
        }
        std::string error;
        Avatar& avatar = *static_cast<Avatar*>(entry->object);
        const bool built =
            entry->fields->HasMember(kAvatarHumanKey)
                ? ApplyHumanoidAvatarContent(avatar, *transform, (*entry->fields)[kAvatarHumanKey], error)
                : ApplyGenericAvatarContent(avatar, *transform, error);
        if (!built)
            ObjectError(error);
    }
    m_DeferredAvatars.clear();
}

bool Build::ReadTuples(const rapidjson::Value& json, int components, std::vector<float>& values, const char* path)
{
    if (!json.IsArray())
        return FieldError(path,
                          FormatString("expects an array of %d-number arrays, not %s", components, JsonKind(json)));
    values.clear();
    for (rapidjson::SizeType i = 0; i < json.Size(); ++i) {
        const rapidjson::Value& tuple = json[i];
        const std::string at = FormatString("%s[%u]", path, unsigned(i));
        if (!tuple.IsArray() || tuple.Size() != rapidjson::SizeType(components))
            return FieldError(at, FormatString("expects an array of %d numbers", components));
        for (const rapidjson::Value& number : tuple.GetArray()) {
            if (!number.IsNumber() || std::fabs(number.GetDouble()) > double(std::numeric_limits<float>::max()))
                return FieldError(at, FormatString("expects an array of %d numbers", components));
            values.push_back(float(number.GetDouble()));
        }
    }
    return true;
}

void Build::ApplyMeshContent(Mesh& mesh, const rapidjson::Value& fields)
{
    // The positions first: every other array gives one value per vertex.
    std::vector<float> positions;
    const auto vertices = fields.FindMember("vertices");
    if (vertices != fields.MemberEnd()) {
        if (!ReadTuples(vertices->value, 3, positions, "vertices"))
            return;
        if (positions.size() / 3 > Mesh::kMaxVertexCount) {
            FieldError("vertices", FormatString("has %u vertices, more than a mesh takes (%u)",
                                                unsigned(positions.size() / 3), unsigned(Mesh::kMaxVertexCount)));
            return;
        }
        mesh.SetVertices(reinterpret_cast<const Vector3f*>(positions.data()), UInt32(positions.size() / 3));
    }
    const UInt32 vertexCount = mesh.GetVertexCount();
    struct Channel {
        const char* key;
        int components;
    };
    const Channel kChannels[] = {{"normals", 3}, {"uv", 2}, {"uv2", 2}, {"colors", 4}};
    for (const Channel& channel : kChannels) {
        const auto member = fields.FindMember(channel.key);
        if (member == fields.MemberEnd())
            continue;
        std::vector<float> values;
        if (!ReadTuples(member->value, channel.components, values, channel.key))
            return;
        const UInt32 count = UInt32(values.size() / size_t(channel.components));
        if (count != vertexCount) {
            FieldError(channel.key,
                       FormatString("has %u elements for %u vertices", unsigned(count), unsigned(vertexCount)));
            return;
        }
        if (strcmp(channel.key, "normals") == 0)
            mesh.SetNormals(reinterpret_cast<const Vector3f*>(values.data()), count);
        else if (strcmp(channel.key, "colors") == 0)
            mesh.SetColors(values.data(), count);
        else
            mesh.SetUv(strcmp(channel.key, "uv") == 0 ? 0 : 1, reinterpret_cast<const Vector2f*>(values.data()), count);
    }
    const auto triangles = fields.FindMember("triangles");
    if (triangles != fields.MemberEnd()) {
        const rapidjson::Value& list = triangles->value;
        if (!list.IsArray()) {
            FieldError("triangles", FormatString("expects an array of vertex indices, not %s", JsonKind(list)));
            return;
        }
        if (list.Size() % 3 != 0) {
            FieldError("triangles", FormatString("has %u indices, not a multiple of 3", unsigned(list.Size())));
            return;
        }
        std::vector<SInt32> indices;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            if (!list[i].IsUint() || list[i].GetUint() >= vertexCount) {
                FieldError(FormatString("triangles[%u]", unsigned(i)),
                           FormatString("expects a vertex index below %u", unsigned(vertexCount)));
                return;
            }
            indices.push_back(SInt32(list[i].GetUint()));
        }
        mesh.SetSubMeshCount(1, false);
        mesh.SetIndexData(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles, 0);
    }
    // Four weights then four bone indices a vertex, after the vertices they belong to (the mesh drops weights that
    // do not match its vertex count). The indices name bind poses, given in the field m_BindPose.
    const auto boneWeights = fields.FindMember("boneWeights");
    if (boneWeights != fields.MemberEnd()) {
        std::vector<float> values;
        if (!ReadTuples(boneWeights->value, 8, values, "boneWeights"))
            return;
        const UInt32 count = UInt32(values.size() / 8);
        if (count != vertexCount) {
            FieldError("boneWeights",
                       FormatString("has %u elements for %u vertices", unsigned(count), unsigned(vertexCount)));
            return;
        }
        const UInt32 bindPoseCount = UInt32(mesh.GetBindPose().size());
        std::vector<BoneInfluence> influences(count);
        for (UInt32 v = 0; v < count; ++v) {
            for (int i = 0; i < 4; ++i) {
                influences[v].weight[i] = values[size_t(v) * 8 + size_t(i)];
                const float index = values[size_t(v) * 8 + 4 + size_t(i)];
                if (index < 0 || index != std::floor(index) || index >= float(bindPoseCount)) {
                    FieldError(FormatString("boneWeights[%u]", unsigned(v)),
                               FormatString("expects bone indices below the %u bind poses", unsigned(bindPoseCount)));
                    return;
                }
                influences[v].boneIndex[i] = SInt32(index);
            }
        }
        mesh.SetBoneWeights(influences.data(), count);
    }
    mesh.RecalculateBounds();
}

void Build::ApplyTextureImage(Object& texture, const rapidjson::Value& image)
{
    // {"softFalloff": <size>}: the round falloff made here, not read from a file.
    if (image.IsObject() && image.MemberCount() == 1 && image.HasMember("softFalloff")) {
        const rapidjson::Value& size = image["softFalloff"];
        if (!size.IsInt() || size.GetInt() < kMinSoftFalloffSize || size.GetInt() > kMaxSoftFalloffSize) {
            FieldError(kImageKey, FormatString("\"softFalloff\" expects a size from %d to %d", kMinSoftFalloffSize,
                                               kMaxSoftFalloffSize));
            return;
        }
        if (!MakeSoftFalloffTexture(texture, size.GetInt()))
            FieldError(kImageKey, "the texture cannot hold the falloff");
        return;
    }
    // A cubemap's {"faces": ["<+X>.png", "<-X>.png", "<+Y>.png", "<-Y>.png", "<+Z>.png", "<-Z>.png"]}.
    if (IsDerivedFromClassID(texture.GetClassID(), ClassNameToID("Cubemap"))) {
        const auto faces = image.IsObject() && image.MemberCount() == 1 ? image.FindMember("faces") : image.MemberEnd();
        if (faces == image.MemberEnd() || !faces->value.IsArray() || faces->value.Size() != 6) {
            FieldError(kImageKey,
                       FormatString("a cubemap expects {\"faces\": [six file names]}, not %s", JsonKind(image)));
            return;
        }
        std::vector<std::string> bytes(6);
        for (rapidjson::SizeType i = 0; i < 6; ++i)
            if (!ReadSourceText(faces->value[i], bytes[i], kImageKey))
                return;
        const std::string error = LoadCubemapFaces(texture, bytes);
        if (!error.empty())
            FieldError(kImageKey, error);
        return;
    }
    // {"fromFile": "<file>.png"} or {"fromFile": "<file>.png", "format": "Alpha8"}.
    const bool hasFormat = image.IsObject() && image.HasMember("format");
    if (!image.IsObject() || image.MemberCount() != (hasFormat ? 2u : 1u) || !image.HasMember("fromFile")) {
        FieldError(kImageKey, FormatString("expects {\"fromFile\": \"<file name>\"} and at most \"format\", not %s",
                                           JsonKind(image)));
        return;
    }
    if (hasFormat && (!image["format"].IsString() || strcmp(image["format"].GetString(), "Alpha8") != 0)) {
        FieldError(kImageKey, "\"format\" can only be \"Alpha8\"");
        return;
    }
    std::string bytes;
    if (!ReadSourceText(image["fromFile"], bytes, kImageKey))
        return;
    if (!LoadTextureImage(texture, bytes, hasFormat))
        FieldError(kImageKey, FormatString("\"%s\" is not a PNG image", image["fromFile"].GetString()));
}

void Build::ApplyAudioClipData(Object& clip, const rapidjson::Value& audio)
{
    if (!audio.IsObject() || audio.MemberCount() != 1 || !audio.HasMember("fromFile")) {
        FieldError(kAudioKey, FormatString("expects {\"fromFile\": \"<file name>\"}, not %s", JsonKind(audio)));
        return;
    }
    std::string bytes;
    if (!ReadSourceText(audio["fromFile"], bytes, kAudioKey))
        return;
    SourceFile& file = *m_Files[m_CurrentFile];
    if (file.resourceName.empty())
        file.resourceName = std::filesystem::path(file.output).replace_extension(".resource").string();
    // Each clip's bytes start on a 16-byte boundary of the resource file.
    file.resource.resize((file.resource.size() + 15) & ~size_t(15), '\0');
    std::string error;
    if (!DescribeAudioClip(clip, bytes, file.resourceName, file.resource.size(), error)) {
        FieldError(kAudioKey, FormatString("\"%s\" %s", audio["fromFile"].GetString(), error.c_str()));
        return;
    }
    file.resource += bytes;
}

void Build::ApplyTerrainHeights(Object& terrainData, const rapidjson::Value& heightsFile)
{
    if (!heightsFile.IsString()) {
        FieldError(kHeightsFileKey,
                   FormatString("expects the name of a raw height file, not %s", JsonKind(heightsFile)));
        return;
    }
    std::string bytes;
    if (!ReadSourceText(heightsFile, bytes, kHeightsFileKey))
        return;
    const std::string error = LoadTerrainHeights(terrainData, bytes);
    if (!error.empty())
        FieldError(kHeightsFileKey, FormatString("\"%s\" %s", heightsFile.GetString(), error.c_str()));
}

bool Build::Run(const std::string& sourceFolder, const std::string& outputFolder)
{
    m_SourceFolder = sourceFolder;
    std::error_code error;
    std::vector<std::string> sources;
    for (const auto& item : std::filesystem::directory_iterator(sourceFolder, error)) {
        if (item.is_regular_file() && item.path().extension() == ".json")
            sources.push_back(item.path().string());
    }
    if (error) {
        Error(FormatString("The data sources \"%s\" cannot be listed: %s", sourceFolder.c_str(),
                           error.message().c_str()));
        return false;
    }
    std::sort(sources.begin(), sources.end());
    for (const std::string& source : sources)
        Load(source);
    if (m_Failed)
        return false;
    // Every object exists before any field is applied: references may point forwards and across files.
    for (const auto& file : m_Files) {
        AssignPathIDs(*file);
        CreateObjects(*file);
    }
    if (m_Failed)
        return false;
    for (size_t i = 0; i < m_Files.size(); ++i) {
        for (SourceObject& object : m_Files[i]->objects)
            ApplyFields(i, object);
    }
    ApplyDeferredAvatars();
    CheckScriptAssemblies();
    if (m_Failed)
        return false;
    return WriteAll(outputFolder);
}

Build::~Build()
{
    for (const auto& file : m_Files) {
        for (SourceObject& object : file->objects)
            DeleteObject(object.object);
        for (ScriptAsset& asset : file->scripts)
            DeleteObject(asset.object);
    }
    // After every script object: their caches leave the manager's registry as they go.
    if (m_ScriptManager != nullptr) {
        GetManagerContext().SetManager(ManagerContext::kTransilManager, m_PreviousScriptManager);
        DeleteObject(m_ScriptManager);
    }
}
}  // namespace

bool BuildDataFolder(const std::string& sourceFolder, const std::string& outputFolder)
{
    Build build;
    return build.Run(sourceFolder, outputFolder);
}
