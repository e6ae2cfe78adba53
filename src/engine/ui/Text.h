// Text: a label drawn with the shared SDL_ttf text cache: a literal text or a localised term,
// aligned in its element, wrapped to its width, shrunk to fit when asked, laid out right to left
// with its runs in bidirectional order when the paragraph is right to left.
//
// A term's paragraph runs in the direction of the current language, and "left" and "right"
// alignment swap in a right-to-left language; a literal text takes the direction of its first
// strong letter. Term texts follow language changes at once.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <string>
#include <vector>

namespace hk {

class Text : public Graphic {
public:
    std::string text;                  // shown when `term` is empty
    std::string term;                  // localisation key; overrides `text`
    std::vector<std::string> args;     // fill the term's {0}, {1} ...
    float fontSize = 24.0f;            // canvas units
    float minFontSize = 0.0f;          // > 0: shrink down to this until the text fits its element
    bool bold = false;
    std::string alignment = "center";  // left, center, right
    std::string verticalAlignment = "middle"; // top, middle, bottom
    bool wrap = true;                  // break lines at the element's width
    bool mirrorInRightToLeft = true;   // swap left and right alignment in a right-to-left paragraph
    float lineSpacing = 1.0f;          // times the font's own line height

    Text() { raycastTarget = false; }
    static void Reflect(Fields<Text>& f);

    // The reader's text size over every text (1 = as authored). A text that no longer fits its box
    // shrinks back, at most to its authored size (or to its minFontSize when it has one).
    static void SetReadingScale(float scale);
    static float ReadingScale();

    void OnEnable() override;
    void OnDisable() override;
    void Draw(SDL_Renderer* renderer) override;

    void SetText(std::string value);
    void SetTerm(std::string key, std::vector<std::string> values = {});
    // What the element shows: the term's translation (formatted) or the literal text.
    std::string Displayed() const;
    bool RightToLeft() const;
    HorizontalAlign EffectiveAlignment() const;

    // Lays the text out for the element as last laid out (also done when drawing).
    void Relayout();
    const std::vector<LaidOutLine>& Lines() const { return lines; }
    int PixelSize() const { return pixelSize; }  // of the last layout
    float LineHeight() const { return lineHeight; }

private:
    void OnLanguageChanged() { dirty = true; }

    std::vector<LaidOutLine> lines;
    std::string laidOutText;
    float laidOutWidth = -1.0f;
    float laidOutHeight = -1.0f;
    float laidOutScale = -1.0f;
    float laidOutReading = -1.0f;
    int pixelSize = 0;
    float lineHeight = 0.0f;
    bool dirty = true;
    int languageSubscription = 0;
};

} // namespace hk
