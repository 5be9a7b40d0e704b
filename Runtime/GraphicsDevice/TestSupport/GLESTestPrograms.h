#pragma once
// Programs the OpenGL ES device tests and benchmarks draw with.

// The vertex stage most of them share, with the source's header: positions through the built-in MVP. A
// program is this, then its fragment stage.
#define VEXIL_GLES3_MVP_VERTEX_STAGE                                    \
    "!!GLES3"                                                           \
    "#version 300 es\n"                                                 \
    "#ifdef VERTEX\n"                                                   \
    "in highp vec4 _glesVertex;\n"                                      \
    "uniform highp mat4 glstate_matrix_mvp;\n"                          \
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n" \
    "#endif\n"

// Two colours added in the fragment stage, positions through the built-in MVP.
inline constexpr char kTwoColorProgramSource[] = VEXIL_GLES3_MVP_VERTEX_STAGE
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _ColorA;\n"
    "uniform lowp vec4 _ColorB;\n"
    "out lowp vec4 fragColor;\n"
    "void main() { fragColor = _ColorA + _ColorB; }\n"
    "#endif\n";
