// Copies a picture, alpha and all. With FETCH it takes the texture of unit 0, pixel for pixel; with SMOOTH as well, but
// softens the edges of shapes. With EDGES too it copies the picture and marks the edges at the far plane and the rest at
// the near one, so that SMOOTH, drawn between them, runs only on the edges: a software driver then skips the rest.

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
#elif defined(SMOOTH)
// Where the brightness changes sharply, blends along the edge rather than across it: the direction of the edge
// comes from the four corners, and a blend that would leave the range of the neighbourhood keeps the narrower one.
uniform sampler2D uSource;

float Luma(vec3 color)
{
    return dot(color, vec3(0.299, 0.587, 0.114));
}

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(uSource, 0) - 1;
    vec4 centre = texelFetch(uSource, pixel, 0);
    float lumaM = Luma(centre.rgb);
    float lumaNW = Luma(texelFetch(uSource, clamp(pixel + ivec2(-1, 1), ivec2(0), last), 0).rgb);
    float lumaNE = Luma(texelFetch(uSource, clamp(pixel + ivec2(1, 1), ivec2(0), last), 0).rgb);
    float lumaSW = Luma(texelFetch(uSource, clamp(pixel + ivec2(-1, -1), ivec2(0), last), 0).rgb);
    float lumaSE = Luma(texelFetch(uSource, clamp(pixel + ivec2(1, -1), ivec2(0), last), 0).rgb);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    bool isEdge = lumaMax - lumaMin >= max(0.04, lumaMax * 0.1);
#ifdef EDGES
    oColor = centre;
    gl_FragDepth = isEdge ? 1.0 : 0.0;
#else
    if (!isEdge) {
        oColor = centre;
        return;
    }

    vec2 texel = 1.0 / vec2(last + 1);
    vec2 uv = gl_FragCoord.xy * texel;
    vec2 along = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), -8.0, 8.0) * texel;
    vec3 near = 0.5 * (texture(uSource, uv - along / 6.0).rgb + texture(uSource, uv + along / 6.0).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(uSource, uv - along * 0.5).rgb + texture(uSource, uv + along * 0.5).rgb);
    float lumaWide = Luma(wide);
    oColor = vec4(lumaWide < lumaMin || lumaWide > lumaMax ? near : wide, centre.a);
#endif
}
#else
void main()
{
    oColor = SAMPLE_MainTex(vUv) * vColor;
}
#endif
