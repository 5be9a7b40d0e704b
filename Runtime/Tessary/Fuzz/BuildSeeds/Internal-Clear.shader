// Clears drawn as a full-screen quad in clip space (its depth the clear depth), for targets the device cannot
// clear directly. Pass index = clear flags & 7; each pass writes exactly the buffers its bits name: 1 colour
// (_ClearColor), 2 depth, 4 stencil (_ClearStencil).
Shader "Hidden/Vexil/Clear" {
SubShader {
    ZTest Always Cull Off
    Pass {
        Name "NOTHING"
        ColorMask 0
        ZWrite Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "COLOR"
        ColorMask RGBA
        ZWrite Off
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "DEPTH"
        ColorMask 0
        ZWrite On
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "COLOR_DEPTH"
        ColorMask RGBA
        ZWrite On
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "STENCIL"
        ColorMask 0
        ZWrite Off
        Stencil { Ref [_ClearStencil] WriteMask 255 Comp Always Pass Replace }
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "COLOR_STENCIL"
        ColorMask RGBA
        ZWrite Off
        Stencil { Ref [_ClearStencil] WriteMask 255 Comp Always Pass Replace }
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "DEPTH_STENCIL"
        ColorMask 0
        ZWrite On
        Stencil { Ref [_ClearStencil] WriteMask 255 Comp Always Pass Replace }
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
    Pass {
        Name "COLOR_DEPTH_STENCIL"
        ColorMask RGBA
        ZWrite On
        Stencil { Ref [_ClearStencil] WriteMask 255 Comp Always Pass Replace }
        Program "vp" {
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
void main() { gl_FragColor = _ClearColor; }
#endif
"
            }
            SubProgram "gles " {
                Bind "vertex" Vertex
                Vector 0 [_ClearColor]
"!!GLES3#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _ClearColor;
out lowp vec4 fragColor;
void main() { fragColor = _ClearColor; }
#endif
"
            }
        }
    }
}
Fallback Off
}
