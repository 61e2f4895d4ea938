/*
 * Holds the GLSL source of the renderer's programs as string constants, mostly vertex and fragment
 * pairs joined by the names of their `out` and `in` variables, so a renamed varying must change on
 * both sides. The strings carry no `#version` line, no default float precision and no definition
 * of the macros they test, so these have to be put in front before compiling. The mesh pair
 * becomes several programs through `VERTEX_TEXTURE`, `VERTEX_FOG` and `EDGE_BAND`, and both stages
 * need the same set. Blob shading runs over surfaces the mesh pair has already drawn and depends
 * on computing identical positions.
 */
#include "engine/render/gl/GlShaders.h"

namespace Engine::GlShaders {

// `VERTEX_FOG` and `EDGE_BAND` only make sense together with `VERTEX_TEXTURE`: without it the
// colour leaves here unlit and the fogged fragment shader would show it so. Normals are divided by
// the squared scale before the model matrix multiplies by it once: with scale (2, 1, 1), (0.71,
// 0.71, 0) becomes (0.18, 0.71, 0), then (0.35, 0.71, 0), tilted away from the stretched axis as
// it must be. The 1e-8 floor keeps an axis flattened to zero from dividing by zero.
// `uLightDirection` has to be of unit length, since it isn't normalized here.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUvTransform;
uniform mat4 uViewProjection;
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
#ifndef VERTEX_FOG
out vec3 vWorld;
#else
uniform vec3 uFogColor;
uniform vec2 uFog;
#endif
out vec4 vColor;
#ifdef VERTEX_TEXTURE
uniform sampler2D uTexture;
#ifdef EDGE_BAND
// The band along a face's edge: its normal and the corner's distance from the edge; the band's
// texture shift (xy) and width (z).
layout(location = 10) in vec4 aBand;
uniform vec3 uBand;
out vec4 vBandColor;
out float vEdge;
#endif
#else
out vec2 vUv;
out vec3 vLight;
out vec3 vGlow;
#endif
// The blob pass draws the same surfaces again with a depth test for equality.
invariant gl_Position;

// The light on a face along `normal` (in the object's space): what multiplies its colour and
// what adds to it.
void Shade(mat3 m, vec3 normal, vec3 toEye, out vec3 light, out vec3 glow) {
    light = vec3(1.0);
    glow = vec3(0.0);
    if (uLit != 1) return;
    // The inverse transpose of rotation times scale, without inverting: divide by the squared
    // scale of each axis before rotating.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (normal / max(scale2, vec3(1e-8))));
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.15;
    float specular = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 32.0) * 0.12 * step(0.0, dot(n, toLight));
    light = uAmbient + uLightColor * diffuse;
    glow = uLightColor * specular + vec3(rim);
}

#ifdef VERTEX_TEXTURE
// A colour table's colour at `uv`, lit, and fogged where fog is per vertex.
vec4 TableColor(vec4 color, vec2 uv, vec3 light, vec3 glow, float fog) {
    color *= textureLod(uTexture, uv, 0.0);
    vec4 lit = vec4(color.rgb * light + glow, color.a);
#ifdef VERTEX_FOG
    lit.rgb = mix(lit.rgb, uFogColor, fog);
#endif
    return lit;
}
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#ifndef VERTEX_FOG
    vWorld = world.xyz;
#endif
    vec2 uv = aUv * iUvTransform.xy + iUvTransform.zw;
    vec4 color = aColor * iColor;
    // The meshes are flat-shaded, so light worked out per vertex is the light of the face: the
    // fragments (what llvmpipe and phones pay most for) only blend it.
    mat3 m = mat3(model);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    vec3 light, glow;
    Shade(m, aNormal, toEye, light, glow);
#ifdef VERTEX_TEXTURE
    // A colour table (a tile's ramp) or none: each face reads one colour, so looking it up at the
    // corners and lighting it there leaves the pixels only the fog to add.
    float fog = 0.0;
#ifdef VERTEX_FOG
    // Fog at the corners too, for meshes whose faces are small beside the fog's depth: the
    // pixels are left nothing to work out at all.
    fog = uFog.y > uFog.x ? clamp((length(world.xyz - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
#endif
    vColor = TableColor(color, uv, light, glow, fog);
#ifdef EDGE_BAND
    vec3 bandLight, bandGlow;
    Shade(m, aBand.xyz, toEye, bandLight, bandGlow);
    vBandColor = TableColor(color, uv + uBand.xy, bandLight, bandGlow, fog);
    vEdge = aBand.w;
#endif
#else
    vColor = color;
    vUv = uv;
    vLight = light;
    vGlow = glow;
#endif
    gl_Position = uViewProjection * world;
}
)";

// `vEdge` is interpolated across the face and compared per pixel, so the band has a hard border:
// with a width of 0.1, pixels nearer the edge than 0.1 take `vBandColor` and the rest `vColor`.
// Fog runs from `uFog.x` to `uFog.y`: with 50 and 150, a surface 100 away is half fog colour. An
// end not beyond the start turns fog off and also avoids the division by zero. Alpha is left out
// of the fog mix.
const char* const MeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
#ifdef EDGE_BAND
in vec4 vBandColor;
in float vEdge;
uniform vec3 uBand;
#define FACE_COLOR (vEdge < uBand.z ? vBandColor : vColor)
#else
#define FACE_COLOR vColor
#endif
#ifdef VERTEX_FOG
void main() {
    fragColor = FACE_COLOR;
}
#else
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
#ifdef VERTEX_TEXTURE
void main() {
    vec4 base = FACE_COLOR;
    vec3 color = base.rgb;
#else
in vec2 vUv;
in vec3 vLight;
in vec3 vGlow;
uniform sampler2D uTexture;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 color = base.rgb * vLight + vGlow;
#endif
    // Fog per fragment, for faces that span much of the fog's depth (worked out at their corners
    // it would be wrong in between) and for pictures.
    float fog = uFog.y > uFog.x ? clamp((length(vWorld - uCameraPosition) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : 0.0;
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
#endif
)";

// Keep the position arithmetic in step with `MeshVertex`: `invariant` only guarantees equal depths
// when both compute the same expression from the same inputs. The attribute locations match that
// shader's too. `uShadowShift` is the sideways lean per unit of height: with a shift of (0.5, 0),
// ground 3 below the caster's middle has its blob centred 1.5 further along x. The radius in
// `uBlob.z` must not be zero.
const char* const BlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProjection;
uniform vec4 uBlob;
uniform vec2 uShadowShift;
// Where the surface lies under the blob: across (xy, in the blob's radii, leaning with the
// light) and below its caster's middle (z). Both are linear in the position, so worked out at
// the corners they hold in every pixel.
out vec3 vUnder;
// The same position as the mesh shaders give, so that the depth test for equality passes.
invariant gl_Position;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    float height = uBlob.w - world.y;
    vUnder = vec3((world.xz - uBlob.xy - uShadowShift * height) / uBlob.z, height);
    gl_Position = uViewProjection * world;
}
)";

// Needs multiplying blending, where an output of 1 leaves the pixel unchanged. Right under the
// centre, 2 below the caster's middle and without fog, shade is 0.75 and the factor 1 - 0.45 *
// 0.75 = 0.66. Surfaces above the middle, or less than 0.05 below it, stay unshaded. The falloff
// takes the squared distance, which spares a square root. The 8.0 is the same reach as
// `GlRenderer::ShadowReach`; change both together.
const char* const BlobFragment = R"(
in vec3 vUnder;
// How much fog lies between the eye and the blob (the same over all of it).
uniform float uBlobFog;
out vec4 fragColor;
void main() {
    // uBlob: the caster's centre x and z, its radius, and its middle height: what lies below it
    // darkens, strongest right under it, fading with the height and into the fog.
    float height = vUnder.z;
    float r2 = dot(vUnder.xy, vUnder.xy);
    float shade = step(0.05, height) * (1.0 - smoothstep(0.12, 1.0, r2)) * clamp(1.0 - height / 8.0, 0.0, 1.0);
    // Multiplied into what is already drawn.
    fragColor = vec4(vec3(1.0 - 0.45 * shade * (1.0 - uBlobFog)), 1.0);
}
)";

// Takes no attributes: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that
// covers the whole screen. Depth comes out at the far plane, so the depth test must accept
// equality for the sky to show over a depth buffer cleared to 1. Subtracting the near point from
// the far one gives the view ray without needing the eye position.
const char* const SkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 nearPoint = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray is normalized per pixel because interpolation doesn't keep its length. Both branches
// give `uHorizon` at y = 0, so no seam shows there. The 0.6 power makes the colour leave the
// horizon quickly: at y = 0.1 it is already a quarter of the way to the zenith. Below, the ground
// colour is reached in full at y = -0.25.
const char* const SkyFragment = R"(
in vec3 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    float y = normalize(vDirection).y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uZenith, pow(clamp(y, 0.0, 1.0), 0.6))
                          : mix(uHorizon, uGround, clamp(-y * 4.0, 0.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

// Corners are expected within -0.5 to 0.5, which `vUv` moves to 0 to 1. `iSize.zw` shifts the quad
// in units of its own size before scaling and turning, so the rotation by `iCentre.w` (radians)
// pivots on `iCentre.xyz`: a shift of (0.5, 0) puts the left edge's middle there. The right and up
// axes are uniforms, so quads facing different ways can't share a draw.
const char* const BillboardVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iSize;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    float c = cos(iCentre.w);
    float s = sin(iCentre.w);
    vec2 corner = (aCorner + iSize.zw) * iSize.xy;
    corner = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vec3 world = iCentre.xyz + uCameraRight * corner.x + uCameraUp * corner.y;
    vUv = aCorner + 0.5;
    vColor = iColor;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The soft disc ignores the texture: alpha is full up to 0.4 of the way from the centre to the
// sides, half at 0.7 and zero from 1.0 on, which clears the corners. Nearly transparent fragments
// are discarded, so they write neither colour nor depth.
const char* const BillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uSoftDisc;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (uSoftDisc == 1) {
        float d = length(vUv - 0.5) * 2.0;
        color.a *= 1.0 - smoothstep(0.4, 1.0, d);
    } else {
        color *= texture(uTexture, vUv);
    }
    if (color.a <= 0.003) discard;
    fragColor = color;
}
)";

// Positions are in pixels with y growing upwards in clip space: on a 1280 x 720 screen, (640, 180)
// lands at (0, -0.5). `uScreenSize` must not be zero.
const char* const OverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aExtra;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec2 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For rounded shapes `vShape` holds the pixel's offset from the rectangle's centre and its half
// size, `vExtra.x` the corner radius. With half size (50, 20) and radius 8, the point (50, 0)
// gives q = (8, -12) and d = 0, so the edge itself gets half alpha. The texture is read for plain
// shapes too, so they need a white one bound to keep their colour.
const char* const OverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec2 vExtra;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    if (vExtra.y > 0.5) {
        // Rounded rectangle: signed distance to the corner arcs, one pixel of smoothing.
        float r = vExtra.x;
        vec2 q = abs(vShape.xy) - (vShape.zw - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = color;
}
)";

// Uses the overlay's pixel mapping but carries no shape data, so nothing is rounded per pixel
// here. Its `vUv` also satisfies `TextureReadFragment`, which leaves `vColor` unread.
const char* const UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
// The colour before the texture coordinates: a software rasterizer's fast path for upright
// rectangles reads the inputs wrongly when the coordinates come first.
out vec4 vColor;
out vec2 vUv;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One texture read, no choice between samplers: a software rasterizer runs every branch of a
// shader for every pixel, so a choice between three reads costs all three. Texel-for-texel
// triangles (glyphs on whole pixels, plain colour) read texel centres, where filtering gives the
// texel itself.
const char* const UiFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // Masks cut the triangles before they come here.
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// The finished frame, copied to the window pixel for pixel: one upright quad, one unfiltered
// read, no blending (a software rasterizer copies such a quad a row at a time).
const char* const FrameCopyVertex = R"(
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";

// Nothing but the read: the frame's copy to the window, and the interface's pictures of steady
// widgets (premultiplied, texel for texel, untinted). A software rasterizer recognises such a
// shader as a copy and runs its own fast loop for it (with premultiplied blending too).
const char* const TextureReadFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";

} // namespace Engine::GlShaders
