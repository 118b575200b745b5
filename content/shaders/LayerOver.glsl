// One tinted layer laid over the picture so far by the blending of the target, which this shader never samples: the
// layers of a composite then queue on one target without waiting for each other. The layer turns about its middle.

VARYING vec2 vLayerUv;

#ifdef VERTEX
void main()
{
    PlaceVertex();
    float c = cos(_Rotation.x), s = sin(_Rotation.x);
    vLayerUv = mat2(c, -s, s, c) * (Tiled(aUv, _Layer_1_ST) - 0.5) + 0.5;
}
#else
void main()
{
    vec4 layer = SAMPLE_Layer_1(vLayerUv) * _Color_1;
#ifdef HAS_Layer_1A
    layer.a *= SAMPLE_Layer_1A(vLayerUv).r;
#endif
    oColor = vec4(layer.rgb, layer.a);
}
#endif
