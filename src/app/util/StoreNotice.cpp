/*
 * Polls the settings store from a repeating timer and turns what it reports into toasts. A notice
 * taken from the store is parked in g_waiting until a scene is running, and the store is not asked
 * again before the parked one has been handed to a toast.
 */
#include "util/StoreNotice.h"

#include <engine/director.h>
#include <engine/log.h>
#include <engine/settings_store.h>

#include <optional>

#include "util/ToastSystem.h"
#include "util/UtilLanguage.h"

namespace StoreNotice {

namespace {

constexpr const char *kTimerKey = "StoreNotice";

// A notice taken from the store but not shown yet (no scene at the time).
std::optional<engine::SettingsStore::Notice> g_waiting;

}  // namespace

std::string poll() {
    using Notice = engine::SettingsStore::Notice;
    if (!g_waiting) {
        const Notice n = engine::SettingsStore::instance().takeNotice();
        if (n == Notice::None) return "";
        g_waiting = n;
    }
    auto scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return "";
    std::string text =
        Util::textOrEnglish(*g_waiting == Notice::NotSaving ? kNotSavingText : kRepairedText);
    g_waiting.reset();
    ToastSystem::toast(scene, text, kToastSeconds);
    return text;
}

void install() {
    g_waiting.reset();
    auto &scheduler = engine::Director::getInstance().getScheduler();
    // Unscheduling first lets install() run again without leaving an earlier timer under the same
    // key.
    scheduler.unschedule(kTimerKey, nullptr);
    scheduler.schedule([](float) { poll(); }, nullptr, 0.5f, engine::Scheduler::kRepeatForever,
                       0.0f, kTimerKey);
}

}  // namespace StoreNotice
