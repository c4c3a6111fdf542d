// The current-word bubble above the plate: it spells the letters traced so
// far and takes the colour of the judging when the finger is lifted.
#pragma once

#include <memory>
#include <vector>

#include "engine/renderer.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"

class Word;

class Tishi : public engine::Scale9Sprite {
public:
    static std::shared_ptr<Tishi> create();

    // Back to the resting (brown) image.
    void setTexture1();
    // One hidden letter sprite per tile, named by its letter and tagged like it.
    void initLetters(const std::vector<std::shared_ptr<Word>> &tiles);
    // Shows the chosen tiles' letters in order and sizes the bubble to them.
    void setWord(const std::vector<std::shared_ptr<Word>> &tiles);
    // Takes the colour (when given) and the outcome's mark at its right end
    // (when given) and fades out, then rests in `resting`.
    void setWordEnd(const engine::TexturePtr &colour, const engine::TexturePtr &resting,
                    const engine::TexturePtr &mark = nullptr);
    // The mark shown now, or null.
    std::shared_ptr<engine::Sprite> getMark() const;

    static constexpr float kLetterPitch = 80;
    static constexpr float kMarkWidth = 56;

private:
    std::vector<std::shared_ptr<engine::Sprite>> letters_;
    std::shared_ptr<engine::Sprite> mark_;
    engine::TexturePtr resting_;
    bool endPending_ = false;
};
