/*
 * Runs the display bridges against a fake graphics device and checks which device calls they make,
 * with what arguments and in what order. The fixture installs hook tables whose lambdas write to a
 * shared record; a test calls a bridge, then compares that record with what it expects. A surface
 * handle here is a heap record behind a cast pointer, so each one a test makes is either freed
 * through the device's free hook or handed to the fixture, not both. The fixture selects an OpenGL
 * ES API; the Metal test switches the API and adds Metal entries.
 */
#include "Runtime/Platform/iOS/SurfaceBridges.h"

#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/PlatformCameraHooks.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformLayerHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Platform/iOS/ScreenManagerIPhone.h"
#include "Runtime/Player/Screenshot.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// A device that keeps handles as plain records and writes down what it is asked.
struct Record {
    bool color = false;
    // 0 means no texture ID, as for a surface backed by a renderbuffer.
    SInt32 textureID = 0;
    UInt32 renderbuffer = 0;
    UInt32 format = 0;
    RenderSurfaceDesc desc = {};
    bool placeholder = false;
};
// What the fake device was asked, in call order, plus the state its answers come from. Not every
// hook logs: texture registration for a surface and the size query leave no line in calls.
struct Recording {
    std::vector<std::string> calls;
    std::map<SInt32, UInt32> textures;
    // Incremented before use, so the first ID given out is 1 and 0 keeps meaning none.
    SInt32 nextID = 0;
    int frees = 0;
    // Values unlike any size the tests pass, so a restored window can be told from one a bridge
    // computed.
    float windowRect[4] = {5, 6, 7, 8};
    std::vector<std::vector<float>> windowRects;
    RenderSurfaceBase* backColor = nullptr;
};
// The hooks are lambdas without captures, so they can reach the running test's record only through
// this pointer.
Recording* s_Rec = nullptr;

// The cast only relabels the pointer: code that read RenderSurfaceBase members through such a
// handle would be reading a Record's bytes.
Record* R(RenderSurfaceBase* handle) { return reinterpret_cast<Record*>(handle); }
RenderSurfaceBase* H(Record* record) { return reinterpret_cast<RenderSurfaceBase*>(record); }

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the tables go in, because nearly every hook dereferences it.
        s_Rec = &m_Rec;
        SetPlatformGfxDeviceHooks({
            .initRenderSurfaceGLES =
                [](RenderSurfaceBase* handle, bool color, SInt32 dimension, SInt32 textureID, UInt32 renderbuffer,
                   UInt32 format, UInt32 flags, const RenderSurfaceDesc& desc) {
                    s_Rec->calls.push_back("init");
                    // An existing handle is overwritten in place, so its address survives a
                    // rebuild. The texture ID survives only because the caller passes it in again.
                    Record* record = handle != nullptr ? R(handle) : new Record();
                    *record = Record{color, textureID, renderbuffer, format, desc, false};
                    return H(record);
                },
            .registerSurfaceTextureGLES =
                [](RenderSurfaceBase* handle, UInt32 glTexture) {
                    // Texture 11 without a handle gets ID 1 and textures[1] = 11; texture 12 with
                    // that handle keeps ID 1 and changes the entry to 12. No handle and texture 0
                    // stays at ID 0 and adds no entry.
                    SInt32 id = handle != nullptr ? R(handle)->textureID : 0;
                    if (id == 0 && glTexture != 0)
                        id = ++s_Rec->nextID;
                    if (id != 0)
                        s_Rec->textures[id] = glTexture;
                    return id;
                },
            .newPlaceholderSurfaceGLES =
                [](bool color, const RenderSurfaceDesc& desc) {
                    s_Rec->calls.push_back("placeholder");
                    return H(new Record{color, 0, 0, 0, desc, true});
                },
            .resetToPlaceholderGLES =
                [](RenderSurfaceBase* handle, bool color, const RenderSurfaceDesc& desc) {
                    s_Rec->calls.push_back("reset");
                    *R(handle) = Record{color, 0, 0, 0, desc, true};
                },
            .freeRenderSurfaceGLES =
                [](RenderSurfaceBase* handle) {
                    s_Rec->calls.push_back("free");
                    // Really deletes the record, so a handle given to Keep must not come through
                    // here too: TearDown would delete it a second time.
                    delete R(handle);
                    ++s_Rec->frees;
                },
            .setBackBufferSurfacesGLES =
                [](RenderSurfaceBase* color, RenderSurfaceBase*) {
                    s_Rec->calls.push_back("backbuffer");
                    s_Rec->backColor = color;
                },
            .surfaceSize =
                [](const RenderSurfaceBase* handle, UInt32* w, UInt32* h) {
                    // R takes a handle that is not const, so the cast is written out here.
                    const Record* record = reinterpret_cast<const Record*>(handle);
                    *w = UInt32(record->desc.width);
                    *h = UInt32(record->desc.height);
                },
            .registerTextureGLES =
                [](SInt32 id, UInt32 glTexture) {
                    s_Rec->calls.push_back("register " + std::to_string(id) + "=" + std::to_string(glTexture));
                },
            .prepareScreenBlitTexture =
                [](UInt32 w, UInt32 h, bool flipped) {
                    s_Rec->calls.push_back("blittexture " + std::to_string(w) + "x" + std::to_string(h));
                    // A fixed texture ID; the expected logs look for the same 77 in the
                    // registration and the blit that follow.
                    return SInt32(77);
                },
            .clear =
                [](UInt32 flags, const float color[4], float, SInt32) {
                    s_Rec->calls.push_back(flags == kGfxClearColor && color[0] == 0 && color[3] == 0
                                               ? "clear transparent"
                                               : "clear other");
                },
            .setDepthState =
                [](bool write, SInt32 compare) {
                    s_Rec->calls.push_back(!write && compare == 0 ? "depth off" : "depth on");
                },
            .blitTexture = [](SInt32 id) { s_Rec->calls.push_back("blit " + std::to_string(id)); },
            .finishRendering = [] { s_Rec->calls.push_back("finish"); },
        });
        // Reading and writing share one stored rectangle, so a bridge that saves the window and
        // puts it back can be checked for real. Each write is also kept in windowRects.
        SetPlatformCameraHooks({
            .getCameraWindowRect = [](float rect[4]) { std::copy(s_Rec->windowRect, s_Rec->windowRect + 4, rect); },
            .setCameraWindowRect =
                [](const float rect[4]) {
                    s_Rec->calls.push_back("windowrect");
                    std::copy(rect, rect + 4, s_Rec->windowRect);
                    s_Rec->windowRects.emplace_back(rect, rect + 4);
                },
            .detachCamerasFromSurfaces = [](RenderSurfaceBase*,
                                            RenderSurfaceBase*) { s_Rec->calls.push_back("detach"); },
        });
        // 3 is an OpenGL ES API, so bridges that go by the selected API reach the hooks above.
        SetPlatformRenderingHooks({.getSelectedRenderingAPI = [] { return SInt32(3); }});
    }
    void TearDown() override
    {
        // Deleted directly, not through the free hook, so the frees counter holds only what a
        // bridge freed.
        for (Record* record : m_Owned)
            delete record;
        ResetPlatformGfxDeviceHooks();
        ResetPlatformLayerHooks();
        // Cleared after the device hooks are reset, since those lambdas would dereference null
        // from here on.
        s_Rec = nullptr;
    }
    // Hands the record to the fixture for deletion and returns the handle, so a call can be
    // wrapped in place. Keep each handle once; null is harmless, as deleting null does nothing.
    RenderSurfaceBase* Keep(RenderSurfaceBase* handle)
    {
        m_Owned.push_back(R(handle));
        return handle;
    }

    Recording m_Rec;
    std::vector<Record*> m_Owned;
};

TEST_F(BridgeTest, AGLBufferKeepsItsHandleAndTextureIDWhenRebuilt)
{
    const RenderSurfaceDesc desc = {32, 16, 4, 1};
    RenderSurfaceBase* handle = Keep(SurfaceFromGLBuffer(nullptr, true, 11, 0, 0x8058, desc));
    ASSERT_NE(handle, nullptr);
    SInt32 id = R(handle)->textureID;
    EXPECT_NE(id, 0);
    EXPECT_EQ(m_Rec.textures[id], 11u);
    EXPECT_EQ(R(handle)->desc.samples, 4);
    EXPECT_EQ(R(handle)->desc.backBuffer, 1);

    const RenderSurfaceDesc larger = {64, 32, 1, 1};
    // The same pointer comes back, so it is not passed to Keep again.
    EXPECT_EQ(SurfaceFromGLBuffer(handle, true, 12, 0, 0x8058, larger), handle);
    EXPECT_EQ(R(handle)->textureID, id) << "only the table entry changes";
    EXPECT_EQ(m_Rec.textures[id], 12u);
    EXPECT_EQ(R(handle)->desc.width, 64);

    // A renderbuffer-backed buffer has no texture ID.
    RenderSurfaceBase* depth = Keep(SurfaceFromGLBuffer(nullptr, false, 0, 5, 0x88F0, desc));
    EXPECT_EQ(R(depth)->textureID, 0);
    EXPECT_EQ(R(depth)->renderbuffer, 5u);
    EXPECT_FALSE(R(depth)->color);
}

TEST_F(BridgeTest, PlaceholdersAndDestructionGoThroughTheDeviceOfTheAPI)
{
    const RenderSurfaceDesc desc = {8, 4, 1, 1};
    struct Case {
        SInt32 api;
        bool made;
    };
    // 2 and 3 reach the recording hooks. 4 makes nothing because the fixture installs no Metal
    // entries, and 0 and 7 name no device.
    for (Case c : {Case{2, true}, Case{3, true}, Case{4, false}, Case{0, false}, Case{7, false}}) {
        SCOPED_TRACE(c.api);
        RenderSurfaceBase* placeholder = PlaceholderSurface(c.api, nullptr, false, desc);
        EXPECT_EQ(placeholder != nullptr, c.made);
        if (placeholder != nullptr) {
            EXPECT_TRUE(R(placeholder)->placeholder);
        }
        int frees = m_Rec.frees;
        // For the APIs that made nothing this passes null, and the count must not move; for 2 and
        // 3 it rises by one, and the record is gone afterwards.
        DestroyRenderSurface(c.api, placeholder);
        EXPECT_EQ(m_Rec.frees, frees + (c.made ? 1 : 0));
    }
    // Resetting to a placeholder frees nothing, so the fixture still has to own this record.
    RenderSurfaceBase* handle = Keep(SurfaceFromGLBuffer(nullptr, false, 0, 9, 0x88F0, desc));
    EXPECT_EQ(PlaceholderSurface(3, handle, false, desc), handle) << "an existing handle is reset in place";
    EXPECT_TRUE(R(handle)->placeholder);
    EXPECT_EQ(m_Rec.calls.back(), "reset");
}

TEST_F(BridgeTest, TheScaledTargetIsDrawnOverTheScreenInsideTheDrawablesWindow)
{
    BlitToSystemBuffersGLES(42, 320, 240, 640, 480);
    // The window must cover the 640x480 target before the clear and the draw. The blit texture is
    // prepared before registration because its ID, 77, is what texture 42 is registered under.
    const std::vector<std::string> expected = {"windowrect",        "blittexture 320x240", "register 77=42",
                                               "clear transparent", "depth off",           "blit 77",
                                               "windowrect"};
    EXPECT_EQ(m_Rec.calls, expected);
    ASSERT_EQ(m_Rec.windowRects.size(), 2u);
    EXPECT_EQ(m_Rec.windowRects[0], (std::vector<float>{0, 0, 640, 480}));
    EXPECT_EQ(m_Rec.windowRects[1], (std::vector<float>{5, 6, 7, 8})) << "the engine's window comes back";

    // The log accumulates within a test, so it is emptied before the next exact comparison.
    m_Rec.calls.clear();
    // The order matters: the GPU finishes before cameras let go of surfaces it may still be
    // drawing into.
    DetachCamerasFromDisplay(nullptr, nullptr);
    EXPECT_EQ(m_Rec.calls, (std::vector<std::string>{"finish", "detach"}));
}

TEST_F(BridgeTest, ScreenBridgesReachThePlatformsScreenManager)
{
    // Lives on the stack while installed globally, so it has to be uninstalled before the test
    // returns.
    ScreenManagerIPhone screen;
    SetScreenManager(&screen);
    ConsoleCapture console;
    SetConsoleOutputHook(nullptr);  // the bridge installs it again
    InstallConsoleHook(&ConsoleCapture::Hook, nullptr);
    RequestRenderingResolution(640, 960);
    EXPECT_EQ(console.Texts(), (std::vector<std::string>{"Requesting Resolution: 640x960\n"}));
    Resolution requested = screen.GetRequestedResolutionField();
    EXPECT_EQ(requested.width, 640);
    EXPECT_EQ(requested.height, 960);
    EXPECT_EQ(requested.refreshRate, -1);

    // The back buffer's size becomes the screen's and the camera window's.
    RenderSurfaceBase* color =
        Keep(SurfaceFromGLBuffer(nullptr, true, 0, 3, 0x8058, RenderSurfaceDesc{200, 100, 1, 1}));
    // The 200x100 comes from the descriptor above, read back through the surfaceSize hook.
    SetMainBackBufferAndScreenSize(color, nullptr);
    EXPECT_EQ(m_Rec.backColor, color);
    EXPECT_EQ(screen.GetWidth(), 200);
    EXPECT_EQ(screen.GetHeight(), 100);
    EXPECT_EQ(m_Rec.windowRects.back(), (std::vector<float>{0, 0, 200, 100}));

    // A portrait report of a wide surface is kept as landscape.
    SInt32 kept = UpdateSurfaceSizeAndOrientation(300, 100, 1);
    // Either landscape value passes; the test does not fix which of the two is chosen.
    EXPECT_TRUE(kept == 3 || kept == 4) << kept;
    SetScreenManager(nullptr);

    // Without a screen manager the questions answer nothing.
    int w = -1, h = -1;
    // Starting from -1 shows that the 0 was written by the call and not left over.
    GetRequestedRenderingSize(&w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(IsAutorotating());
    EXPECT_FALSE(IsOrientationEnabled(1));
}

TEST_F(BridgeTest, MetalBridgesReachTheMetalEntriesOnly)
{
    // Without the Metal device's entries they answer nothing and reach no OpenGL ES entry.
    EXPECT_EQ(CurrentCommandBufferMTL(), nullptr);
    EXPECT_EQ(SurfaceFromMetalTexture(nullptr, true, nullptr, RenderSurfaceDesc{1, 1, 1, 1}), nullptr);
    EXPECT_FALSE(IsScreenshotPending());
    SetPlatformRenderingHooks({.getSelectedRenderingAPI = [] { return SInt32(4); }});
    SetBackBufferSurfaces(nullptr, nullptr);
    SetRenderTargetForPresent(nullptr, nullptr);
    EXPECT_EQ(PlaceholderSurface(4, nullptr, true, RenderSurfaceDesc{1, 1, 1, 1}), nullptr);
    EXPECT_TRUE(m_Rec.calls.empty()) << "nothing reaches the OpenGL ES device under Metal";

    // The scaled target's blit is the OpenGL ES one's, with a flipped blit texture, filtering set before the
    // clear, and the pass ended after the blit.
    PlatformGfxDeviceHooks hooks = GetPlatformGfxDeviceHooks();
    // Only these entries change in the copied table, so clear, depth state and blit still log
    // through the fixture's hooks.
    hooks.registerTextureMetal = [](SInt32 id, MTL::Texture*) { s_Rec->calls.push_back("register metal"); };
    hooks.setTextureParams = [](SInt32, SInt32 filter, SInt32 wrap, SInt32 aniso) {
        s_Rec->calls.push_back("params " + std::to_string(filter) + std::to_string(wrap) + std::to_string(aniso));
    };
    hooks.prepareScreenBlitTexture = [](UInt32 w, UInt32 h, bool flipped) {
        s_Rec->calls.push_back(flipped ? "flipped blittexture" : "blittexture");
        return SInt32(77);
    };
    hooks.endRenderPassMetal = [] { s_Rec->calls.push_back("end pass"); };
    hooks.beginFrameMetal = [](RenderSurfaceBase*, RenderSurfaceBase*, UInt32 frame) {
        s_Rec->calls.push_back("begin frame " + std::to_string(frame));
    };
    hooks.frameCompletedMetal = [](UInt32 frame) { s_Rec->calls.push_back("completed " + std::to_string(frame)); };
    ResetSeamTable<PlatformGfxDeviceHooks>();  // reinstalled whole, this file its owner
    SetPlatformGfxDeviceHooks(hooks);
    // The null texture is enough, since the recording hook ignores it.
    BlitToSystemBuffersMTL(nullptr, 1, 1, 2, 2);
    BeginFrameMTL(nullptr, nullptr, 9);
    FrameCompletedMTL(9);
    // "params 211" is filter 2, wrap 1 and aniso 1 run together. The pass ends before the window
    // is restored, and frame number 9 reaches both frame hooks unchanged.
    const std::vector<std::string> expected = {
        "windowrect",        "flipped blittexture", "register metal", "params 211",
        "clear transparent", "depth off",           "blit 77",        "end pass",
        "windowrect",        "begin frame 9",       "completed 9"};
    EXPECT_EQ(m_Rec.calls, expected);
}

}  // namespace
