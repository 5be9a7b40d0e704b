?Shader "Fuzz/Steered" {
Properties { _MainTex ("T", 2D) = "white" {} }
SubShader {
    UsePass "Legacy Shaders/VertexLit/SHADOWCASTER"
    Pass { Program "vp" { SubProgram "gles " { "a" } } Program "fp" { SubProgram "gles " { "b" } } }
    Pass { SetTexture [_MainTex] { combine texture } }
}
Fallback "B"
Dependency "Base" = "C"
}
