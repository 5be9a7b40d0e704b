#pragma once
// One frame as the device submitted it to GL, recorded through the device's draw tap and replayed by a bare GL
// loop: what a good hand-written renderer of the same picture would do.
// - Recording: at every clear and draw of the frame, the GL state the call sees is read back: the framebuffer,
//   viewport, scissor, blend, colour mask, depth, stencil, cull and polygon offset; the clear's values; the
//   draw's program and the values of all its active uniforms, the textures bound to its samplers' units, its
//   vertex attributes (the bytes of the vertices the draw reaches, from their buffers or the client's memory) or
//   their generic values, and its indices.
// - Replay: every draw's vertices and indices uploaded once into one vertex and one index buffer, a vertex array
//   per draw; then each frame walks the calls, changing only the state, program, textures and uniforms that
//   differ from the call before, and draws with plain glDrawElements / glDrawArrays. The programs, textures and
//   framebuffers are the engine's own GL objects; the replay hands the programs' uniforms back as it found them.
#include <GLES3/gl3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

// The fixed state a clear or draw sees, compared whole between calls.
struct GLReplayState {
    GLint framebuffer = 0;
    std::array<GLint, 4> viewport{};
    std::array<GLfloat, 2> depthRange{};
    GLboolean scissorTest = GL_FALSE;
    std::array<GLint, 4> scissor{};
    GLboolean blend = GL_FALSE;
    std::array<GLint, 4> blendFunc{};      // source RGB, destination RGB, source alpha, destination alpha
    std::array<GLint, 2> blendEquation{};  // RGB, alpha
    std::array<GLfloat, 4> blendColor{};
    std::array<GLboolean, 4> colorMask{};
    GLboolean depthTest = GL_FALSE;
    GLint depthFunc = 0;
    GLboolean depthMask = GL_FALSE;
    GLboolean stencilTest = GL_FALSE;
    // Front then back: function, reference, value mask, fail, depth fail, pass, write mask.
    std::array<GLint, 14> stencil{};
    GLboolean cullFace = GL_FALSE;
    GLint cullFaceMode = 0;
    GLint frontFace = 0;
    GLboolean polygonOffsetFill = GL_FALSE;
    std::array<GLfloat, 2> polygonOffset{};  // factor, units
    GLboolean dither = GL_FALSE;
    GLboolean alphaToCoverage = GL_FALSE;
    GLboolean primitiveRestart = GL_FALSE;
    bool operator==(const GLReplayState& other) const = default;
};

struct GLReplayUniform {
    GLint location = -1;
    GLenum type = 0;
    std::array<uint32_t, 16> words{};  // the value's 32-bit words as GL returned them (floats, ints or uints)
};

struct GLReplayTexture {
    GLuint unit = 0;
    GLenum target = 0;
    GLuint texture = 0;
};

struct GLReplayAttribute {
    GLuint location = 0;
    bool array = false;  // else the generic value
    GLint size = 4;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    bool integer = false;
    GLsizei stride = 0;
    // Where the attribute's vertex 0 sits: in the draw's recorded bytes (it may lie before them: only the
    // vertices the draw reaches are kept), then, once uploaded, in the replay's vertex buffer.
    int64_t offset = 0;
    std::array<GLfloat, 4> generic{};
};

struct GLReplayCall {
    bool clear = false;
    GLReplayState state;
    // A clear's mask and values.
    GLbitfield clearMask = 0;
    std::array<GLfloat, 4> clearColor{};
    GLfloat clearDepth = 1;
    GLint clearStencil = 0;
    // A draw: glDrawElements when indexType is set, else glDrawArrays from first.
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
    GLenum indexType = 0;
    GLint first = 0;
    GLuint program = 0;
    std::vector<GLReplayUniform> uniforms;
    std::vector<GLReplayTexture> textures;
    std::vector<GLReplayAttribute> attributes;
    std::vector<unsigned char> vertexBytes;  // the bytes the attributes read, recorded; dropped once uploaded
    std::vector<unsigned char> indexBytes;
    size_t indexOffset = 0;  // into the replay's index buffer
    GLuint vertexArray = 0;
};

struct GLRecordedFrame {
    std::vector<GLReplayCall> calls;
    // Why the frame cannot be replayed as recorded (a GL feature the replay does not carry), empty when it can.
    std::string unsupported;
    size_t Draws() const;
};

// Records every clear and draw the device makes while it lives (GLDrawTap): make it, draw the frame, destroy it.
class GLFrameRecorder {
public:
    GLFrameRecorder();
    ~GLFrameRecorder();
    GLFrameRecorder(const GLFrameRecorder&) = delete;
    GLFrameRecorder& operator=(const GLFrameRecorder&) = delete;

    // False when another tap was live: nothing is recorded.
    bool IsRecording() const;
    // The calls recorded so far, handed over; the recorder starts again empty.
    GLRecordedFrame Take();

private:
    struct Tap;
    std::unique_ptr<Tap> m_Tap;
};

// The bare GL replay of a recorded frame; the device's GL state is the replay's while one lives, and is handed
// back (the programs' uniforms as they were, the device told its state was touched) when it goes.
class GLFrameReplay {
public:
    explicit GLFrameReplay(GLRecordedFrame frame);
    ~GLFrameReplay();
    GLFrameReplay(const GLFrameReplay&) = delete;
    GLFrameReplay& operator=(const GLFrameReplay&) = delete;

    // One frame: every call in order, then glFinish.
    void DrawFrame();
    // The replay's own check: the framebuffer's lower-left width x height cleared to a colour no frame leaves (so
    // the replay must draw all of the picture again), one frame drawn, and the pixels answered that lie further
    // than the tolerance in any channel from the expected picture (RGBA bytes, rows bottom first, as
    // ReadFramebufferPixels reads them).
    size_t CountPixelsUnlike(const std::vector<unsigned char>& expected, GLuint framebuffer, int width, int height,
                             int tolerance);
    size_t Draws() const { return m_Frame.Draws(); }
    // Uniform and texture binds and state changes issued by the last DrawFrame.
    size_t Changes() const { return m_Changes; }

private:
    struct ProgramUniforms;
    void ApplyState(const GLReplayState& state);
    void ApplyDraw(const GLReplayCall& call);

    GLRecordedFrame m_Frame;
    GLuint m_VertexBuffer = 0, m_IndexBuffer = 0;
    bool m_Known = false;  // whether m_State is what GL holds
    GLReplayState m_State;
    std::array<GLfloat, 4> m_ClearColor{};
    bool m_ClearColorKnown = false;
    GLfloat m_ClearDepth = -1;  // no clear value: GL keeps them in [0, 1]
    GLint m_ClearStencil = -1;
    GLuint m_Program = 0;
    std::vector<std::array<GLuint, 2>> m_BoundTextures;  // per unit: 2D, cube map
    GLint m_ActiveUnit = -1;
    std::vector<std::unique_ptr<ProgramUniforms>> m_Programs;
    std::vector<std::array<GLfloat, 4>> m_Generic;
    std::vector<bool> m_GenericKnown;
    size_t m_Changes = 0;
};

// A bare GL benchmark's timed run of a replay: first its check (CountPixelsUnlike against the engine's picture,
// into the counter "mismatched"; the run refused when any pixel is unlike), then one frame per iteration, then
// the counters "draws" and "changes". False when refused.
bool RunCheckedReplay(benchmark::State& state, GLFrameReplay& replay, const std::vector<unsigned char>& expected,
                      GLuint framebuffer, int width, int height, int tolerance);
