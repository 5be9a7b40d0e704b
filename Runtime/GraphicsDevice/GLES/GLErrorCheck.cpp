#include "Runtime/GraphicsDevice/GLES/Internal/GLErrorCheck.h"

#include "Runtime/Foundation/LogAssert.h"
#include "Runtime/GraphicsDevice/GLES/Internal/GLFunctionTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {

// The entries the wrappers call: the table as it was when they were installed.
GLFunctionTable s_Checked;
bool s_Installed = false;
GLErrorReport s_Report = nullptr;

const char* ErrorName(GLenum error)
{
    switch (error) {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default:
        return "unknown GL error";
    }
}

void DefaultReport(uint32_t error, const char* call)
{
    std::fprintf(stderr, "GL error %s (0x%04x) after %s\n", ErrorName(GLenum(error)), unsigned(error), call);
    std::fflush(stderr);
    // At once: the error may have left the device in a state its clean-up would trip over.
    std::_Exit(1);
}

void CheckAfter(const char* call)
{
    const GLenum error = s_Checked.glGetError();
    if (error == GL_NO_ERROR)
        return;
    // Several flags may be set; the first names the fault, the rest are drained so the next call starts clean.
    while (s_Checked.glGetError() != GL_NO_ERROR) {}
    (s_Report != nullptr ? s_Report : &DefaultReport)(uint32_t(error), call);
}

template <size_t N>
struct EntryName {
    char text[N];
    constexpr EntryName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <class Function>
struct CheckedEntry;

template <class Result, class... Arguments>
struct CheckedEntry<Result (*)(Arguments...)> {
    template <Result (*GLFunctionTable::*Member)(Arguments...), EntryName Name>
    static Result Call(Arguments... arguments)
    {
        if constexpr (std::is_void_v<Result>) {
            (s_Checked.*Member)(arguments...);
            CheckAfter(Name.text);
        } else {
            Result result = (s_Checked.*Member)(arguments...);
            CheckAfter(Name.text);
            return result;
        }
    }
};

template <auto Member, EntryName Name, class Function>
void Wrap(Function& entry)
{
    if (entry != nullptr)
        entry = &CheckedEntry<Function>::template Call<Member, Name>;
}

}  // namespace

void InstallGLErrorCheckIfAsked()
{
    s_Installed = false;
    const char* mode = std::getenv("VEXIL_GL_ERRORS");
    if (mode == nullptr || mode[0] == '\0')
        return;
    if (std::strcmp(mode, "fail") != 0) {
        VEXIL_WARNING(
            FormatString("VEXIL_GL_ERRORS=\"%s\" is not understood (\"fail\" is): GL errors stay unchecked", mode)
                .c_str());
        return;
    }
    while (g_GL.glGetError() != GL_NO_ERROR) {}
    s_Checked = g_GL;
#define VEXIL_GL_WRAP_CORE(name) Wrap<&GLFunctionTable::name, #name>(g_GL.name);
#define VEXIL_GL_WRAP_VERSION(name, type) Wrap<&GLFunctionTable::name, #name>(g_GL.name);
    VEXIL_GL_CORE_ENTRIES(VEXIL_GL_WRAP_CORE)
    Wrap<&GLFunctionTable::glMapBuffer, "glMapBuffer">(g_GL.glMapBuffer);
    VEXIL_GL_VERSION_ENTRIES(VEXIL_GL_WRAP_VERSION)
#undef VEXIL_GL_WRAP_CORE
#undef VEXIL_GL_WRAP_VERSION
    // glGetError itself answers as it did: the wrappers have already taken every flag.
    g_GL.glGetError = s_Checked.glGetError;
    s_Installed = true;
}

bool IsGLErrorCheckInstalled() { return s_Installed; }

void SetGLErrorReport(GLErrorReport report) { s_Report = report; }
