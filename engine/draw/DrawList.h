#pragma once
// What one camera draws, as plain data: the scene walk fills it without any
// display, and a front end with GL draws it.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Fields.h"
#include "engine/mesh/Material.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// One sub-mesh with one material.
struct DrawMesh {
    std::shared_ptr<const Mesh> mesh;
    int32_t subMesh = 0;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};  // the material's "_Color" times its "_TintColor"; vertex colours multiply in
    float dissolve = 0;     // the material's "_DisVal": 0 shows the whole model, 1 or more none of it
    bool skinned = false;
    bool outlined = false;  // under an object with a highlighted HighlightEffect
    glm::vec4 outlineColor{0.0f, 1.0f, 0.0f, 1.0f};
    float outlineWidth = 0;
    float viewDepth = 0;  // distance along the camera's forward axis
};

// A line through world points, widths and colours running from start to end.
struct DrawLine {
    std::vector<glm::vec3> points;
    float startWidth = 1, endWidth = 1;
    glm::vec4 startColor{1.0f}, endColor{1.0f};
    bool loop = false;
};

// A square facing the camera (a particle).
struct DrawBillboard {
    glm::vec3 position{0.0f};
    float size = 1;
    glm::vec4 color{1.0f};
};

// A sprite on a quad in the world (a sprite renderer): one unit a side, scaled by the model.
struct DrawSprite {
    std::string sprite;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    bool flipX = false, flipY = false;
    int32_t sortingOrder = 0;
    float viewDepth = 0;
};

struct CameraDrawList {
    std::string cameraName;
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::ivec4 viewport{0};       // x, y, width, height in pixels of the target, from the bottom left
    RenderTexture* target = nullptr;  // none: the screen
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool replaced = false;        // a replacement shader: everything as a flat white silhouette
    bool postBlur = false;        // the camera's post-process stage blurs the picture
    std::vector<DrawMesh> opaque;       // nearest first
    std::vector<DrawMesh> transparent;  // farthest first
    std::vector<DrawLine> lines;
    std::vector<DrawBillboard> billboards;  // farthest first
    std::vector<DrawSprite> sprites;        // by sorting order, then farthest first
    glm::vec3 lightDirection{0.3f, -1.0f, 0.45f};  // towards which the light shines, world space
};

// A frame's render work in order: camera renders and blits (as Graphics records them).
using RenderCommand = std::variant<CameraDrawList, BlitRecord>;

}  // namespace engine
