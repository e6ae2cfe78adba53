// Graphic: the base of everything an interface element draws (images, texts), its colour and
// whether it catches pointer rays.
//
// The canvas lays graphics out once before the frame's input is handled and again before drawing;
// a graphic draws what the last layout gave it. Ray tests use the laid-out rectangle and the
// input groups and views the layout found above it, but check their switches live (ray target,
// blocksRaycasts, view visibility), so a switch takes effect at once; a group added or removed
// counts from the next layout.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Registry.h"

#include <SDL.h>

namespace hk {

class RectTransform;

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true; // caught by pointer rays (the level area is such an image)
    bool grayscale = false;    // drawn without colour (locked level buttons)

    // Set by selectables' colour transitions: multiplies `color` while drawing.
    Color tint{1, 1, 1, 1};

    void Awake() override;

    RectTransform& Rect() const { return *rectTransform; }
    // Pixels of the last layout.
    const hk::Rect& ScreenRect() const { return screenRect; }
    float DrawAlpha() const { return drawAlpha; }
    bool HasClip() const { return clipped; }
    const hk::Rect& ClipRect() const { return clipRect; }

    // Whether a pointer ray at `screen` (pixels) hits this graphic now. Shapes narrow it to what
    // they draw (a round button is not hit at its bounding box's corners).
    virtual bool Raycast(Vec2 screen) const;
    // The colour to draw with: color x tint, opacity x the groups' and views' opacity, grey if asked.
    Color DrawColor() const;

    virtual void Draw(SDL_Renderer* renderer) = 0;

protected:
    template <class T>
    static void ReflectGraphic(Fields<T>& f)
    {
        f.Field("color", static_cast<Color T::*>(&Graphic::color));
        f.Field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
        f.Field("grayscale", static_cast<bool T::*>(&Graphic::grayscale));
    }

private:
    friend class Canvas;
    RectTransform* rectTransform = nullptr;
    hk::Rect screenRect;
    hk::Rect clipRect;
    float drawAlpha = 1.0f;
    int rayContext = -1; // the canvas's ray context of the last layout
    bool clipped = false;
};

// The grey of a colour as the eye weighs it (locked things keep their brightness, lose their hue).
Color Grayscale(Color c);
// SDL's clip rectangle for a pixel rectangle.
SDL_Rect ToSdlRect(const Rect& r);
// Fills `r` with an opaque colour, without blending. The software renderer fills its window with
// streaming stores that run several times slower unless each row starts on a 64-byte line, so
// there the few pixels before the first such line are filled apart from the rest.
void FillOpaque(SDL_Renderer* renderer, const SDL_Rect& r, SDL_Color colour);

} // namespace hk
