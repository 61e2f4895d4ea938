#pragma once

namespace Engine::GlShaders {

// Sources without a #version line (GlProgram adds the right one). Attribute locations are fixed
// here and in the code that builds the vertex arrays.

/// Meshes, instanced: per vertex position 0, normal 1, uv 2, colour 3; per instance the model
/// matrix in 4..7, colour 8, texture scale and offset 9. With `#define VERTEX_TEXTURE` in front
/// of both, the texture is looked up per vertex (colour tables) instead of per pixel; adding
/// `#define VERTEX_FOG` to that works out the fog per vertex as well, and `#define EDGE_BAND`
/// (with VERTEX_TEXTURE) shows the meshes' edge bands, per vertex in attribute 10.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
/// One soft blob shadow, multiplied over surfaces already drawn: the meshes' vertex layout, the
/// same positions as the mesh shaders.
extern const char* const BlobVertex;
extern const char* const BlobFragment;

/// A full-screen triangle with the sky gradient.
extern const char* const SkyVertex;
extern const char* const SkyFragment;

/// Camera-facing quads: per vertex the corner 0 (-0.5 .. 0.5); per instance centre and rotation
/// 1, size and anchor 2, colour 3.
extern const char* const BillboardVertex;
extern const char* const BillboardFragment;

/// The 2D layer: position in pixels 0, uv 1, colour 2, shape 3 (local position and half size
/// for rounded corners), extra 4 (corner radius, mode).
extern const char* const OverlayVertex;
extern const char* const OverlayFragment;

/// The user interface's triangles: position in pixels 0, uv 1, colour 2 (masks cut them before).
/// The pictures of steady widgets are drawn with the same vertices and `TextureReadFragment`.
extern const char* const UiVertex;
extern const char* const UiFragment;

extern const char* const FrameCopyVertex;
/// One texture read, `uTexture` at `vUv`, and nothing else.
extern const char* const TextureReadFragment;

} // namespace Engine::GlShaders
