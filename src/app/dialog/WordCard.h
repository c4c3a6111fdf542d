// The card of a found word: the word, its part of speech, a short English
// definition and an example, and in the Chinese game a gloss in the
// player's script. A tap beside the card, its close button or the back key
// closes it.
#pragma once

#include <memory>
#include <string>

#include "dialog/DialogBase.h"

class WordCard : public DialogBase {
public:
    using DialogBase::DialogBase;
    std::string resourceFilename() const override { return "Dialog/WordCard"; }
    std::span<const BoundNode> boundNodes() const override { return kNodes; }

    void onCreate() override;
    // Fills the card with the word's entry (a word without one shows alone).
    void showWord(const std::string &word);
    // Opens the card of a word over a screen (above any dialog it shows);
    // absent, with a log line, when it cannot be made.
    static std::shared_ptr<WordCard> openOver(ViewBase &screen, const std::string &word);

    // The part of speech as the player reads it: English, with its Chinese
    // name after it in the Chinese game.
    static std::string posText(const std::string &pos, int language);

    static inline std::weak_ptr<WordCard> self_;

    static constexpr BoundNode kNodes[] = {
        {"Layer.layer", NodeKind::Panel},
        {"Layer.layer.bg"},
        {"Layer.layer.bg.closebtn", NodeKind::Button},
        {"Layer.layer.bg.word", NodeKind::Text},
        {"Layer.layer.bg.pos", NodeKind::Text},
        {"Layer.layer.bg.gloss", NodeKind::Text},
        {"Layer.layer.bg.inset"},
        {"Layer.layer.bg.inset.definition", NodeKind::Text},
        {"Layer.layer.bg.inset.example", NodeKind::Text},
        {"Layer.layer.bg.source", NodeKind::Text},
    };

protected:
    PopOut popOutStyle() const override { return {true, true}; }

private:
    void fitToText(bool glossShown, bool exampleShown);
};
