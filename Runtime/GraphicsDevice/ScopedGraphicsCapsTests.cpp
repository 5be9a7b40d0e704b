/*
 * Checks that a scoped override edits the process's capabilities in place and that the end of the
 * scope restores them, nested scopes included.
 */
#include "Runtime/GraphicsDevice/TestSupport/ScopedGraphicsCaps.h"

#include <gtest/gtest.h>

TEST(ScopedGraphicsCaps, MasksAndGrantsForItsScopeThenPutsEverythingBack)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // A copy, while caps refers to the live record: the checks compare the two.
    const GraphicsCaps before = caps;
    {
        ScopedGraphicsCaps scope([](GraphicsCaps& c) {
            // Flipping the value makes a change certain, whatever the capabilities were before the
            // test.
            c.hasShadowCollectorPass = !c.hasShadowCollectorPass;
            c.maxRenderTextureSize = 16;
        });
        EXPECT_EQ(caps.hasShadowCollectorPass, !before.hasShadowCollectorPass);
        EXPECT_EQ(caps.maxRenderTextureSize, 16);
        EXPECT_EQ(scope.Saved().maxRenderTextureSize, before.maxRenderTextureSize);
        // Changes inside the scope, through it or not, are undone with it; nested scopes unwind in order.
        scope->shaderLevel = before.shaderLevel + 10;
        {
            ScopedGraphicsCaps inner;
            inner->maxRenderTextureSize = 8;
            caps.renderTextureFormatSupport[kRTFormatRFloat] = !before.renderTextureFormatSupport[kRTFormatRFloat];
        }
        // The inner scope puts back what it found, the outer scope's 16, and not the size the test
        // started with.
        EXPECT_EQ(caps.maxRenderTextureSize, 16);
        EXPECT_EQ(caps.renderTextureFormatSupport[kRTFormatRFloat], before.renderTextureFormatSupport[kRTFormatRFloat]);
        EXPECT_EQ((*scope).shaderLevel, before.shaderLevel + 10);
    }
    EXPECT_EQ(caps.hasShadowCollectorPass, before.hasShadowCollectorPass);
    EXPECT_EQ(caps.maxRenderTextureSize, before.maxRenderTextureSize);
    EXPECT_EQ(caps.shaderLevel, before.shaderLevel);
}
