/*
 * Builds the shader asset on TextAsset: life-cycle calls go on to the base, new text is stored
 * through AssignScript, and Transfer defines the stored form. The queries and lookups give fixed
 * answers, null among them, so callers have to check what they get.
 */
#include "Runtime/Shaders/Assets/Shader.h"

#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}

Shader::~Shader() = default;

void Shader::MainThreadCleanup() { Super::MainThreadCleanup(); }

void Shader::AwakeFromLoad(int awakeMode) { Super::AwakeFromLoad(awakeMode); }

void Shader::AwakeFromLoadThreaded() { Super::AwakeFromLoadThreaded(); }

// Points into m_DeclaredName, so the result lapses when that string changes or the shader is
// destroyed.
const char* Shader::GetName() const { return m_DeclaredName.c_str(); }

bool Shader::SetScriptTextAndProcess(const std::string& text) { return SetScriptAndParse(text); }

bool Shader::SetScriptAndParse(const std::string& text)
{
    AssignScript(text);
    return false;
}

void Shader::ParseAndReport(const char*, size_t) {}
void Shader::EnsureParsed() {}
void Shader::FindShadowCasterPass() {}
bool Shader::IsSupported() const { return false; }
int Shader::ChosenSubShaderIndex() const { return 0; }
int Shader::FindSubShaderWithTag(int32_t, int32_t) const { return -1; }
bool Shader::IsBatchingDisabled(bool) const { return false; }
Tessary::Pass* Shader::GetShadowCasterPass(int, int& passIndex) const
{
    passIndex = 0;
    return nullptr;
}
Tessary::PropertySheet* Shader::CreatePropertySheet() const { return nullptr; }
bool Shader::ApplyPass(int, int, int32_t, const Tessary::PropertySheet*, const Tessary::GlobalProperties*)
{
    return false;
}
Shader* Shader::FindDependencyShader(const char*) { return nullptr; }
void Shader::DropParsedForm() {}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    // Remapping only concerns references, and the flag holds none. The AlignTo4 call below is
    // still compiled for these kinds, because it stands outside the discarded branches.
    if constexpr (kIsRemapKind<TransferFunction>) {
        return;
    } else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>) {
        // Written data carries true whatever the member holds; the local leaves the member itself
        // unchanged. Both branches use one name and type, so the layout is the same for reading
        // and writing.
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
    } else {
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    }
    // The flag takes a single byte, so the stream is padded before whatever follows.
    transfer.AlignTo4();
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Shader, 48, false)
VEXIL_INSTANTIATE_TRANSFERS(Shader)

Shader* GetErrorShader() { return nullptr; }
Shader* GetClearShader() { return nullptr; }
Shader* FindShaderForReference(const char*, std::vector<PPtr<Shader>>&, bool) { return nullptr; }
void QueueShaderForErrorFallback(Shader*) {}
void QueueShaderForSubShaderCheck(Shader*) {}
void ProcessPendingShaderChecks() {}
void ReloadAllShaders() {}
void DestroyShaderPlaceholder() {}
void CleanupShaders() {}
int GetGlobalMaximumShaderLOD() { return 0; }
