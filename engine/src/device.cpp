// Device language from the locale environment and the platform kind.
#include "engine/device.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

std::optional<DeviceLanguage> &languageOverride() {
    static std::optional<DeviceLanguage> v;
    return v;
}

std::optional<PlatformKind> &platformOverride() {
    static std::optional<PlatformKind> v;
    return v;
}

bool startsWithNoCase(const std::string &s, const char *prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// A locale name such as "zh_CN.UTF-8" or "en_GB"; "zh" alone counts too,
// but not a longer word that merely starts with the letters ("zha_...").
DeviceLanguage languageOfLocale(const std::string &locale) {
    auto is = [&](const char *code) {
        if (!startsWithNoCase(locale, code)) return false;
        const size_t n = std::char_traits<char>::length(code);
        return locale.size() == n || !std::isalpha(static_cast<unsigned char>(locale[n]));
    };
    if (is("zh")) return DeviceLanguage::Chinese;
    if (is("en")) return DeviceLanguage::English;
    return DeviceLanguage::Other;
}

PlatformKind builtPlatform() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(_WIN32)
    return PlatformKind::Windows;
#elif defined(__APPLE__)
    return PlatformKind::Mac;
#else
    return PlatformKind::Linux;
#endif
}

}  // namespace

DeviceLanguage Device::language() {
    if (languageOverride()) return *languageOverride();
    // The first of these that is set and not empty names the messages locale.
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *v = std::getenv(var);
        if (v && *v) return languageOfLocale(v);
    }
    return DeviceLanguage::Other;
}

void Device::overrideLanguage(DeviceLanguage lang) { languageOverride() = lang; }
void Device::clearLanguageOverride() { languageOverride().reset(); }

PlatformKind Device::platform() {
    if (platformOverride()) return *platformOverride();
    return builtPlatform();
}

void Device::overridePlatform(PlatformKind kind) { platformOverride() = kind; }
void Device::clearPlatformOverride() { platformOverride().reset(); }

const char *Device::platformName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Linux:
            return "linux";
        case PlatformKind::Windows:
            return "windows";
        case PlatformKind::Mac:
            return "mac";
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IOS:
            return "ios";
    }
    return "unknown";
}

}  // namespace engine
