/*
 * Rebuilds the main display's OpenGL ES surface in many shapes, draws one-colour frames through
 * it, and checks the GL objects, the pixels and the calls the fake device recorded. A frame goes
 * through DisplayManager: the frame is prepared, the device hook clears it, Present runs, and the
 * drawable's framebuffer is read back. GL queries made by a test need the display's context
 * current, so tests set it after a rebuild. The capability flags, framesUnseen and the current
 * context are globals, so a test that changes one affects whatever runs next until it is set
 * again.
 */
#include "Classes/Vexil/DisplaySurfaceGLES.h"

#include "Classes/Vexil/DisplayManager.h"
#include "Classes/Vexil/TestSupport/DisplayTestSupport.h"
#include "Platform/iOS/CoreVideo.h"
#include "Platform/iOS/GLESContext.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"
#include "Runtime/Foundation/SeamTable.h"
#include "Runtime/Platform/iOS/PlatformGfxDeviceHooks.h"
#include "Runtime/Platform/iOS/PlatformRenderingHooks.h"
#include "Runtime/Player/Screenshot.h"
#include "TestSupport/LogCapture.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace DisplayTest {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Adds to the display fixture a frame of one colour and a renderbuffer query, both of which work
// on whichever surface the main display has at that moment.
class SurfaceGLESTest : public DisplayFixture {
protected:
    // Looked up on each call, so a test that calls it after Recreate gets the main display's
    // present record and need not keep a reference across the rebuild.
    VexilDisplaySurfaceGLES& Surface() { return *Main().SurfaceGLES(); }
    // Clears what the engine draws into, as the device's frame start does.
    void ClearEngineTarget(float r, float g, float b)
    {
        // Must come before the clear: it makes the display's render buffers the device's back
        // buffer, and the clear lands in whatever is bound there.
        DisplayManager::Instance().PrepareFrameRendering();
        const float color[4] = {r, g, b, 1};
        GetPlatformGfxDeviceHooks().clear(kGfxClearColor | kGfxClearDepth, color, 1, 0);
    }
    // GL answers only for the bound renderbuffer, so this binds it and leaves it bound. The
    // context that owns the name, or one sharing with it, has to be current.
    GLint RenderbufferParameter(GLuint renderbuffer, GLenum name)
    {
        // Starts at 0 so that a query GL refuses gives a defined value, which fails the size
        // checks.
        GLint value = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
        return value;
    }
};

// Rebuilds one display through six shapes in a row, so a buffer left over from the row before
// shows up as well as a missing one: the fourth row, for example, must have dropped the third
// row's target.
TEST_F(SurfaceGLESTest, BuffersFollowTheTargetSizeMultisamplingAndDepthSettings)
{
    struct Case {
        const char* name;
        int32_t renderW, renderH, msaa, disableDepth;
        bool target, multisampled, depth;
    };
    // Sizes of -1 and 0 both fall back to the 64x48 drawable, and a sample count of 1 means no
    // multisampling. Asking for 64x48 outright also makes no target, because only a size that
    // differs from the drawable needs one.
    const Case kCases[] = {
        {"equal sizes", -1, -1, 0, 0, false, false, true},
        {"zero means the system size", 0, 0, 1, 0, false, false, true},
        {"scaled target", 32, 24, 0, 0, true, false, true},
        {"multisampled, equal sizes", 64, 48, 4, 0, false, true, true},
        {"multisampled scaled target", 16, 12, 2, 0, true, true, true},
        {"no depth and stencil", -1, -1, 0, 1, false, false, false},
    };
    // Opened before the loop, so GL errors printed during a rebuild of any row are seen by the
    // single check at the end.
    ConsoleCapture console;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Recreate(c.renderW, c.renderH, c.msaa, c.disableDepth);
        // The rebuild puts back the context it found, so the display's own has to be made current
        // for the GL queries below.
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        VexilDisplaySurfaceGLES& s = Surface();
        EXPECT_EQ(s.systemW, 64u);
        EXPECT_EQ(s.systemH, 48u);
        // A width of 32 is kept as 32, while 0 and -1 become 64.
        EXPECT_EQ(s.targetW, c.renderW > 0 ? uint32_t(c.renderW) : 64u);
        EXPECT_NE(s.systemFB, 0u);
        // The drawable's storage keeps the system size whatever the engine draws: it is 64 wide
        // even when the target is 16x12.
        EXPECT_EQ(RenderbufferParameter(s.systemColorRB, GL_RENDERBUFFER_WIDTH), 64);
        EXPECT_EQ(s.targetFB != 0, c.target);
        EXPECT_EQ(s.targetColorRT != 0, c.target);
        EXPECT_EQ(s.msaaFB != 0, c.multisampled);
        EXPECT_EQ(s.depthRB != 0, c.depth);

        FakeSurface* color = Fake(s.renderColorBuffer);
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->desc.width, SInt32(s.targetW));
        EXPECT_EQ(color->desc.backBuffer, 1);
        // Tested before the target because a surface can have both. The engine then draws into the
        // multisampled buffer, and the target texture only receives the resolve.
        if (c.multisampled) {
            EXPECT_EQ(color->framebuffer, s.msaaFB);
            EXPECT_EQ(color->renderbuffer, s.msaaColorRB);
            // GL may give more samples than asked; colour and depth must agree to form one framebuffer.
            GLint samples = RenderbufferParameter(s.msaaColorRB, GL_RENDERBUFFER_SAMPLES);
            EXPECT_GE(samples, c.msaa);
            EXPECT_EQ(RenderbufferParameter(s.depthRB, GL_RENDERBUFFER_SAMPLES), samples);
        } else if (c.target) {
            EXPECT_EQ(color->framebuffer, s.targetFB);
            EXPECT_EQ(color->renderbuffer, 0u);
            // The handle holds the device's texture ID, not a GL name, so it is looked up in the
            // fake device's table before the comparison.
            EXPECT_EQ(m_Device->textures[color->textureID], s.targetColorRT);
        } else {
            EXPECT_EQ(color->framebuffer, s.systemFB);
            EXPECT_EQ(color->renderbuffer, s.systemColorRB);
        }
        // Stays bound after the completeness check, since the stencil query further down reads the
        // attachments of the bound framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, color->framebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

        FakeSurface* depth = Fake(s.renderDepthBuffer);
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(depth->placeholder, !c.depth);
        EXPECT_EQ(depth->desc.width, SInt32(s.targetW));
        // One packed renderbuffer serves both depth and stencil, so the stencil attachment must
        // name the same object as depthRB.
        if (c.depth) {
            EXPECT_EQ(depth->renderbuffer, s.depthRB);
            EXPECT_EQ(s.depthFormat, 0x88F0u) << "packed depth-stencil on ES 3";
            GLint stencil = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &stencil);
            EXPECT_EQ(GLuint(stencil), s.depthRB);
        }

        // The system pair exists only when the engine draws somewhere other than the drawable. Two
        // render handles plus that pair make 4, otherwise 2 are live. The rows give 2, 2, 4, 4, 4,
        // 2, so the last one also shows that the pair is freed again.
        bool intermediate = c.target || c.multisampled;
        ASSERT_EQ(s.systemColorBuffer != nullptr, intermediate);
        EXPECT_EQ(s.systemDepthBuffer != nullptr, intermediate);
        if (intermediate) {
            EXPECT_EQ(Fake(s.systemColorBuffer)->renderbuffer, s.systemColorRB);
            EXPECT_EQ(Fake(s.systemColorBuffer)->framebuffer, s.systemFB);
            EXPECT_TRUE(Fake(s.systemDepthBuffer)->placeholder);
            EXPECT_EQ(Fake(s.systemDepthBuffer)->desc.width, 64);
        }
        // The engine's handles live as long as the surface, whatever it was rebuilt into.
        EXPECT_EQ(m_Device->liveSurfaces, intermediate ? 4 : 2);
    }
    EXPECT_FALSE(console.Contains("OpenGLES error")) << (console.Texts().empty() ? "" : console.Texts()[0]);
}

// A scaled target is a texture the rebuild binds on the device's active unit: the device is told after the last
// bind, or its next draw with the texture it bound there would sample none.
TEST_F(SurfaceGLESTest, RebuildingAScaledTargetTellsTheDeviceAfterItsLastTextureBind)
{
    for (bool textureCache : {false, true}) {
        SCOPED_TRACE(textureCache ? "target in the video texture cache" : "plain target texture");
        Recreate(16, 12);
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        // Stands for a texture the device believes is bound on the active unit. The rebuild has to
        // replace this binding, or the test would prove nothing.
        GLuint deviceTexture = 0;
        glGenTextures(1, &deviceTexture);
        glBindTexture(GL_TEXTURE_2D, deviceTexture);
        m_Device->calls.clear();
        // A value that no real texture name is expected to have, so a report left from Recreate
        // cannot pass for one made by the rebuild below.
        m_Device->toldTextureBinding = ~0u;
        // Written straight into the record, and only the target is rebuilt, so the calls recorded
        // from here on come from SetUpTargetBuffersGLES alone.
        Surface().useCVTextureCache = textureCache;
        SetUpTargetBuffersGLES(&Surface());
        ASSERT_NE(Surface().targetColorRT, 0u);
        EXPECT_EQ(Surface().cvTextureCacheTexture != nullptr, textureCache);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_NE(GLuint(bound), deviceTexture);
        EXPECT_GE(m_Device->Count("texturebinding"), 1u);
        // Several reports are allowed, but the last must equal GL's real binding. A report made
        // before the final bind would leave the device with an outdated name.
        EXPECT_EQ(m_Device->toldTextureBinding, GLuint(bound));
        glDeleteTextures(1, &deviceTexture);
    }
    // The flag was set by hand on a surface that outlives the loop, so it is cleared by hand too.
    Surface().useCVTextureCache = false;
}

TEST_F(SurfaceGLESTest, WithoutPackedDepthStencilTheDepthBufferHasNoStencil)
{
    // Has to be cleared before the rebuild, which is when the depth format is chosen.
    supportsPackedDepthStencil = false;
    Recreate(-1, -1);
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    EXPECT_EQ(Surface().depthFormat, 0x81A6u);
    // At equal sizes without multisampling the engine draws into the drawable's framebuffer, so
    // that is where the depth buffer is attached.
    glBindFramebuffer(GL_FRAMEBUFFER, Surface().systemFB);
    GLint type = -1;
    // Asks for the attachment's type, which GL reports as GL_NONE when nothing is attached.
    // Starting from -1 tells that answer apart from a query that wrote nothing.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &type);
    EXPECT_EQ(type, GL_NONE);
}

// Checks the whole path of a frame by its pixels: 0.2, 0.4 and 0.6 times 255 give the 51, 102 and
// 153 expected in the drawable.
TEST_F(SurfaceGLESTest, PresentShowsWhatTheEngineDrewWithOrWithoutATarget)
{
    struct Case {
        const char* name;
        int32_t renderW, renderH, msaa;
        bool blit;
    };
    // The last column says whether a draw over the drawable is expected. Multisampling alone needs
    // none, because the resolve itself writes the drawable.
    const Case kCases[] = {
        {"equal sizes", -1, -1, 0, false},
        {"scaled target", 16, 12, 0, true},
        {"multisampled: resolved straight into the drawable", -1, -1, 4, false},
        {"multisampled scaled target", 32, 24, 4, true},
    };
    ConsoleCapture console;
    iOS::Screen* screen = iOS::Screen::Main();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Recreate(c.renderW, c.renderH, c.msaa);
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        m_Device->calls.clear();
        // Four distinct values unlike any real window here, so the check after the present can
        // tell a restored rectangle from one that was merely reset.
        m_Device->windowRect = {1, 2, 3, 4};
        uint64_t presents = screen->PresentCount();

        ClearEngineTarget(0.2f, 0.4f, 0.6f);
        DisplayManager::Instance().Present();

        EXPECT_EQ(screen->PresentCount(), presents + 1);
        EXPECT_EQ(m_Device->Count("blit"), c.blit ? 1u : 0u);
        // Opposite corners and a point inside: a 16x12 target copied without scaling would leave
        // (63,47) unpainted.
        for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{31, 20}})
            EXPECT_EQ(PixelOf(Surface().systemFB, x, y), (Pixel{51, 102, 153, 255})) << x << "," << y;
        if (c.blit) {
            // The target is drawn over the drawable with the camera window of the drawable's size, then the
            // engine's window comes back.
            const std::vector<std::string> expected = {"backbuffer",  "target",   "windowrect",
                                                       "blittexture", "register", "clear",
                                                       "depthstate",  "blit",     "windowrect"};
            // Only the tail of the record is compared, since the frame's preparation and clear are
            // recorded before the present's own calls.
            std::vector<std::string> present(m_Device->calls.end() - expected.size(), m_Device->calls.end());
            EXPECT_EQ(present, expected);
            // The first rectangle set must be the drawable's 64x48, not the target's 16x12, or the
            // target would cover only part of the screen.
            EXPECT_EQ(m_Device->windowRects.front(), (std::array<float, 4>{0, 0, 64, 48}));
            EXPECT_EQ(m_Device->windowRect, (std::array<float, 4>{1, 2, 3, 4}));
            EXPECT_EQ(m_Device->blitTextureSize, (std::array<UInt32, 2>{UInt32(c.renderW), UInt32(c.renderH)}));
            EXPECT_EQ(m_Device->backColor, Surface().systemColorBuffer);
        }
        // Emptied so that front() in the next row is that row's first rectangle.
        m_Device->windowRects.clear();
    }
    EXPECT_FALSE(console.Contains("OpenGLES error"));
}

// The engine may present with GL's scissor test still on (a light pass's rectangle): the resolve is of the
// whole frame all the same, and the test is left as the engine set it.
TEST_F(SurfaceGLESTest, TheMultisampleResolveIsNotCutByTheEnginesScissor)
{
    ConsoleCapture console;
    Recreate(-1, -1, 4);
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    ClearEngineTarget(0.2f, 0.4f, 0.6f);
    // Turned on only after the clear, which the scissor would otherwise cut as well.
    glEnable(GL_SCISSOR_TEST);
    // A resolve held to this 4x4 corner would still pass at (0,0) but miss (63,47) and (31,20).
    glScissor(0, 0, 4, 4);
    DisplayManager::Instance().Present();
    // The scissor test is state of one context, so it must be queried in the context the engine
    // drew with.
    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{31, 20}})
        EXPECT_EQ(PixelOf(Surface().systemFB, x, y), (Pixel{51, 102, 153, 255})) << x << "," << y;
    EXPECT_FALSE(console.Contains("OpenGLES error"));
}

TEST_F(SurfaceGLESTest, UnseenFramesAreResolvedOnlyForAScreenshotAndNotDrawnOverTheDrawable)
{
    // Puts the global back in its destructor, so later tests draw seen frames again however this
    // one ends.
    struct Unseen {
        Unseen() { framesUnseen = true; }
        ~Unseen()
        {
            framesUnseen = false;
            RequestScreenshot(nullptr, 0);
        }
    } unseen;
    struct Case {
        const char* name;
        int32_t renderW, renderH, msaa;
    };
    const Case kCases[] = {
        {"multisampled", -1, -1, 4},
        {"scaled target", 16, 12, 0},
        {"multisampled scaled target", 32, 24, 4},
    };
    const std::string path = ::testing::TempDir() + "UnseenFrame.png";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Recreate(c.renderW, c.renderH, c.msaa);
        SetCurrentEAGLContext(GetMainDisplayContextGLES());
        // Where a multisampled frame is resolved: the target texture when there is one, otherwise
        // the drawable itself.
        const GLuint resolved = Surface().targetFB != 0 ? Surface().targetFB : Surface().systemFB;
        // Both are painted black first, so a skipped resolve or draw shows as black left in place.
        // Without a target the two are the same framebuffer and it is simply cleared twice.
        for (GLuint framebuffer : {Surface().systemFB, resolved}) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        m_Device->calls.clear();

        ClearEngineTarget(0.2f, 0.4f, 0.6f);
        DisplayManager::Instance().Present();
        // Without multisampling the engine draws straight into the target, so its pixels change
        // even in an unseen frame and there is no resolve to look for.
        if (c.msaa > 0) {
            EXPECT_EQ(PixelOf(resolved, 5, 5), (Pixel{0, 0, 0, 255})) << "no resolve that nothing reads";
        }
        EXPECT_EQ(PixelOf(Surface().systemFB, 5, 5), (Pixel{0, 0, 0, 255}));
        EXPECT_EQ(m_Device->Count("blit"), 0u);

        // The frame a screenshot is taken of is resolved as when it is seen.
        Surface().allowScreenshot = 1;
        // The second frame differs from the first only in the pending request and the permission
        // to take it, so the resolve that now appears is due to the screenshot.
        RequestScreenshot(path.c_str(), 1);
        ClearEngineTarget(0.2f, 0.4f, 0.6f);
        DisplayManager::Instance().Present();
        EXPECT_FALSE(IsScreenshotPending());
        EXPECT_EQ(PixelOf(resolved, 5, 5), (Pixel{51, 102, 153, 255}));
        // The count covers both frames: even the captured one is not drawn over the drawable.
        EXPECT_EQ(m_Device->Count("blit"), 0u);
        // The writer has to finish before the file is removed, or it could still be writing the
        // picture afterwards.
        WaitForScreenshotWriter();
        std::remove(path.c_str());
    }
}

TEST_F(SurfaceGLESTest, SurfaceFunctionsRestoreTheCurrentContext)
{
    // A context that is not the display's, so leaving the display's context current after a
    // rebuild or a present would be noticed.
    auto other = iOS::GLESContext::Create(iOS::kGLESAPI3);
    ASSERT_NE(other, nullptr);
    SetCurrentEAGLContext(other.get());
    // A scaled, multisampled surface makes the rebuild and the present go through both the target
    // and the multisampled buffer.
    Recreate(32, 24, 2);
    DisplayManager::Instance().Present();
    EXPECT_EQ(iOS::GLESContext::Current(), other.get());
    {
        EAGLCurrentContextScope scope(GetMainDisplayContextGLES());
        EXPECT_EQ(iOS::GLESContext::Current(), GetMainDisplayContextGLES());
    }
    EXPECT_EQ(iOS::GLESContext::Current(), other.get());
    EXPECT_EQ(GetMainDisplayContextGLES()->Sharegroup(), m_Startup->Sharegroup())
        << "the surface's context shares the start-up context's objects";
    // Nothing should stay current once the local context is released at the end of the test.
    SetCurrentEAGLContext(nullptr);
}

TEST_F(SurfaceGLESTest, AGLErrorIsPrintedWithTheUnitAndLineAndIgnored)
{
    SetCurrentEAGLContext(m_Startup.get());
    ConsoleCapture console;
    // With no error pending nothing may be printed, so the one message counted below must come
    // from the bad enum.
    CheckGLESError("Classes/Vexil/Somewhere.cpp", 12);
    EXPECT_TRUE(console.Texts().empty());
    glEnable(0xFFFF);  // GL_INVALID_ENUM
    CheckGLESError("Classes/Vexil/Somewhere.cpp", 12);
    ASSERT_EQ(console.Texts().size(), 1u);
    // 0x0500 is GL_INVALID_ENUM; the directories of the path given are dropped from the message.
    EXPECT_EQ(console.Texts()[0], "OpenGLES error 0x0500 in Somewhere.cpp:12\n");
    SetCurrentEAGLContext(nullptr);
}

TEST_F(SurfaceGLESTest, CapabilityFlagsFollowTheSelectedAPI)
{
    // Starts from false so that the three true values can only come from the call below.
    supportsDiscard = supportsMSAA = supportsPackedDepthStencil = false;
    InitRenderingGLES();
    EXPECT_TRUE(supportsDiscard && supportsMSAA && supportsPackedDepthStencil);

    // ES 2 asks the device for the extensions, which the default device has none of.
    // The fixture's rendering hooks, with another API.
    PlatformRenderingHooks rendering = GetPlatformRenderingHooks();
    // Only this entry of the copied table changes, so the rest of the fixture's hooks keep
    // working.
    rendering.getSelectedRenderingAPI = [] { return SInt32(apiOpenGLES2); };
    ResetSeamTable<PlatformRenderingHooks>();  // reinstalled whole, this file its owner
    SetPlatformRenderingHooks(rendering);
    InitRenderingGLES();
    // The flags were true just before, so this also shows that the function writes false and does
    // not merely leave a flag unset.
    EXPECT_FALSE(supportsDiscard || supportsMSAA || supportsPackedDepthStencil);
}

TEST_F(SurfaceGLESTest, ATextureCacheTargetLivesInAPixelBufferAndIsDrawnOverTheDrawable)
{
    // The render size of -1 x -1 keeps the drawable's 64x48, and the final 1 turns the texture
    // cache on. The target that appears is therefore due to the cache alone.
    Main().RecreateSurface(RenderingSurfaceParams{0, -1, -1, 0, 0, 1});
    VexilDisplaySurfaceGLES& s = Surface();
    ASSERT_NE(s.cvTextureCache, nullptr);
    ASSERT_NE(s.cvPixelBuffer, nullptr);
    ASSERT_NE(s.cvTextureCacheTexture, nullptr);
    EXPECT_EQ(iOS::CVPixelBufferGetWidth(static_cast<iOS::CVPixelBuffer*>(s.cvPixelBuffer)), 64u);
    // The target's GL name is the one the cache texture reports, not a texture generated
    // separately.
    EXPECT_EQ(s.targetColorRT,
              iOS::CVOpenGLESTextureGetName(static_cast<iOS::CVOpenGLESTexture*>(s.cvTextureCacheTexture)));
    EXPECT_NE(s.targetFB, 0u) << "a pixel-buffer target is a target even at the system size";
    EXPECT_NE(s.systemColorBuffer, nullptr);

    SetCurrentEAGLContext(GetMainDisplayContextGLES());
    ClearEngineTarget(0.2f, 0.4f, 0.6f);
    DisplayManager::Instance().Present();
    // Drawn over the drawable although the sizes are equal, because the engine's pixels lie in the
    // pixel buffer.
    EXPECT_EQ(m_Device->Count("blit"), 1u);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{63, 47}})
        EXPECT_EQ(PixelOf(s.systemFB, x, y), (Pixel{51, 102, 153, 255})) << x << "," << y;

    // Releasing the target alone must leave zero names and null pointers, so the record refers to
    // nothing that was freed.
    ReleaseTargetBuffersGLES(&s);
    EXPECT_EQ(s.targetColorRT, 0u);
    EXPECT_EQ(s.targetFB, 0u);
    EXPECT_EQ(s.cvTextureCache, nullptr);
    EXPECT_EQ(s.cvPixelBuffer, nullptr);
    EXPECT_EQ(s.cvTextureCacheTexture, nullptr);
}

}  // namespace
}  // namespace DisplayTest
