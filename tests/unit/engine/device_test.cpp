// Device language from the locale variables, and the platform kind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "engine/device.h"

using engine::Device;
using engine::DeviceLanguage;
using engine::PlatformKind;

namespace {

// Takes the three locale variables away for the scope and puts them back afterwards, so the host's
// own locale neither affects the test nor is lost.
class LocaleEnv {
public:
    LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            const char *v = std::getenv(kVars[i]);
            if (v) saved_[i] = v;
            unsetenv(kVars[i]);
        }
    }
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            if (saved_[i])
                setenv(kVars[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kVars[i]);
        }
    }
    // The order matches the fields of the test's Case, which lets one index pair a variable with
    // its value.
    static constexpr const char *kVars[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    // An empty optional means the variable was not set, which is not the same as set to an empty
    // string.
    std::optional<std::string> saved_[3];
};

}  // namespace

TEST(Device, LanguageComesFromTheLocale) {
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        DeviceLanguage expected;
    };
    // A null pointer means the variable is unset, while "" means it is set but empty; both must
    // fall through to the next variable.
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", DeviceLanguage::Chinese},
        {nullptr, nullptr, "zh_TW", DeviceLanguage::Chinese},
        {nullptr, nullptr, "zh", DeviceLanguage::Chinese},
        {nullptr, nullptr, "en_GB.UTF-8", DeviceLanguage::English},
        {nullptr, nullptr, "EN_us", DeviceLanguage::English},
        {nullptr, nullptr, "de_DE.UTF-8", DeviceLanguage::Other},
        {nullptr, nullptr, "C.UTF-8", DeviceLanguage::Other},
        {nullptr, nullptr, "zha_CN", DeviceLanguage::Other},  // another language code
        {nullptr, nullptr, nullptr, DeviceLanguage::Other},
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; empty ones are skipped.
        {"zh_CN.UTF-8", "en_US", "en_US", DeviceLanguage::Chinese},
        {"", "zh_HK", "en_US", DeviceLanguage::Chinese},
        {nullptr, "", "zh_SG", DeviceLanguage::Chinese},
        {"fr_FR", "zh_CN", "zh_CN", DeviceLanguage::Other},
    };
    LocaleEnv env;
    for (const auto &c : cases) {
        const char *vals[3] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            // All three variables are set or removed for each case, so no value from the case
            // before can leak in.
            if (vals[i])
                setenv(LocaleEnv::kVars[i], vals[i], 1);
            else
                unsetenv(LocaleEnv::kVars[i]);
        }
        // The answer must follow the environment at each call; a result remembered from the first
        // case would fail the later ones.
        EXPECT_EQ(Device::language(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / "
            << (c.lang ? c.lang : "-");
    }
    // The environment says Chinese and the override English, so the two checks show which source
    // is in use, and that clearing the override brings the environment back.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "zh_CN", 1);
    Device::overrideLanguage(DeviceLanguage::English);
    EXPECT_EQ(Device::language(), DeviceLanguage::English);
    Device::clearLanguageOverride();
    EXPECT_EQ(Device::language(), DeviceLanguage::Chinese);
}

TEST(Device, PlatformIsTheDesktopUnlessOverridden) {
    EXPECT_EQ(Device::platform(), PlatformKind::Linux);
    EXPECT_STREQ(Device::platformName(Device::platform()), "linux");
    // The override is shared by the whole process, so it has to be cleared before the test ends or
    // later tests would see Android.
    Device::overridePlatform(PlatformKind::Android);
    EXPECT_EQ(Device::platform(), PlatformKind::Android);
    EXPECT_STREQ(Device::platformName(Device::platform()), "android");
    Device::clearPlatformOverride();
    EXPECT_EQ(Device::platform(), PlatformKind::Linux);
}
