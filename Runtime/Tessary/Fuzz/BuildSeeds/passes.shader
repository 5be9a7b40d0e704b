Shader "Fuzz/Passes" {
Properties {
    _Color ("C", Color) = (1, 0.5, 0.25)
    _MainTex ("T", 2D) = "white" {}
    _Cull ("Cull", Float) = 2
    _Src ("Src", Float) = 5
}
SubShader {
    Tags { "Queue" = "Transparent+1" "IgnoreProjector" = "True" "DisableBatching" = "LodFading" }
    LOD 200
    ZTest [_ZTest] Cull [_Cull]
    Pass {
        Name "Base"
        Tags { "LightMode" = "ForwardBase" }
        Blend [_Src] OneMinusSrcAlpha, One Zero
        BlendOp Sub, Max
        ColorMask RGB
        Offset 1, [_Units]
        Stencil { Ref [_Ref] Comp Always Pass Replace CompBack Less FailFront Invert }
        AlphaTest Greater [_Cut]
        Color [_Color]
        Program "vp" {
            SubProgram "gles " { Keywords { "A_ON" } "ok-a" Bind "vertex" Vertex Vector 0 [_Color]
                                 ConstBuffer "CB" 20 Vector 0 [_InCB] BindCB "CB" 1 SetTexture [_MainTex] 2D }
            SubProgram "gles " { "ok-b" Matrix 4 [_M] 3 SetBuffer 0 [_Buf] }
            SubProgram "opengl" { "ok-c" }
        }
        Program "fp" { SubProgram "gles " { "broken" } }
    }
    Pass {
        Tags { "LightMode" = "ForwardAdd" "ShadowSupport" = "True" }
        Lighting On SeparateSpecular On ColorMaterial AmbientAndDiffuse
        Material { Diffuse [_Color] Ambient (1, 1, 1, 1) Shininess 0.5 }
        Fog { Mode Linear Range 1, 10 Color (1, 0, 0, 1) }
        BindChannels { Bind "vertex", vertex Bind "texcoord1", texcoord }
        SetTexture [_MainTex] { Combine texture * primary Double, texture }
        SetTexture [_Second] { ConstantColor [_Color] Combine previous lerp(constant) texture }
    }
    Pass { Tags { "LightMode" = "ShadowCaster" } Offset 1, 1 }
    GrabPass { "_Screen" }
}
SubShader { Pass { Tags { "LightMode" = "Vertex" } } }
SubShader { UsePass "Fuzz/Other/PASS" }
Fallback "Fuzz/Other"
}
