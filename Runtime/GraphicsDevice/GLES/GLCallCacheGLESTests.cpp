/*
 * Checks that repeated GL state calls are dropped and that needed ones still get through. The
 * buffer and attribute tests swap the call cache's underlying entries for counting hooks, so a
 * count shows what passed the wrappers; the program, uniform-buffer and blend tests count entries
 * by name with GLCallCounter. Some tests also ask GL directly for the resulting state, since a
 * count alone cannot show that the right value arrived.
 */
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GpuProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLCallCacheGLES.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"
#include "Runtime/GraphicsDevice/TestSupport/GLTestSupport.h"
#include "Runtime/GraphicsDevice/TestSupport/GraphicsDeviceTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts the calls that get past the wrappers to GL.
struct ReachingGL {
    static inline int binds = 0;
    static inline int pointers = 0;
    // Enables and disables share this count.
    static inline int enables = 0;
    // Static because the hooks are captureless lambdas turned into plain function pointers. One
    // instance may live at a time: a second would save the first one's hooks, which would then
    // call themselves.
    static inline GLCallCacheUnderlying saved;

    ReachingGL()
    {
        binds = pointers = enables = 0;
        GLCallCacheUnderlying& gl = GetGLCallCacheUnderlying();
        saved = gl;
        gl.glBindBuffer = [](GLenum target, GLuint name) {
            ++binds;
            saved.glBindBuffer(target, name);
        };
        gl.glVertexAttribPointer = [](GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                      const void* pointer) {
            ++pointers;
            saved.glVertexAttribPointer(index, size, type, normalized, stride, pointer);
        };
        gl.glEnableVertexAttribArray = [](GLuint index) {
            ++enables;
            saved.glEnableVertexAttribArray(index);
        };
        gl.glDisableVertexAttribArray = [](GLuint index) {
            ++enables;
            saved.glDisableVertexAttribArray(index);
        };
    }
    ~ReachingGL() { GetGLCallCacheUnderlying() = saved; }
};

class GLCallCacheTest : public GraphicsDeviceTest {};

TEST_F(GLCallCacheTest, RepeatedBindsPointersAndEnablesReachGLOnce)
{
    GLuint buffers[2];
    g_GL.glGenBuffers(2, buffers);
    ReachingGL gl;

    g_GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    g_GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);  // a group of its own
    g_GL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    EXPECT_EQ(ReachingGL::binds, 2);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, 0);  // unbinding always reaches GL
    // Two bound names plus two unbinds: the repeated zero is not dropped as the repeated names
    // were.
    EXPECT_EQ(ReachingGL::binds, 4);

    g_GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    g_GL.glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    for (int i = 0; i < 3; ++i) {
        g_GL.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
        g_GL.glEnableVertexAttribArray(2);
    }
    // The first round fills record 2 and the other two match it.
    EXPECT_EQ(ReachingGL::pointers, 1);
    EXPECT_EQ(ReachingGL::enables, 1);
    // Another buffer bound makes the same arguments a different record.
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    g_GL.glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    g_GL.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    // Size, type, stride and offset are unchanged; the buffer held in the record is what differs.
    EXPECT_EQ(ReachingGL::pointers, 2);
    g_GL.glDisableVertexAttribArray(2);
    EXPECT_EQ(ReachingGL::enables, 2);

    // After an invalidation everything is sent again.
    Device().InvalidateState();
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    g_GL.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    g_GL.glDisableVertexAttribArray(2);
    // Same arguments and buffer as the last pointer sent, yet 2 becomes 3, because the old record
    // no longer counts as known.
    EXPECT_EQ(ReachingGL::pointers, 3);
    EXPECT_EQ(ReachingGL::enables, 3);
    g_GL.glDeleteBuffers(2, buffers);
}

TEST_F(GLCallCacheTest, DeletedBufferNamesAreForgottenWhenTheDriverHandsThemOutAgain)
{
    GLuint first = 0;
    g_GL.glGenBuffers(1, &first);
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, first);
    g_GL.glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    g_GL.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    g_GL.glDeleteBuffers(1, &first);

    ReachingGL gl;
    // The driver may hand the name out again; binding it (as OpenGL ES allows for any name) must reach GL.
    const GLuint second = first;
    g_GL.glBindBuffer(GL_ARRAY_BUFFER, second);
    EXPECT_EQ(ReachingGL::binds, 1);
    GLint bound = 0;
    // Asks the driver, not the cache, which would hold the name even if the bind had been dropped.
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(GLuint(bound), second);
    g_GL.glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    g_GL.glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    // The arguments and buffer name equal those sent before the delete; a record still marked
    // known would have swallowed this call and left the count at 0.
    EXPECT_EQ(ReachingGL::pointers, 1);
    g_GL.glDeleteBuffers(1, &second);
}

TEST_F(GLCallCacheTest, ProgramBindsOnlyWhenItChanges)
{
    GLCallCounter counter;
    UseProgramGLES(0);
    UseProgramGLES(0);
    // A repeated program 0 is dropped, unlike a repeated buffer 0.
    EXPECT_EQ(counter.Count("glUseProgram"), 1u);
    Device().InvalidateState();
    UseProgramGLES(0);
    EXPECT_EQ(counter.Count("glUseProgram"), 2u);
}

TEST_F(GLCallCacheTest, UniformBuffersAreKeyedOnNameAndSize)
{
    // The buffer list is static and outlives a test, so it is emptied at both ends to keep counts
    // and indices starting from 0.
    ConstantBuffersGLES::Clear();
    Device().CreateConstantBuffer(7, 64);
    Device().CreateConstantBuffer(7, 64);
    EXPECT_EQ(ConstantBuffersGLES::GetCount(), 1u);
    Device().CreateConstantBuffer(7, 128);  // same block, other size
    EXPECT_EQ(ConstantBuffersGLES::GetCount(), 2u);
    // Keys that a packed name | size << 16 would confuse stay apart, and sizes past 64 KiB are kept.
    Device().CreateConstantBuffer(7 | (64 << 16), 0x10000 - 16);
    // Packed, name 65543 with size 64 gives 0x00410007, the same key as name 7 with size 65.
    Device().CreateConstantBuffer(7 + (1 << 16), 64);
    // Shifted left by 16 in 32 bits, 65600 loses its top bit and would look like size 64.
    Device().CreateConstantBuffer(9, 0x10000 + 64);
    EXPECT_EQ(ConstantBuffersGLES::GetCount(), 5u);
    // The returned index follows the order of creation, and the duplicate (7, 64) took no place of
    // its own.
    EXPECT_EQ(ConstantBuffersGLES::SetBindingSlot(7, -1, 64), 0);
    EXPECT_EQ(ConstantBuffersGLES::SetBindingSlot(7, -1, 128), 1);
    EXPECT_EQ(ConstantBuffersGLES::SetBindingSlot(7 + (1 << 16), -1, 64), 3);
    EXPECT_EQ(ConstantBuffersGLES::SetBindingSlot(9, -1, 0x10000 + 64), 4);
    EXPECT_EQ(ConstantBuffersGLES::SetBindingSlot(7, -1, 0), -1);
    ConstantBuffersGLES::Clear();
}

TEST_F(GLCallCacheTest, UniformBufferUploadsOnlyChangedContentsAndBindsItsSlotOnce)
{
    ConstantBuffersGLES::Clear();
    Device().CreateConstantBuffer(3, 32);
    const SInt32 index = ConstantBuffersGLES::SetBindingSlot(3, 1, 32);
    ASSERT_EQ(index, 0);
    const float values[4] = {1, 2, 3, 4};
    ConstantBuffersGLES::Flush();  // the zeroed first contents

    GLCallCounter counter;
    ConstantBuffersGLES::Write(index, 16, values, sizeof(values));
    ConstantBuffersGLES::Flush();
    EXPECT_EQ(counter.Count("glBufferSubData"), 1u);
    ConstantBuffersGLES::Write(index, 16, values, sizeof(values));  // the same bytes
    // 24 + 16 is 40, past 32. The write is dropped whole: cut to fit, it would put 1 and 2 over
    // the 3 and 4 already there and cause an upload.
    ConstantBuffersGLES::Write(index, 24, values, sizeof(values));  // past the end: ignored
    ConstantBuffersGLES::Flush();
    EXPECT_EQ(counter.Count("glBufferSubData"), 1u);
    // The slot was bound by the flush before counting began.
    EXPECT_EQ(counter.Count("glBindBufferBase"), 0u);

    float read[8] = {};
    g_GL.glBindBuffer(GL_UNIFORM_BUFFER, ConstantBuffersGLES::GetBufferName(index));
    void* mapped = g_GL.glMapBufferRange(GL_UNIFORM_BUFFER, 0, 32, GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    std::memcpy(read, mapped, sizeof(read));
    g_GL.glUnmapBuffer(GL_UNIFORM_BUFFER);
    // Clears the general binding; the one at slot 1, read below, is separate in GL and stays.
    g_GL.glBindBuffer(GL_UNIFORM_BUFFER, 0);
    EXPECT_EQ(read[0], 0.0f);
    // Offset 16 is float 4, so floats 4 to 7 hold the written values and float 0 keeps its zero.
    EXPECT_EQ(read[4], 1.0f);
    EXPECT_EQ(read[7], 4.0f);
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 1, &bound);
    EXPECT_EQ(GLuint(bound), ConstantBuffersGLES::GetBufferName(index));

    // After an invalidation the slot is bound again.
    Device().InvalidateState();
    ConstantBuffersGLES::Flush();
    EXPECT_EQ(counter.Count("glBindBufferBase"), 1u);
    ConstantBuffersGLES::Clear();
}

}  // namespace

namespace {

// On the rig: a back buffer with colour storage (into a target without any, no colour is written).
class GLESBlendStateTest : public GLESRenderTest {};

TEST_F(GLESBlendStateTest, OnlyChangedBlendValuesReachGLAndOperationsWithoutAGLFormAreSkipped)
{
    GfxBlendStateDesc alpha;
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    GfxBlendStateDesc subtract = alpha;
    subtract.blendOp = subtract.blendOpAlpha = kBlendOpSub;
    GfxBlendStateDesc noGLForm = alpha;
    noGLForm.blendOp = 5;
    noGLForm.renderTargetWriteMask = 8;  // red only

    GfxDeviceGLES& device = Device();
    device.SetBlendState(device.CreateBlendState(subtract), 0);
    GLCallCounter counter;
    device.SetBlendState(device.CreateBlendState(subtract), 0);
    EXPECT_EQ(counter.Total(), 0u);
    device.SetBlendState(device.CreateBlendState(noGLForm), 0);  // no GL error either
    EXPECT_EQ(counter.Count("glBlendEquationSeparate"), 0u);
    EXPECT_EQ(counter.Count("glBlendFuncSeparate"), 0u);
    // The write mask is still applied although the operation is skipped.
    EXPECT_EQ(counter.Count("glColorMask"), 1u);
    device.SetBlendState(device.CreateBlendState(alpha), 0);
    // GL still holds the subtract equation, since the skipped state left it alone, so going to add
    // needs a call.
    EXPECT_EQ(counter.Count("glBlendEquationSeparate"), 1u);
    GLint equation = 0, source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destination);
    EXPECT_EQ(equation, GL_FUNC_ADD);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    device.SetBlendState(device.CreateBlendState(GfxBlendStateDesc()), 0);
    // A default description turns blending off rather than leaving the last state on.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

}  // namespace
