/*
 * Holds the current language code and looks up texts by id in the word table. The code starts as
 * English and can be changed from the engine's device language or from the host's answer, where
 * the later call wins. dbs_language() is the strict lookup, textOrEnglish() adds the fallback, and
 * textFormat() fills numbers into that result. The host query must be installed before the host is
 * asked.
 */
#include "util/UtilLanguage.h"

#include <utility>

#include "data/bs_wordlanguage.h"
#include "engine/device.h"
#include "engine/log.h"

namespace Util {

int CurrentLanguageType = Language_EN;

namespace {

HostLanguageQuery &hostQuery() {
    static HostLanguageQuery query;
    return query;
}

}  // namespace

void resetLanguage() { CurrentLanguageType = Language_EN; }

std::optional<std::string> dbs_language(int id) {
    const auto *row = dbs_wordlanguage::find(id);
    if (row == nullptr) {
        return std::nullopt;
    }
    switch (CurrentLanguageType) {
        case Language_CH:
            return std::string(row->CH);
        case Language_EN:
            return std::string(row->EN);
        case Language_TW:
            return std::string(row->TW);
        default:
            return std::nullopt;
    }
}

std::string textOrEnglish(int id) {
    if (auto text = dbs_language(id)) {
        return *text;
    }
    // The lookup above fails for two reasons, and this second search tells them apart: no row
    // means an unknown id and gives an empty text, while a row means the language code has no
    // column.
    const auto *row = dbs_wordlanguage::find(id);
    if (row == nullptr) {
        engine::logOnce("text-missing-" + std::to_string(id),
                        "text table: no text with id " + std::to_string(id));
        return {};
    }
    // The log key holds the language code and not the id, so an unsupported language is reported
    // once rather than for each text.
    engine::logOnce("text-language-" + std::to_string(CurrentLanguageType),
                    "text table: no texts in language " + std::to_string(CurrentLanguageType) +
                        ", showing English");
    return row->EN;
}

std::string fillNumbers(const std::string &text, std::initializer_list<long long> numbers) {
    std::string out;
    out.reserve(text.size() + 8);
    auto next = numbers.begin();
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        // A "%d" is replaced only while numbers remain: "%d/%d" with {3} gives "3/%d". Surplus
        // numbers are ignored, and a "%" followed by anything else is copied as it is.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd' && next != numbers.end()) {
            out += std::to_string(*next++);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string textFormat(int id, std::initializer_list<long long> numbers) {
    return fillNumbers(textOrEnglish(id), numbers);
}

void getCurLanguage() {
    switch (engine::Device::language()) {
        case engine::DeviceLanguage::English:
            CurrentLanguageType = Language_EN;
            break;
        case engine::DeviceLanguage::Chinese:
            CurrentLanguageType = Language_CH;
            break;
        case engine::DeviceLanguage::Other:
            break;
    }
}

void getCurLanguageFromHost() {
    if (engine::Device::platform() != engine::PlatformKind::Android) {
        return;
    }
    auto &query = hostQuery();
    if (!query) {
        engine::logOnce("language-no-host", "language: no host bridge to ask");
        return;
    }
    // A failed query leaves the code as it was, so a language set earlier stays in force.
    if (auto answer = query()) {
        CurrentLanguageType = *answer;
    }
}

void setHostLanguageQuery(HostLanguageQuery query) { hostQuery() = std::move(query); }

}  // namespace Util
