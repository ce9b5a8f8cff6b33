// The GLSL of the OpenGL lighting passes.

#include "lighting/GpuLightingImpl.h"

namespace kx1 {

namespace gpulighting {

// The sun lookup of a receiver point against both atlases: the card's twin of the processor map's lookup, with
// its five taps when the map is soft and each texel weighed by its owner's opacity (texels owned by the receiver
// itself are skipped).
const char* const shadowSource = R"(
layout(std430, binding = 0) readonly buffer Height0 { float height0[]; };
layout(std430, binding = 1) readonly buffer Owner0 { uint owner0[]; };
layout(std430, binding = 2) readonly buffer Height1 { float height1[]; };
layout(std430, binding = 3) readonly buffer Owner1 { uint owner1[]; };
layout(std430, binding = 6) readonly buffer Opacity { float opacity[]; };
uniform vec4 atlas[2];
uniform vec2 direction[2];
uniform float softness[2];
uniform int opacityCount;
uniform float sunBlend;
uniform float sunStrength;

// One bilinear tap at texel position q (texel centres at whole numbers).
float shadowTap(int k, int size, vec2 q, float z, float bias, float inv, uint receiver) {
    vec2 base = floor(q);
    vec2 f = q - base;
    float sum = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            ivec2 t = ivec2(base) + ivec2(x, y);
            if (t.x < 0 || t.y < 0 || t.x >= size || t.y >= size)
                continue;
            int i = t.y * size + t.x;
            uint owner = k == 0 ? owner0[i] : owner1[i];
            if (owner == receiver)
                continue;
            float h = k == 0 ? height0[i] : height1[i];
            float w = (x == 0 ? 1.0 - f.x : f.x) * (y == 0 ? 1.0 - f.y : f.y);
            float seen = owner < uint(opacityCount) ? opacity[owner] : 1.0;
            sum += w * (clamp((h - z - bias) * inv, 0.0, 1.0) * seen);
        }
    return sum;
}

float shadowAt(int k, vec3 p, vec3 n, uint receiver) {
    int size = int(atlas[k].w);
    if (size <= 0)
        return 0.0;
    vec2 q = (p.xy + direction[k] * p.z - atlas[k].xy) * (float(size) / atlas[k].z) - 0.5;
    float bias = 0.10 + (atlas[k].z / float(size)) * (0.35 + length(n.xy)) * 2.0;
    float inv = 1.0 / max(0.08, bias * 0.5);
    float s = softness[k];
    if (s <= 0.0)
        return shadowTap(k, size, q, p.z, bias, inv, receiver);
    return 0.15 * (shadowTap(k, size, q + vec2(-s, -s), p.z, bias, inv, receiver) +
                   shadowTap(k, size, q + vec2(s, -s), p.z, bias, inv, receiver) +
                   shadowTap(k, size, q + vec2(-s, s), p.z, bias, inv, receiver) +
                   shadowTap(k, size, q + vec2(s, s), p.z, bias, inv, receiver)) +
           0.4 * shadowTap(k, size, q, p.z, bias, inv, receiver);
}

float shadowPair(vec3 p, vec3 n, uint receiver) {
    return shadowAt(0, p, n, receiver) * (1.0 - sunBlend) + shadowAt(1, p, n, receiver) * sunBlend;
}
)";

// Holds no #version line and uses `shadowPair` and `sunStrength`, which `shadowSource` declares,
// so both a version line and that text must precede it. The shadow is computed per vertex and
// interpolated over the triangle. Alpha is floored to whole steps of 1/255 and scaled by 100:
// strength 0.75 with shadow 0.5 gives 37.5, hence 37/255. Receiver 0xFFFFFFFF is a value the atlas
// pass uses for "no caster", so a ground point skips no caster as its own. Position: screen plus
// origin 100 at scale 2 in a view 800 wide gives p.x 0.25 and clip x -0.5; `targetSign` sets which
// way y runs.
const char* const groundVertexSource = R"(
layout(location = 0) in vec3 world;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 screen;
uniform vec2 origin;
uniform vec2 viewSize;
uniform vec2 renderScale;
uniform float targetSign;
out vec4 shade;

void main() {
    float a = floor(100.0 * sunStrength * shadowPair(world, normal, 0xFFFFFFFFu));
    shade = vec4(0.0, 0.0, 0.0, a / 255.0);
    vec2 p = (screen + origin) * renderScale / viewSize;
    gl_Position = vec4(2.0 * p.x - 1.0, (2.0 * p.y - 1.0) * targetSign, 0.0, 1.0);
}
)";

// Complete with its own #version line, unlike the ground vertex stage it completes. `shade` must
// keep the name and type that stage writes, or the program does not link. The ground stage sends
// black with the shadow in alpha, so with alpha blending the colour adds nothing and only the
// alpha darkens the target: 37/255 takes away about 15 percent of what is there.
const char* const colourFragmentSource = R"(#version 430 compatibility
in vec4 shade;
out vec4 fragColour;
void main() { fragColour = shade; }
)";

// Reads no vertex attributes: a point's `gl_VertexID` is the face number, which the geometry stage
// uses to index `faces[]`. In an indexed draw that number is the index value, so an index list of
// 5, 2, 9 draws those three faces in that order. The position is a placeholder, since the geometry
// stage computes every corner itself from the face record. `faceIndex` has to be `flat` because
// integers cannot be interpolated, and its name and type must match the geometry stage's input.
const char* const surfaceVertexSource = R"(#version 430 compatibility
flat out int faceIndex;
void main() {
    faceIndex = gl_VertexID;
    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// One face per point: lit per corner, clipped at the terrain and to its rectangle, fanned into triangles.
const char* const surfaceGeometrySource = R"(
layout(points) in;
layout(triangle_strip, max_vertices = 24) out;
invariant gl_Position;

struct Face {
    vec4 world[4];
    vec4 screen[4];
    vec4 illumination[4];
    vec4 normal;
    vec4 ambient;
    vec4 bounds;
    vec4 maskUv;
    uvec4 flags;
};
layout(std430, binding = 4) readonly buffer SurfaceFaces { Face faces[]; };
uniform vec2 origin;
uniform vec2 renderScale;
uniform vec4 projection[4];
uniform float surfaceScale;
uniform float lamps;
uniform float reference;
uniform vec4 sun;
flat in int faceIndex[];
out vec2 uv;
out vec4 shade;

const int MAXV = 9;
vec2 pos[MAXV];
vec2 tex[MAXV];
float dist[MAXV];
vec3 col[MAXV];
int count;
vec2 npos[MAXV];
vec2 ntex[MAXV];
float ndist[MAXV];
vec3 ncol[MAXV];

// Distance of vertex i to clip plane c: 0 the terrain, 1 to 4 the rectangle's left, right, top, bottom.
float planeDistance(int c, int i, vec4 rect) {
    if (c == 0) return dist[i];
    if (c == 1) return pos[i].x - rect.x;
    if (c == 2) return rect.z - pos[i].x;
    if (c == 3) return pos[i].y - rect.y;
    return rect.w - pos[i].y;
}

// Sutherland-Hodgman in the processor's order: each edge from the previous vertex to the current one gives its
// crossing first, then the current vertex when it is inside; crossings interpolate as a + (b - a) t without fused
// operations, so that the polygon and its fan are the processor's to the last bit.
void clipAgainst(int c, vec4 rect) {
    int n = 0;
    int prev = count - 1;
    precise float dp = planeDistance(c, prev, rect);
    for (int i = 0; i < count; ++i) {
        precise float dc = planeDistance(c, i, rect);
        if ((dp >= 0.0) != (dc >= 0.0) && n < MAXV) {
            precise float t = dp / (dp - dc);
            precise vec2 p = pos[prev] + (pos[i] - pos[prev]) * t;
            precise vec2 q = tex[prev] + (tex[i] - tex[prev]) * t;
            precise vec3 k = col[prev] + (col[i] - col[prev]) * t;
            precise float d = dist[prev] + (dist[i] - dist[prev]) * t;
            npos[n] = p; ntex[n] = q; ncol[n] = floor(k); ndist[n] = d;
            ++n;
        }
        if (dc >= 0.0 && n < MAXV) {
            npos[n] = pos[i]; ntex[n] = tex[i]; ndist[n] = dist[i]; ncol[n] = col[i]; ++n;
        }
        prev = i;
        dp = dc;
    }
    count = n;
    for (int i = 0; i < n; ++i) {
        pos[i] = npos[i]; tex[i] = ntex[i]; dist[i] = ndist[i]; col[i] = ncol[i];
    }
}

void emit(int i) {
    gl_Position = mat4(projection[0], projection[1], projection[2], projection[3]) * vec4(pos[i] * renderScale, 0.0, 1.0);
    uv = tex[i];
    shade = vec4(col[i] / 255.0, 1.0);
    EmitVertex();
}

void main() {
    Face f = faces[faceIndex[0]];
    float ratio = (0.65 + sun.w * max(0.0, dot(f.normal.xyz, sun.xyz))) / reference;
    for (int k = 0; k < 4; ++k) {
        float occlusion = sunStrength > 0.0 ? shadowPair(f.world[k].xyz, f.normal.xyz, f.flags.x) : 0.0;
        float visibility = 1.0 - 0.39 * sunStrength * occlusion;
        precise vec2 at = (f.screen[k].xy + origin) * surfaceScale;
        pos[k] = at;
        tex[k] = vec2(f.world[k].w, f.illumination[k].w);
        dist[k] = f.screen[k].z;
        col[k] = floor(clamp(f.ambient.rgb * ratio * visibility + 255.0 * f.illumination[k].rgb * lamps, 0.0, 255.0));
    }
    count = 4;
    precise vec4 rect = vec4(f.bounds.x, f.bounds.y, f.bounds.x + f.bounds.z, f.bounds.y + f.bounds.w) * surfaceScale;
    if ((f.flags.w & 1u) != 0u)
        clipAgainst(0, rect);
    if ((f.flags.w & 2u) != 0u)
        for (int c = 1; c <= 4; ++c)
            clipAgainst(c, rect);
    for (int k = 1; k + 1 < count; ++k) {
        emit(0);
        emit(k);
        emit(k + 1);
        EndPrimitive();
    }
}
)";

// Multiplies the lit colour from the geometry stage by the mask texel at `uv`. `shade` arrives
// with alpha 1, so the alpha written is the mask's own, while the colour is the product: a corner
// colour of 102 becomes 0.4, and a mask value of 0.5 turns that into 0.2. The light is worked out
// at the corners and at clip crossings only, and between them it is interpolated. Both inputs must
// match the geometry stage's outputs by name and type.
const char* const surfaceFragmentSource = R"(#version 430 compatibility
uniform sampler2D mask;
in vec2 uv;
in vec4 shade;
out vec4 fragColour;
void main() { fragColour = shade * texture(mask, uv); }
)";

// The sun atlas: phase 0 clears to the base, phase 1 raises each texel to its highest caster (integer maxima
// of an order-preserving encoding), phase 2 gives the texel to the lowest-indexed caster at that height,
// phase 3 turns the words back into heights and writes the owners.
const char* const atlasComputeSource = R"(#version 430 compatibility
layout(local_size_x = 64) in;
struct Triangle {
    vec4 a;
    vec4 b;
    vec4 c;
    uvec4 owner;
};
layout(std430, binding = 0) buffer Heights { uint heights[]; };
layout(std430, binding = 1) buffer Owners { uint owners[]; };
layout(std430, binding = 2) readonly buffer BaseHeights { float baseHeights[]; };
layout(std430, binding = 3) readonly buffer BaseOwners { uint baseOwners[]; };
layout(std430, binding = 4) readonly buffer Casters { Triangle casters[]; };
layout(std430, binding = 5) buffer Ranks { uint ranks[]; };
uniform vec4 atlasParams;
uniform vec2 sunDirection;
uniform int size;
uniform int phase;
uniform int triCount;
uniform int fromStatic;
uniform float terrainBase;

uint ordered(float z) {
    uint bits = floatBitsToUint(z);
    if (bits == 0x80000000u)
        bits = 0u;
    return (bits & 0x80000000u) != 0u ? ~bits : bits ^ 0x80000000u;
}

float unpackHeight(uint word) {
    return uintBitsToFloat((word & 0x80000000u) != 0u ? word ^ 0x80000000u : ~word);
}

float base(uint t) {
    return fromStatic == 1 ? baseHeights[t] : terrainBase;
}

void main() {
    uint i = gl_GlobalInvocationID.x;
    uint n = uint(size) * uint(size);
    if (phase == 0) {
        if (i < n) {
            heights[i] = ordered(base(i));
            ranks[i] = 0xFFFFFFFFu;
        }
        return;
    }
    if (phase == 3) {
        if (i < n) {
            heights[i] = floatBitsToUint(unpackHeight(heights[i]));
            uint rank = ranks[i];
            owners[i] = rank != 0xFFFFFFFFu ? casters[rank].owner.x : (fromStatic == 1 ? baseOwners[i] : 0u);
        }
        return;
    }
    if (i >= uint(triCount))
        return;
    Triangle T = casters[i];
    if (T.owner.x != 0u && -T.a.w * sunDirection.x - T.b.w * sunDirection.y + T.c.w * 0.5 <= 0.0)
        return;
    precise vec2 pa = (T.a.xy + sunDirection * T.a.z - atlasParams.xy) * atlasParams.z;
    precise vec2 pb = (T.b.xy + sunDirection * T.b.z - atlasParams.xy) * atlasParams.z;
    precise vec2 pc = (T.c.xy + sunDirection * T.c.z - atlasParams.xy) * atlasParams.z;
    precise float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
    if (!(abs(area) >= 1e-6))
        return;
    float last = float(size - 1);
    int left = int(clamp(floor(min(pa.x, min(pb.x, pc.x))), 0.0, float(size)));
    int right = int(clamp(ceil(max(pa.x, max(pb.x, pc.x))), -1.0, last));
    int top = int(clamp(floor(min(pa.y, min(pb.y, pc.y))), 0.0, float(size)));
    int bottom = int(clamp(ceil(max(pa.y, max(pb.y, pc.y))), -1.0, last));
    precise float e1x = pb.x - pa.x;
    precise float e1y = pb.y - pa.y;
    precise float e2x = pc.x - pa.x;
    precise float e2y = pc.y - pa.y;
    precise float inv = 1.0 / area;
    precise float dz1 = T.b.z - T.a.z;
    precise float dz2 = T.c.z - T.a.z;
    precise float stepB = e2y * inv;
    precise float stepC = -e1y * inv;
    for (int y = top + int(gl_WorkGroupID.y); y <= bottom; y += int(gl_NumWorkGroups.y)) {
        precise float ry = float(y) + 0.5 - pa.y;
        precise float rx = float(left) + 0.5 - pa.x;
        precise float wb = (rx * e2y - ry * e2x) * inv;
        precise float wc = (e1x * ry - e1y * rx) * inv;
        for (int x = left; x <= right; ++x, wb += stepB, wc += stepC) {
            if (wb < -0.00001 || wc < -0.00001 || wb + wc > 1.00001)
                continue;
            precise float z = T.a.z + wb * dz1 + wc * dz2;
            uint value = ordered(z);
            uint t = uint(y) * uint(size) + uint(x);
            if (phase == 1)
                atomicMax(heights[t], value);
            else if (value == heights[t] && value > ordered(base(t)))
                atomicMin(ranks[t], i);
        }
    }
}
)";

} // namespace gpulighting

} // namespace kx1
