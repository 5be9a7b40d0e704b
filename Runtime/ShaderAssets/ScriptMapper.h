#pragma once
// ScriptMapper: the global manager that finds shader assets by name for the player (scripts' look-ups, the
// built-in shaders render code asks for, the fallbacks of shaders that are not baked). A fixed table of old
// built-in names lets a look-up by an old name find the shader under its current name. Main thread.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

#include <map>
#include <string>

class Shader;

// Shaders by name: the saved map from shader to name, and the index from name to shaders rebuilt from it.
class NameToObjectMap {
public:
    typedef std::map<SInt32, std::string> ObjectToName;  // by instance ID, ascending
    typedef std::multimap<std::string, PPtr<Shader>> NameToObject;

    // Lists the shader under the name (replacing the name it had) and rebuilds the index.
    void Add(Shader* shader, const std::string& name);
    void Clear();
    // The index from objectToName: equal names in ascending instance-ID order.
    void RebuildNameIndex();

    const ObjectToName& GetObjectToName() const { return m_ObjectToName; }
    const NameToObject& GetNameToObject() const { return m_NameToObject; }

    static const char* GetTypeString() { return "NameToObjectMap"; }
    // "m_ObjectToName": a "map" of "pair" elements ("first" the shader, "second" its name, aligned to 4).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    ObjectToName m_ObjectToName;
    NameToObject m_NameToObject;
};

class ScriptMapper : public GlobalGameManager {
    VEXIL_DECLARE_OBJECT_CLASS(ScriptMapper, GlobalGameManager)
public:
    // A transfer option: the shader map is walked only while the mapper preloads its shaders.
    static constexpr UInt32 kShaderMapNeedsPreloadFlag = 0x02000000;

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    // The manager in context slot 4; null before the global managers exist.
    static ScriptMapper* Instance();

    // The shader of that name, else the one of its legacy name's new name; null when none.
    Shader* ShaderByName(const char* name) const;
    // The shader of that name in the index alone: the last one not hidden with flags 61, else the first.
    Shader* FindShaderInMap(const char* name) const;

    void AddShader(Shader* shader, const std::string& name) { m_Shaders.Add(shader, name); }
    NameToObjectMap& GetShaders() { return m_Shaders; }
    const NameToObjectMap& GetShaders() const { return m_Shaders; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

    // "m_Shaders" (unless the option above rules it out), then "m_PreloadShaders" without padding after it.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    bool m_PreloadShaders = false;
    NameToObjectMap m_Shaders;
};

// The current name of an old built-in shader name (exact, leading spaces included), or null.
const char* GetLegacyShaderName(const char* name);
