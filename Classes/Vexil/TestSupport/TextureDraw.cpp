/*
 * Draws a texture into an offscreen renderbuffer with a small shader program of its own and reads
 * the pixels back. All GL objects are made and deleted within one call, so nothing is cached
 * between calls. Bindings are left at zero, and the viewport, blend and depth test settings stay
 * as the draw set them.
 */
#include "Classes/Vexil/TestSupport/TextureDraw.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace TextureDraw {

namespace {

// A failed compile is recorded as a non-fatal test failure and the shader is still returned, so
// the caller runs on to its cleanup.
GLuint Compile(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_TRUE(ok);
    return shader;
}

// A full-screen triangle pair; the texture's first row (the image's top) lands at the framebuffer's top.
constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
out vec2 uv;
void main() { uv = vec2(position.x * 0.5 + 0.5, 0.5 - position.y * 0.5); gl_Position = vec4(position, 0.0, 1.0); }
)";
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
in vec2 uv;
out vec4 color;
void main() { color = texture(image, uv); }
)";

}  // namespace

std::vector<std::array<uint8_t, 4>> DrawTexture(uint32_t texture, int w, int h)
{
    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    GLuint program = glCreateProgram();
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex), fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glUseProgram(program);
    // Strip order: bottom left, bottom right, top left, top right. The top corners have y = 1,
    // which the vertex shader turns into uv.y = 0.5 - 0.5 = 0.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    GLuint buffer = 0, vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The null pointer means offset 0 in the buffer bound above, so the buffer must be bound
    // first.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The sampler takes the texture unit's index, not the texture's name, and the program must be
    // in use.
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    // Four bytes a pixel keep each row a multiple of four, so the default pack alignment adds no
    // padding.
    std::vector<std::array<uint8_t, 4>> pixels(size_t(w) * h);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &buffer);
    glUseProgram(0);
    glDeleteProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    return pixels;
}

}  // namespace TextureDraw
