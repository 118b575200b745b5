// Draws one tinted layer over the picture so far. The layer turns about its middle.

VARYING vec2 vUv;
VARYING vec2 vLayerUv;

#ifdef VERTEX
void main()
{
    PlaceVertex();
    vUv = aUv;
    float c = cos(_Rotation.x), s = sin(_Rotation.x);
    vLayerUv = mat2(c, -s, s, c) * (Tiled(aUv, _Layer_1_ST) - 0.5) + 0.5;
}
#else
void main()
{
    vec4 below = SAMPLE_MainTex(vUv) * _Color;
    vec4 layer = SAMPLE_Layer_1(vLayerUv) * _Color_1;
#ifdef HAS_Layer_1A
    layer.a *= SAMPLE_Layer_1A(vLayerUv).r;
#endif
    oColor = mix(below, vec4(layer.rgb, 1.0), layer.a);
}
#endif
