// The uv runs from -1 to 1; red and green of the tint tell how much of each axis is fully dark.

VARYING vec2 vUv;
flat VARYING vec2 vCore;
flat VARYING vec4 vColor;

#ifdef VERTEX
void main()
{
    PlaceVertex();
    vUv = aUv;
    vCore = min(aTint.rg, 0.99);
    vColor = vec4(SHADOW.rgb, SHADOW.a * aTint.a);
}
#else
void main()
{
    vec2 outside = max(abs(vUv) - vCore, 0.0) / (1.0 - vCore);
    float near = max(1.0 - dot(outside, outside), 0.0);
    oColor = vec4(vColor.rgb, vColor.a * near * near);
}
#endif
