/*
 * Turns shader source into a parsed form, answers draw-time queries from that form, and falls back
 * to a shared placeholder when a parse or a program fails. Loading, a new script, a deferred first
 * use and a device reload all go through ParseAndReport, and FindShadowCasterPass has to follow it
 * because a parse resets the caster. A parse can re-enter this code through
 * FindShaderForReference, which may parse another shader before it returns. Failures met while
 * drawing are only queued; ProcessPendingShaderChecks later drops passes or whole forms.
 */
#include "Runtime/ShaderAssets/Shader.h"

#include "Runtime/Foundation/InitCleanupHooks.h"
#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/Foundation/StringUtilities.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Objects/InstanceID.h"
#include "Runtime/Objects/ObjectClassImplementation.h"
#include "Runtime/Objects/TransferKinds.h"
#include "Runtime/Persistence/DefaultResourceRegistry.h"
#include "Runtime/ShaderAssets/Material.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Tessary/ParsedShader.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/ShaderErrors.h"
#include "Runtime/Tessary/SubShader.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

namespace {

Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
// The error shader's parsed form, lent to shaders that have no working one. It stays null until
// GetErrorShader has loaded that shader, and DestroyShaderPlaceholder alone frees it.
Tessary::ParsedShader* s_Placeholder = nullptr;
bool s_RuntimeInitialized = false;

// Shaders whose passes could not run, settled at the next ProcessPendingShaderChecks.
std::vector<SInt32> s_ResetQueue;
std::vector<SInt32> s_SubShaderCheckQueue;

// The shader language remembers the name of the shader it parsed last. A lookup made during a parse may parse
// another shader (a fallback loaded but not parsed yet); the outer parse's name is kept here meanwhile, so
// that its messages and its declared name stay its own.
std::optional<std::string> s_RestoredShaderName;
// Counts the ParseAndBuildShader calls in progress. Above zero, a lookup has an outer parse whose
// name must be put back; at zero a saved name would only go stale.
int s_ParseDepth = 0;

const std::string& CurrentShaderNameForMessages()
{
    return s_RestoredShaderName ? *s_RestoredShaderName : Tessary::CurrentShaderName();
}

void EmptyPendingQueues(void*)
{
    // Swapping with a temporary gives the storage back too, which clear() would not do.
    std::vector<SInt32>().swap(s_ResetQueue);
    std::vector<SInt32>().swap(s_SubShaderCheckQueue);
}
const bool s_QueuesCleanupHook = RegisterInitCleanupHook(nullptr, nullptr, &EmptyPendingQueues, 0);

Shader* ShaderFromID(SInt32 instanceID) { return PPtr<Shader>::FromInstanceID(instanceID); }

int32_t CurrentRendererType() { return IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNone; }

std::vector<int32_t> ToIDs(const std::vector<PPtr<Shader>>& references)
{
    std::vector<int32_t> ids;
    ids.reserve(references.size());
    for (const PPtr<Shader>& reference : references)
        ids.push_back(reference.GetInstanceID());
    return ids;
}

void FromIDs(const std::vector<int32_t>& ids, std::vector<PPtr<Shader>>& references)
{
    references.clear();
    references.reserve(ids.size());
    for (int32_t id : ids)
        references.push_back(PPtr<Shader>::FromInstanceID(id));
}

// The shader of that file among the default resources: null when there are none or it is not among them.
Shader* FindBuiltinShader(const char* file)
{
    DefaultResourceRegistry* registry = DefaultResourceRegistry::InstanceIfCreated();
    if (registry == nullptr)
        return nullptr;
    return static_cast<Shader*>(registry->Find(Shader::GetClassIDStatic(), file));
}

}  // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode), m_ParsedForm(s_Placeholder)
{
    // Only the first shader built lifts the global LOD limit, so a limit set later survives the
    // creation of more shaders.
    if (!s_RuntimeInitialized) {
        s_RuntimeInitialized = true;
        Tessary::SetGlobalMaximumLOD(INT_MAX);
    }
    // The search runs SelectSubShaders on the shared placeholder, so a shader created off the main
    // thread skips it and keeps a null caster.
    if (mode != kCreateObjectFromNonMainThread)
        FindShadowCasterPass();
}

Shader::~Shader()
{
    // The cached pointers must not outlive the object. Once cleared, the next GetErrorShader or
    // GetClearShader looks the resource up again.
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
    DropParsedForm();
}

void Shader::DropParsedForm()
{
    // A placeholder form is only let go of, since other shaders may still point at it. The caster
    // is reset along with the form because it points into that form's passes.
    if (m_ParsedForm != s_Placeholder)
        delete m_ParsedForm;
    m_ParsedForm = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::SetToPlaceholder()
{
    DropParsedForm();
    m_ParsedForm = s_Placeholder;
}

void Shader::MainThreadCleanup()
{
    if (m_ParsedForm != s_Placeholder)
        DropParsedForm();
    Super::MainThreadCleanup();
}

void Shader::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ParseAndReport(m_Script.data(), m_Script.size());
    FindShadowCasterPass();
}

// Does not parse here: a shader still on the placeholder gets a null form and the deferred flag,
// and EnsureParsed does the work at first use. IsSupported reports true meanwhile if a placeholder
// exists, as null differs from it.
void Shader::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    if (m_ParsedForm == s_Placeholder) {
        m_ParsedForm = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        m_DeferredParse = true;
    }
}

// Empty until the first parse, and the pointer is good only until the next parse assigns the name
// again.
const char* Shader::GetName() const { return m_DeclaredName.c_str(); }

bool Shader::SetScriptTextAndProcess(const std::string& text) { return SetScriptAndParse(text); }

bool Shader::SetScriptAndParse(const std::string& text)
{
    // Runs before ParseAndReport destroys the old form, so the materials let go of their caches
    // while that form still exists.
    ReleaseAllMaterialCaches();
    AssignScript(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    ParseAndReport(m_Script.data(), m_Script.size());
    FindShadowCasterPass();
    return IsSupported();
}

void Shader::ParseAndReport(const char* source, size_t length)
{
    // Cleared before the parse starts: if shaders refer to each other in a circle, the nested
    // EnsureParsed on this one returns at once instead of recursing without end.
    m_DeferredParse = false;
    if (m_ParsedForm != s_Placeholder)
        DropParsedForm();

    // Lookups during this parse leave the name of the shader being parsed here; the outer parse's comes back
    // after.
    std::optional<std::string> outerName = std::move(s_RestoredShaderName);
    // A moved-from optional still holds a value, so without the reset CurrentShaderNameForMessages
    // would return the emptied string instead of the name being parsed.
    s_RestoredShaderName.reset();
    // The parse works on instance ids rather than PPtrs. The list is written back afterwards
    // whether or not the parse succeeded.
    std::vector<int32_t> dependencyIDs = ToIDs(m_Dependencies);
    std::unique_ptr<Tessary::ParserShader> parser;
    Tessary::ShaderErrors errors;
    ++s_ParseDepth;
    std::unique_ptr<Tessary::ParsedShader> result = Tessary::ParseAndBuildShader(
        source, length, dependencyIDs, m_ShaderIsBaked, parser, errors, CurrentRendererType(), this);
    --s_ParseDepth;
    FromIDs(dependencyIDs, m_Dependencies);
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    // Must come before the outer name is put back. Say A's parse looks up B, not parsed yet: B
    // takes its own name here, the lookup then stores "A" in s_RestoredShaderName, and A reads "A"
    // although the language parsed B last.
    m_DeclaredName = CurrentShaderNameForMessages();
    s_RestoredShaderName = std::move(outerName);

    // Without fixed-function passes, an active subshader left with only shadow passes would have
    // nothing to show, so it borrows the placeholder's first pass. The index is raised to 0
    // because activeSubShader can be negative.
    if (!GetGraphicsCaps().hasFixedFunctionPasses && result != nullptr && s_Placeholder != nullptr &&
        !result->subShaders.empty() && !s_Placeholder->subShaders.empty()) {
        Tessary::SubShader& active = *result->subShaders[size_t(std::max(result->activeSubShader, 0))];
        Tessary::SubShader& fallback = *s_Placeholder->subShaders[size_t(std::max(s_Placeholder->activeSubShader, 0))];
        if (active.onlyShadowPassesLeft && !fallback.passes.empty()) {
            ConsolePrintf("WARNING: Shader ");
            ConsolePrintf("Unsupported: '%s' - Inserting default pass.\n", m_DeclaredName.c_str());
            active.AddPass(fallback.passes.front());
        }
    }
    if (result == nullptr) {
        ConsolePrintf("WARNING: Shader ");
        ConsolePrintf("Unsupported: '%s' - Setting to default shader.\n", m_DeclaredName.c_str());
        // Sharing the placeholder is what makes IsSupported false. While the error shader is not
        // loaded this stores null, which also compares equal and reads as unsupported.
        m_ParsedForm = s_Placeholder;
    } else {
        m_ParsedForm = result.release();
    }
}

void Shader::EnsureParsed()
{
    if (!m_DeferredParse)
        return;
    // Taken before the parse, which changes the language's current name. It is restored only
    // inside an outer parse.
    const std::string saved = CurrentShaderNameForMessages();
    ParseAndReport(m_Script.data(), m_Script.size());
    FindShadowCasterPass();
    if (s_ParseDepth > 0)
        s_RestoredShaderName = saved;
}

// Chooses the subshaders again, then searches them all in order, not just the active one, for the
// first pass whose LIGHTMODE is SHADOWCASTER in any letter case. The index counts within the
// subshader that holds the pass: if the first subshader has none and the second has it as its
// third pass, the index is 2. Call it after each change of the form or its passes.
void Shader::FindShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (m_ParsedForm == nullptr)
        return;
    m_ParsedForm->SelectSubShaders();
    static const int32_t kLightModeTag = Tessary::ShaderTagToID("LIGHTMODE");
    for (const std::unique_ptr<Tessary::SubShader>& subShader : m_ParsedForm->subShaders) {
        for (size_t i = 0; i < subShader->passes.size(); ++i) {
            Tessary::Pass* pass = subShader->passes[i];
            const auto mode = pass->tags.find(kLightModeTag);
            if (mode != pass->tags.end() &&
                CompareStringsIgnoreCase(Tessary::ShaderTagIDToName(mode->second), "SHADOWCASTER") == 0) {
                m_ShadowCasterPass = pass;
                m_ShadowCasterPassIndex = int32_t(i);
                return;
            }
        }
    }
}

// Compares pointers only. A null form counts as supported while a placeholder exists, so callers
// that need the form must test GetParsedForm too.
bool Shader::IsSupported() const { return m_ParsedForm != s_Placeholder; }

// Returns activeSubShader as it is, negative values included; ApplyPass and GetShadowCasterPass
// turn those down.
int Shader::ChosenSubShaderIndex() const { return m_ParsedForm != nullptr ? m_ParsedForm->activeSubShader : 0; }

int Shader::FindSubShaderWithTag(int32_t tagID, int32_t valueID) const
{
    if (m_ParsedForm == nullptr)
        return -1;
    for (size_t i = 0; i < m_ParsedForm->subShaders.size(); ++i) {
        const Tessary::ShaderTagMap& tags = m_ParsedForm->subShaders[i]->tags;
        const auto found = tags.find(tagID);
        if (found != tags.end() && found->second == valueID)
            return int(i);
    }
    return -1;
}

// A disableBatching of 1 always disables batching and 2 does so only during a LOD fade; other
// values, or no form, leave it on.
bool Shader::IsBatchingDisabled(bool lodFade) const
{
    if (m_ParsedForm == nullptr)
        return false;
    if (m_ParsedForm->disableBatching == 1)
        return true;
    return m_ParsedForm->disableBatching == 2 && lodFade;
}

// A null result comes with passIndex 0, which is also a valid index, so callers must test the
// pointer.
Tessary::Pass* Shader::GetShadowCasterPass(int subShaderIndex, int& passIndex) const
{
    passIndex = 0;
    if (m_ParsedForm == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= m_ParsedForm->subShaders.size())
        return nullptr;
    const Tessary::SubShader& subShader = *m_ParsedForm->subShaders[size_t(subShaderIndex)];
    if (!subShader.castsShadows)
        return nullptr;
    // A negative value means the subshader names no caster of its own, so the shader-wide one
    // serves, and its index may belong to another subshader. With 2 the result is passes[2], or
    // null if there are fewer than three passes.
    if (subShader.shadowCasterPass < 0) {
        passIndex = m_ShadowCasterPassIndex;
        return m_ShadowCasterPass;
    }
    if (size_t(subShader.shadowCasterPass) >= subShader.passes.size())
        return nullptr;
    passIndex = subShader.shadowCasterPass;
    return subShader.passes[size_t(subShader.shadowCasterPass)];
}

Tessary::PropertySheet* Shader::CreatePropertySheet() const
{
    return m_ParsedForm != nullptr ? m_ParsedForm->CreatePropertySheet() : nullptr;
}

const ShaderChannelAssignment* Shader::ApplyPass(int subShaderIndex, int passIndex, int32_t stateKey,
                                                 const Tessary::PropertySheet* sheet,
                                                 const Tessary::GlobalProperties* globals)
{
    if (m_ParsedForm == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= m_ParsedForm->subShaders.size())
        return nullptr;
    Tessary::SubShader& subShader = *m_ParsedForm->subShaders[size_t(subShaderIndex)];
    if (passIndex < 0 || size_t(passIndex) >= subShader.passes.size())
        return nullptr;
    // Without globals the pass is applied with the default keyword set; otherwise both words of
    // the global set are copied.
    ShaderKeywordSet keywords;
    if (globals != nullptr) {
        keywords.words[0] = globals->globalKeywords[0];
        keywords.words[1] = globals->globalKeywords[1];
    }
    return subShader.passes[size_t(passIndex)]->Apply(stateKey, keywords, sheet, globals, this);
}

// Not const, because a lookup by a shader that is not baked may add the shader it finds to
// m_Dependencies. An empty value counts as no dependency.
Shader* Shader::FindDependencyShader(const char* name)
{
    if (m_ParsedForm == nullptr)
        return nullptr;
    const char* value = m_ParsedForm->FindDependency(name);
    if (value == nullptr || value[0] == '\0')
        return nullptr;
    return FindShaderForReference(value, m_Dependencies, m_ShaderIsBaked);
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    // A remap transfer stops after the dependency references and does not visit the flag.
    if constexpr (kIsRemapKind<TransferFunction>) {
        return;
    } else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>) {
        // Written shaders resolve their references through their dependency list only.
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
        transfer.AlignTo4();
    } else {
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
        transfer.AlignTo4();
    }
}

VEXIL_IMPLEMENT_OBJECT_CLASS(Shader, 48, false)
VEXIL_INSTANTIATE_TRANSFERS(Shader)

Shader* GetErrorShader()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    Shader* shader = FindBuiltinShader("Internal-ErrorShader.shader");
    if (shader == nullptr)
        return nullptr;
    // Cached before the parse, so a GetErrorShader call made during it returns at once. A failed
    // lookup is not cached and is tried again on the next call.
    s_ErrorShader = shader;
    shader->EnsureParsed();
    // From here the form is shared: the error shader itself becomes unsupported by IsSupported's
    // test, and its destructor no longer frees the form.
    if (s_Placeholder == nullptr)
        s_Placeholder = shader->GetParsedForm();
    return s_ErrorShader;
}

Shader* GetClearShader()
{
    if (s_ClearShader != nullptr)
        return s_ClearShader;
    s_ClearShader = FindBuiltinShader("Internal-Clear.shader");
    if (s_ClearShader != nullptr)
        s_ClearShader->EnsureParsed();
    return s_ClearShader;
}

Shader* FindShaderForReference(const char* name, std::vector<PPtr<Shader>>& dependencies, bool baked)
{
    // Saved before any candidate is parsed. It is put back even when nothing is found, since
    // candidates that do not match may have been parsed on the way.
    const std::string saved = CurrentShaderNameForMessages();
    Shader* found = nullptr;
    if (baked) {
        const char* legacy = GetLegacyShaderName(name);
        for (const PPtr<Shader>& reference : dependencies) {
            Shader* candidate = reference;
            if (candidate == nullptr)
                continue;
            // The declared name is set only by a parse, so a deferred candidate has to be parsed
            // before its name can be compared.
            candidate->EnsureParsed();
            const std::string& declared = candidate->GetDeclaredName();
            if (declared == name || (legacy != nullptr && declared == legacy)) {
                found = candidate;
                break;
            }
        }
    } else if (ScriptMapper* mapper = ScriptMapper::Instance()) {
        found = mapper->ShaderByName(name);
    }
    if (found != nullptr)
        found->EnsureParsed();
    if (s_ParseDepth > 0)
        s_RestoredShaderName = saved;
    if (found == nullptr)
        return nullptr;
    // A baked list is complete and stays as it is. Otherwise the shader found is added once, so a
    // repeated lookup does not grow the list.
    if (!baked) {
        const PPtr<Shader> reference(found);
        if (std::find(dependencies.begin(), dependencies.end(), reference) == dependencies.end())
            dependencies.push_back(reference);
    }
    return found;
}

namespace {
// A pass that cannot run queues its shader at every draw until the next check: each shader is kept once.
void Enqueue(std::vector<SInt32>& queue, Shader* shader)
{
    // Ids are queued instead of pointers, so a shader destroyed before the check is not reached
    // through a dangling pointer. A null shader becomes id 0.
    const SInt32 id = shader != nullptr ? shader->GetInstanceID() : 0;
    if (std::find(queue.begin(), queue.end(), id) == queue.end())
        queue.push_back(id);
}
}  // namespace

void QueueShaderForErrorFallback(Shader* shader) { Enqueue(s_ResetQueue, shader); }

void QueueShaderForSubShaderCheck(Shader* shader) { Enqueue(s_SubShaderCheckQueue, shader); }

// The subshader checks run first because they can add to the reset queue, which is then settled in
// the same call.
void ProcessPendingShaderChecks()
{
    if (s_ResetQueue.empty() && s_SubShaderCheckQueue.empty())
        return;
    for (SInt32 id : s_SubShaderCheckQueue) {
        Shader* shader = ShaderFromID(id);
        if (shader == nullptr || !shader->IsSupported() || shader->GetParsedForm() == nullptr)
            continue;
        Tessary::ParsedShader& parsed = *shader->GetParsedForm();
        bool hasShadowPass = false;
        bool shrunk = false;
        // Going backwards, an erase moves only entries already visited: with three subshaders the
        // order is 2, 1, 0, and erasing 2 leaves 1 and 0 in place. hasShadowPass is handed on from
        // one subshader to the next.
        for (size_t i = parsed.subShaders.size(); i-- > 0;) {
            const size_t passes = parsed.subShaders[i]->passes.size();
            if (!parsed.subShaders[i]->RemoveUnsupportedPasses(parsed.defaultProperties, hasShadowPass)) {
                parsed.subShaders.erase(parsed.subShaders.begin() + ptrdiff_t(i));
                shrunk = true;
            } else {
                shrunk = shrunk || parsed.subShaders[i]->passes.size() != passes;
            }
        }
        // This push skips the duplicate test. An id queued twice does no harm, since the first
        // reset makes IsSupported false and the second is passed over.
        if (parsed.subShaders.empty())
            s_ResetQueue.push_back(id);
        else if (shrunk)
            shader->FindShadowCasterPass();  // the subshader choice and the shadow caster named what was dropped
    }
    s_SubShaderCheckQueue.clear();
    for (SInt32 id : s_ResetQueue) {
        Shader* shader = ShaderFromID(id);
        if (shader != nullptr && shader->IsSupported())
            shader->SetToPlaceholder();
    }
    s_ResetQueue.clear();
    // Reached whenever either queue held an id, even if no shader changed.
    ReleaseAllMaterialCaches();
}

void ReloadAllShaders()
{
    std::vector<SInt32> ids;
    FindObjectIDsOfType(Shader::GetClassIDStatic(), &ids, false);
    // All own forms are dropped before any parse, so a parse that looks up another shader finds it
    // deferred and parses it instead of using a form from before the reload. Shaders on the
    // placeholder keep it for now.
    for (SInt32 id : ids) {
        Shader* shader = ShaderFromID(id);
        if (shader != nullptr && shader->IsSupported()) {
            shader->DropParsedForm();
            shader->SetParseDeferred(true);
        }
    }
    ReleaseAllMaterialCaches();
    for (SInt32 id : ids) {
        Shader* shader = ShaderFromID(id);
        // The error shader's form is the placeholder others may point at, so it is not parsed
        // again. Shaders that were unsupported do get another try.
        if (shader == nullptr || shader == s_ErrorShader)
            continue;
        shader->ParseAndReport(shader->GetScript().data(), shader->GetScript().size());
        shader->FindShadowCasterPass();
    }
    MarkAllMaterialsStateDirty();
}

void DestroyShaderPlaceholder()
{
    if (s_Placeholder == nullptr)
        return;
    // Every shader on the placeholder (the error shader among them) is left without a form, none pointing at
    // the freed one.
    std::vector<Object*> shaders;
    FindObjectsOfType(Shader::GetClassIDStatic(), &shaders, false);
    for (Object* object : shaders) {
        Shader& shader = static_cast<Shader&>(*object);
        if (shader.m_ParsedForm == s_Placeholder) {
            shader.m_ParsedForm = nullptr;
            shader.m_ShadowCasterPass = nullptr;
            shader.m_ShadowCasterPassIndex = 0;
        }
    }
    // With s_Placeholder null as well, the shaders just cleared compare equal to it, so they read
    // as unsupported and their destructors delete nothing.
    delete s_Placeholder;
    s_Placeholder = nullptr;
}

void CleanupShaders()
{
    // The placeholder is destroyed while the property name, tag and keyword tables still exist.
    DestroyShaderPlaceholder();
    FastPropertyName::Cleanup();
    Tessary::ClearShaderTags();
    DestroyShaderKeywords();
}

int GetGlobalMaximumShaderLOD() { return Tessary::GetGlobalMaximumLOD(); }

// The pointer refers to the saved string, so it lasts only until the next lookup or parse replaces
// that name.
const char* GetShaderNameForMessages() { return s_RestoredShaderName ? s_RestoredShaderName->c_str() : nullptr; }
