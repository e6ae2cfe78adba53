// TextRenderer: text placed in the world (level signs, hints), drawn through the shared text cache
// at the camera's resolution so it stays crisp at any window size.
#pragma once

#include "engine/render/Palette.h"
#include "engine/render/Renderable.h"
#include "engine/render/TextCache.h"

#include <string>

namespace hk {

class TextRenderer : public Renderable {
public:
    std::string text;
    std::string term;                // localisation key; overrides `text` and follows the language's direction
    float fontSize = 0.5f;           // world units (the font's pixel size at one unit per pixel)
    bool bold = false;
    ColorRef color;
    float opacity = 1.0f;
    TextAlign alignment = TextAlign::Center; // of the lines within the text's box
    float wrapWidth = 0.0f;          // world units; 0: lines break only at '\n'
    Vec2 pivot{0.5f, 0.5f};          // point of the text's box at the object's position (0,0: bottom left)
    bool rightToLeft = false;

    static void Reflect(Fields<TextRenderer>& f);

    // What is drawn: the term in the current language, else `text`.
    const std::string& Shown() const;
    // The cache style at this many pixels per world unit.
    TextStyle StyleAt(float pixelsPerUnit) const;
    void Draw(const DrawContext& ctx) const override;
};

} // namespace hk
