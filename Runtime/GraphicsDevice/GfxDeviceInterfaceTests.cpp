/*
 * Pins down the device interface and its default behaviour: the position of the virtual functions
 * in the table, and what the base class does where a backend supplies nothing of its own. The
 * tests call a recording device and look at the names it logs in calls, at captured log text, or
 * at values read back. Some of the state lies outside the device: the capabilities, the installed
 * device and the plugin registry are global, so the tests that change them put them back before
 * they end.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TestSupport/RecordingGfxDevice.h"
#include "Runtime/Player/NativePluginRegistry.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The slot of a virtual member function: under the Itanium C++ ABI a pointer to one holds 1 + its byte offset
// in the virtual table.
template <class Function>
size_t SlotOf(Function function)
{
    struct {
        // The two words of a member function pointer in ABI order. The second adjusts the this
        // pointer and plays no part in the slot, but it has to be here for the sizes to match.
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } raw;
    static_assert(sizeof(function) == sizeof(raw), "an Itanium member function pointer");
    // Copying the bytes is the way to look inside, because the language offers no cast from a
    // member function pointer to an integer.
    std::memcpy(&raw, &function, sizeof(raw));
    return (raw.pointer - 1) / sizeof(void*);
}

// One row of the table: the slot found in the compiled class beside the slot it must have. The
// name is kept only to label a failure.
struct Slot {
    const char* name;
    size_t actual;
    size_t expected;
};
// Writes the function name once and uses it both as text and as a member pointer. The name must
// not be overloaded in the class, or the template argument of SlotOf could not be deduced.
#define SLOT(Class, name, index)           \
    {                                      \
#name, SlotOf(&Class::name), index \
    }

// A threaded front forwards every operation by position: the order is the contract.
TEST(GfxDeviceInterface, OperationsSitInTheirSlots)
{
    // The rows run from 2 to 205 without a gap. A virtual function inserted in the middle of the
    // class moves all those behind it by one, so a single insertion shows up as a long run of
    // failures whose first name marks the spot. The last four rows belong to the derived
    // GfxThreadableDevice, whose new virtual functions follow the 201 slots and more of its base,
    // so adding one to GfxDevice shifts them too.
    const Slot kSlots[] = {
        SLOT(GfxDevice, InvalidateState, 2),
        SLOT(GfxDevice, BeforePluginRender, 3),
        SLOT(GfxDevice, AfterPluginRender, 4),
        SLOT(GfxDevice, SetStoredModeValue, 5),
        SLOT(GfxDevice, Clear, 6),
        SLOT(GfxDevice, SetInvertProjectionMatrix, 7),
        SLOT(GfxDevice, CreateBlendState, 8),
        SLOT(GfxDevice, CreateDepthState, 9),
        SLOT(GfxDevice, CreateStencilState, 10),
        SLOT(GfxDevice, CreateRasterState, 11),
        SLOT(GfxDevice, RecordSetBlendState, 12),
        SLOT(GfxDevice, SetBlendState, 13),
        SLOT(GfxDevice, SetRasterState, 14),
        SLOT(GfxDevice, SetDepthState, 15),
        SLOT(GfxDevice, SetStencilState, 16),
        SLOT(GfxDevice, SetStencilRefBits, 17),
        SLOT(GfxDevice, SetSRGBWrite, 18),
        SLOT(GfxDevice, GetSRGBWrite, 19),
        SLOT(GfxDevice, SetUserBackfaceMode, 20),
        SLOT(GfxDevice, SetForceCullMode, 21),
        SLOT(GfxDevice, SetWireframe, 22),
        SLOT(GfxDevice, GetWireframe, 23),
        SLOT(GfxDevice, SetWorldMatrixAndType, 24),
        SLOT(GfxDevice, SetWorldMatrix, 25),
        SLOT(GfxDevice, SetViewMatrix, 26),
        SLOT(GfxDevice, SetProjectionMatrix, 27),
        SLOT(GfxDevice, GetWorldViewMatrix, 28),
        SLOT(GfxDevice, GetWorldMatrix, 29),
        SLOT(GfxDevice, GetViewMatrix, 30),
        SLOT(GfxDevice, GetProjectionMatrix, 31),
        SLOT(GfxDevice, GetDeviceProjectionMatrix, 32),
        SLOT(GfxDevice, SetLODFade, 33),
        SLOT(GfxDevice, SetScaleOffsetVector, 34),
        SLOT(GfxDevice, SetOddNegativeScale, 35),
        SLOT(GfxDevice, SetFixedFunctionLighting, 36),
        SLOT(GfxDevice, RecordSetMaterial, 37),
        SLOT(GfxDevice, SetMaterial, 38),
        SLOT(GfxDevice, RecordSetColor, 39),
        SLOT(GfxDevice, SetColor, 40),
        SLOT(GfxDevice, RecordEnableFog, 41),
        SLOT(GfxDevice, EnableFog, 42),
        SLOT(GfxDevice, DisableFog, 43),
        SLOT(GfxDevice, SetViewport, 44),
        SLOT(GfxDevice, GetViewport, 45),
        SLOT(GfxDevice, SetScissorRect, 46),
        SLOT(GfxDevice, DisableScissor, 47),
        SLOT(GfxDevice, IsScissorEnabled, 48),
        SLOT(GfxDevice, GetScissorRect, 49),
        SLOT(GfxDevice, CreateTextureCombiners, 50),
        SLOT(GfxDevice, DeleteTextureCombiners, 51),
        SLOT(GfxDevice, SetTextureCombiners, 52),
        SLOT(GfxDevice, SetTexture, 53),
        SLOT(GfxDevice, SetTextureParams, 54),
        SLOT(GfxDevice, SetMaterialProperties, 55),
        SLOT(GfxDevice, CreateGpuProgram, 56),
        SLOT(GfxDevice, SetShadersMainThread, 57),
        SLOT(GfxDevice, IsShaderActive, 58),
        SLOT(GfxDevice, DestroySubProgram, 59),
        SLOT(GfxDevice, DestroyGpuProgramParameters, 60),
        SLOT(GfxDevice, CreateConstantBuffer, 61),
        SLOT(GfxDevice, DisableLights, 62),
        SLOT(GfxDevice, SetLight, 63),
        SLOT(GfxDevice, SetAmbient, 64),
        SLOT(GfxDevice, CreateIndexBuffer, 65),
        SLOT(GfxDevice, UpdateIndexBuffer, 66),
        SLOT(GfxDevice, BeginIndexBufferWrite, 67),
        SLOT(GfxDevice, EndIndexBufferWrite, 68),
        SLOT(GfxDevice, DeleteIndexBuffer, 69),
        SLOT(GfxDevice, CreateVertexBuffer, 70),
        SLOT(GfxDevice, UpdateVertexBuffer, 71),
        SLOT(GfxDevice, BeginVertexBufferWrite, 72),
        SLOT(GfxDevice, EndVertexBufferWrite, 73),
        SLOT(GfxDevice, DeleteVertexBuffer, 74),
        SLOT(GfxDevice, GetVertexDeclaration, 75),
        SLOT(GfxDevice, DrawBuffers, 76),
        SLOT(GfxDevice, DrawCustomIndexed, 77),
        SLOT(GfxDevice, ExecuteAsync, 78),
        SLOT(GfxDevice, FinishAsyncJob, 79),
        SLOT(GfxDevice, FinishAllAsyncJobs, 80),
        SLOT(GfxDevice, AddBatchingStats, 81),
        SLOT(GfxDevice, BeginDynamicBatching, 82),
        SLOT(GfxDevice, DynamicBatchMesh, 83),
        SLOT(GfxDevice, EndDynamicBatching, 84),
        SLOT(GfxDevice, DynamicBatchBillboards, 85),
        SLOT(GfxDevice, DynamicBatchSprite, 86),
        SLOT(GfxDevice, AddStaticBatchingStats, 87),
        SLOT(GfxDevice, IncrementStatCounter, 88),
        SLOT(GfxDevice, ReleaseSharedMeshData, 89),
        SLOT(GfxDevice, ReleaseSharedTextureData, 90),
        SLOT(GfxDevice, CreateGPUSkinPoseBuffer, 91),
        SLOT(GfxDevice, DeleteGPUSkinPoseBuffer, 92),
        SLOT(GfxDevice, UpdateSkinPoseBuffer, 93),
        SLOT(GfxDevice, SkinOnGPU, 94),
        SLOT(GfxDevice, CreateColorRenderSurface, 95),
        SLOT(GfxDevice, CreateDepthRenderSurface, 96),
        SLOT(GfxDevice, DestroyRenderSurface, 97),
        SLOT(GfxDevice, SetRenderTargets, 98),
        SLOT(GfxDevice, ResolveColorSurface, 99),
        SLOT(GfxDevice, DiscardContents, 100),
        SLOT(GfxDevice, RenderTargetHint, 101),
        SLOT(GfxDevice, RenderSurfaceHint, 102),
        SLOT(GfxDevice, ResolveDepthIntoTexture, 103),
        SLOT(GfxDevice, GetActiveRenderColorSurface, 104),
        SLOT(GfxDevice, GetActiveRenderDepthSurface, 105),
        SLOT(GfxDevice, GetActiveRenderTargetCount, 106),
        SLOT(GfxDevice, GetBackBufferColorSurface, 107),
        SLOT(GfxDevice, GetBackBufferDepthSurface, 108),
        SLOT(GfxDevice, SetBackBufferColorSurface, 109),
        SLOT(GfxDevice, SetBackBufferDepthSurface, 110),
        SLOT(GfxDevice, IsRenderTargetSizeSupported, 111),
        SLOT(GfxDevice, SetRenderSurfaceFlags, 112),
        SLOT(GfxDevice, AllocateTextureID, 113),
        SLOT(GfxDevice, FreeTextureID, 114),
        SLOT(GfxDevice, RegisterNativeTexture, 115),
        SLOT(GfxDevice, UnregisterNativeTexture, 116),
        SLOT(GfxDevice, UploadTexture2D, 117),
        SLOT(GfxDevice, UploadTextureSubData2D, 118),
        SLOT(GfxDevice, UploadTextureCube, 119),
        SLOT(GfxDevice, UploadTexture3D, 120),
        SLOT(GfxDevice, DeleteTexture, 121),
        SLOT(GfxDevice, QueryTextureValue, 122),
        SLOT(GfxDevice, UploadTextureData, 123),
        SLOT(GfxDevice, IsValidForRendering, 124),
        SLOT(GfxDevice, BeginFrame, 125),
        SLOT(GfxDevice, EndFrame, 126),
        SLOT(GfxDevice, PresentFrame, 127),
        SLOT(GfxDevice, PresentFrameWithCount, 128),
        SLOT(GfxDevice, IsValidState, 129),
        SLOT(GfxDevice, HandleInvalidState, 130),
        SLOT(GfxDevice, ResetDynamicResources, 131),
        SLOT(GfxDevice, FinishRendering, 132),
        SLOT(GfxDevice, InsertCPUFence, 133),
        SLOT(GfxDevice, GetNextCPUFence, 134),
        SLOT(GfxDevice, WaitOnCPUFence, 135),
        SLOT(GfxDevice, AcquireContext, 136),
        SLOT(GfxDevice, ReleaseContext, 137),
        SLOT(GfxDevice, DrawImmediateShape, 138),
        SLOT(GfxDevice, ImmediateVertex, 139),
        SLOT(GfxDevice, ImmediateNormal, 140),
        SLOT(GfxDevice, ImmediateColor, 141),
        SLOT(GfxDevice, ImmediateTexCoordAll, 142),
        SLOT(GfxDevice, ImmediateTexCoord, 143),
        SLOT(GfxDevice, ImmediateBegin, 144),
        SLOT(GfxDevice, ImmediateEnd, 145),
        SLOT(GfxDevice, CaptureScreenshot, 146),
        SLOT(GfxDevice, ReadbackImage, 147),
        SLOT(GfxDevice, GrabIntoRenderTexture, 148),
        SLOT(GfxDevice, BeforeDrawCall, 149),
        SLOT(GfxDevice, Reserved150, 150),
        SLOT(GfxDevice, Reserved151, 151),
        SLOT(GfxDevice, ResetFrameStats, 152),
        SLOT(GfxDevice, BeginFrameStats, 153),
        SLOT(GfxDevice, EndFrameStats, 154),
        SLOT(GfxDevice, SaveStats, 155),
        SLOT(GfxDevice, RestoreStats, 156),
        SLOT(GfxDevice, CollectWorkerStats, 157),
        SLOT(GfxDevice, SetDepthBias, 158),
        SLOT(GfxDevice, SetTextureName, 159),
        SLOT(GfxDevice, SetRenderSurfaceName, 160),
        SLOT(GfxDevice, SetVertexBufferName, 161),
        SLOT(GfxDevice, SetIndexBufferName, 162),
        SLOT(GfxDevice, SetGpuProgramName, 163),
        SLOT(GfxDevice, GetCurrentTargetWidth, 164),
        SLOT(GfxDevice, GetCurrentTargetHeight, 165),
        SLOT(GfxDevice, Reserved166, 166),
        SLOT(GfxDevice, Reserved167, 167),
        SLOT(GfxDevice, CalculateDeviceProjectionMatrix, 168),
        SLOT(GfxDevice, ReleaseResourcesForLostContext, 169),
        SLOT(GfxDevice, GetDefaultRTFormat, 170),
        SLOT(GfxDevice, GetDefaultHDRRTFormat, 171),
        SLOT(GfxDevice, GetNativeDevicePointer, 172),
        SLOT(GfxDevice, GetNativeTexturePointer, 173),
        SLOT(GfxDevice, GetRegisteredNativeTexture, 174),
        SLOT(GfxDevice, IssuePluginEvent, 175),
        SLOT(GfxDevice, CreateComputeBufferID, 176),
        SLOT(GfxDevice, FreeComputeBufferID, 177),
        SLOT(GfxDevice, SetComputeBufferData, 178),
        SLOT(GfxDevice, Reserved179, 179),
        SLOT(GfxDevice, CopyComputeBufferCount, 180),
        SLOT(GfxDevice, Reserved181, 181),
        SLOT(GfxDevice, SetRandomWriteTargetBuffer, 182),
        SLOT(GfxDevice, ClearRandomWriteTargets, 183),
        SLOT(GfxDevice, Reserved184, 184),
        SLOT(GfxDevice, Reserved185, 185),
        SLOT(GfxDevice, Reserved186, 186),
        SLOT(GfxDevice, Reserved187, 187),
        SLOT(GfxDevice, CreateComputeBuffer, 188),
        SLOT(GfxDevice, DestroyComputeBuffer, 189),
        SLOT(GfxDevice, Reserved190, 190),
        SLOT(GfxDevice, Reserved191, 191),
        SLOT(GfxDevice, Reserved192, 192),
        SLOT(GfxDevice, Reserved193, 193),
        SLOT(GfxDevice, DrawProcedural, 194),
        SLOT(GfxDevice, DrawProceduralIndirect, 195),
        SLOT(GfxDevice, SetStereoTarget, 196),
        SLOT(GfxDevice, Reserved197, 197),
        SLOT(GfxDevice, Reserved198, 198),
        SLOT(GfxDevice, Reserved199, 199),
        SLOT(GfxDevice, Reserved200, 200),
        SLOT(GfxDevice, CreateDynamicVBO, 201),
        SLOT(GfxThreadableDevice, OnCreatedBehindFront, 202),
        SLOT(GfxThreadableDevice, IsCombinerSupported, 203),
        SLOT(GfxThreadableDevice, SetTextureCombinersThreadable, 204),
        SLOT(GfxThreadableDevice, SetShadersThreadable, 205),
    };
    // The loop can only check rows that are present, so this catches a row that was dropped: slots
    // 2 to 205 are 204 rows, and slots 0 and 1 are taken by the destructor.
    EXPECT_EQ(std::size(kSlots), 204u);  // and the destructor's two
    // EXPECT carries on after a mismatch, so one run lists all the displaced functions.
    for (const Slot& slot : kSlots)
        EXPECT_EQ(slot.actual, slot.expected) << slot.name;
}

// Supplies an argument for parameters taken by reference, which cannot be null. The storage is
// static so that the reference stays valid after the return; its content is zero and does not
// matter to the tests, which only check that the calls are logged.
const Tessary::FloatVal& AnyFloatVal()
{
    static const UInt8 bytes[64] = {};
    return *reinterpret_cast<const Tessary::FloatVal*>(bytes);
}
// The same device as AnyFloatVal, for vector arguments. Repeated calls return the same object, so
// several parameters of one call may refer to it at once.
const Tessary::VectorVal& AnyVectorVal()
{
    static const UInt8 bytes[64] = {};
    return *reinterpret_cast<const Tessary::VectorVal*>(bytes);
}

TEST(GfxDeviceInterface, RecordingVariantsAndTheMainThreadBindingOnlyLog)
{
    RecordingGfxDevice device;
    LogCapture capture;
    // These four calls are the recording variants, and each must leave one line in the log, which
    // gives the count of 4 below.
    device.RecordSetBlendState(nullptr, AnyFloatVal(), nullptr);
    device.RecordSetMaterial(AnyVectorVal(), AnyVectorVal(), AnyVectorVal(), AnyVectorVal(), AnyFloatVal(), nullptr);
    device.RecordSetColor(AnyVectorVal(), nullptr);
    device.RecordEnableFog(1, AnyFloatVal(), AnyFloatVal(), AnyFloatVal(), AnyVectorVal(), nullptr);
    // One null entry per shader type: the call has to be refused before a program would matter.
    Tessary::SubProgram* programs[kShaderTypeCount] = {};
    device.SetShadersMainThread(programs, nullptr);
    // Stop ends the capture and hands over the text, so it comes after the last call that should
    // log and before the counting.
    const std::string log = capture.Stop();
    EXPECT_EQ(LogCapture::CountOccurrences(log, "GfxDevice does not support recording"), 4);
    EXPECT_EQ(LogCapture::CountOccurrences(log,
                                           "Don't call SetShadersMainThread on threadable device! Use "
                                           "GraphicsHelper instead"),
              1);
    // Logging is all that happened: none of these calls reached an operation that the recording
    // device notes down.
    EXPECT_TRUE(device.calls.empty());
}

TEST(GfxDeviceInterface, InvalidateStateForgetsTheOverridesAndTheFog)
{
    RecordingGfxDevice device;
    // Both overrides are given a value first, so that the forced cull mode read back below proves
    // a reset rather than an untouched default.
    device.SetForceCullMode(kCullFront);
    device.SetUserBackfaceMode(true);
    device.InvalidateState();
    EXPECT_EQ(device.GetForcedCullMode(), kCullUnknown);
    const GfxFogParams& fog = device.GetCachedFog();
    // After invalidation the cached fog holds -1 throughout the fields read here, the mode as well
    // as the floats; for the colour the first and last components are sampled.
    EXPECT_EQ(fog.mode, -1);
    for (float value : {fog.color[0], fog.color[3], fog.start, fog.end, fog.density})
        EXPECT_EQ(value, -1.0f);
}

TEST(GfxDeviceInterface, WorldMatrixAndTypeSetsTheMirroring)
{
    RecordingGfxDevice device;
    Matrix4x4f matrix;
    // A negative scale on a single axis mirrors the geometry and so reverses triangle winding,
    // which is the case the transform flag describes.
    matrix.SetScale(Vector3f(-1, 1, 1));
    device.SetWorldMatrixAndType(matrix, kTransformOddNegativeScale);
    // The combined call is made of two separate ones, matrix first and mirroring second. The
    // comparison is exact, so an extra or swapped call fails it.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"SetWorldMatrix", "SetOddNegativeScale"}));
    EXPECT_TRUE(device.oddNegativeScale);
    // Element 0 of the matrix is the x scale, so -1 shows that the matrix itself was stored.
    EXPECT_EQ(device.GetWorldMatrix()[0], -1.0f);
    // All bits but the mirroring one are set. The flag must therefore be tested as a single bit: a
    // check for any non-zero type would wrongly keep the mirroring on. The call must also clear
    // the value left by the previous one.
    device.SetWorldMatrixAndType(matrix, ~kTransformOddNegativeScale);
    EXPECT_FALSE(device.oddNegativeScale);
}

// Counts destructions in an integer owned by the test. The count lives outside the object because
// it is read after the object is gone, and it must outlive the object since only a reference is
// held.
struct CountedParameters : GpuProgramParameters {
    explicit CountedParameters(int& deleted) : m_Deleted(deleted) {}
    ~CountedParameters() override { ++m_Deleted; }
    int& m_Deleted;
};

TEST(GfxDeviceInterface, ParametersAreDeletedThroughTheirDestructor)
{
    RecordingGfxDevice device;
    int deleted = 0;
    // Null is accepted and changes nothing, so the count of 1 below comes from the next call
    // alone.
    device.DestroyGpuProgramParameters(nullptr);
    // The device takes ownership and deletes the object, which is why it is allocated with new and
    // not deleted here. The count rises only if deletion goes through the virtual destructor of
    // the base.
    device.DestroyGpuProgramParameters(new CountedParameters(deleted));
    EXPECT_EQ(deleted, 1);
}

TEST(GfxDeviceInterface, NativeTextureRegistry)
{
    RecordingGfxDevice device;
    const TextureID first = device.AllocateTextureID();
    const TextureID second = device.AllocateTextureID();
    EXPECT_GT(first, 0);
    // Identifiers are handed out one after another and start above 0.
    EXPECT_EQ(second, first + 1);
    // Allocating an identifier registers nothing; a lookup without an entry gives 0.
    EXPECT_EQ(device.GetRegisteredNativeTexture(first), 0);
    device.RegisterNativeTexture(first, 11);
    device.RegisterNativeTexture(first, 12);  // the last handle wins
    EXPECT_EQ(device.GetRegisteredNativeTexture(first), 12);
    // The free function takes no device and still finds the entry, so both lookups read the same
    // table.
    EXPECT_EQ(GetGfxRegisteredNativeTexture(first), 12);
    // Enough entries to make the table grow and shrink again.
    for (TextureID id = 1000; id < 1100; ++id)
        device.RegisterNativeTexture(id, id * 2);
    // Removing the hundred entries must not disturb the one registered before them. Identifier
    // 1050 held 2100 and now gives 0, while first still gives 12.
    for (TextureID id = 1000; id < 1100; ++id)
        device.UnregisterNativeTexture(id);
    EXPECT_EQ(device.GetRegisteredNativeTexture(1050), 0);
    EXPECT_EQ(device.GetRegisteredNativeTexture(first), 12);
    // Removal brings the lookup back to 0, the same answer as before the first registration.
    device.UnregisterNativeTexture(first);
    EXPECT_EQ(device.GetRegisteredNativeTexture(first), 0);
    const ComputeBufferID compute = device.CreateComputeBufferID();
    // Compute buffers have consecutive identifiers as well; only the step of 1 is checked, not the
    // starting value.
    EXPECT_EQ(device.CreateComputeBufferID(), compute + 1);
}

TEST(GfxDeviceInterface, RenderTargetSizesUpToTheCapability)
{
    RecordingGfxDevice device;
    GraphicsCaps& caps = GetGraphicsCaps();
    // The limit is global, so it is saved here and written back at the end. The checks between are
    // EXPECTs, which do not leave the test when they fail, so the restoring line is still reached.
    const SInt32 saved = caps.maxRenderTextureSize;
    caps.maxRenderTextureSize = 2048;
    // The limit is inclusive and applies to width and height separately: 2048 by 2048 passes,
    // while 2049 in either direction fails even when the other side is only 16.
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(2048, 2048, kRTFormatARGB32, kDepthFormat24));
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(1, 2048, kRTFormatARGB32, kDepthFormatNone));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(2049, 16, kRTFormatARGB32, kDepthFormatNone));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(16, 2049, kRTFormatARGB32, kDepthFormatNone));
    caps.maxRenderTextureSize = saved;
}

TEST(GfxDeviceInterface, DefaultsOfADeviceThatRunsItsOwnCommands)
{
    RecordingGfxDevice device;
    // Without a second thread to wait for, fences are not counted: inserting one and asking for
    // the next both give 0.
    EXPECT_EQ(device.InsertCPUFence(), 0u);
    EXPECT_EQ(device.GetNextCPUFence(), 0u);
    // No such fence was ever handed out, so a device that really waited for it would hang the test
    // here.
    device.WaitOnCPUFence(12345);  // returns at once
    const GfxTextureValue value = device.QueryTextureValue(1, 0, 0, 0, 0, 0);
    // The default answer to a texture query is the pair 1, 1.
    EXPECT_EQ(value.first, 1);
    EXPECT_EQ(value.second, 1);
    EXPECT_TRUE(device.Reserved197());
    EXPECT_EQ(device.Reserved184(), 0);
    EXPECT_EQ(device.Reserved198(), 0);
    EXPECT_EQ(device.GetDefaultRTFormat(), kRTFormatARGB32);
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), kRTFormatARGBHalf);
    EXPECT_TRUE(device.HandleInvalidState());
    // The combiner handle is an arbitrary value and is never used as a pointer here; the default
    // accepts it.
    EXPECT_TRUE(device.IsCombinerSupported(0x1234));
    EXPECT_EQ(device.GetNativeDevicePointer(), nullptr);
    // A static function, so the budget is the same for all devices: 48 * 1024 bytes.
    EXPECT_EQ(GfxDevice::GetDynamicBatchByteBudget(), 49152);
    device.PresentFrameWithCount(nullptr);
    // Presenting with a count falls back to the plain present. As the list holds this one entry,
    // none of the earlier calls in the test recorded anything either.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"PresentFrame"}));
}

// Receives the event numbers from the plugin callback. It sits at namespace scope because the
// callback is a lambda without captures and can reach no local variable of the test.
std::vector<int32_t> s_PluginEvents;

TEST(GfxDeviceInterface, PluginEventsAreBracketedPerPlugin)
{
    s_PluginEvents.clear();  // a repeated run starts with none
    // The registry has to exist before plugins can be registered; it is destroyed again below so
    // that the next test starts without these records.
    CreateNativePluginRegistry();
    RecordingGfxDevice device;
    NativePluginRecord withEvent = {};
    withEvent.renderEvent = [](int32_t id) { s_PluginEvents.push_back(id); };
    const NativePluginRecord withoutEvent = {};
    ASSERT_TRUE(RegisterNativePlugin(withEvent));
    // A plugin without a render callback sits between two that have one, to show that it is
    // skipped without ending the walk through the registry. Registering the same record twice
    // counts as two plugins.
    ASSERT_TRUE(RegisterNativePlugin(withoutEvent));
    ASSERT_TRUE(RegisterNativePlugin(withEvent));

    device.IssuePluginEvent(7);  // no device installed: nothing
    EXPECT_TRUE(s_PluginEvents.empty());
    // The event goes out only while a device is installed. The pointer refers to a local object,
    // so it is taken out again before the test returns.
    SetGfxDevice(&device);
    device.IssuePluginEvent(7);
    SetGfxDevice(nullptr);
    DestroyNativePluginRegistry();
    // One event reaches both plugins that have a callback, hence 7 twice.
    EXPECT_EQ(s_PluginEvents, (std::vector<int32_t>{7, 7}));
    // Each callback has its own before and after pair, not one pair around them all. There are two
    // pairs for three plugins, so the one without a callback gets none.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"BeforePluginRender", "AfterPluginRender", "BeforePluginRender",
                                                      "AfterPluginRender"}));
}

}  // namespace
