#pragma once
// OpenGL ES contexts over EGL, with the platform's share groups and drawable-backed renderbuffers.
// The platform backs a renderbuffer with a layer's drawable and presents it; EGL has no such thing, so the
// renderbuffer gets plain storage of the drawable's size and presenting it blits it to the window's framebuffer 0
// and swaps (a virtual screen only counts the present).
#include <memory>
#include <string>
#include <vector>

namespace iOS {

class GLESContext;
class Layer;

constexpr int kGLESAPI2 = 2;  // OpenGL ES 2.0
constexpr int kGLESAPI3 = 3;  // OpenGL ES 3.0

// Contexts of one share group share textures, buffers, shaders and renderbuffers (not framebuffer objects).
class ShareGroup {
public:
    size_t ContextCount() const { return m_Contexts.size(); }
    const std::vector<GLESContext*>& Contexts() const { return m_Contexts; }  // in the order they were made

private:
    friend class GLESContext;
    std::vector<GLESContext*> m_Contexts;
};

class GLESContext {
public:
    // A context of the API (kGLESAPI2 or kGLESAPI3) in the group, or in a new group when group is null.
    // Null (logged) when no EGL display is there or it offers no context of that API; LastCreateFailure then
    // says why.
    static std::shared_ptr<GLESContext> Create(int api, const std::shared_ptr<ShareGroup>& group = nullptr);
    // Why this thread's last Create answered null; "" after one that succeeded.
    static const std::string& LastCreateFailure();
    ~GLESContext();  // stops being current first
    GLESContext(const GLESContext&) = delete;
    GLESContext& operator=(const GLESContext&) = delete;

    int API() const { return m_API; }
    const std::shared_ptr<ShareGroup>& Sharegroup() const { return m_Group; }
    int MajorVersion() const { return m_MajorVersion; }  // of the context EGL made (Mesa may give more than asked)

    // Current on the calling thread; null makes none current. False (logged) when EGL refuses.
    static bool SetCurrent(GLESContext* context);
    static GLESContext* Current();

    // Gives the renderbuffer bound to GL_RENDERBUFFER storage of the layer's drawable size (RGBA8) and ties it
    // to the layer; a null layer unties it. This context must be current.
    bool RenderbufferStorageFromDrawable(Layer* layer);
    // Presents the renderbuffer bound to GL_RENDERBUFFER on the screen of its layer's window. This context must be
    // current. False (logged) when the renderbuffer has no drawable.
    bool PresentRenderbuffer();

    void* NativeHandle() const { return m_Context; }  // the EGLContext

private:
    GLESContext() = default;

    void* m_Context = nullptr;
    void* m_Display = nullptr;  // the EGL display it was made on, which may be gone with the window
    std::shared_ptr<ShareGroup> m_Group;
    int m_API = 0;
    int m_MajorVersion = 0;
    unsigned m_PresentFramebuffer = 0;  // framebuffer objects are per context: the present's read framebuffer
};

// A view's layer is going away: renderbuffers tied to it lose their drawable.
void ForgetDrawablesOfLayer(const Layer* layer);

}  // namespace iOS
