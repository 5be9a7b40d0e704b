/*
 * Swaps three entries of g_GL for wrappers that call the listener and then the saved original, and
 * puts the originals back on destruction. GL entry points carry no user pointer, so the listener
 * and the originals live in file statics, which leaves room for one tap at a time.
 */
#include "Runtime/GraphicsDevice/TestSupport/GLDrawTap.h"

#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

namespace {

GLDrawTapListener* s_DrawTapListener = nullptr;
decltype(g_GL.glClear) s_TappedClear = nullptr;
decltype(g_GL.glDrawArrays) s_TappedDrawArrays = nullptr;
decltype(g_GL.glDrawElements) s_TappedDrawElements = nullptr;

void GL_APIENTRY DrawTapClear(GLbitfield mask)
{
    s_DrawTapListener->OnClear(mask);
    s_TappedClear(mask);
}

void GL_APIENTRY DrawTapDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    s_DrawTapListener->OnDrawArrays(mode, first, count);
    s_TappedDrawArrays(mode, first, count);
}

void GL_APIENTRY DrawTapDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    s_DrawTapListener->OnDrawElements(mode, count, type, indices);
    s_TappedDrawElements(mode, count, type, indices);
}

}  // namespace

GLDrawTap::GLDrawTap(GLDrawTapListener& listener)
{
    // A null glClear means the table is not filled yet, with nothing to forward to.
    if (s_DrawTapListener != nullptr || g_GL.glClear == nullptr)
        return;
    m_Installed = true;
    s_DrawTapListener = &listener;
    s_TappedClear = g_GL.glClear;
    s_TappedDrawArrays = g_GL.glDrawArrays;
    s_TappedDrawElements = g_GL.glDrawElements;
    g_GL.glClear = &DrawTapClear;
    g_GL.glDrawArrays = &DrawTapDrawArrays;
    g_GL.glDrawElements = &DrawTapDrawElements;
}

GLDrawTap::~GLDrawTap()
{
    // A tap that was refused must leave the table alone: another may still be live.
    if (!m_Installed)
        return;
    g_GL.glClear = s_TappedClear;
    g_GL.glDrawArrays = s_TappedDrawArrays;
    g_GL.glDrawElements = s_TappedDrawElements;
    s_DrawTapListener = nullptr;
}
