// A picture whose hue, saturation and value are shifted by _Shift.

VARYING vec4 vColor;
VARYING vec2 vUv;

#ifdef VERTEX
void main()
{
    PlaceVertex();
    vColor = aTint;
    vUv = aUv;
}
#else
vec3 ToHsv(vec3 c)
{
    float most = max(c.r, max(c.g, c.b));
    float range = most - min(c.r, min(c.g, c.b)) + 1e-6;
    float sixths = most == c.r ? (c.g - c.b) / range : most == c.g ? 2.0 + (c.b - c.r) / range : 4.0 + (c.r - c.g) / range;
    return vec3(sixths / 6.0, range / (most + 1e-6), most);
}

vec3 ToRgb(vec3 hsv)
{
    vec3 pure = clamp(abs(fract(hsv.x + vec3(0.0, 2.0, 1.0) / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return clamp(hsv.z, 0.0, 1.0) * mix(vec3(1.0), pure, clamp(hsv.y, 0.0, 1.0));
}

void main()
{
    vec4 color = SAMPLE_MainTex(vUv);
    Finish(vec4(ToRgb(ToHsv(color.rgb) + _Shift.xyz), color.a) * vColor);
}
#endif
