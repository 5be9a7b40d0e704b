#pragma once
// Programs the OpenGL ES device tests and benchmarks draw with.

// Two colours added in the fragment stage, positions through the built-in MVP.
inline constexpr char kTwoColorProgramSource[] =
    "!!GLES3"
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _ColorA;\n"
    "uniform lowp vec4 _ColorB;\n"
    "out lowp vec4 fragColor;\n"
    "void main() { fragColor = _ColorA + _ColorB; }\n"
    "#endif\n";
