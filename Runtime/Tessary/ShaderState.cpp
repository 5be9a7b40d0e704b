/*
 * Turns the parsed state of a shader pass into values and device objects, and applies them when
 * the pass is drawn. FromParserState copies the parsed values, registers the properties they name
 * and builds a first set of device states under key 0; GetDeviceStates adds further sets under
 * other keys. Apply lets ChoosePrograms pick a variant per program slot, hands those to the
 * device, sets fixed-function state when there is no vertex variant, and then binds the device
 * states for its key. CollectPropertyDependencies decides whether that key comes from the caller
 * or is hashed at each apply. Slots hold counted references to their programs.
 */
#include "Runtime/Tessary/ShaderState.h"

#include "Runtime/Foundation/MurmurHash.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameterSet.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Tessary/Pass.h"
#include "Runtime/Tessary/Program.h"
#include "Runtime/Tessary/TessaryShaderHooks.h"

#include <algorithm>
#include <new>

namespace Tessary {
namespace {

constexpr uint32_t kStateHashSeed = 0x9747B28Cu;
// Ten restarts are allowed; the eleventh failed build ends the choice.
constexpr int kMaxChoiceRestarts = 10;

// Read by Apply: when off, a pass sets only the stencil reference and leaves the rest of the
// device's stencil state alone.
bool s_PassStencil = true;

// OpenGL ES programs carry both stages in the vertex slot: a fragment program alone cannot run.
bool RendererUsesGLSL()
{
    const SInt32 renderer = IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNone;
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES30;
}

// A name index of -1 marks a literal. Built-in names are excluded as well, so they are neither
// registered as dependencies nor made part of a state key.
bool IsPlainProperty(int32_t name) { return name != -1 && !FastPropertyName{name}.IsBuiltin(); }

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return std::min(std::max(value, low), high); }

int32_t ResolveInt(const FloatVal& value, const PropertySheet* sheet, const PropertySheet* global)
{
    return TruncateToInt32(ResolveFixedFunctionValue(value, sheet, global));
}

// The default group is compare 8 (Always) with three operations of 0 (Keep), which has no effect
// on the stencil buffer. A value driven by a property never counts as default, even if it would
// resolve to the same number, since the answer must hold for every material. Relies on the runtime
// order, compare first.
bool IsDefaultGroup(const FloatVal group[4])
{
    if (group[0].nameIndex != -1 || group[0].val != 8.0f)
        return false;
    for (int i = 1; i < 4; ++i) {
        if (group[i].nameIndex != -1 || group[i].val != 0.0f)
            return false;
    }
    return true;
}

void RegisterFloat(const FloatVal& value, ReferencedPropertyNames& dependencies)
{
    // The size grows only when Insert answers true, so a name it turns down adds no bytes.
    if (IsPlainProperty(value.nameIndex) && dependencies.Insert(value.nameIndex))
        dependencies.valueBytes += 4;
}

void RegisterVector(const VectorVal& value, ReferencedPropertyNames& dependencies)
{
    // A name for the whole vector overrides its components and costs 16 bytes once. Without one,
    // each component is registered by itself, so a vector with two different newly named
    // components adds 8.
    if (value.nameIndex != -1) {
        if (IsPlainProperty(value.nameIndex) && dependencies.Insert(value.nameIndex))
            dependencies.valueBytes += 16;
        return;
    }
    for (const FloatVal& component : value.val)
        RegisterFloat(component, dependencies);
}

// A stored value holds either a literal or a name: the literal beside a name is reset to 0, so it
// cannot be mistaken for a default or influence later checks.
FloatVal Stored(const FloatVal& value) { return value.nameIndex == -1 ? value : FloatVal{0.0f, value.nameIndex}; }

VectorVal Stored(const VectorVal& value)
{
    if (value.nameIndex != -1) {
        VectorVal whole;
        whole.nameIndex = value.nameIndex;
        return whole;
    }
    VectorVal result;
    for (int i = 0; i < 4; ++i)
        result.val[i] = Stored(value.val[i]);
    return result;
}

// The parser keeps pass, fail, depth-fail, compare; the runtime compare, pass, fail, depth-fail.
void StoreStencilGroup(const StencilOps& parsed, FloatVal group[4])
{
    group[0] = Stored(parsed.compare);
    group[1] = Stored(parsed.pass);
    group[2] = Stored(parsed.fail);
    group[3] = Stored(parsed.depthFail);
}

// Takes a group in runtime order. Clamping comes before the narrowing cast, because -1 cast
// directly to UInt8 would become 255 instead of 0.
void WriteFace(const FloatVal group[4], const PropertySheet* sheet, const PropertySheet* global, UInt8& func,
               UInt8& pass, UInt8& fail, UInt8& depthFail)
{
    func = UInt8(Clamp(ResolveInt(group[0], sheet, global), 0, 8));
    pass = UInt8(Clamp(ResolveInt(group[1], sheet, global), 0, 7));
    fail = UInt8(Clamp(ResolveInt(group[2], sheet, global), 0, 7));
    depthFail = UInt8(Clamp(ResolveInt(group[3], sheet, global), 0, 7));
}

const PropertySheet* GlobalSheet(const GlobalProperties* global)
{
    return global != nullptr ? &global->sheet : nullptr;
}

}  // namespace

// The key depends on the order of the names as well as on their values, so keys are comparable
// only when made from the same list. An empty list gives 0, the key under which FromParserState
// stores its first set of states. The raw float bytes are hashed, so 0.0 and -0.0 give different
// keys although they compare equal.
int32_t HashPropertyFloats(const std::vector<int32_t>& names, const PropertySheet* sheet, const PropertySheet* global)
{
    if (names.empty())
        return 0;
    std::vector<float> values;
    values.reserve(names.size());
    for (int32_t name : names) {
        int32_t source = 0;
        values.push_back(*PropertySheet::FindFloatForProgram(sheet, global, name, source));
    }
    return int32_t(MurmurHash2(values.data(), values.size() * sizeof(float), kStateHashSeed));
}

void SetPassStencilEnabled(bool enabled) { s_PassStencil = enabled; }
bool IsPassStencilEnabled() { return s_PassStencil; }

ShaderState::~ShaderState()
{
    // Gives back the one reference SetProgram took for each filled slot.
    for (Program*& program : programs) {
        if (program != nullptr)
            program->Release(kMemShader);
        program = nullptr;
    }
}

// Order matters here: values are stored first, registration reads the stored copies, and the
// shadow caster adjustment has to precede the final GetDeviceStates call, which bakes the offsets
// into a raster state.
void ShaderState::FromParserState(const ParserStateBlock& parsed, const ShaderTagMap& tags,
                                  ReferencedPropertyNames& dependencies)
{
    alphaTestReference = Stored(parsed.alphaTestReference);
    shininess = Stored(parsed.shininess);
    color = Stored(parsed.color);
    materialDiffuse = Stored(parsed.materialDiffuse);
    materialAmbient = Stored(parsed.materialAmbient);
    materialSpecular = Stored(parsed.materialSpecular);
    materialEmission = Stored(parsed.materialEmission);
    stencilReference = Stored(parsed.stencilReference);
    lighting = parsed.lighting;
    separateSpecular = parsed.separateSpecular;
    fogStart = Stored(parsed.fogStart);
    fogEnd = Stored(parsed.fogEnd);
    fogDensity = Stored(parsed.fogDensity);
    fogColor = Stored(parsed.fogColor);
    fogMode = parsed.fogMode;
    colorMaterial = parsed.colorMaterial;
    sourceBlend = Stored(parsed.sourceBlend);
    destinationBlend = Stored(parsed.destinationBlend);
    sourceBlendAlpha = Stored(parsed.sourceBlendAlpha);
    destinationBlendAlpha = Stored(parsed.destinationBlendAlpha);
    blendOperation = Stored(parsed.blendOperation);
    blendOperationAlpha = Stored(parsed.blendOperationAlpha);
    colorMask = Stored(parsed.colorMask);
    alphaTestFunction = Stored(parsed.alphaTestFunction);
    alphaToMask = Stored(parsed.alphaToMask);
    depthWrite = Stored(parsed.depthWrite);
    depthTest = Stored(parsed.depthTest);
    cullMode = Stored(parsed.cullMode);
    offsetUnits = Stored(parsed.offsetUnits);
    offsetFactor = Stored(parsed.offsetFactor);
    stencilReadMask = Stored(parsed.stencilReadMask);
    stencilWriteMask = Stored(parsed.stencilWriteMask);
    StoreStencilGroup(parsed.stencilOps, stencilOps);
    StoreStencilGroup(parsed.stencilOpsFront, stencilOpsFront);
    StoreStencilGroup(parsed.stencilOpsBack, stencilOpsBack);
    gpuProgramID = parsed.gpuProgramID;

    // Only values resolved anew at each apply are registered here. The properties behind blend,
    // depth, raster and stencil states go through CollectPropertyDependencies instead.
    RegisterFloat(shininess, dependencies);
    for (const VectorVal* value : {&color, &materialDiffuse, &materialAmbient, &materialSpecular, &materialEmission})
        RegisterVector(*value, dependencies);
    RegisterFloat(fogStart, dependencies);
    RegisterFloat(fogEnd, dependencies);
    RegisterFloat(fogDensity, dependencies);
    RegisterVector(fogColor, dependencies);
    RegisterFloat(alphaTestReference, dependencies);
    RegisterFloat(stencilReference, dependencies);

    // A shadow caster's literal "Offset 1, 1" is the caster default the device's own bias replaces.
    const auto lightMode = tags.find(ShaderTagToID("LIGHTMODE"));
    // Both offsets must be literals of exactly 1. "Offset 1, 2", or an offset that a property
    // happens to set to 1, is kept even on a shadow caster.
    if (offsetUnits.nameIndex == -1 && offsetUnits.val == 1.0f && offsetFactor.nameIndex == -1 &&
        offsetFactor.val == 1.0f && lightMode != tags.end() && lightMode->second == ShaderTagToID("SHADOWCASTER")) {
        offsetUnits.val = 0.0f;
        offsetFactor.val = 0.0f;
    }

    const GlobalProperties* global = GetGlobalProperties();
    // Resolved without a material sheet. This first entry is the one IsSupportedByDevice judges
    // and the one Apply falls back to for a key it cannot find.
    GetDeviceStates(0, nullptr, GlobalSheet(global));
}

// The cache is searched by key alone and the sheets are not compared, so the caller must pass a
// key that stands for the values in them. The returned reference points into a vector: a later
// call that adds an entry may move it, so it should not be kept.
const DeviceStateSet& ShaderState::GetDeviceStates(int32_t key, const PropertySheet* sheet, const PropertySheet* global)
{
    for (const DeviceStateSet& entry : deviceStates) {
        if (entry.key == key)
            return entry;
    }
    GfxBlendStateDesc blend;
    // Property values can be any float, so each is brought into the range of its field before
    // narrowing: a write mask of 17 becomes 15 and one of -3 becomes 0.
    blend.renderTargetWriteMask = UInt32(Clamp(ResolveInt(colorMask, sheet, global), 0, 15));
    blend.srcBlend = UInt8(Clamp(ResolveInt(sourceBlend, sheet, global), 0, 10));
    blend.dstBlend = UInt8(Clamp(ResolveInt(destinationBlend, sheet, global), 0, 10));
    blend.srcBlendAlpha = UInt8(Clamp(ResolveInt(sourceBlendAlpha, sheet, global), 0, 10));
    blend.dstBlendAlpha = UInt8(Clamp(ResolveInt(destinationBlendAlpha, sheet, global), 0, 10));
    blend.blendOp = UInt8(Clamp(ResolveInt(blendOperation, sheet, global), 0, 20));
    blend.blendOpAlpha = UInt8(Clamp(ResolveInt(blendOperationAlpha, sheet, global), 0, 20));
    blend.alphaTest = UInt8(Clamp(ResolveInt(alphaTestFunction, sheet, global), 0, 8));
    // Tested as a float rather than through ResolveInt, so a property value of 0.5 still switches
    // it on.
    blend.alphaToMask = ResolveFixedFunctionValue(alphaToMask, sheet, global) != 0.0f ? 1 : 0;

    GfxDepthStateDesc depth;
    depth.depthWrite = ResolveFixedFunctionValue(depthWrite, sheet, global) != 0.0f ? 1 : 0;
    depth.depthFunc = UInt8(Clamp(ResolveInt(depthTest, sheet, global), 0, 8));

    GfxRasterStateDesc raster;
    raster.cullMode = Clamp(ResolveInt(cullMode, sheet, global), 0, 2);
    // The constant bias is whole units, while the slope factor on the next line keeps its
    // fraction.
    raster.depthBias = ResolveInt(offsetUnits, sheet, global);
    raster.slopeScaledDepthBias = ResolveFixedFunctionValue(offsetFactor, sheet, global);

    // With a general group, it serves the faces that are not culled and the culled face keeps its own group.
    GfxStencilStateDesc stencil;
    // The masks are cast without clamping, so the low eight bits survive: -1 gives 255, every bit
    // set.
    stencil.readMask = UInt8(ResolveInt(stencilReadMask, sheet, global));
    stencil.writeMask = UInt8(ResolveInt(stencilWriteMask, sheet, global));
    stencil.stencilEnable = 0;
    const FloatVal* front = stencilOpsFront;
    const FloatVal* back = stencilOpsBack;
    if (!IsDefaultGroup(stencilOps)) {
        // Uses the resolved cull mode, so a property that drives culling can also change which
        // group a face gets. With culling off, both faces take the general group and the front and
        // back groups are not consulted.
        front = raster.cullMode == kCullFront ? stencilOpsFront : stencilOps;
        back = raster.cullMode == kCullBack ? stencilOpsBack : stencilOps;
    }
    // A default face is not written and keeps what the descriptor was constructed with. One face
    // that is not default is enough to enable the stencil test for the whole state.
    if (!IsDefaultGroup(front)) {
        WriteFace(front, sheet, global, stencil.stencilFuncFront, stencil.stencilPassOpFront,
                  stencil.stencilFailOpFront, stencil.stencilZFailOpFront);
        stencil.stencilEnable = 1;
    }
    if (!IsDefaultGroup(back)) {
        WriteFace(back, sheet, global, stencil.stencilFuncBack, stencil.stencilPassOpBack, stencil.stencilFailOpBack,
                  stencil.stencilZFailOpBack);
        stencil.stencilEnable = 1;
    }

    DeviceStateSet entry;
    entry.key = key;
    // Without a device the entry is still cached, but no state objects are created for it.
    // IsSupportedByDevice tests for a missing blend state before it reads one.
    if (IsGfxDevice()) {
        GfxDevice& device = GetGfxDevice();
        entry.blend = device.CreateBlendState(blend);
        entry.depth = device.CreateDepthState(depth);
        entry.raster = device.CreateRasterState(raster);
        entry.stencil = device.CreateStencilState(stencil);
    }
    deviceStates.push_back(entry);
    return deviceStates.back();
}

// Starts over for this state but only appends to shaderWide, so several states can gather their
// names into the same list. Call it after FromParserState, which fills the values read here.
void ShaderState::CollectPropertyDependencies(const PropertySheet* defaults, std::vector<int32_t>& shaderWide)
{
    stateProperties.clear();
    needsPerApplyKey = false;
    // Exactly the values that GetDeviceStates bakes into device objects, together with the stencil
    // groups below. A value newly baked there must be added here too, or two materials that differ
    // in it would share one set of states. The alpha test and stencil references are absent
    // because Apply passes them to the device separately.
    const FloatVal* values[] = {&alphaTestFunction,     &sourceBlend,  &destinationBlend, &sourceBlendAlpha,
                                &destinationBlendAlpha, &colorMask,    &alphaToMask,      &blendOperation,
                                &blendOperationAlpha,   &depthWrite,   &depthTest,        &cullMode,
                                &offsetUnits,           &offsetFactor, &stencilReadMask,  &stencilWriteMask};
    auto add = [&](const FloatVal& value) {
        if (!IsPlainProperty(value.nameIndex))
            return;
        if (std::find(stateProperties.begin(), stateProperties.end(), value.nameIndex) == stateProperties.end())
            stateProperties.push_back(value.nameIndex);
        // One name without a float in the defaults is enough to make Apply hash the actual values
        // each time instead of using the caller's key.
        if (defaults == nullptr || defaults->GetFloatsMap().count(value.nameIndex) == 0)
            needsPerApplyKey = true;
    };
    for (const FloatVal* value : values)
        add(*value);
    for (const FloatVal* group : {stencilOps, stencilOpsFront, stencilOpsBack}) {
        for (int i = 0; i < 4; ++i)
            add(group[i]);
    }
    // Names that forced the per-apply key are passed on as well, not just those with a default.
    for (int32_t name : stateProperties) {
        if (std::find(shaderWide.begin(), shaderWide.end(), name) == shaderWide.end())
            shaderWide.push_back(name);
    }
}

void ShaderState::SetProgram(int32_t slot, Program* program)
{
    // A null program is ignored rather than clearing the slot, so an earlier program stays in
    // place.
    if (program == nullptr || slot < 0 || slot >= kShaderTypeCount)
        return;
    // The rejected program is not stored and no reference is taken; the whole state is marked
    // instead, and ChoosePrograms then refuses it.
    if (!program->IsUsable()) {
        unusable = true;
        return;
    }
    // The new reference is taken before the old one is released, so setting the program a slot
    // already holds cannot drop its last reference in between.
    program->AddRef();
    if (programs[slot] != nullptr)
        programs[slot]->Release(kMemShader);
    programs[slot] = program;
}

// Only ever sets the mark. A program that can run again later does not clear it.
void ShaderState::CheckProgramsUsable()
{
    for (Program* program : programs) {
        if (program != nullptr && !program->CanRun())
            unusable = true;
    }
}

// Returns true when this pass's own variants are to be used; a null slot then means it has no
// variant. On false the array holds the error shader's variants that run, or only nulls, and the
// shader may have been queued for a later change. Apply relies on this difference to tell fixed
// function from failure.
bool ShaderState::ChoosePrograms(Shader* shader, SubProgram* variants[kShaderTypeCount], const GlobalProperties* global)
{
    // Every slot is answered on every way out: a choice that stops at a failing slot leaves the later slots null,
    // never what the caller's array held before.
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
        variants[slot] = nullptr;
    ShaderKeywordSet wanted;
    if (global != nullptr) {
        wanted.words[0] = global->globalKeywords[0];
        wanted.words[1] = global->globalKeywords[1];
    }
    bool failed = false;
    bool restarted = false;
    int restarts = 0;
    for (int slot = 0; slot < kShaderTypeCount; ++slot) {
        if (programs[slot] == nullptr)
            continue;
        ShaderKeywordSet used;
        int32_t status = Program::kStatusNormal;
        variants[slot] = programs[slot]->VariantForKeywords(wanted, used, status);
        // A program whose every variant failed answers none: a failure, not a fixed-function pass.
        if (variants[slot] == nullptr && programs[slot]->VariantCount() != 0) {
            failed = true;
            break;
        }
        // A variant failed to build with these keywords. Both the wanted and the used set are
        // recorded on every program, not just the failing one, so that on the next round the
        // stages choose under the same exclusions and still match each other.
        if (status == Program::kStatusFailed) {
            for (Program* program : programs) {
                if (program != nullptr) {
                    program->AddFailedKeywords(wanted);
                    program->AddFailedKeywords(used);
                }
            }
            restarted = true;
            for (int i = 0; i < kShaderTypeCount; ++i)
                variants[i] = nullptr;
            if (++restarts > kMaxChoiceRestarts) {
                failed = true;
                break;
            }
            // The loop's increment turns this into 0, so slots already answered are chosen again
            // as well.
            slot = -1;
        }
    }
    // Builds that failed above may have left a program unable to run, which has to be known before
    // the test of the unusable mark below.
    if (restarted)
        CheckProgramsUsable();

    const SubProgram* fragment = variants[kShaderFragment];
    const bool glslWithoutVertex = variants[kShaderVertex] == nullptr && fragment != nullptr &&
                                   fragment->GetGpuProgram() != nullptr && RendererUsesGLSL();
    if (!failed && !unusable && !glslWithoutVertex)
        return true;

    // Settled between frames: a program that failed to build during this choice may leave the subshader without
    // a pass that runs; otherwise the shader goes back to the error shader. The error shader's own pass has
    // nothing to go back to: queueing it would only empty the material caches at every frame.
    const TessaryShaderHooks& hooks = GetTessaryShaderHooks();
    Pass* errorPass = hooks.errorShaderPass();
    // Compared by address: this state is the error pass only if it is the very object inside that
    // pass.
    const bool isErrorPass = errorPass != nullptr && &errorPass->state == this;
    if (shader != nullptr && !isErrorPass) {
        if (restarted)
            hooks.queueShaderForSubShaderCheck(shader);
        else
            hooks.queueShaderForErrorFallback(shader);
    }

    // Drawn with the error shader's programs instead, those that run.
    for (int slot = 0; slot < kShaderTypeCount; ++slot)
        variants[slot] = nullptr;
    if (errorPass != nullptr && !isErrorPass) {
        for (int slot = 0; slot < kShaderTypeCount; ++slot) {
            Program* program = errorPass->state.programs[slot];
            if (program == nullptr || program->VariantCount() == 0)
                continue;
            // The first variant is taken whatever the keywords are. It may not have been built
            // yet, so EnsureGpuProgram has to come before GetGpuProgram. Slots are judged one by
            // one, and one that fails stays null.
            SubProgram* variant = program->Variant(0);
            variant->EnsureGpuProgram();
            const GpuProgram* gpuProgram = variant->GetGpuProgram();
            if (gpuProgram != nullptr && gpuProgram->IsSupported())
                variants[slot] = variant;
        }
    }
    return false;
}

namespace {

// The parameter values a pass hands the device, one buffer per program slot kept from apply to apply on the
// applying thread (the device takes its copy before SetShadersThreadable returns): applying a pass allocates
// nothing once the largest values have been seen.
struct ShaderStateValueBuffer {
    UInt8* data = nullptr;
    size_t size = 0;
    ShaderStateValueBuffer() = default;
    // A copy would own the same block, and both destructors would free it.
    ShaderStateValueBuffer(const ShaderStateValueBuffer&) = delete;
    ShaderStateValueBuffer& operator=(const ShaderStateValueBuffer&) = delete;
    ~ShaderStateValueBuffer()
    {
        if (data != nullptr)
            ::operator delete(data, std::align_val_t(16));
    }
    // Grows but never shrinks, and does not carry the old contents over. Asking for 64, 32 and 128
    // bytes allocates, reuses and then replaces the block, which makes pointers from the first two
    // calls invalid. The aligned delete has to match the aligned new.
    UInt8* Get(size_t needed)
    {
        if (needed > size) {
            if (data != nullptr)
                ::operator delete(data, std::align_val_t(16));
            data = static_cast<UInt8*>(::operator new(needed, std::align_val_t(16)));
            size = needed;
        }
        return data;
    }
};
// One buffer per slot because the values of every slot must exist at the same time for the single
// SetShadersThreadable call.
thread_local ShaderStateValueBuffer s_ParameterValues[kShaderTypeCount];

}  // namespace

// The result pairs the vertex channels with whether the pass may be drawn. The channels belong to
// the chosen variant and are null for a fixed-function pass.
ShaderState::Applied ShaderState::Apply(int32_t key, const PropertySheet* sheet, const GlobalProperties* global,
                                        Shader* shader)
{
    SubProgram* variants[kShaderTypeCount];
    // A false answer does not end the apply by itself: if the error shader supplied a variant, the
    // pass goes on with that one.
    if (!ChoosePrograms(shader, variants, global)) {
        bool any = false;
        for (const SubProgram* variant : variants)
            any = any || variant != nullptr;
        // Neither the pass's programs nor the error pass's: drawing the pass as fixed function would show
        // something its programs never drew.
        if (!any)
            return Applied{nullptr, false};
    }
    const PropertySheet* globalSheet = GlobalSheet(global);
    GfxDevice& device = GetGfxDevice();

    if (auto* threadable = dynamic_cast<GfxThreadableDevice*>(&device)) {
        GpuProgram* gpuPrograms[kShaderTypeCount] = {};
        const GpuProgramParameters* parameters[kShaderTypeCount] = {};
        const UInt8* buffers[kShaderTypeCount] = {};
        for (int slot = 0; slot < kShaderTypeCount; ++slot) {
            SubProgram* variant = variants[slot];
            if (variant == nullptr)
                continue;
            GpuProgramParameterSet& set = variant->GetParameters();
            // The set must be ready before its value size is read, because that size decides how
            // large a buffer is needed.
            if (set.GetState() != GpuProgramParameterSet::kReady)
                set.MakeReady();
            gpuPrograms[slot] = variant->GetGpuProgram();
            parameters[slot] = &set;
            // A set without values leaves its buffer pointer null, while the program and its
            // parameters are still passed.
            if (set.GetValuesSize() >= 1) {
                UInt8* values = s_ParameterValues[slot].Get(size_t(set.GetValuesSize()));
                set.PrepareValues(sheet, globalSheet, values, values);
                buffers[slot] = values;
            }
        }
        threadable->SetShadersThreadable(gpuPrograms, parameters, buffers);
    } else {
        device.SetShadersMainThread(variants, sheet);
    }

    // Tests the chosen variant, not the program slot, so a pass that has only a fragment variant
    // also needs this vertex-side state.
    if (variants[kShaderVertex] == nullptr) {
        // Fixed function. The global fog mode (-1) belongs to the render settings, which leave fog off.
        const int32_t mode = fogMode == -1 ? 0 : fogMode;
        if (mode == 0) {
            device.DisableFog();
        } else {
            GfxFogParams fog;
            ResolveFixedFunctionFog(fog, mode, fogStart, fogEnd, fogDensity, fogColor, sheet, globalSheet);
            device.EnableFog(fog);
        }
        GfxFixedFunctionLighting ffLighting;
        ffLighting.lighting = lighting ? 1 : 0;
        ffLighting.separateSpecular = separateSpecular ? 1 : 0;
        ffLighting.colorMaterial = UInt8(colorMaterial);
        device.SetFixedFunctionLighting(ffLighting);
        // With lighting off, the material is neither resolved nor set; the flat colour further
        // down is set in both cases.
        if (lighting) {
            GfxMaterialParams material;
            ResolveFixedFunctionMaterial(material, materialAmbient, materialDiffuse, materialSpecular, materialEmission,
                                         shininess, sheet, globalSheet);
            device.SetMaterial(material);
        }
        float flat[4];
        ResolveFixedFunctionColor(flat, color, sheet, globalSheet);
        device.SetColor(flat);
    }

    // The hashed key replaces the caller's, and building the states here ensures that the search
    // below finds them. Otherwise Apply builds nothing, so the states for the caller's key must
    // already have been made through GetDeviceStates.
    if (needsPerApplyKey) {
        key = HashPropertyFloats(stateProperties, sheet, globalSheet);
        GetDeviceStates(key, sheet, globalSheet);
    }
    // An unknown key falls back to the first entry instead of leaving the previous pass's states
    // bound.
    const DeviceStateSet* states = deviceStates.empty() ? nullptr : &deviceStates.front();
    for (const DeviceStateSet& entry : deviceStates) {
        if (entry.key == key) {
            states = &entry;
            break;
        }
    }
    if (states != nullptr) {
        // The reference is resolved at every apply, so materials that differ only in it can share
        // one blend state object.
        device.SetBlendState(states->blend, ResolveFixedFunctionValue(alphaTestReference, sheet, globalSheet));
        device.SetDepthState(states->depth);
        device.SetRasterState(states->raster);
        const SInt32 reference = ResolveInt(stencilReference, sheet, globalSheet);
        if (s_PassStencil)
            device.SetStencilState(states->stencil, reference);
        else
            device.SetStencilRefBits(reference);
    }
    return Applied{variants[kShaderVertex] != nullptr ? &variants[kShaderVertex]->GetChannels() : nullptr, true};
}

// Judges the first cached entry, so blend values that come from a material are not seen here: the
// answer is about the shader's own values and the global ones.
bool ShaderState::IsSupportedByDevice() const
{
    if (unusable)
        return false;
    if (deviceStates.empty() || deviceStates.front().blend == nullptr)
        return true;
    const GfxBlendStateDesc& blend = deviceStates.front().blend->sourceState;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A source factor of source colour multiplies the source by itself, and likewise for the
    // destination, which needs its own capability.
    const bool squared = blend.srcBlend == kBlendSrcColor || blend.srcBlend == kBlendOneMinusSrcColor ||
                         blend.dstBlend == kBlendDstColor || blend.dstBlend == kBlendOneMinusDstColor;
    if (squared && !caps.hasBlendSquare)
        return false;
    // Any difference between the colour and alpha settings, whether a factor or the operation,
    // requires separate alpha blending.
    const bool separate = blend.srcBlendAlpha != blend.srcBlend || blend.dstBlendAlpha != blend.dstBlend ||
                          blend.blendOpAlpha != blend.blendOp;
    if (separate && !caps.hasSeparateAlphaBlend)
        return false;
    for (UInt8 op : {blend.blendOp, blend.blendOpAlpha}) {
        if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSubtract)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
            return false;
    }
    // No device of this system does the logical operations.
    return blend.blendOp < 5;
}

}  // namespace Tessary
