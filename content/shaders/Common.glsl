// Comes before every shader. The engine declares the properties: each is a vec4, each texture _Name is read with
// SAMPLE_Name(uv), and HAS_Name is defined for every value and every bound texture.

#ifdef VERTEX
#define VARYING out

in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec2 aUv2;
in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec4 uLight[6];
#define SKY uLight[0].rgb
#define GROUND uLight[1].rgb
#define KEY uLight[2].rgb
#define TO_KEY uLight[3].xyz
#define TO_VIEWER uLight[4].xyz
#define SHADOW uLight[5]

#ifdef SKINNED
in vec4 aBones;
in vec4 aWeights;
uniform vec4 uBones[3 * MAX_BONES];

mat3x4 Bone(float index)
{
    int row = 3 * int(index);
    return mat3x4(uBones[row], uBones[row + 1], uBones[row + 2]);
}

// Sets gl_Position and gives the normal in the world.
vec3 PlaceVertex()
{
    mat3x4 rows = Bone(aBones.x) * aWeights.x + Bone(aBones.y) * aWeights.y;
#ifdef FOUR_BONES
    rows += Bone(aBones.z) * aWeights.z + Bone(aBones.w) * aWeights.w;
#endif
    gl_Position = uViewProjection * vec4(vec4(aPosition, 1.0) * rows, 1.0);
    return vec4(aNormal, 0.0) * rows;
}
#else
uniform mat4 uModel;

vec3 PlaceVertex()
{
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
    vec3 x = uModel[0].xyz, y = uModel[1].xyz, z = uModel[2].xyz;
    return mat3(x, y, z) * (aNormal / (vec3(dot(x, x), dot(y, y), dot(z, z)) + 1e-12));
}
#endif

vec2 Tiled(vec2 uv, vec4 scaleOffset)
{
    return uv * scaleOffset.xy + scaleOffset.zw;
}

// The light is so soft that it is all but linear in the normal, so working it out for each vertex is enough.
vec3 Light(vec3 normal)
{
    normal *= inversesqrt(dot(normal, normal) + 1e-20);
    float key = clamp((dot(normal, TO_KEY) + 0.35) / 1.2, 0.0, 1.0);
    // What turns away from the viewer deepens a little, warmly, which rounds forms and parts them from the background.
    vec3 rim = mix(vec3(0.88, 0.82, 0.85), vec3(1.0), smoothstep(-0.1, 0.5, dot(normal, TO_VIEWER)));
    return (mix(GROUND, SKY, smoothstep(-1.0, 0.5, normal.y)) + KEY * key) * rim;
}

// A broad highlight, which is what gives dark skin and dark cloth their form.
float Sheen(vec3 normal)
{
    float facing = max(dot(normal, normalize(TO_KEY + TO_VIEWER)), 0.0) * inversesqrt(dot(normal, normal) + 1e-20);
    return 0.4 * KEY.g * pow(facing, 10.0);
}

#else
#define VARYING in

out vec4 oColor;

void Finish(vec4 color)
{
#ifdef FADED
    // An ordered pattern of sixteen steps, so that a share of the pixels is left out as evenly as can be.
    const float order[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    ivec2 cell = ivec2(gl_FragCoord.xy) & 3;
    if (_Fade.x * 16.0 <= order[cell.y * 4 + cell.x])
        discard;
#endif
#ifdef COVERAGE
    // An edge is narrowed to one pixel however far its picture is enlarged; evenly sheer cloth stays as it is.
    float slope = fwidth(color.a);
    color.a = mix(color.a, clamp((color.a - 0.45) / clamp(slope, 0.001, 0.9) + 0.5, 0.0, 1.0), smoothstep(0.01, 0.03, slope));
#endif
#if defined(CUTOUT) && defined(HAS_Cutoff)
    if (color.a < _Cutoff.x)
        discard;
#endif
#ifdef PREMULTIPLY
    color.rgb *= color.a;
#endif
#if !defined(BLENDED) && !defined(COVERAGE)
    color.a = 1.0;
#endif
    oColor = color;
}
#endif
