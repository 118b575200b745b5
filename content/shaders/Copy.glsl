// Copies a picture, alpha and all. With FETCH it takes the texture of unit 0, pixel for pixel.

VARYING vec4 vColor;
VARYING vec2 vUv;

#ifdef VERTEX
void main()
{
    PlaceVertex();
    vColor = aTint;
    vUv = aUv;
}
#elif defined(FETCH)
uniform sampler2D uSource;

void main()
{
    oColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);
}
#else
void main()
{
    oColor = SAMPLE_MainTex(vUv) * vColor;
}
#endif
