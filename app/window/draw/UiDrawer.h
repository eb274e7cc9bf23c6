#pragma once
// Walks the UI on screen into a draw list: the canvases in draw order (as the
// pointer sees them: overlay over camera and world canvases, then camera
// depth, sorting order and place in the hierarchy), each canvas's objects in
// sibling order. Images (simple, sliced, filled), raw images and texts with
// their shadows and outlines, masks, rect masks and scroll views' viewports
// as clip rectangles, canvas groups' alpha, input fields' caret. No GL:
// tests and benchmarks run it.

#include <vector>

#include <glm/glm.hpp>

#include "app/window/draw/DrawList.h"
#include "app/window/draw/SpriteSource.h"
#include "app/window/draw/TextEngine.h"

namespace engine {
class Camera;
class GameObject;
class Canvas;
class Graphic;
class Image;
class RawImage;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace app::window {

// Whether the object clips what lies under it: a mask, a rect mask, or the
// viewport of a scroll view.
bool ClipsChildren(const engine::GameObject* go);

// What the text engine lays out for a label drawn at `pixelScale` pixels a unit.
TextRequest TextRequestOf(const engine::Text& text, float pixelScale);

class UiDrawer {
public:
    UiDrawer(TextEngine& text, SpriteSource* sprites) : mText(text), mSprites(sprites) {}
    void SetSprites(SpriteSource* sprites) { mSprites = sprites; }

    // The whole UI as it stands; `seconds` (unscaled time) blinks the caret.
    void Build(DrawList& out, float seconds);

    // Canvases drawn on their own turn (roots and nested ones with their own
    // sorting), the first drawn first.
    static std::vector<engine::Canvas*> SortingCanvases();

private:
    struct Walk {
        engine::Camera* camera = nullptr;  // none: the canvas's world units are screen pixels
        float alpha = 1;
        bool clipped = false;
        engine::Rect clip;
    };
    void DrawCanvas(engine::Canvas* canvas);
    void DrawObject(engine::Transform* t, Walk walk, bool top);
    void DrawImage(engine::Image* image, const Walk& walk);
    void DrawRawImage(engine::RawImage* raw, const Walk& walk);
    void DrawText(engine::Text* text, const Walk& walk);
    void DrawCaret(engine::Text* text, const Walk& walk);
    TextRequest RequestFor(engine::Text* text, const Walk& walk) const;
    // Local rectangle point to screen pixels through the object's world matrix.
    glm::vec2 ToScreen(const glm::mat4& world, const glm::vec2& local, const Walk& walk) const;
    // Screen pixels per local unit of an object (for glyph sizes).
    float PixelScale(const engine::RectTransform* rt, const Walk& walk) const;
    // A quad of a local rectangle with its uv rectangle.
    void Quad(const glm::mat4& world, const glm::vec2& min, const glm::vec2& max, const glm::vec2& uvMin,
              const glm::vec2& uvMax, uint32_t rgba, const Walk& walk);
    engine::Rect ScreenBounds(const engine::RectTransform* rt, const Walk& walk) const;

    TextEngine& mText;
    SpriteSource* mSprites;
    DrawList* mOut = nullptr;
    float mSeconds = 0;
};

}  // namespace app::window
