/*
 * Creates EGL-backed OpenGL ES contexts, keeps track of which one is current on the calling
 * thread, and presents renderbuffers tied to layers. RenderbufferStorageFromDrawable records the
 * tie in g_Drawables, and PresentRenderbuffer looks it up there by share group and renderbuffer
 * name, then blits and swaps. Both need their context made current with SetCurrent first. Contexts
 * register themselves in their share group on creation and leave it in the destructor, and the
 * last one out takes the group's drawables along.
 */
#include "Platform/iOS/GLESContext.h"

#include "Platform/iOS/Internal/EGLState.h"
#include "Platform/iOS/Log.h"
#include "Platform/iOS/Screen.h"
#include "Platform/iOS/View.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace iOS {

namespace {

// Mirrors what EGL has current on this thread. SetCurrent writes it after EGL has agreed, so a
// refused switch leaves it naming the earlier context.
thread_local GLESContext* t_Current = nullptr;
thread_local std::string t_CreateFailure;

// Logs the failure and keeps its text for LastCreateFailure.
__attribute__((format(printf, 1, 2))) void CreateFailed(const char* format, ...)
{
    // vsnprintf cuts a longer text to 127 characters and still ends it with a null, so the copy
    // into the string below is well defined.
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    t_CreateFailure = text;
    LogError("%s", text);
}

// One renderbuffer tied to one layer. Renderbuffer names are shared within a share group, so a
// name identifies an object only together with its group. The layer is not owned, and the size is
// that of the storage when it was allocated, which a later resize of the layer does not change.
struct Drawable {
    const ShareGroup* group;
    GLuint renderbuffer;
    const Layer* layer;
    int width;
    int height;
};
// Holds at most one entry per group and renderbuffer, because tying erases the earlier entry
// before it adds a new one.
std::vector<Drawable> g_Drawables;

// The result points into g_Drawables, so it must not be kept across anything that adds or erases
// entries.
Drawable* FindDrawable(const ShareGroup* group, GLuint renderbuffer)
{
    for (Drawable& d : g_Drawables)
        if (d.group == group && d.renderbuffer == renderbuffer)
            return &d;
    return nullptr;
}

}  // namespace

// The pointer is compared and not dereferenced. Entries must go before the layer does, since
// PresentRenderbuffer follows the stored pointer to the view and its window.
void ForgetDrawablesOfLayer(const Layer* layer)
{
    std::erase_if(g_Drawables, [layer](const Drawable& d) { return d.layer == layer; });
}

const std::string& GLESContext::LastCreateFailure() { return t_CreateFailure; }

std::shared_ptr<GLESContext> GLESContext::Create(int api, const std::shared_ptr<ShareGroup>& group)
{
    // Clearing first means a successful call leaves no text from an earlier failure.
    t_CreateFailure.clear();
    if (api != kGLESAPI2 && api != kGLESAPI3) {
        CreateFailed("No OpenGL ES context of API %d", api);
        return nullptr;
    }
    EglState* egl = AcquireEgl();
    if (egl == nullptr) {
        t_CreateFailure = EglFailureReason();  // logged by AcquireEgl, once
        return nullptr;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    EGLContext share = EGL_NO_CONTEXT;
    // Sharing with one member is enough to share with the whole group, since EGL sharing extends
    // to everything that member already shares with. An empty group has nobody to share with and
    // starts afresh.
    if (group && !group->m_Contexts.empty())
        share = group->m_Contexts.front()->m_Context;
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE};
    EGLContext context = eglCreateContext(egl->display, egl->config, share, attributes);
    if (context == EGL_NO_CONTEXT) {
        CreateFailed("OpenGL ES %d.0 context refused (EGL error 0x%04X)", api, unsigned(eglGetError()));
        return nullptr;
    }
    // The constructor is private, which rules out make_shared here.
    std::shared_ptr<GLESContext> result(new GLESContext);
    result->m_Context = context;
    result->m_Display = egl->display;
    result->m_API = api;
    result->m_Group = group ? group : std::make_shared<ShareGroup>();
    // The group holds plain pointers, while the context holds the group by shared_ptr. The
    // destructor takes the pointer out again, so there is no ownership cycle.
    result->m_Group->m_Contexts.push_back(result.get());

    // The version can be queried only on a current context, so the new one is made current briefly
    // and the caller's is put back afterwards. If the switch fails, the major version stays 0.
    GLESContext* previous = t_Current;
    if (SetCurrent(result.get())) {
        GLint major = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        if (glGetError() != GL_NO_ERROR || major == 0)
            major = 2;  // an ES 2 context knows no GL_MAJOR_VERSION
        result->m_MajorVersion = major;
    }
    SetCurrent(previous);
    return result;
}

GLESContext::~GLESContext()
{
    // Done before anything is freed, so that t_Current does not go on pointing at a destroyed
    // object.
    if (t_Current == this)
        SetCurrent(nullptr);
    EglState* egl = AcquireEgl();
    // A context outliving the window's display has nothing left to free: that display is terminated.
    bool displayAlive = egl != nullptr && egl->display == m_Display;
    if (m_PresentFramebuffer != 0 && displayAlive) {
        // The present framebuffer belongs to this context: delete it while it is current.
        GLESContext* previous = t_Current;
        if (eglMakeCurrent(egl->display, egl->surface, egl->surface, m_Context)) {
            glDeleteFramebuffers(1, &m_PresentFramebuffer);
            eglMakeCurrent(egl->display, egl->surface, egl->surface, previous ? previous->m_Context : EGL_NO_CONTEXT);
        }
    }
    std::erase(m_Group->m_Contexts, this);
    // The entries are keyed by the group's address, which a later group could be given again. With
    // no context left the group's renderbuffers are gone as well.
    if (m_Group->m_Contexts.empty())
        std::erase_if(g_Drawables, [this](const Drawable& d) { return d.group == m_Group.get(); });
    if (displayAlive)
        eglDestroyContext(egl->display, m_Context);
}

bool GLESContext::SetCurrent(GLESContext* context)
{
    EglState* egl = AcquireEgl();
    // Without EGL no context can be made current, so asking for none succeeds and asking for one
    // fails.
    if (egl == nullptr)
        return context == nullptr;
    // Contexts share the one surface of the EGL state for both drawing and reading. Releasing
    // passes no surface and no context together, as EGL requires.
    EGLBoolean ok = context ? eglMakeCurrent(egl->display, egl->surface, egl->surface, context->m_Context)
                            : eglMakeCurrent(egl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (!ok) {
        LogError("Could not make the OpenGL ES context current (EGL error 0x%04X)", unsigned(eglGetError()));
        return false;
    }
    t_Current = context;
    return true;
}

GLESContext* GLESContext::Current() { return t_Current; }

bool GLESContext::RenderbufferStorageFromDrawable(Layer* layer)
{
    if (t_Current != this) {
        LogError("Drawable storage asked of a context that is not current");
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    if (bound == 0) {
        LogError("Drawable storage without a bound renderbuffer");
        return false;
    }
    // The old tie goes before the new request is checked, so a call that fails further down leaves
    // the renderbuffer untied and a later present of it is refused.
    std::erase_if(g_Drawables,
                  [&](const Drawable& d) { return d.group == m_Group.get() && d.renderbuffer == GLuint(bound); });
    if (layer == nullptr)
        return true;
    if (layer->Kind() != LayerKind::GLES) {
        LogError("Drawable storage asked of a layer that is not an OpenGL ES layer");
        return false;
    }
    int width = layer->DrawableWidth(), height = layer->DrawableHeight();
    if (width <= 0 || height <= 0) {
        LogError("Drawable of the layer is empty (%dx%d)", width, height);
        return false;
    }
    // Drains errors left by earlier GL calls, so the check after the allocation reports that
    // allocation alone.
    while (glGetError() != GL_NO_ERROR) {}
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        LogError("Drawable storage of %dx%d refused (GL error 0x%04X)", width, height, error);
        return false;
    }
    // Recorded only once the storage exists, with the size it was given, because the blit in
    // PresentRenderbuffer uses that size as its source rectangle.
    g_Drawables.push_back(Drawable{m_Group.get(), GLuint(bound), layer, width, height});
    return true;
}

bool GLESContext::PresentRenderbuffer()
{
    if (t_Current != this) {
        LogError("Present asked of a context that is not current");
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    // With nothing bound the name is 0, which is never recorded, so that case ends in the same
    // refusal as an untied renderbuffer.
    Drawable* drawable = FindDrawable(m_Group.get(), GLuint(bound));
    if (drawable == nullptr) {
        LogError("Present of renderbuffer %d, which has no drawable", bound);
        return false;
    }
    Window* window = drawable->layer->GetView().GetWindow();
    Screen* screen = window ? window->GetScreen() : nullptr;
    if (screen == nullptr)
        return true;  // off screen: nothing to show
    // Counted ahead of the blit, so virtual and real screens count alike, and a present that fails
    // later is still included.
    ++screen->m_Presents;
    EglState* egl = AcquireEgl();
    if (screen->IsVirtual() || egl == nullptr || !egl->windowed)
        return true;
    if (m_MajorVersion < 3) {
        LogError("Presenting on a window needs the framebuffer blit of OpenGL ES 3");
        return false;
    }

    // The caller's framebuffer bindings and scissor state are saved here and put back after the
    // blit, on failure too, so presenting does not disturb its rendering.
    GLint readFramebuffer = 0, drawFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (m_PresentFramebuffer == 0)
        glGenFramebuffers(1, &m_PresentFramebuffer);
    // Attached anew at each present, because one read framebuffer serves whichever renderbuffer is
    // bound at the time.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_PresentFramebuffer);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, GLuint(bound));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor test, so a scissor left on by the caller would cut the presented
    // picture.
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    int width = int(screen->NativeSize().width), height = int(screen->NativeSize().height);
    bool sameSize = width == drawable->width && height == drawable->height;
    // Equal sizes copy pixel for pixel with GL_NEAREST. A 200x100 drawable on a 400x200 screen is
    // stretched to twice its size, and GL_LINEAR smooths it.
    glBlitFramebuffer(0, 0, drawable->width, drawable->height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    GLenum error = glGetError();
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    if (error != GL_NO_ERROR) {
        LogError("Present blit failed (GL error 0x%04X)", error);
        return false;
    }
    if (!eglSwapBuffers(egl->display, egl->surface)) {
        LogError("Swap failed (EGL error 0x%04X)", unsigned(eglGetError()));
        return false;
    }
    return true;
}

}  // namespace iOS
