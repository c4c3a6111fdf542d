// Label: a text in a TTF/OTF font, optionally wrapped in a fixed text area.
// Latin text breaks at spaces; a break is allowed between any two CJK
// characters. Characters the label's font lacks are drawn with the first
// fallback font that has them, on the same baseline. The content size is the
// measured text (or the fixed area). Text is rasterised at the output's pixel
// scale, so it stays crisp on large windows; when that scale changes the text
// is measured again before it is drawn. Anchor (0.5, 0.5).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

// A font file (resource name) and the face inside it (for .ttc collections).
struct FontFace {
    std::string file;
    int face = 0;
    bool operator==(const FontFace &o) const = default;
};

// Font names the game uses, mapped to the files we ship, and the ordered
// fallback list for characters a font lacks. Font files are read once and
// kept in memory; opened fonts are cached by file, face and pixel size.
class FontRegistry {
public:
    static FontRegistry &getInstance();

    // `name` (as layouts and code spell it) is drawn with `target`.
    void addAlias(const std::string &name, const FontFace &target);
    void addAlias(const std::string &name, const std::string &file) {
        addAlias(name, FontFace{file, 0});
    }
    // What a font name stands for (itself, face 0, when it has no alias).
    FontFace resolve(const std::string &name) const;

    void setFallbacks(std::vector<FontFace> list);
    void addFallback(const FontFace &f);
    const std::vector<FontFace> &fallbacks() const { return fallbacks_; }

    // Fonts of the system (absolute paths) tried last, only for a character
    // that neither the label's font nor any fallback has: the shipped CJK
    // fonts are cut down to the game's own texts, so a name a player typed
    // may need the full face. Those not installed are skipped; by default
    // the Noto Sans CJK collection at its usual places.
    void setSystemFallbacks(std::vector<FontFace> list) { system_ = std::move(list); }
    const std::vector<FontFace> &systemFallbacks() const { return system_; }
    static std::vector<FontFace> defaultSystemFallbacks();

    // Forgets aliases and fallbacks (the system ones go back to the default)
    // and closes every cached font.
    void clear();
    // Closes cached fonts and drops font files kept in memory (aliases stay).
    void releaseFonts();

    // True when the font (after aliasing) has a glyph for the code point.
    bool hasGlyph(const std::string &name, char32_t cp);

private:
    FontRegistry() = default;
    std::vector<std::pair<std::string, FontFace>> aliases_;
    std::vector<FontFace> fallbacks_;
    std::vector<FontFace> system_ = defaultSystemFallbacks();
};

class Label : public Node {
public:
    Label();

    // `dimensions`: the fixed text area; width 0 means no wrapping, height 0
    // means as tall as the text.
    static std::shared_ptr<Label> create(const std::string &text, const std::string &fontFile,
                                         float fontSize, Size dimensions = Size(),
                                         TextHAlign h = TextHAlign::Left,
                                         TextVAlign v = TextVAlign::Top);

    std::string typeName() const override { return "Label"; }

    void setString(const std::string &text);
    const std::string &getString() const { return text_; }

    void setFontFile(const std::string &font);
    const std::string &getFontFile() const { return font_; }
    // Font size in design units (the height of the em box).
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Text colour; the node's colour and opacity tint it further.
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return textColor_; }

    // A copy of the text behind it, moved by `offset` design units (y up).
    void enableShadow(Color4B color = {0, 0, 0, 128}, Vec2 offset = {2, -2});
    void disableShadow();
    bool isShadowEnabled() const { return shadow_; }
    Color4B getShadowColor() const { return shadowColor_; }
    Vec2 getShadowOffset() const { return shadowOffset_; }

    void setDimensions(Size s);
    Size getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign getVerticalAlignment() const { return vAlign_; }
    // Extra space between lines, in design units.
    void setLineSpacing(float s);
    float getLineSpacing() const { return lineSpacing_; }

    // Lines after wrapping (0 for an empty text).
    int getLineCount() const { return lineCount_; }
    // The lines as wrapped, for tests and tools.
    const std::vector<std::string> &getLines() const { return lines_; }

    void draw(Renderer &r, const DrawState &state) override;

    // Layout detail shared with the implementation.
    struct Layout;

private:
    void relayout();
    void rebuildTexture(float scale);

    std::string text_;
    std::string font_;
    float fontSize_ = 24;
    Color4B textColor_{255, 255, 255, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 128};
    Vec2 shadowOffset_{2, -2};
    Size dimensions_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    float lineSpacing_ = 0;

    int lineCount_ = 0;
    std::vector<std::string> lines_;
    // The rasterised text: rebuilt when the text or its look changes.
    TexturePtr texture_;
    bool textureDirty_ = true;
    float builtScale_ = 0;
    // The pixel scale the text was measured at: glyphs do not scale evenly,
    // so a new scale (a window resize) needs a new measure.
    float measuredScale_ = 0;
    // Where the texture sits in node space (it includes the shadow).
    Rect textureBox_;
};

}  // namespace engine
