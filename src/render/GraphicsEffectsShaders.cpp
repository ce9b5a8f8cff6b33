// The GLSL 1.20 programs of the post effects. Each reads the frame drawn so far through "uColor", its size in
// "uSize", and writes an opaque colour.

namespace kx1 {

namespace GraphicsEffects {

extern const char* const fxaaSource;
extern const char* const bloomSource;
extern const char* const tiltShiftSource;
extern const char* const gradeSource;

// Edge smoothing along the direction of the luma gradient over the four diagonal neighbours.
const char* const fxaaSource = R"(#version 120
uniform sampler2D uColor;
uniform vec2 uSize;

float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec2 px = 1.0 / uSize;
    vec2 uv = gl_FragCoord.xy * px;
    float lNW = luma(texture2D(uColor, uv + vec2(-1.0, -1.0) * px).rgb);
    float lNE = luma(texture2D(uColor, uv + vec2(1.0, -1.0) * px).rgb);
    float lSW = luma(texture2D(uColor, uv + vec2(-1.0, 1.0) * px).rgb);
    float lSE = luma(texture2D(uColor, uv + vec2(1.0, 1.0) * px).rgb);
    float lM = luma(texture2D(uColor, uv).rgb);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.25 * (1.0 / 8.0), 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * px;
    vec3 a = 0.5 * (texture2D(uColor, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture2D(uColor, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture2D(uColor, uv - dir * 0.5).rgb + texture2D(uColor, uv + dir * 0.5).rgb);
    float lB = luma(b);
    gl_FragColor = vec4(lB < lMin || lB > lMax ? a : b, 1.0);
}
)";

// The bright parts glow: twelve directions at two distances around each pixel.
const char* const bloomSource = R"(#version 120
uniform sampler2D uColor;
uniform vec2 uSize;
uniform float strength;

vec3 bright(vec2 p) {
    return max(texture2D(uColor, p).rgb - 0.68, 0.0);
}

void main() {
    vec2 px = 1.0 / uSize;
    vec2 uv = gl_FragCoord.xy * px;
    vec3 c = texture2D(uColor, uv).rgb;
    vec3 glow = vec3(0.0);
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * 0.5236;
        vec2 d = vec2(cos(a), sin(a));
        glow += bright(uv + d * 4.0 * px) * 0.6 + bright(uv + d * 9.0 * px) * 0.4;
    }
    gl_FragColor = vec4(clamp(c + glow / 12.0 * strength * 2.2, 0.0, 1.0), 1.0);
}
)";

// A blur that grows towards the top and bottom edges: sixteen taps on a spiral and the pixel itself.
const char* const tiltShiftSource = R"(#version 120
uniform sampler2D uColor;
uniform vec2 uSize;
uniform float strength;

void main() {
    vec2 px = 1.0 / uSize;
    vec2 uv = gl_FragCoord.xy * px;
    vec3 c = texture2D(uColor, uv).rgb;
    float away = smoothstep(0.18, 0.5, abs(uv.y - 0.5));
    float r = away * strength * 6.0;
    if (r < 0.25) {
        gl_FragColor = vec4(c, 1.0);
        return;
    }
    vec3 sum = c;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) * 2.39996;
        float dist = sqrt(float(i) + 0.5) / 4.0 * r;
        sum += texture2D(uColor, uv + vec2(cos(a), sin(a)) * dist * px).rgb;
    }
    gl_FragColor = vec4(sum / 17.0, 1.0);
}
)";

// Vibrance, contrast, vignette and film grain that changes 24 times a second.
const char* const gradeSource = R"(#version 120
uniform sampler2D uColor;
uniform vec2 uSize;
uniform float uTime;
uniform float contrast;
uniform float vibrance;
uniform float vignette;
uniform float grain;

float luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec2 uv = gl_FragCoord.xy / uSize;
    vec3 c = texture2D(uColor, uv).rgb;
    float sat = max(c.r, max(c.g, c.b)) - min(c.r, min(c.g, c.b));
    c = mix(vec3(luma(c)), c, 1.0 + vibrance * (1.0 - sat));
    c = (c - 0.5) * (1.0 + contrast) + 0.5;
    vec2 q = uv - 0.5;
    c *= 1.0 - vignette * smoothstep(0.35, 0.85, length(q * vec2(1.0, uSize.y / uSize.x) * 1.4));
    float n = fract(sin(dot(gl_FragCoord.xy + floor(uTime * 24.0) * 37.0, vec2(12.9898, 78.233))) * 43758.5453);
    c += (n - 0.5) * grain;
    gl_FragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

} // namespace GraphicsEffects

} // namespace kx1
