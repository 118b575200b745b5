// A texture times a colour times the vertex colours; lit when LIT is defined. Alpha may come as a second image.

VARYING vec4 vColor;
#ifdef CUTOUT
// A sliver of a triangle must not sample beyond itself, or it shows specks of what was cut away.
centroid VARYING vec2 vUv;
#else
VARYING vec2 vUv;
#endif
#ifdef LIT
VARYING float vSheen;
#endif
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
    vSheen = Sheen(normal);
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
    #if defined(CUTOUT) && defined(HAS_MainTex)
    // Seen edge-on, a coarse mip level would smear cloth into what was cut away. The shorter side of the pixel's
    // footprint chooses the level instead.
    vec2 texels = vUv * vec2(textureSize(_MainTex, 0)), across = dFdx(texels), up = dFdy(texels);
    float shorter = abs(across.x * up.y - across.y * up.x) * inversesqrt(dot(across, across) + dot(up, up) + 1e-9);
    vec4 color = textureLod(_MainTex, vUv, log2(max(shorter * 1.4, 1.0))) * vColor;
#else
    vec4 color = SAMPLE_MainTex(vUv) * vColor;
#endif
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
#ifdef LIT
    color.rgb += vSheen * (vec3(1.0, 0.86, 0.78) - color.rgb);
#endif
#ifdef LINED
    if (!gl_FrontFacing)
        color.rgb *= vec3(0.8, 0.76, 0.8);
#endif
    Finish(color);
}
#endif
