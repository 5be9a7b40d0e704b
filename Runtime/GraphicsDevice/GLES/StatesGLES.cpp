// The OpenGL ES device's blend, depth, stencil and raster states: interned descriptions, applied by comparing
// with the state GL holds so that only the values that change are sent.
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <iterator>

#ifndef GL_ALPHA_TEST_QCOM
#define GL_ALPHA_TEST_QCOM 0x0BC0
#endif

namespace {

// Indexed directly by the description's compare value, so the order is fixed. Both index 0 and
// index 8 give GL_ALWAYS.
const GLenum kCompareFunctionsGL[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                      GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// Also indexed by raw value: 5 gives GL_SRC_ALPHA and 10 gives GL_ONE_MINUS_SRC_ALPHA.
const GLenum kBlendFactorsGL[] = {GL_ZERO,
                                  GL_ONE,
                                  GL_DST_COLOR,
                                  GL_SRC_COLOR,
                                  GL_ONE_MINUS_DST_COLOR,
                                  GL_SRC_ALPHA,
                                  GL_ONE_MINUS_SRC_COLOR,
                                  GL_DST_ALPHA,
                                  GL_ONE_MINUS_DST_ALPHA,
                                  GL_SRC_ALPHA_SATURATE,
                                  GL_ONE_MINUS_SRC_ALPHA};
const GLenum kStencilOpsGL[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
constexpr GLenum kNoBlendOperation = 0xFFFF;  // operations 5-20 have no OpenGL ES form

GLenum CompareGL(UInt8 function)
{
    // A value past the table's end falls back to a harmless constant instead of reading out of
    // bounds. The two lookups below do the same with GL_ONE and GL_KEEP.
    return function < std::size(kCompareFunctionsGL) ? kCompareFunctionsGL[function] : GL_ALWAYS;
}
GLenum BlendFactorGL(UInt8 factor) { return factor < std::size(kBlendFactorsGL) ? kBlendFactorsGL[factor] : GL_ONE; }
GLenum StencilOpGL(UInt8 op) { return op < std::size(kStencilOpsGL) ? kStencilOpsGL[op] : GL_KEEP; }

GLenum BlendOperationGL(UInt8 operation)
{
    static const GLenum kOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
    // Unlike the other lookups this one reports failure: 5 and above return kNoBlendOperation,
    // which must be tested for and never handed to GL.
    return operation < std::size(kOperations) ? kOperations[operation] : kNoBlendOperation;
}

bool BlendingOn(const GfxBlendStateDesc& desc)
{
    // Compares translated factors, so two raw values that map to the same GL factor count as
    // equal. One times source plus zero times destination, for colour and alpha alike, is a plain
    // overwrite and needs no blending.
    return !(BlendFactorGL(desc.srcBlend) == GL_ONE && BlendFactorGL(desc.dstBlend) == GL_ZERO &&
             BlendFactorGL(desc.srcBlendAlpha) == GL_ONE && BlendFactorGL(desc.dstBlendAlpha) == GL_ZERO);
}

bool IsPlaceholderTarget(const RenderSurfaceBase* surface) { return surface != nullptr && surface->IsPlaceholder(); }

}  // namespace

// ---- Interning ----

template <class Desc, class State>
const State* GfxDeviceGLES::StateMap<Desc, State>::Intern(const Desc& desc)
{
    // Indexing inserts an empty entry for a new description. Equal descriptions therefore share
    // one State, which is what lets the setters compare states by pointer. Each State has its own
    // heap allocation, so its address does not depend on where the map keeps the entry.
    std::unique_ptr<State>& entry = states[desc];
    if (entry == nullptr) {
        entry = std::make_unique<State>();
        entry->sourceState = desc;
    }
    return entry.get();
}

const DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendStateDesc& desc)
{
    return m_BlendStates.Intern(desc);
}

const DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthStateDesc& desc)
{
    GfxDepthStateDesc normalized = desc;
    // Folds every nonzero value to 1, so that descriptions with depthWrite 1 and 2 intern to the
    // same state and SetDepthState sees no difference between them.
    normalized.depthWrite = desc.depthWrite != 0 ? 1 : 0;
    return m_DepthStates.Intern(normalized);
}

const DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilStateDesc& desc)
{
    return m_StencilStates.Intern(desc);
}

const DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterStateDesc& desc)
{
    return m_RasterStates.Intern(desc);
}

void GfxDeviceGLES::CreateDefaultStates()
{
    // Must run before SendDefaultStates, which makes m_DefaultDepthState current, and before
    // SetBlendState, which dereferences m_NoColorWriteBlendState.
    GfxDepthStateDesc depth;
    depth.depthWrite = 0;
    depth.depthFunc = kGfxCompareDisabled;
    m_DefaultDepthState = CreateDepthState(depth);
    GfxBlendStateDesc noColor;
    noColor.renderTargetWriteMask = 0;
    m_NoColorWriteBlendState = CreateBlendState(noColor);
}

// What every state starts from after an invalidation, sent whole: the states below become current.
void GfxDeviceGLES::SendDefaultStates()
{
    // The function sent here does not matter while the test is off: leaving kGfxCompareDisabled
    // makes SetDepthState send the new function along with the enable.
    g_GL.glDepthFunc(GL_NEVER);
    g_GL.glDisable(GL_DEPTH_TEST);
    g_GL.glDepthMask(GL_FALSE);
    m_CurrentDepthState = m_DefaultDepthState;
    m_DepthAtFar = false;
    m_DepthTestSkipped = false;

    g_GL.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g_GL.glDisable(GL_BLEND);
    g_GL.glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    g_GL.glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    if (GetGraphicsCaps().gles.hasAlphaTestQCOM)
        g_GL.glDisable(GL_ALPHA_TEST_QCOM);
    // The default description has to agree with the GL values sent just above, because
    // ApplyBlendState later sends only what differs from it. The stencil and raster defaults below
    // depend on the same agreement.
    m_CurrentBlendState = CreateBlendState(GfxBlendStateDesc());
    // Outside the 0 to 1 range of alpha, so the next ordinary reference value gets past the early
    // return in ApplyBlendState even when the state is unchanged.
    m_AlphaRef = -1.0f;

    g_GL.glDisable(GL_STENCIL_TEST);
    for (GLenum face : {GLenum(GL_FRONT), GLenum(GL_BACK)}) {
        g_GL.glStencilFuncSeparate(face, GL_ALWAYS, 0, 255);
        g_GL.glStencilOpSeparate(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    g_GL.glStencilMask(255);
    m_CurrentStencilState = CreateStencilState(GfxStencilStateDesc());
    // Plays the same part as m_AlphaRef above: a following SetStencilState with a reference of 0
    // or more sends everything, even for the default state.
    m_StencilRef = -1;

    g_GL.glCullFace(GL_BACK);
    g_GL.glEnable(GL_CULL_FACE);
    g_GL.glDisable(GL_POLYGON_OFFSET_FILL);
    m_CurrentRasterState = CreateRasterState(GfxRasterStateDesc());
    // The request is reset too, otherwise a later SetForceCullMode would bring back the state
    // requested before the invalidation.
    m_RequestedRasterState = m_CurrentRasterState;

    g_GL.glDisable(GL_SCISSOR_TEST);
    m_ScissorEnabled = m_GLScissorTest = false;
    // No winding is cached, so this sends it outright from the two flags, which keep their values
    // through an invalidation.
    ApplyFrontFace();

    // A draw that assigns the colour attribute but has no colour data for it (a dynamic batch of meshes
    // without colours: the batch's layout carries no default stream) reads the attribute's constant value.
    // Opaque white, as the default stream gives a single mesh, not GL's own (0, 0, 0, 1).
    g_GL.glVertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
}

// ---- Blending ----

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == nullptr)
        return;
    // The targets come from the pending setup. With no colour targets this is null, which does not
    // count as a placeholder, so the state takes the second branch.
    const RenderSurfaceBase* color0 = m_PendingSetup.colorCount > 0 ? m_PendingSetup.color[0] : nullptr;
    if (IsPlaceholderTarget(color0)) {
        // Nothing to write colour into.
        if (state->sourceState.renderTargetWriteMask != 0) {
            GfxBlendStateDesc desc = state->sourceState;
            desc.renderTargetWriteMask = 0;
            state = CreateBlendState(desc);
        }
    } else if (state->sourceState.renderTargetWriteMask == 0 && state != m_NoColorWriteBlendState) {
        // With colour writes off the blend values have no visible effect, so such states collapse
        // into one per alpha test and switching between them costs no GL calls. The alpha test is
        // kept because it discards fragments, which still decides what reaches depth and stencil.
        GfxBlendStateDesc desc = m_NoColorWriteBlendState->sourceState;
        desc.alphaTest = state->sourceState.alphaTest;
        state = CreateBlendState(desc);
    }
    if (GetGraphicsCaps().gles.dropTrivialAlphaTest && state->sourceState.alphaTest == kGfxCompareGreater &&
        alphaRef <= 0.01f) {
        // A greater-than test against so low a reference rejects only almost transparent
        // fragments: at 0.01, an 8-bit alpha of 2 (about 0.008) would fail and 3 (about 0.012)
        // would pass. On GPUs with this cap the test is switched off and those few fragments are
        // drawn.
        GfxBlendStateDesc desc = state->sourceState;
        desc.alphaTest = kGfxCompareDisabled;
        state = CreateBlendState(desc);
    }
    ApplyBlendState(state, alphaRef);
}

void GfxDeviceGLES::ApplyBlendState(const DeviceBlendState* state, float alphaRef)
{
    // The reference is not part of the interned description, so the pointer alone cannot show that
    // nothing changed.
    if (state == m_CurrentBlendState && alphaRef == m_AlphaRef)
        return;
    const GfxBlendStateDesc& desc = state->sourceState;
    // Refers to the interned state and not to the member, so it stays valid when
    // m_CurrentBlendState is reassigned below.
    const GfxBlendStateDesc& old = m_CurrentBlendState->sourceState;
    const float oldRef = m_AlphaRef;
    m_CurrentBlendState = state;
    m_AlphaRef = alphaRef;

    if (old.renderTargetWriteMask != desc.renderTargetWriteMask) {
        const UInt32 mask = desc.renderTargetWriteMask;
        // Bit 8 is red, 4 green, 2 blue and 1 alpha: a mask of 14 writes colour and leaves alpha
        // untouched.
        g_GL.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    }
    const bool on = BlendingOn(desc);
    const bool wasOn = BlendingOn(old);
    if (!on) {
        if (wasOn)
            g_GL.glDisable(GL_BLEND);
    } else {
        if (!wasOn)
            g_GL.glEnable(GL_BLEND);
        // While blending is off, factors and equations are not sent, so GL may hold values older
        // than those of the old state. Turning blending on therefore sends them all; the
        // comparison with the old state counts only if blending was already on.
        if (!wasOn || BlendFactorGL(old.srcBlend) != BlendFactorGL(desc.srcBlend) ||
            BlendFactorGL(old.dstBlend) != BlendFactorGL(desc.dstBlend) ||
            BlendFactorGL(old.srcBlendAlpha) != BlendFactorGL(desc.srcBlendAlpha) ||
            BlendFactorGL(old.dstBlendAlpha) != BlendFactorGL(desc.dstBlendAlpha))
            g_GL.glBlendFuncSeparate(BlendFactorGL(desc.srcBlend), BlendFactorGL(desc.dstBlend),
                                     BlendFactorGL(desc.srcBlendAlpha), BlendFactorGL(desc.dstBlendAlpha));
        const GLenum color = BlendOperationGL(desc.blendOp);
        const GLenum alpha = BlendOperationGL(desc.blendOpAlpha);
        const bool minMax = color == GL_MIN || color == GL_MAX || alpha == GL_MIN || alpha == GL_MAX;
        // GL keeps the last equation it knows when there is no form for this one.
        const bool sendable =
            color != kNoBlendOperation && alpha != kNoBlendOperation && (GetGraphicsCaps().hasBlendMinMax || !minMax);
        if (sendable &&
            (!wasOn || BlendOperationGL(old.blendOp) != color || BlendOperationGL(old.blendOpAlpha) != alpha))
            g_GL.glBlendEquationSeparate(color, alpha);
    }
    // A change of reference alone also has to be sent, since GL takes the function and the
    // reference in one call.
    if (GetGraphicsCaps().gles.hasAlphaTestQCOM && g_GLExtensions.glAlphaFuncQCOM != nullptr &&
        (old.alphaTest != desc.alphaTest || oldRef != alphaRef)) {
        if (desc.alphaTest != kGfxCompareDisabled) {
            g_GLExtensions.glAlphaFuncQCOM(CompareGL(desc.alphaTest), alphaRef);
            g_GL.glEnable(GL_ALPHA_TEST_QCOM);
        } else {
            g_GL.glDisable(GL_ALPHA_TEST_QCOM);
        }
    }
}

// ---- Depth and stencil ----

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr)
        return;
    // There is no real depth surface behind a placeholder, so depth testing and writing are both
    // turned off whatever was asked for.
    if (IsPlaceholderTarget(m_PendingSetup.depth))
        state = m_DefaultDepthState;
    if (state == m_CurrentDepthState)
        return;
    const GfxDepthStateDesc& desc = state->sourceState;
    const GfxDepthStateDesc& old = m_CurrentDepthState->sourceState;
    m_CurrentDepthState = state;
    if (old.depthFunc != desc.depthFunc) {
        if (desc.depthFunc == kGfxCompareDisabled) {
            g_GL.glDisable(GL_DEPTH_TEST);
            // The flag means that GL's test is off although the current state wants it on. Here
            // the state itself wants it off, and a flag left set would make SkipDepthTestAtFar
            // misjudge GL's state after the next enable.
            m_DepthTestSkipped = false;
        } else {
            // Between two enabled functions only the function is sent. If the test is being
            // skipped at that moment it stays off until SkipDepthTestAtFar runs again.
            if (old.depthFunc == kGfxCompareDisabled)
                g_GL.glEnable(GL_DEPTH_TEST);
            g_GL.glDepthFunc(CompareGL(desc.depthFunc));
        }
    }
    if (old.depthWrite != desc.depthWrite)
        g_GL.glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SkipDepthTestAtFar()
{
    // Against a depth of 1 everywhere, less-or-equal passes every fragment (its depth is clamped to [0, 1]) and
    // always does anyway; with writes off the depth stays as it is, and the stencil sees a passed depth test
    // either way, so the test off draws the same pixels.
    const GfxDepthStateDesc& desc = m_CurrentDepthState->sourceState;
    // Judges the current depth state, so it has to run after SetDepthState and before the draw.
    // For example, a less-or-equal state without writes is skipped while m_DepthAtFar holds; once
    // that is cleared, the next call enables the test again.
    const bool skip = m_DepthAtFar && desc.depthWrite == 0 &&
                      (desc.depthFunc == kGfxCompareLessEqual || desc.depthFunc == kGfxCompareAlways);
    // The second condition keeps a state whose own function is disabled from having its test
    // turned on here.
    if (skip == m_DepthTestSkipped || (!skip && desc.depthFunc == kGfxCompareDisabled))
        return;
    if (skip)
        g_GL.glDisable(GL_DEPTH_TEST);
    else
        g_GL.glEnable(GL_DEPTH_TEST);
    m_DepthTestSkipped = skip;
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, SInt32 stencilRef)
{
    if (state == nullptr || (state == m_CurrentStencilState && stencilRef == m_StencilRef))
        return;
    m_CurrentStencilState = state;
    m_StencilRef = stencilRef;
    // Unlike the other states this one is sent whole on any change, even while the test is
    // disabled, so no comparison with the old description is needed.
    const GfxStencilStateDesc& desc = state->sourceState;
    if (desc.stencilEnable)
        g_GL.glEnable(GL_STENCIL_TEST);
    else
        g_GL.glDisable(GL_STENCIL_TEST);
    if (GetGraphicsCaps().hasStencil) {
        g_GL.glStencilFuncSeparate(GL_FRONT, CompareGL(desc.stencilFuncFront), stencilRef, desc.readMask);
        g_GL.glStencilOpSeparate(GL_FRONT, StencilOpGL(desc.stencilFailOpFront), StencilOpGL(desc.stencilZFailOpFront),
                                 StencilOpGL(desc.stencilPassOpFront));
        g_GL.glStencilFuncSeparate(GL_BACK, CompareGL(desc.stencilFuncBack), stencilRef, desc.readMask);
        g_GL.glStencilOpSeparate(GL_BACK, StencilOpGL(desc.stencilFailOpBack), StencilOpGL(desc.stencilZFailOpBack),
                                 StencilOpGL(desc.stencilPassOpBack));
    } else {
        // Without the capability both faces take the front values, and the back ones in the
        // description are ignored.
        g_GL.glStencilFunc(CompareGL(desc.stencilFuncFront), stencilRef, desc.readMask);
        g_GL.glStencilOp(StencilOpGL(desc.stencilFailOpFront), StencilOpGL(desc.stencilZFailOpFront),
                         StencilOpGL(desc.stencilPassOpFront));
    }
    g_GL.glStencilMask(desc.writeMask);
}

// ---- Culling, depth bias and front face ----

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    // Null means applying the last request again, which picks up a changed bias or forced cull
    // mode.
    if (state == nullptr)
        state = m_RequestedRasterState;
    if (state == nullptr)
        return;
    // Keeps the request as it came, without the adjustments below, so they never pile up: a state
    // bias of 1 with m_DepthBias 2 applies 3, and applying it again starts from 1 and gives 3, not
    // 5.
    m_RequestedRasterState = state;
    const DeviceRasterState* applied = state;
    if (m_DepthBias != 0.0f || m_SlopeDepthBias != 0.0f) {
        GfxRasterStateDesc desc = applied->sourceState;
        // The sum is cut to a whole number toward zero: 1 plus 0.5 stays 1. The slope bias remains
        // a float.
        desc.depthBias = SInt32(float(desc.depthBias) + m_DepthBias);
        desc.slopeScaledDepthBias += m_SlopeDepthBias;
        applied = CreateRasterState(desc);
    }
    // kCullUnknown stands for no override. The forced mode replaces only the culling and keeps the
    // bias already added.
    if (m_ForcedCullMode != kCullUnknown) {
        GfxRasterStateDesc desc = applied->sourceState;
        desc.cullMode = m_ForcedCullMode;
        applied = CreateRasterState(desc);
    }
    ApplyRasterState(applied);
}

void GfxDeviceGLES::ApplyRasterState(const DeviceRasterState* state)
{
    if (state == m_CurrentRasterState)
        return;
    const GfxRasterStateDesc& desc = state->sourceState;
    const GfxRasterStateDesc& old = m_CurrentRasterState->sourceState;
    m_CurrentRasterState = state;
    if (old.cullMode != desc.cullMode) {
        if (desc.cullMode == kCullBack || desc.cullMode == kCullFront) {
            g_GL.glCullFace(desc.cullMode == kCullBack ? GL_BACK : GL_FRONT);
            // Going from back to front culling changes just the face; the enable is needed only
            // when culling was off.
            if (old.cullMode != kCullBack && old.cullMode != kCullFront)
                g_GL.glEnable(GL_CULL_FACE);
        } else {
            g_GL.glDisable(GL_CULL_FACE);
        }
    }
    if (old.depthBias != desc.depthBias || old.slopeScaledDepthBias != desc.slopeScaledDepthBias) {
        if (desc.depthBias != 0 || desc.slopeScaledDepthBias != 0.0f) {
            // GL takes the slope factor first and the constant units second.
            g_GL.glPolygonOffset(desc.slopeScaledDepthBias, float(desc.depthBias));
            g_GL.glEnable(GL_POLYGON_OFFSET_FILL);
        } else {
            g_GL.glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
}

void GfxDeviceGLES::SetForceCullMode(GfxCullMode mode)
{
    if (mode == m_ForcedCullMode)
        return;
    m_ForcedCullMode = mode;
    // If nothing has been requested yet this does nothing, and the stored mode takes effect with
    // the first SetRasterState.
    SetRasterState(m_RequestedRasterState);
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enable)
{
    if (enable == m_UserBackfaceMode)
        return;
    m_UserBackfaceMode = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetOddNegativeScale(bool oddNegativeScale)
{
    if (oddNegativeScale == m_OddNegativeScale)
        return;
    // Stored before the call because ApplyFrontFace reads both flags. They cancel out: a mirrored
    // transform in back-face mode gives GL_CW, the same as with neither set.
    m_OddNegativeScale = oddNegativeScale;
    ApplyFrontFace();
}

// The engine's front faces wind clockwise; a mirroring transform or the user's back-face mode turns them.
void GfxDeviceGLES::ApplyFrontFace() { g_GL.glFrontFace(m_UserBackfaceMode == m_OddNegativeScale ? GL_CW : GL_CCW); }
