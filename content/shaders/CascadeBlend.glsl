// Blends up to eight layers over a base colour in one pass, each by its own alpha; layers 1 to 3 may bring their
// alpha as a texture of its own. The developers' cascade feeds each result back in as the next pass's base layer.

VARYING vec2 vUv;

#ifdef VERTEX
void main()
{
    PlaceVertex();
    vUv = aUv;
}
#else
vec3 Over(vec3 below, vec4 layer)
{
    return mix(below, layer.rgb, layer.a);
}

void main()
{
    vec3 colour = SAMPLE_Layer_0(vUv).rgb * _Color.rgb;
    vec4 layer = SAMPLE_Layer_1(vUv);
#ifdef HAS_Layer_1A
    layer.a = SAMPLE_Layer_1A(vUv).a;
#endif
    colour = Over(colour, layer);
    layer = SAMPLE_Layer_2(vUv);
#ifdef HAS_Layer_2A
    layer.a = SAMPLE_Layer_2A(vUv).a;
#endif
    colour = Over(colour, layer);
    layer = SAMPLE_Layer_3(vUv);
#ifdef HAS_Layer_3A
    layer.a = SAMPLE_Layer_3A(vUv).a;
#endif
    colour = Over(colour, layer);
    colour = Over(colour, SAMPLE_Layer_4(vUv));
    colour = Over(colour, SAMPLE_Layer_5(vUv));
    colour = Over(colour, SAMPLE_Layer_6(vUv));
    colour = Over(colour, SAMPLE_Layer_7(vUv));
    oColor = vec4(colour, 1.0);
}
#endif
