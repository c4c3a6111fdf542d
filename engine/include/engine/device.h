// What the engine knows of the device: its language and platform kind.
#pragma once

#include <string>

namespace engine {

enum class DeviceLanguage { English, Chinese, Other };
enum class PlatformKind { Linux, Windows, Mac, Android, IOS };

class Device {
public:
    // From the locale (LC_ALL, LC_MESSAGES, LANG); an override wins.
    static DeviceLanguage language();
    static void overrideLanguage(DeviceLanguage lang);
    static void clearLanguageOverride();
    // Android only where a host bridge exists; tests may override.
    static PlatformKind platform();
    static void overridePlatform(PlatformKind kind);
    static void clearPlatformOverride();
    static const char *platformName(PlatformKind kind);
};

}  // namespace engine
