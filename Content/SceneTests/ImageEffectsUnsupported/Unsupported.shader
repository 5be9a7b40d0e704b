// A shader none of whose programs is written for OpenGL ES: its only sub-shader is left out on this device, so the
// shader is not supported (the effect that reads it turns itself off before it draws).
Shader "SceneTests/Unsupported" {
SubShader {
    Pass {
        Program "vp" {
            SubProgram "d3d9 " {
"vs_2_0
dcl_position v0
mov oPos, v0
"
            }
        }
        Program "fp" {
            SubProgram "d3d9 " {
"ps_2_0
def c0, 1, 0, 1, 1
mov oC0, c0
"
            }
        }
    }
}
}
