Shader "Test/Full" {
Properties {
    _Color ("Main", Color) = (1, 0.5, 0.25)
    [sRGB] [MyAttr] [HideInInspector] _Tint ("Tint", Float) = (1, 2, 3, 4)
    _Gloss ("Gloss", Range(0.5, 2)) = 1
    _Rect ("R", Rect) = "white" { TexGen SphereMap }
    _Any ("A", Any) = "" {}
    _Scale ("S", Float) = 2.5
}
Category {
    ZWrite Off
    Fallback Off
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        LOD 200
        Pass {
            Name "base"
            Tags { "LightMode" = "Always" "Queue" = "Transparent" }
            ZTest Off ZWrite On
            Blend SrcAlpha OneMinusSrcAlpha
            BlendOp Sub
            Cull [_CullMode]
            ColorMask RGB
            AlphaTest Greater 0.5
            Stencil { Ref 3 Comp Always PassFront Replace }
            Fog { Mode Linear Range 1, 10 }
            Material { Diffuse [_Color] Shininess 0.7 }
            Program "vp" { SubProgram "gles " { "first" } }
            Program "vp" { SubProgram "gles " { Keywords { "A" "B" } "second" Vector 0 [_MainTex_ST] } }
            SetTexture [_MainTex] { constantColor (1, 0, 0, 1) combine texture * previous Double, texture + constant }
            SetTexture [_Detail]
        }
        UsePass "Other/PASS"
        GrabPass { Name "grab" "_Grabbed" }
    }
}
}
