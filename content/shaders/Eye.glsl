// The white of an eye, its iris in "_Color", and a contact lens over both. Where the picture has no alpha to mark
// the iris, whatever is neither near white nor near black counts as iris.

VARYING vec3 vLight;
VARYING vec3 vIris;
VARYING vec2 vUv;
VARYING vec2 vLensUv;

#ifdef VERTEX
void main()
{
    vLight = mix(Light(PlaceVertex()), vec3(1.0), 0.5);
    vIris = _Color.rgb;
    vUv = aUv;
    vLensUv = Tiled(aUv, _ContactLensTex_ST);
}
#else
void main()
{
    vec4 picture = SAMPLE_PupilTex(vUv);
    float cover = picture.a * SAMPLE_PupilAlpha(vUv).r;
    float brightness = min(picture.r, min(picture.g, picture.b));
    vec3 iris = picture.rgb * mix(vIris * 1.25, vec3(1.0), smoothstep(0.82, 0.93, brightness));
    vec3 color = mix(SAMPLE_MainTex(vUv).rgb, iris, cover);

    vec4 lens = SAMPLE_ContactLensTex(vLensUv);
    float lensMask = SAMPLE_ContactLensAlpha(vLensUv).r;
    // A lens with alpha of its own needs no mask, and the blank stand-in for one must not hide it.
    color = mix(color, lens.rgb, lens.a < 1.0 ? lens.a : max(lensMask, 1.0 - SAMPLE_ContactLensAlpha(vLensUv).a));
    Finish(vec4(color * vLight, 1.0));
}
#endif
