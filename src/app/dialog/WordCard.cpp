#include "dialog/WordCard.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "data/WordCards.h"
#include "engine/log.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/UtilLanguage.h"
#include "util/core.h"

namespace {

// The sources the licences ask us to name wherever their words are shown.
constexpr const char *kSources = "WordNet 3.0 \xC2\xB7 CC-CEDICT (CC BY-SA 4.0)";
// The card's measures, from the top of the box down: the close button, the
// word, its part of speech, the gloss, then the inset with the definition
// and the example (kInsetPad inside it, kExampleGap between them), and the
// line of sources under it.
constexpr float kCloseFromTop = 44;
constexpr float kWordFromTop = 92;
constexpr float kPosFromTop = 150;
constexpr float kGlossFromTop = 202;
constexpr float kTopWithGloss = 235;
constexpr float kTopWithoutGloss = 185;
constexpr float kInsetBottom = 57;
constexpr float kInsetPad = 22;
constexpr float kInsetMin = 120;
constexpr float kExampleGap = 22;

struct PosName {
    const char *en, *hans, *hant;
};
constexpr PosName kPosNames[] = {
    {"noun", "名词", "名詞"},          {"verb", "动词", "動詞"},
    {"adjective", "形容词", "形容詞"}, {"adverb", "副词", "副詞"},
    {"pronoun", "代词", "代詞"},       {"preposition", "介词", "介詞"},
    {"conjunction", "连词", "連詞"},   {"interjection", "叹词", "嘆詞"},
    {"article", "冠词", "冠詞"},       {"determiner", "限定词", "限定詞"},
};

}  // namespace

std::string WordCard::posText(const std::string &pos, int language) {
    if (language != Util::Language_CH && language != Util::Language_TW) return pos;
    for (const auto &p : kPosNames)
        if (pos == p.en)
            return pos + " \xC2\xB7 " + (language == Util::Language_TW ? p.hant : p.hans);
    return pos;
}

std::shared_ptr<WordCard> WordCard::openOver(ViewBase &screen, const std::string &word) {
    if (screen.getChildByName("WordCard")) return nullptr;
    try {
        auto card = std::dynamic_pointer_cast<WordCard>(screen.addView("WordCard"));
        if (!card) throw std::runtime_error("the view is not the word card");
        AudioUtil::btnpressEffect();
        card->showWord(word);
        return card;
    } catch (const std::exception &e) {
        engine::logWarn(std::string("WordCard: ") + e.what());
        return nullptr;
    }
}

void WordCard::onCreate() {
    claim(self_);
    setTag(kTagModalDialog);
    openOverScreen();
    set_button(boxChild("closebtn"), bind([this](engine::ui::Widget *) { close(); }));
    // A tap beside the card closes it; the card itself takes its taps.
    set_button(panelNode(), bind([this](engine::ui::Widget *) { close(); }));
    Util::setNodeText(boxChild("source").get(), kSources);
}

void WordCard::showWord(const std::string &word) {
    auto card = WordCards::find(word);
    if (!card) {
        engine::logWarn("WordCard: no card for \"" + word + "\"");
        card = WordCards::Card{word, "", "", "", "", ""};
    }
    const int lang = Util::CurrentLanguageType;
    const bool chinese = lang == Util::Language_CH || lang == Util::Language_TW;
    std::string shown = card->word;
    std::transform(shown.begin(), shown.end(), shown.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    Util::setNodeText(boxChild("word").get(), shown);
    Util::setNodeText(boxChild("pos").get(), posText(card->pos, lang));
    const std::string &gloss = lang == Util::Language_TW ? card->glossHant : card->glossHans;
    auto glossLabel = boxChild("gloss");
    Util::setNodeText(glossLabel.get(), chinese ? gloss : std::string());
    const bool glossShown = chinese && !gloss.empty();
    if (glossLabel) glossLabel->setVisible(glossShown);

    auto definition = boxChild("inset.definition");
    Util::setNodeText(definition.get(), card->definition);
    auto example = boxChild("inset.example");
    Util::setNodeText(example.get(), card->example.empty()
                                         ? std::string()
                                         : "\xE2\x80\x9C" + card->example + "\xE2\x80\x9D");
    fitToText(glossShown, !card->example.empty());
}

// The inset is as tall as its text and the box grows or shrinks with it;
// the labels above the inset keep their distance from the box's top, and
// without a gloss the inset moves up into its room.
void WordCard::fitToText(bool glossShown, bool exampleShown) {
    auto box = boxNode();
    auto inset = boxChild("inset");
    auto definition = boxChild("inset.definition");
    auto example = boxChild("inset.example");
    if (!box || !inset || !definition || !example) return;
    const float defH = definition->getContentSize().height;
    const float exH = exampleShown ? kExampleGap + example->getContentSize().height : 0;
    const float insetH = std::max(kInsetMin, 2 * kInsetPad + defH + exH);
    const float top = glossShown ? kTopWithGloss : kTopWithoutGloss;
    const float boxH = top + insetH + kInsetBottom;
    box->setContentSize({box->getContentSize().width, boxH});
    for (auto [name, fromTop] : {std::pair{"closebtn", kCloseFromTop}, std::pair{"word", kWordFromTop},
                                 std::pair{"pos", kPosFromTop}, std::pair{"gloss", kGlossFromTop}})
        if (auto n = boxChild(name)) n->setPositionY(boxH - fromTop);
    inset->setContentSize({inset->getContentSize().width, insetH});
    inset->setPositionY(kInsetBottom + insetH / 2);
    definition->setPositionY(insetH - kInsetPad);
    example->setPositionY(insetH - kInsetPad - defH - kExampleGap);
}
