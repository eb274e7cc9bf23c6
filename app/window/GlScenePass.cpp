/*
 * Replays the camera draws and blits that mRecorder collected as the engine's graphics backend,
 * turning them into OpenGL calls. Draw walks the commands in recorded order, since a blit may read
 * what an earlier camera drew. Each camera goes through opaque meshes, transparent meshes, lines,
 * puffs and sprites, then optional outlines and an optional blur. Meshes and render textures are
 * mirrored on the GPU on first use and kept in caches keyed by address, while scratch targets
 * serve the effects. A null target stands for the window's own framebuffer. Construction, drawing
 * and destruction need a current GL context.
 */
#include "app/window/GlScenePass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <variant>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"

namespace app::window {

using namespace engine;

// Named, not unnamed: the window's files share unity batches.
namespace glscene {

// The world position goes on to the fragment stage, which takes both the dissolve noise and the
// face's slope from it, so meshes need no normals.
constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vColor = aColor;
    gl_Position = uViewProj * w;
})";

// Faceted light from the surface's own slope; the dissolve hides blocks of
// the model whose noise lies under the threshold and lights the edge.
constexpr const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec4 uColor;
uniform float uDissolve;
uniform vec3 uLight;
uniform int uFlat;
out vec4 oColor;
float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    if (uFlat == 1) { oColor = uColor; return; }
    float n = Hash(floor(vWorld * 2.5));
    if (n < uDissolve) discard;
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    vec4 base = vColor * uColor;
    // A key light with a sky fill: tops bright, the faces the camera sees
    // lit enough that dark models keep their colour against space.
    float key = abs(dot(normal, normalize(uLight)));
    float sky = 0.5 + 0.5 * abs(normal.y);
    float lit = 0.55 + 0.35 * key + 0.25 * sky;
    vec3 c = base.rgb * lit;
    if (uDissolve > 0.0 && n < uDissolve + 0.07) c = mix(c, vec3(0.45, 1.0, 0.9), 0.85);
    oColor = vec4(c, base.a);
})";

// Positions arrive already in world space, as DrawQuads builds the corners on the CPU; hence no
// model matrix.
constexpr const char* kQuadVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// 0: flat colour (lines), 1: a soft round puff (particles), 2: a sprite.
constexpr const char* kQuadFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform int uMode;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    if (uMode == 1) {
        float d = length(vUv * 2.0 - 1.0);
        oColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.45, 1.0, d)));
    } else if (uMode == 2) {
        oColor = texture(uTex, vUv) * vColor;
    } else {
        oColor = vColor;
    }
    if (oColor.a <= 0.003) discard;
})";

// One triangle over the whole target; no vertex data.
constexpr const char* kScreenVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kCopyFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
out vec4 oColor;
void main() { oColor = texture(uSrc, vUv); })";

// Nine taps along one axis, so a full blur takes two draws. The centre weight plus twice the other
// four comes to about 1, which keeps the picture's brightness.
constexpr const char* kBlurFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec4 c = texture(uSrc, vUv) * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(uSrc, vUv + uStep * float(i)) * w[i];
        c += texture(uSrc, vUv - uStep * float(i)) * w[i];
    }
    oColor = c;
})";

// The widest of nine taps along one axis (the outline's mask grows by it).
constexpr const char* kDilateFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    vec4 m = vec4(0.0);
    for (int i = -4; i <= 4; ++i) m = max(m, texture(uSrc, vUv + uStep * float(i)));
    oColor = m;
})";

// The grown mask, less the objects themselves, in the outline's colour.
constexpr const char* kOutlineFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform sampler2D uMask;
uniform vec2 uStep;
out vec4 oColor;
void main() {
    vec4 m = vec4(0.0);
    for (int i = -4; i <= 4; ++i) m = max(m, texture(uSrc, vUv + uStep * float(i)));
    float edge = clamp(m.a - texture(uMask, vUv).a, 0.0, 1.0);
    if (edge <= 0.0) discard;
    oColor = vec4(m.rgb / max(m.a, 0.001), edge);
})";

// Brightness, then saturation, then contrast; a value of 1 leaves its step without effect.
// Contrast pivots on mid grey: at 2, a channel of 0.75 becomes 1.0 and 0.5 stays put.
constexpr const char* kColorAdjustFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform float uBrightness;
uniform float uSaturation;
uniform float uContrast;
out vec4 oColor;
void main() {
    vec4 c = texture(uSrc, vUv);
    vec3 rgb = c.rgb * uBrightness;
    float grey = dot(rgb, vec3(0.2125, 0.7154, 0.0721));
    rgb = mix(vec3(grey), rgb, uSaturation);
    rgb = mix(vec3(0.5), rgb, uContrast);
    oColor = vec4(rgb, c.a);
})";

// The outline effect's last pass: the picture, with the blurred silhouettes
// showing where they reach past the sharp ones.
constexpr const char* kOutlineEffectFs = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSrc;
uniform sampler2D uOri;
uniform sampler2D uBlurred;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    vec4 scene = texture(uSrc, vUv);
    vec3 b = texture(uBlurred, vUv).rgb, o = texture(uOri, vUv).rgb;
    float edge = clamp(max(b.r, max(b.g, b.b)) - max(o.r, max(o.g, o.b)), 0.0, 1.0);
    oColor = vec4(mix(scene.rgb, uColor.rgb, clamp(edge * 3.0, 0.0, 1.0) * uColor.a), scene.a);
})";

// The unsigned char matters: std::tolower is undefined for negative values other than EOF, which a
// signed char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// These overloads write to the program in use, not to the one passed in, which serves only to look
// up the name. Call glUseProgram with the same program first. GL ignores a name the program lacks.
void Uniform(GLuint program, const char* name, const glm::vec2& v) {
    glUniform2f(glGetUniformLocation(program, name), v.x, v.y);
}
void Uniform(GLuint program, const char* name, const glm::vec4& v) {
    glUniform4f(glGetUniformLocation(program, name), v.x, v.y, v.z, v.w);
}
void Uniform(GLuint program, const char* name, float v) { glUniform1f(glGetUniformLocation(program, name), v); }
void Uniform(GLuint program, const char* name, int v) { glUniform1i(glGetUniformLocation(program, name), v); }
void Uniform(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &m[0][0]);
}

glm::vec4 ColorOf(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// A quad's vertex: position, colour, texture coordinate.
struct QuadVertex {
    glm::vec3 pos;
    glm::vec4 color;
    glm::vec2 uv;
};

// Corners go round the quad in order. Two triangles, 0-1-2 and 0-2-3, share the diagonal, so each
// call appends six vertices and no index buffer is needed.
void PushQuad(std::vector<QuadVertex>& out, const glm::vec3 (&corner)[4], const glm::vec4 (&color)[4],
              const glm::vec2 (&uv)[4]) {
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({corner[i], color[i], uv[i]});
}

}  // namespace glscene

using namespace glscene;

// The uploaded copy of one Mesh, with the facts MeshFor compares to tell whether the copy is out
// of date.
struct GlScenePass::GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<GLsizei, GLsizei>> subMeshes;  // first index, index count
    // Weak, so the cache does not keep a mesh alive; Draw uses its expiry to find entries to drop.
    std::weak_ptr<const Mesh> owner;
    int32_t vertexCount = -1;
    int64_t triangleCount = -1;
    Bounds bounds;
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

// An off-screen picture: a colour texture that later passes can sample, with a depth and stencil
// buffer beside it.
struct GlScenePass::Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int32_t width = 0, height = 0;
    // Does nothing while the size stays the same, so the picture survives between uses. A new size
    // discards the old picture and leaves the new framebuffer bound, so the caller has to bind its
    // own target afterwards.
    void Resize(int32_t w, int32_t h) {
        if (w == width && h == height && fbo) return;
        Free();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Fresh GL storage has undefined contents, so it starts out transparent.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Zeroing the names makes a second call harmless, as GL ignores name 0, and the zero fbo makes
    // the next Resize allocate even at an unchanged size.
    void Free() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &color);
        fbo = color = depth = 0;
    }
    ~Target() { Free(); }
};

// Only the mesh program's uniform locations are cached, as several are set for each mesh drawn;
// the other programs look theirs up by name.
struct GlScenePass::Programs {
    GLuint mesh = 0, quad = 0, copy = 0, blur = 0, dilate = 0, outline = 0, colorAdjust = 0, outlineEffect = 0;
    GLint model = -1, viewProj = -1, color = -1, dissolve = -1, light = -1, flat = -1;
    ~Programs() {
        for (GLuint p : {mesh, quad, copy, blur, dilate, outline, colorAdjust, outlineEffect}) glDeleteProgram(p);
    }
};

// Builds every program before anything else. If one fails, the constructor logs it and leaves
// early: mReady is not set, the recorder is not installed and Draw returns at once. Programs
// already built are still freed by the Programs destructor.
GlScenePass::GlScenePass() : mPrograms(std::make_unique<Programs>()) {
    std::string error;
    Programs& p = *mPrograms;
    const std::pair<GLuint*, std::pair<const char*, const char*>> builds[] = {
        {&p.mesh, {kMeshVs, kMeshFs}},           {&p.quad, {kQuadVs, kQuadFs}},
        {&p.copy, {kScreenVs, kCopyFs}},         {&p.blur, {kScreenVs, kBlurFs}},
        {&p.dilate, {kScreenVs, kDilateFs}},     {&p.outline, {kScreenVs, kOutlineFs}},
        {&p.colorAdjust, {kScreenVs, kColorAdjustFs}}, {&p.outlineEffect, {kScreenVs, kOutlineEffectFs}},
    };
    for (const auto& [slot, sources] : builds) {
        *slot = BuildProgram(sources.first, sources.second, error);
        if (!*slot) {
            Log::Error("station window: the scene pass is off: " + error);
            return;
        }
    }
    p.model = glGetUniformLocation(p.mesh, "uModel");
    p.viewProj = glGetUniformLocation(p.mesh, "uViewProj");
    p.color = glGetUniformLocation(p.mesh, "uColor");
    p.dissolve = glGetUniformLocation(p.mesh, "uDissolve");
    p.light = glGetUniformLocation(p.mesh, "uLight");
    p.flat = glGetUniformLocation(p.mesh, "uFlat");

    // A core context refuses to draw without a vertex array, even when the shader reads no
    // attributes, so FullScreen binds this empty one.
    glGenVertexArrays(1, &mEmptyVao);
    glGenVertexArrays(1, &mQuadVao);
    glGenBuffers(1, &mQuadVbo);
    // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so this
    // setup is needed once. Locations 0, 1 and 2 must match kQuadVs and the layout of QuadVertex.
    glBindVertexArray(mQuadVao);
    glBindBuffer(GL_ARRAY_BUFFER, mQuadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glBindVertexArray(0);
    mReady = true;
    // Last, so that recording begins only when the pass is able to draw.
    Graphics::SetBackend(&mRecorder);
}

// The backend is cleared only if it is still this recorder; one installed since then is left
// alone. Clearing it keeps the engine from holding a pointer to a destroyed member.
GlScenePass::~GlScenePass() {
    if (Graphics::backend() == &mRecorder) Graphics::SetBackend(nullptr);
    Forget();
    glDeleteBuffers(1, &mQuadVbo);
    glDeleteVertexArrays(1, &mQuadVao);
    glDeleteVertexArrays(1, &mEmptyVao);
}

// Drops the GPU copies through their destructors. MeshFor and TargetFor build theirs again on the
// next use, but whatever had been drawn into the targets is gone.
void GlScenePass::Forget() {
    mMeshes.clear();
    mTargets.clear();
    mScratch.clear();
    mAtlasPages.clear();
}

// Tries once, whether or not it succeeds, so a missing atlas is logged one time and not at every
// Draw.
void GlScenePass::LoadAtlas() {
    if (mAtlasTried) return;
    mAtlasTried = true;
    std::string error;
    const auto index = SpriteAtlas::IndexIn(Resources::InstallFolder());
    if (!mAtlas.Load(index, error)) {
        Log::Error("station window: sprites in the scene draw as placeholders: " + error);
        return;
    }
    for (int32_t i = 0; i < mAtlas.pageCount(); ++i) {
        GlTexture tex;
        if (auto pixels = ReadPng(mAtlas.page(i).file, error)) tex.Upload(GlTexture::Format::Rgba, pixels->width, pixels->height, pixels->rgba.data());
        else Log::Error("station window: " + error);
        // A page that could not be read still takes its place, so a sprite's page number keeps
        // matching its index here.
        mAtlasPages.push_back(std::move(tex));
    }
}

// Returns the GPU copy of a mesh, uploading it when there is none or the old one is stale. `mesh`
// must not be null. The key is a bare address, which a new mesh may reuse after an old one is
// freed, so the owner is compared too. An edit in place shows up through the vertex count,
// triangle count or bounds.
GlScenePass::GpuMesh* GlScenePass::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = mMeshes[mesh.get()];
    const bool stale = !slot || slot->owner.lock() != mesh || slot->vertexCount != mesh->vertexCount() ||
                       slot->triangleCount != mesh->triangleCount() || slot->bounds.center != mesh->bounds().center ||
                       slot->bounds.extents != mesh->bounds().extents;
    if (!stale) return slot.get();
    // Replacing the slot destroys the stale copy and frees its GL buffers.
    slot = std::make_unique<GpuMesh>();
    GpuMesh& g = *slot;
    g.owner = mesh;
    g.vertexCount = mesh->vertexCount();
    g.triangleCount = mesh->triangleCount();
    g.bounds = mesh->bounds();
    struct V {
        glm::vec3 pos;
        glm::vec4 color;
    };
    std::vector<V> vertices(mesh->vertices.size());
    // Colours count only when there is one per vertex. Otherwise the vertices are white, which
    // leaves the draw's own colour unchanged when the shader multiplies the two.
    const bool colored = mesh->colors.size() == mesh->vertices.size();
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh->vertices[i], colored ? ColorOf(mesh->colors[i]) : glm::vec4(1.0f)};
    // All sub-meshes share one index buffer. Lists of 6 and 3 indices become the ranges (0, 6) and
    // (6, 3). An index outside the vertices is replaced by 0, not dropped, so the ranges and the
    // grouping in threes stay intact.
    std::vector<uint32_t> indices;
    for (int32_t s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        g.subMeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(tris.size()));
        for (int32_t i : tris)
            indices.push_back(i >= 0 && i < mesh->vertexCount() ? static_cast<uint32_t>(i) : 0u);
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(V)), vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so g.vao must be bound here and stay
    // bound; drawing later needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glBindVertexArray(0);
    return slot.get();
}

// Returns the GPU side of a render texture, made on first use and matched to its current size on
// each call. Null in gives null out, which BindTarget reads as the window.
GlScenePass::Target* GlScenePass::TargetFor(const RenderTexture* texture) {
    if (!texture) return nullptr;
    auto& slot = mTargets[texture];
    if (!slot) slot = std::make_unique<Target>();
    slot->Resize(texture->width(), texture->height());
    // Materials refer to textures by name. When two share one, the latest to pass through here is
    // the one TextureNamed finds.
    mTargetNames[texture->name] = texture;
    return slot.get();
}

// Hands out a reusable target. Index 0 holds a blurred camera's picture, 1 the blur's half-size
// step, 2 the outline mask and 3 the grown mask. An unchanged size keeps the old contents, so
// users clear it or draw over all of it.
GlScenePass::Target* GlScenePass::Scratch(int32_t index, int32_t width, int32_t height) {
    while (static_cast<int32_t>(mScratch.size()) <= index) mScratch.push_back(std::make_unique<Target>());
    // At least one pixel: half of a one-pixel viewport is 0. Targets are held by pointer, so
    // growing the list does not move those already handed out.
    mScratch[static_cast<size_t>(index)]->Resize(std::max(width, 1), std::max(height, 1));
    return mScratch[static_cast<size_t>(index)].get();
}

// Also resets the viewport to the whole target; callers that want a smaller area set it after
// this.
void GlScenePass::BindTarget(const Target* target, const FrameView& view) {
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->fbo : 0);
    if (target) glViewport(0, 0, target->width, target->height);
    else glViewport(0, 0, view.width, view.height);
}

// Finds the colour texture of a render texture seen earlier under this name, or else uses the
// fallback's.
GLuint GlScenePass::TextureNamed(const std::string& name, const Target* fallback) {
    auto it = mTargetNames.find(name);
    if (it != mTargetNames.end())
        if (Target* t = TargetFor(it->second)) return t->color;
    return fallback ? fallback->color : 0;
}

// Vertex numbers 0, 1 and 2 become the clip positions (-1,-1), (3,-1) and (-1,3): one triangle
// that covers the viewport, with texture coordinates from 0 to 1 inside it. The program's uniforms
// and textures must be set beforehand.
void GlScenePass::FullScreen(GLuint program) {
    glUseProgram(program);
    glBindVertexArray(mEmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Blurs across into `temp`, then down into the viewport's part of `into`. The source must not be
// temp's own texture, as a pass cannot read the picture it writes. The radius is the gap between
// taps in texels of `temp`: 1.5 at a width of 400 gives a step of 0.00375, and the fourth tap lies
// 6 texels out.
void GlScenePass::Blur(GLuint sourceTexture, const Target* temp, const Target* into, const FrameView& view,
                       const glm::ivec4& viewport, float radius) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    BindTarget(temp, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUseProgram(mPrograms->blur);
    Uniform(mPrograms->blur, "uSrc", 0);
    Uniform(mPrograms->blur, "uStep", glm::vec2(radius / static_cast<float>(temp->width), 0.0f));
    FullScreen(mPrograms->blur);
    BindTarget(into, view);
    // BindTarget has just opened the whole target; the result belongs in the camera's rectangle
    // alone.
    glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    glBindTexture(GL_TEXTURE_2D, temp->color);
    Uniform(mPrograms->blur, "uStep", glm::vec2(0.0f, radius / static_cast<float>(temp->height)));
    FullScreen(mPrograms->blur);
}

void GlScenePass::Draw(const FrameView& view) {
    if (!mReady) return;
    LoadAtlas();
    // The recording is read, not consumed, so the same commands can be drawn again for a repaint.
    for (const RenderCommand& cmd : mRecorder.commands()) {
        if (const auto* list = std::get_if<CameraDrawList>(&cmd)) DrawCamera(*list, view);
        else if (const auto* blit = std::get_if<BlitRecord>(&cmd)) RunBlit(*blit, view);
    }
    // Meshes the game has let go of leave the GPU now and then.
    if (mRecorder.frame() != mDrawnFrame && mRecorder.frame() % 300 == 0)
        std::erase_if(mMeshes, [](const auto& e) { return !e.second || e.second->owner.expired(); });
    // Remembered so that drawing the same frame again does not repeat the sweep above, which runs
    // on frame numbers divisible by 300.
    mDrawnFrame = mRecorder.frame();
    // Leaves plain state for whatever draws next in this context. The depth mask matters most:
    // with it off, glClear does not touch the depth buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, view.width, view.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
}

void GlScenePass::DrawCamera(const CameraDrawList& list, const FrameView& view) {
    if (list.viewport.z <= 0 || list.viewport.w <= 0) return;
    Target* dest = TargetFor(list.target);
    // A blurred camera draws into a picture of its own first.
    Target* drawInto = list.postBlur ? Scratch(0, list.viewport.z, list.viewport.w) : dest;
    BindTarget(drawInto, view);
    // The scratch picture has its own origin: a viewport of (100, 50, 800, 600) is drawn at (0, 0,
    // 800, 600), and the final blur puts it back in place.
    const glm::ivec4 vp = list.postBlur ? glm::ivec4(0, 0, list.viewport.z, list.viewport.w) : list.viewport;
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // glClear ignores the viewport but obeys the scissor, so this keeps a camera's clear inside
    // its own rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, vp.y, vp.z, vp.w);
    glDepthMask(GL_TRUE);
    // A skybox camera is cleared to its plain colour, just like a solid one.
    switch (list.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // The scratch target still holds whatever was drawn there last, so its colour is cleared even
    // for a camera that asks to keep the colour.
    if (list.postBlur && list.clearFlags != CameraClearFlags::Skybox && list.clearFlags != CameraClearFlags::SolidColor) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    DrawLists(list);
    // The outline and blur passes fill targets and rectangles of their own, which this scissor box
    // would cut.
    glDisable(GL_SCISSOR_TEST);
    if (std::any_of(list.opaque.begin(), list.opaque.end(), [](const DrawMesh& d) { return d.outlined; }) ||
        std::any_of(list.transparent.begin(), list.transparent.end(), [](const DrawMesh& d) { return d.outlined; })) {
        DrawOutlines(list, drawInto);
    }
    // Comes after the outlines, so they are blurred along with the scene. An 800 by 600 viewport
    // uses a 400 by 300 step, where 1.5 texels equal 3 pixels of the picture.
    if (list.postBlur) {
        Target* temp = Scratch(1, list.viewport.z / 2, list.viewport.w / 2);
        Blur(drawInto->color, temp, dest, view, list.viewport, 1.5f);
    }
}

// Opaque meshes write depth first. Transparent meshes and quads are then tested against it without
// writing, so they vanish behind solid objects but do not hide one another; among themselves the
// order in the lists decides.
void GlScenePass::DrawLists(const CameraDrawList& list) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both sides of a face are drawn; the mesh shader takes absolute values of the normal, so they
    // are lit alike.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawMeshes(list.opaque, list);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(list.transparent, list);
    DrawQuads(list);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

// Draws a list in its given order with the blend and depth state the caller has set. A replaced
// camera draws everything as flat white, without light or dissolve.
void GlScenePass::DrawMeshes(const std::vector<DrawMesh>& items, const CameraDrawList& list) {
    if (items.empty()) return;
    const Programs& p = *mPrograms;
    glUseProgram(p.mesh);
    const glm::mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform3f(p.light, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
    glUniform1i(p.flat, list.replaced ? 1 : 0);
    for (const DrawMesh& d : items) {
        GpuMesh* g = MeshFor(d.mesh);
        // A draw may name a sub-mesh the mesh does not have; it is skipped.
        if (!g || d.subMesh >= static_cast<int32_t>(g->subMeshes.size())) continue;
        const auto [first, count] = g->subMeshes[static_cast<size_t>(d.subMesh)];
        if (count <= 0) continue;
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model[0][0]);
        const glm::vec4 color = list.replaced ? glm::vec4(1.0f) : d.color;
        glUniform4f(p.color, color.r, color.g, color.b, color.a);
        glUniform1f(p.dissolve, d.dissolve);
        glBindVertexArray(g->vao);
        // The offset is in bytes: a range starting at index 6 begins at byte 24, with four bytes
        // to an index.
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
    }
    glBindVertexArray(0);
}

void GlScenePass::DrawQuads(const CameraDrawList& list) {
    // The rows of the view's rotation are the camera's axes in world space. glm stores columns
    // first, so a row is gathered from three columns.
    const glm::vec3 right(list.view[0][0], list.view[1][0], list.view[2][0]);
    const glm::vec3 up(list.view[0][1], list.view[1][1], list.view[2][1]);
    std::vector<QuadVertex> lines, puffs;
    for (const DrawLine& line : list.lines) {
        const size_t n = line.points.size();
        // A loop also joins the last point to the first: four points make four segments, but three
        // when open. The modulo below does the wrapping.
        const size_t segments = line.loop ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const glm::vec3 a = line.points[i], b = line.points[(i + 1) % n];
            // Width and colour run evenly by segment count, not by distance: with four segments,
            // the second goes from 0.25 to 0.5 however long it is.
            const float ta = static_cast<float>(i) / static_cast<float>(segments);
            const float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
            const glm::vec3 along = b - a;
            // Square to both the segment and the line of sight, so the ribbon turns its flat side
            // to the eye.
            glm::vec3 side = glm::cross(along, list.eye - (a + b) * 0.5f);
            // A segment of no length, or one seen exactly end-on, has no such direction, and
            // normalising it would divide by zero.
            if (glm::length(side) < 1e-6f) continue;
            // Half a unit each way, so that a width of 2 reaches 1 to either side.
            side = glm::normalize(side) * 0.5f;
            const float wa = glm::mix(line.startWidth, line.endWidth, ta), wb = glm::mix(line.startWidth, line.endWidth, tb);
            const glm::vec4 ca = glm::mix(line.startColor, line.endColor, ta), cb = glm::mix(line.startColor, line.endColor, tb);
            PushQuad(lines, {a - side * wa, b - side * wb, b + side * wb, a + side * wa}, {ca, cb, cb, ca},
                     {glm::vec2(0), glm::vec2(0), glm::vec2(0), glm::vec2(0)});
        }
    }
    for (const DrawBillboard& b : list.billboards) {
        const glm::vec3 r = right * b.size * 0.5f, u = up * b.size * 0.5f;
        PushQuad(puffs, {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u},
                 {b.color, b.color, b.color, b.color}, {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)});
    }
    if (lines.empty() && puffs.empty() && list.sprites.empty()) return;
    const GLuint prog = mPrograms->quad;
    glUseProgram(prog);
    Uniform(prog, "uViewProj", list.projection * list.view);
    Uniform(prog, "uTex", 0);
    glBindVertexArray(mQuadVao);
    glBindBuffer(GL_ARRAY_BUFFER, mQuadVbo);
    // Needs the quad program in use and mQuadVbo bound. Each call gives the buffer new storage, so
    // earlier draws keep the data they were issued with.
    auto draw = [&](const std::vector<QuadVertex>& v, int mode) {
        if (v.empty()) return;
        Uniform(prog, "uMode", mode);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(QuadVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size()));
    };
    draw(lines, 0);
    draw(puffs, 1);
    // Sprites one by one: each may sit on another atlas page.
    for (const DrawSprite& s : list.sprites) {
        // With no pages loaded, sprites are left out while lines and puffs still draw.
        if (mAtlasPages.empty()) break;
        const AtlasSprite& a = mAtlas.Find(s.sprite);
        if (a.page < 0 || a.page >= static_cast<int32_t>(mAtlasPages.size())) continue;
        const glm::vec4 uv = mAtlas.UvOf(a);
        float u0 = uv.x, u1 = uv.z, v0 = uv.y, v1 = uv.w;
        // Flipping swaps texture coordinates and leaves the corners where they are, so the sprite
        // stays in place.
        if (s.flipX) std::swap(u0, u1);
        if (s.flipY) std::swap(v0, v1);
        // A hundred pixels to the world unit.
        const float hw = static_cast<float>(a.width) / 200.0f, hh = static_cast<float>(a.height) / 200.0f;
        // The sprite is centred on its model's origin: 100 pixels of width run from -0.5 to 0.5
        // before the model matrix is applied.
        auto at = [&](float x, float y) { return glm::vec3(s.model * glm::vec4(x, y, 0.0f, 1.0f)); };
        std::vector<QuadVertex> quad;
        // Pages are uploaded from the top row down, so the lower corners take v1 and the upper
        // ones v0.
        PushQuad(quad, {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)}, {s.color, s.color, s.color, s.color},
                 {glm::vec2(u0, v1), glm::vec2(u1, v1), glm::vec2(u1, v0), glm::vec2(u0, v0)});
        mAtlasPages[static_cast<size_t>(a.page)].Bind(0);
        draw(quad, 2);
    }
    glBindVertexArray(0);
}

// Draws the outlined meshes into a mask, widens it across into a second target, then widens it
// down while blending it over the picture. A null `into` means the window.
void GlScenePass::DrawOutlines(const CameraDrawList& list, const Target* into) {
    // The masks match the area they are laid over, so that one texture coordinate means the same
    // spot in both: the viewport for a blurred camera or the window, the whole target otherwise.
    const int32_t w = list.postBlur || !into ? list.viewport.z : into->width;
    const int32_t h = list.postBlur || !into ? list.viewport.w : into->height;
    Target* mask = Scratch(2, w, h);
    Target* grown = Scratch(3, w, h);
    const FrameView maskView{w, h};
    // The outlined objects alone, flat in their outline colour.
    BindTarget(mask, maskView);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a depth test the mask holds full silhouettes, so an outline also shows where
    // something stands in front of the object.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const Programs& p = *mPrograms;
    glUseProgram(p.mesh);
    const glm::mat4 viewProj = list.projection * list.view;
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(p.flat, 1);
    float width = 0;
    for (const auto* items : {&list.opaque, &list.transparent})
        for (const DrawMesh& d : *items) {
            if (!d.outlined) continue;
            GpuMesh* g = MeshFor(d.mesh);
            if (!g || d.subMesh >= static_cast<int32_t>(g->subMeshes.size())) continue;
            const auto [first, count] = g->subMeshes[static_cast<size_t>(d.subMesh)];
            glUniformMatrix4fv(p.model, 1, GL_FALSE, &d.model[0][0]);
            // Alpha is 1 whatever the outline colour says, because the outline shader reads the
            // mask's alpha as coverage.
            glUniform4f(p.color, d.outlineColor.r, d.outlineColor.g, d.outlineColor.b, 1.0f);
            glUniform1f(p.dissolve, 0.0f);
            glBindVertexArray(g->vao);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 4));
            // One width serves the whole camera: the widest any drawn object asks for.
            width = std::max(width, d.outlineWidth);
        }
    // Grown sideways, then upwards while laid over the picture.
    const float px = std::clamp(width * 4.0f, 0.5f, 2.0f);
    BindTarget(grown, maskView);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mask->color);
    glUseProgram(p.dilate);
    Uniform(p.dilate, "uSrc", 0);
    // px is the gap between taps in pixels. A width of 0.25 gives 1, and four taps each way then
    // reach 4 pixels; the clamp keeps the reach between 2 and 8.
    Uniform(p.dilate, "uStep", glm::vec2(px / static_cast<float>(w), 0.0f));
    FullScreen(p.dilate);
    glBindFramebuffer(GL_FRAMEBUFFER, into ? into->fbo : 0);
    const glm::ivec4 vp = list.postBlur || !into ? (list.postBlur ? glm::ivec4(0, 0, w, h) : list.viewport)
                                                 : glm::ivec4(0, 0, into->width, into->height);
    glViewport(vp.x, vp.y, vp.z, vp.w);
    // The outline shader discards pixels inside the mask, so the objects themselves stay untouched
    // and just the rim is blended in.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, grown->color);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mask->color);
    glUseProgram(p.outline);
    Uniform(p.outline, "uSrc", 0);
    Uniform(p.outline, "uMask", 1);
    Uniform(p.outline, "uStep", glm::vec2(0.0f, px / static_cast<float>(h)));
    FullScreen(p.outline);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
}

// Draws one render texture over another, or over the window when there is no destination, with the
// effect picked from the material. Without a material it is a plain copy.
void GlScenePass::RunBlit(const BlitRecord& blit, const FrameView& view) {
    Target* source = TargetFor(blit.source);
    Target* dest = TargetFor(blit.destination);
    // Without a source texture there is nothing to sample, so such a blit is dropped.
    if (!source) return;
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Comes after both TargetFor calls, since creating or resizing a target changes the bound
    // framebuffer.
    BindTarget(dest, view);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source->color);
    const Programs& p = *mPrograms;
    if (!blit.material) {
        glUseProgram(p.copy);
        Uniform(p.copy, "uSrc", 0);
        FullScreen(p.copy);
        return;
    }
    const Material& m = *blit.material;
    const std::string shader = Lower(m.shader());
    // The effect is chosen by words in the shader's lower-case name, and the order counts: a name
    // holding both "outline" and "blur" is handled here.
    if (shader.find("outline") != std::string::npos) {
        if (blit.pass == 1) {
            glUseProgram(p.outlineEffect);
            glActiveTexture(GL_TEXTURE1);
            // If neither texture is known by name, both fall back to the source. The edge is then
            // zero everywhere and the picture passes through unchanged.
            glBindTexture(GL_TEXTURE_2D, TextureNamed(m.GetTexture("_OriTex"), source));
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, TextureNamed(m.GetTexture("_BlurTex"), source));
            glActiveTexture(GL_TEXTURE0);
            Uniform(p.outlineEffect, "uSrc", 0);
            Uniform(p.outlineEffect, "uOri", 1);
            Uniform(p.outlineEffect, "uBlurred", 2);
            Uniform(p.outlineEffect, "uColor", ColorOf(m.GetColor("_OutlineColor")));
            FullScreen(p.outlineEffect);
        } else {
            // Offsets in texture coordinates, spread over the blur's taps.
            const glm::vec4 o = m.GetVector("_offsets");
            glUseProgram(p.blur);
            Uniform(p.blur, "uSrc", 0);
            // Halved, so the fourth tap lies two offsets from the centre.
            Uniform(p.blur, "uStep", glm::vec2(o.x, o.y) * 0.5f);
            FullScreen(p.blur);
        }
    } else if (shader.find("blur") != std::string::npos) {
        // Pass 0 across, pass 1 down, as many texels apart as the blur size says.
        const float size = std::max(m.GetFloat("_blurSize"), 0.0f) * 2.0f + 1.0f;
        // Any pass but 1 runs across. A blur size of 1 spaces the taps 3 texels apart; zero or
        // less gives 1.
        const bool down = blit.pass == 1;
        glUseProgram(p.blur);
        Uniform(p.blur, "uSrc", 0);
        // Texels become texture coordinates: 3 texels of a source 600 wide make a step of 0.005.
        Uniform(p.blur, "uStep", down ? glm::vec2(0.0f, size / static_cast<float>(source->height))
                                      : glm::vec2(size / static_cast<float>(source->width), 0.0f));
        FullScreen(p.blur);
    } else if (shader.find("color") != std::string::npos || m.HasProperty("_Brightness")) {
        glUseProgram(p.colorAdjust);
        Uniform(p.colorAdjust, "uSrc", 0);
        // A missing property counts as 1, which switches that step off.
        Uniform(p.colorAdjust, "uBrightness", m.HasProperty("_Brightness") ? m.GetFloat("_Brightness") : 1.0f);
        Uniform(p.colorAdjust, "uSaturation", m.HasProperty("_Saturation") ? m.GetFloat("_Saturation") : 1.0f);
        Uniform(p.colorAdjust, "uContrast", m.HasProperty("_Contrast") ? m.GetFloat("_Contrast") : 1.0f);
        FullScreen(p.colorAdjust);
    } else {
        // A shader that matches none of these names still passes its picture on, so a chain of
        // blits is not broken.
        glUseProgram(p.copy);
        Uniform(p.copy, "uSrc", 0);
        FullScreen(p.copy);
    }
}

namespace glscene {
// The front end makes the pass once its GL context is current.
const bool kRegistered = [] {
    // Runs during static initialisation, before there is a context, so it stores just the recipe;
    // the pass itself is built when the factory is called.
    ScenePass::SetFactory([]() -> std::unique_ptr<ScenePass> { return std::make_unique<GlScenePass>(); });
    return true;
}();
}  // namespace glscene

}  // namespace app::window
