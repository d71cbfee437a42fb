#pragma once
// A line (or lines) of text. `font` is a system family name resolved through fontconfig (DejaVu
// Sans when the family is not installed) or the name of a TTF file among the assets ("CHUBBY").
// Content size is the size of the laid-out text (or the given box), at most 4096 surface pixels
// either way: longer text is clipped there, with a warning. Anchor (0.5, 0.5).
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

enum class TextAlign { Left, Center, Right };

class Label : public Node {
  public:
    static Label* create(const std::string& text, const std::string& font, float size,
                         Size box = {}, TextAlign align = TextAlign::Center);
    using Node::init;  // the plain one stays callable beside this one
    bool init(const std::string& text, const std::string& font, float size, Size box,
              TextAlign align);
    const char* typeName() const override { return "Label"; }
    const Texture* picture() const override { return rendered_; }

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    const std::string& font() const { return font_; }
    float fontSize() const { return size_; }
    void setAlignment(TextAlign align);
    void setTextColor(Color4B color);  // the glyph colour (node colour still tints it)
    void enableOutline(Color4B color, int width);
    int outlineWidth() const { return outlineWidth_; }

    void draw(Painter& painter, const AffineTransform& toSurface, float opacity) override;
    void prepareDraw() override;
    Rect drawnBounds(const AffineTransform& toSurface) const override;
    ~Label() override;

  private:
    void layout();
    std::string text_, font_;
    float size_ = 12;
    Size box_;
    TextAlign align_ = TextAlign::Center;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    float renderScale_ = 1;        // surface pixels per point when the text was drawn
    Texture* rendered_ = nullptr;  // the text drawn into a texture, redone when it changes
};

}  // namespace engine
