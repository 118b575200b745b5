// A texture times a colour times the vertex colours; lit when LIT is defined. Alpha may come as a second image.

VARYING vec4 vColor;
VARYING vec2 vUv;
#ifdef HAS_LightMap
VARYING vec2 vLightMapUv;
#endif

#ifdef VERTEX
void main()
{
    vec3 normal = PlaceVertex();
    vColor = aTint * _Color;
#ifdef LIT
    vColor.rgb *= Light(normal);
#endif
#ifdef HAS_Opacity
    vColor.a *= _Opacity.x;
#endif
    vUv = Tiled(aUv, _MainTex_ST);
#ifdef HAS_LightMap
    vLightMapUv = Tiled(aUv2, _LightMap_ST);
#endif
}
#else
void main()
{
    vec4 color = SAMPLE_MainTex(vUv) * vColor;
#ifdef HAS_Alpha
    // A picture may serve as its own mask, and is then told by its alpha.
    vec4 mask = SAMPLE_Alpha(vUv);
    color.a = mask.a < 1.0 ? mask.a * vColor.a : color.a * mask.r;
#endif
#ifdef HAS_Mask
    color.a *= SAMPLE_Mask(vUv).r;
#endif
#ifdef HAS_LightMap
    color.rgb *= SAMPLE_LightMap(vLightMapUv).rgb;
#endif
#ifdef LINED
    if (!gl_FrontFacing)
        color.rgb *= vec3(0.8, 0.76, 0.8);
#endif
    Finish(color);
}
#endif
