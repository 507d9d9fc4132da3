effect 1
float Power = 2.5
float2 Aspect = 1 2
float3 Eye = 1 2 3
float4 vFog = 1 -0.5
int Count = 3
bool ReflectEnable = true
float4x4 mWVP
texture SceneTex : 2
raw Material 68
technique RenderShadowScene
pass cast
state AlphaBlendEnable = false
state ZFunc = LessEqual
vertex
void main() {}
end
fragment
void main() {}
end
pass receive
state SrcBlend = Zero
state DestBlend = SrcColor
fragment
void main() {}
end
technique Plain
pass
