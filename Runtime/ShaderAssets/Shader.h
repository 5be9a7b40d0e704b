#pragma once
// Shader: an asset holding a shader's source text, parsed into its runtime form when loaded. A shader that
// does not parse, or has no subshader that can run, draws with the error shader's parsed form (the shared
// placeholder). Main thread, except the loading thread's after-load step.
#include "Runtime/Foundation/LabeledString.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Transil/TextAsset.h"

#include <cstdint>
#include <string>
#include <vector>

struct ShaderChannelAssignment;

namespace Tessary {
class ParsedShader;
class Pass;
class PropertySheet;
struct GlobalProperties;
}  // namespace Tessary

class Shader : public TextAsset {
    VEXIL_DECLARE_OBJECT_CLASS(Shader, TextAsset)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    // The name the source declares, not the serialized one.
    const char* GetName() const override;
    // Stores the text and parses it; whether the shader is supported.
    bool SetScriptTextAndProcess(const std::string& text) override;

    bool SetScriptAndParse(const std::string& text);
    void ParseAndReport(const char* source, size_t length);
    // Parses a source whose parse the loading thread deferred.
    void EnsureParsed();
    void FindShadowCasterPass();

    // Whether the shader has a parsed form of its own (not the placeholder).
    bool IsSupported() const;
    int ChosenSubShaderIndex() const;
    // The first subshader whose tags hold tagID with valueID, or -1.
    int FindSubShaderWithTag(int32_t tagID, int32_t valueID) const;
    bool IsBatchingDisabled(bool lodFade) const;
    Tessary::Pass* GetShadowCasterPass(int subShaderIndex, int& passIndex) const;
    // A new sheet (reference count 1) holding the parsed form's defaults; null without a parsed form.
    Tessary::PropertySheet* CreatePropertySheet() const;
    // Sets that pass up for a draw under the record's keywords; the channels the draw uses, or null when the
    // pass draws nothing (or the indices name none).
    const ShaderChannelAssignment* ApplyPass(int subShaderIndex, int passIndex, int32_t stateKey,
                                             const Tessary::PropertySheet* sheet,
                                             const Tessary::GlobalProperties* globals);
    Shader* FindDependencyShader(const char* name);

    Tessary::ParsedShader* GetParsedForm() const { return m_ParsedForm; }
    const std::string& GetDeclaredName() const { return m_DeclaredName; }
    std::vector<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    const std::vector<PPtr<Shader>>& GetDependencies() const { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }
    void SetBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool IsParseDeferred() const { return m_DeferredParse; }

    // After the text asset's fields: "m_Dependencies" and "m_ShaderIsBaked" (the binary write stores 1).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Destroys a parsed form of the shader's own and leaves parsedForm null, shadow-caster pass reset.
    void DropParsedForm();
    // Back to the placeholder form (the shader becomes unsupported).
    void SetToPlaceholder();
    void SetParseDeferred(bool deferred) { m_DeferredParse = deferred; }

private:
    friend void DestroyShaderPlaceholder();

    Tessary::ParsedShader* m_ParsedForm = nullptr;
    Tessary::Pass* m_ShadowCasterPass = nullptr;
    int32_t m_ShadowCasterPassIndex = 0;
    std::string m_DeclaredName;
    std::vector<PPtr<Shader>> m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_DeferredParse = false;
};

// The built-in "Internal-ErrorShader.shader": loaded on first success (its parsed form then becomes the
// placeholder), null while the built-in resources do not hold it.
Shader* GetErrorShader();
// The built-in "Internal-Clear.shader", likewise.
Shader* GetClearShader();

// The shader a fallback, UsePass or dependency names. Baked: one of dependencies whose declared name (or the
// name's legacy form) matches; otherwise the script mapper's shader of that name, which joins dependencies.
Shader* FindShaderForReference(const char* name, std::vector<PPtr<Shader>>& dependencies, bool baked);

// Shaders whose programs cannot run, settled at the next ProcessPendingShaderChecks.
void QueueShaderForErrorFallback(Shader* shader);
void QueueShaderForSubShaderCheck(Shader* shader);
// Once per frame and before cameras render.
void ProcessPendingShaderChecks();
// After the device lost its resources: every shader but the error shader is parsed again.
void ReloadAllShaders();
void DestroyShaderPlaceholder();
// Engine graphics clean-up: the placeholder and the shader runtime's global tables.
void CleanupShaders();
int GetGlobalMaximumShaderLOD();
// While a parse looks up another shader (which may parse in turn), the name of the shader whose parse made the
// look-up, for the shader language's messages; null otherwise.
const char* GetShaderNameForMessages();
