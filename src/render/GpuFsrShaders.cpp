// The GLSL 1.20 fragment programs of the OpenGL back end's own passes. Every pass reads its source with point
// sampling at texel centres, its taps clamped to the area it reads. "flipY" is 1 when the pass draws onto the
// window, whose rows OpenGL counts from the bottom; texture targets keep SDL's rows from the top.

#include "render/GpuFsrGl.h"

namespace kx1 {

namespace GpuFsr {

// FSR 1's edge-adaptive upscaler: twelve taps around the source position feed the edge direction and length
// analysis and the edge-shaped Lanczos-2 approximation; the result is clamped to the four nearest taps.
const char* const easuSource = R"(#version 120
uniform sampler2D src;
uniform vec2 texSize;
uniform vec2 inView;
uniform vec4 dst;
uniform float outH;
uniform float flipY;

vec4 tap(vec2 p) {
    return texture2D(src, (clamp(p, vec2(0.0), inView - 1.0) + 0.5) / texSize);
}

float luma(vec4 c) {
    return c.b * 0.5 + (c.r * 0.5 + c.g);
}

// One bilinear corner of the analysis over the cross a (above), b (left), c (centre), d (right), e (below).
void analyse(inout vec2 dir, inout float len, float w, float a, float b, float c, float d, float e) {
    float dirX = d - b;
    float lenX = clamp(abs(dirX) / max(max(abs(d - c), abs(c - b)), 1.0e-8), 0.0, 1.0);
    dir.x += dirX * w;
    len += lenX * lenX * w;
    float dirY = e - a;
    float lenY = clamp(abs(dirY) / max(max(abs(e - c), abs(c - a)), 1.0e-8), 0.0, 1.0);
    dir.y += dirY * w;
    len += lenY * lenY * w;
}

void accumulate(inout vec4 sum, inout float weight, vec2 off, vec2 dir, vec2 len2, float lob, float clp, vec4 c) {
    vec2 v = vec2(off.x * dir.x + off.y * dir.y, off.y * dir.x - off.x * dir.y) * len2;
    float d2 = min(dot(v, v), clp);
    float wB = 2.0 / 5.0 * d2 - 1.0;
    float wA = lob * d2 - 1.0;
    wB *= wB;
    wA *= wA;
    wB = 25.0 / 16.0 * wB - (25.0 / 16.0 - 1.0);
    float w = wB * wA;
    sum += c * w;
    weight += w;
}

void main() {
    vec2 pixel = vec2(gl_FragCoord.x, flipY > 0.5 ? outH - gl_FragCoord.y : gl_FragCoord.y);
    vec2 pp = (pixel - dst.xy) * inView / dst.zw - 0.5;
    vec2 fp = floor(pp);
    pp -= fp;
    //    b c
    //  e f g h
    //  i j k l
    //    n o
    vec4 b = tap(fp + vec2(0.0, -1.0));
    vec4 c = tap(fp + vec2(1.0, -1.0));
    vec4 e = tap(fp + vec2(-1.0, 0.0));
    vec4 f = tap(fp);
    vec4 g = tap(fp + vec2(1.0, 0.0));
    vec4 h = tap(fp + vec2(2.0, 0.0));
    vec4 i = tap(fp + vec2(-1.0, 1.0));
    vec4 j = tap(fp + vec2(0.0, 1.0));
    vec4 k = tap(fp + vec2(1.0, 1.0));
    vec4 l = tap(fp + vec2(2.0, 1.0));
    vec4 n = tap(fp + vec2(0.0, 2.0));
    vec4 o = tap(fp + vec2(1.0, 2.0));
    float bL = luma(b), cL = luma(c), eL = luma(e), fL = luma(f), gL = luma(g), hL = luma(h);
    float iL = luma(i), jL = luma(j), kL = luma(k), lL = luma(l), nL = luma(n), oL = luma(o);
    vec2 dir = vec2(0.0);
    float len = 0.0;
    analyse(dir, len, (1.0 - pp.x) * (1.0 - pp.y), bL, eL, fL, gL, jL);
    analyse(dir, len, pp.x * (1.0 - pp.y), cL, fL, gL, hL, kL);
    analyse(dir, len, (1.0 - pp.x) * pp.y, fL, iL, jL, kL, nL);
    analyse(dir, len, pp.x * pp.y, gL, jL, kL, lL, oL);
    float dirR = dot(dir, dir);
    if (dirR < 1.0 / 32768.0)
        dir = vec2(1.0, 0.0);
    else
        dir *= inversesqrt(dirR);
    len = len * 0.5;
    len *= len;
    float stretch = dot(dir, dir) / max(abs(dir.x), abs(dir.y));
    vec2 len2 = vec2(1.0 + (stretch - 1.0) * len, 1.0 - 0.5 * len);
    float lob = 0.5 + ((1.0 / 4.0 - 0.04) - 0.5) * len;
    float clp = 1.0 / lob;
    vec4 sum = vec4(0.0);
    float weight = 0.0;
    accumulate(sum, weight, vec2(0.0, -1.0) - pp, dir, len2, lob, clp, b);
    accumulate(sum, weight, vec2(1.0, -1.0) - pp, dir, len2, lob, clp, c);
    accumulate(sum, weight, vec2(-1.0, 1.0) - pp, dir, len2, lob, clp, i);
    accumulate(sum, weight, vec2(0.0, 1.0) - pp, dir, len2, lob, clp, j);
    accumulate(sum, weight, vec2(0.0, 0.0) - pp, dir, len2, lob, clp, f);
    accumulate(sum, weight, vec2(-1.0, 0.0) - pp, dir, len2, lob, clp, e);
    accumulate(sum, weight, vec2(1.0, 1.0) - pp, dir, len2, lob, clp, k);
    accumulate(sum, weight, vec2(2.0, 1.0) - pp, dir, len2, lob, clp, l);
    accumulate(sum, weight, vec2(2.0, 0.0) - pp, dir, len2, lob, clp, h);
    accumulate(sum, weight, vec2(1.0, 0.0) - pp, dir, len2, lob, clp, g);
    accumulate(sum, weight, vec2(1.0, 2.0) - pp, dir, len2, lob, clp, o);
    accumulate(sum, weight, vec2(0.0, 2.0) - pp, dir, len2, lob, clp, n);
    vec4 result = weight != 0.0 ? sum / weight : f;
    gl_FragColor = clamp(result, min(min(f, g), min(j, k)), max(max(f, g), max(j, k)));
}
)";

// FSR 1's contrast-adaptive sharpener over the cross around each pixel; the layer stays premultiplied.
const char* const rcasSource = R"(#version 120
uniform sampler2D src;
uniform vec2 texSize;
uniform vec4 dst;
uniform float outH;
uniform float flipY;
uniform float con;

vec4 tap(vec2 p) {
    return texture2D(src, (dst.xy + clamp(p, vec2(0.0), dst.zw - 1.0) + 0.5) / texSize);
}

void main() {
    vec2 pixel = vec2(gl_FragCoord.x, flipY > 0.5 ? outH - gl_FragCoord.y : gl_FragCoord.y);
    vec2 p = floor(pixel - dst.xy);
    vec4 b = tap(p + vec2(0.0, -1.0));
    vec4 d = tap(p + vec2(-1.0, 0.0));
    vec4 e = tap(p);
    vec4 f = tap(p + vec2(1.0, 0.0));
    vec4 h = tap(p + vec2(0.0, 1.0));
    vec3 mn4 = min(min(b.rgb, d.rgb), min(f.rgb, h.rgb));
    vec3 mx4 = max(max(b.rgb, d.rgb), max(f.rgb, h.rgb));
    vec3 hitMin = min(mn4, e.rgb) / max(4.0 * mx4, vec3(0.000001));
    vec3 hitMax = (1.0 - max(mx4, e.rgb)) / min(4.0 * mn4 - 4.0, vec3(-0.000001));
    vec3 lobes = max(-hitMin, hitMax);
    float lobe = max(-(0.25 - 1.0 / 16.0), min(max(lobes.r, max(lobes.g, lobes.b)), 0.0)) * con;
    vec3 rgb = (lobe * (b.rgb + d.rgb + h.rgb + f.rgb) + e.rgb) / (4.0 * lobe + 1.0);
    gl_FragColor = vec4(clamp(rgb, 0.0, e.a), e.a);
}
)";

// Dark outlines on edges, sharpening elsewhere, then a little more saturation and contrast.
const char* const stylizedSource = R"(#version 120
uniform sampler2D src;
uniform vec2 texSize;
uniform vec4 dst;
uniform float outH;
uniform float flipY;
uniform float strength;

vec4 tap(vec2 p) {
    return texture2D(src, (dst.xy + clamp(p, vec2(0.0), dst.zw - 1.0) + 0.5) / texSize);
}

float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec2 pixel = vec2(gl_FragCoord.x, flipY > 0.5 ? outH - gl_FragCoord.y : gl_FragCoord.y);
    vec2 p = floor(pixel - dst.xy);
    vec4 a = tap(p + vec2(-1.0, -1.0));
    vec4 b = tap(p + vec2(0.0, -1.0));
    vec4 c = tap(p + vec2(1.0, -1.0));
    vec4 d = tap(p + vec2(-1.0, 0.0));
    vec4 e = tap(p);
    vec4 f = tap(p + vec2(1.0, 0.0));
    vec4 g = tap(p + vec2(-1.0, 1.0));
    vec4 h = tap(p + vec2(0.0, 1.0));
    vec4 i = tap(p + vec2(1.0, 1.0));
    float la = luma(a.rgb), lb = luma(b.rgb), lc = luma(c.rgb), ld = luma(d.rgb), le = luma(e.rgb);
    float lf = luma(f.rgb), lg = luma(g.rgb), lh = luma(h.rgb), li = luma(i.rgb);
    float gx = (lc + 2.0 * lf + li) - (la + 2.0 * ld + lg);
    float gy = (lg + 2.0 * lh + li) - (la + 2.0 * lb + lc);
    float edge = clamp(2.0 * length(vec2(gx, gy)), 0.0, 1.0);
    vec3 mean = (a.rgb + b.rgb + c.rgb + d.rgb + f.rgb + g.rgb + h.rgb + i.rgb) / 8.0;
    vec3 mn = min(min(min(a.rgb, b.rgb), min(c.rgb, d.rgb)), min(min(f.rgb, g.rgb), min(h.rgb, i.rgb)));
    float darker = clamp((luma(mean) - le) * 10.0, 0.0, 1.0);
    vec3 o = e.rgb;
    o = mix(o, min(o, mn), edge * darker * strength);
    o += (e.rgb - mean) * 0.6 * strength * (1.0 - darker);
    vec3 u = clamp(o / max(e.a, 0.0001), 0.0, 1.0);
    float sat = max(u.r, max(u.g, u.b)) - min(u.r, min(u.g, u.b));
    u = mix(vec3(luma(u)), u, 1.0 + 0.55 * strength * (1.0 - sat));
    u = clamp((u - 0.5) * (1.0 + 0.12 * strength) + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(u * e.a, e.a);
}
)";

// The colour-blindness matrix and the brightness over the window's own pixels; opaque.
const char* const colourSource = R"(#version 120
uniform sampler2D src;
uniform vec2 size;
uniform vec4 r0;
uniform vec4 r1;
uniform vec4 r2;
uniform float gamma;

void main() {
    vec3 c = texture2D(src, gl_FragCoord.xy / size).rgb;
    vec3 o = clamp(vec3(dot(r0.xyz, c), dot(r1.xyz, c), dot(r2.xyz, c)), 0.0, 1.0);
    gl_FragColor = vec4(pow(o, vec3(1.0 / gamma)), 1.0);
}
)";

} // namespace GpuFsr

} // namespace kx1
