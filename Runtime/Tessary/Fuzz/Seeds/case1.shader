Shader "S" {
SubShader { Pass { } }
SubShader { Pass { ZWrite Maybe } }
}