/*
 * Draws a texture stretched to the node's content size while its border caps keep their size. The
 * insets mark the stretchable middle of the image in image units, and what lies outside them
 * becomes the caps. On each draw these are turned into four lines per axis, in node space and in
 * uv, which give a 4 by 4 vertex grid and up to nine quads.
 */
#include "engine/scale9_sprite.h"

#include <algorithm>

#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create() { return make<Scale9Sprite>(); }

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string &path, const Rect &capInsets) {
    auto s = make<Scale9Sprite>();
    s->setCapInsets(capInsets);
    s->setTexture(path);
    return s;
}

bool Scale9Sprite::setTexture(const std::string &path) {
    TexturePtr t = TextureCache::getInstance().addImage(path);
    setTexture(t);
    // Set after the call, because the overload taking a texture clears imagePath_.
    imagePath_ = path;
    return t != nullptr;
}

void Scale9Sprite::setTexture(const TexturePtr &tex) {
    texture_ = tex;
    imagePath_.clear();
    // A size that is already positive on both axes survives a texture change.
    if (tex && (contentSize_.width <= 0 || contentSize_.height <= 0)) setContentSize(tex->size());
}

Size Scale9Sprite::getOriginalSize() const { return texture_ ? texture_->size() : Size(); }

namespace {

// Splits a length into three parts: two fixed caps and a stretched middle.
// When the length is shorter than both caps, the caps shrink in proportion.
void slice(float length, float capA, float capB, float out[4]) {
    float caps = capA + capB;
    // For length 30 with caps 20 and 40, k is 0.5 and the lines fall at 0, 10, 10, 30, so the
    // middle is empty.
    float k = (caps > length && caps > 0) ? length / caps : 1.0f;
    out[0] = 0;
    out[1] = capA * k;
    out[2] = length - capB * k;
    out[3] = length;
}

}  // namespace

void Scale9Sprite::draw(Renderer &r, const DrawState &state) {
    if (!texture_ || state.opacity == 0) return;
    const Size ts = texture_->size();
    if (ts.width <= 0 || ts.height <= 0) return;
    Rect in = capInsets_;
    if (in.size.width <= 0 || in.size.height <= 0)
        in = Rect(ts.width / 3, ts.height / 3, ts.width / 3, ts.height / 3);
    // Caps in image units, clamped into the image.
    float left = std::clamp(in.minX(), 0.0f, ts.width);
    // Limited to what the left cap leaves over, so the two caps never overlap in the image.
    float right = std::clamp(ts.width - in.maxX(), 0.0f, ts.width - left);
    float top = std::clamp(in.minY(), 0.0f, ts.height);
    float bottom = std::clamp(ts.height - in.maxY(), 0.0f, ts.height - top);

    // Destination lines in node space (y up) and source lines in uv (v down).
    float xs[4], ys[4];
    slice(contentSize_.width, left, right, xs);
    // Bottom comes first because y grows upwards; vs starts at 1 to match.
    slice(contentSize_.height, bottom, top, ys);
    const float us[4] = {0, left / ts.width, 1 - right / ts.width, 1};
    const float vs[4] = {1, 1 - bottom / ts.height, top / ts.height, 0};

    const Color4B c = tintOf(state);
    Vertex v[16];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            v[j * 4 + i] = Vertex{state.toWorld.apply({xs[i], ys[j]}), {us[i], vs[j]}, c};
    int idx[54];
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells without area are skipped, such as the middle of a shrunken sprite.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            int a = j * 4 + i, b = a + 1, d = a + 4, e = d + 1;
            const int q[6] = {a, b, e, a, e, d};
            std::copy(q, q + 6, idx + n);
            n += 6;
        }
    if (n > 0) r.drawTriangles(texture_.get(), v, 16, idx, n);
}

}  // namespace engine
