// The game's side of the host bridge: adverts, app wall, store, back key,
// language and log, and the global functions the host calls back. Every
// outgoing call is made only on the phone (the one platform with a host);
// elsewhere, and whenever the host reports a failure, the operation does
// nothing and gives its default, so the game runs without a host.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <engine/node.h>
#include <host/host.h>

namespace AppUtil {

// True on the phone.
bool isPhone();
// A host call when on the phone; a failed result elsewhere.
host::Result callHost(const std::string &cls, const std::string &method,
                      const std::vector<host::Arg> &args, host::Returns returns);

void showAppWall();
// The text for the gift button; "0" by default.
std::string getAppWallNum();
void showRewardedVideoAd();
// A rewarded video is ready: true off the phone, false when the call fails.
bool isRadioAd();
bool isInterstitialAdvLoad();
void showInterstitialAdvRun(host::Handle handle);
// How long a hand-off waits, in game time, for the host to report the end
// of an interstitial before it goes on as if the advert had ended.
inline constexpr float kAdvertWait = 30;
// Runs `then` at once unless an interstitial is ready; when one is, the
// host is handed a handle and `then` runs 0.01 s after the host invokes it,
// or after kAdvertWait s without an answer (a later answer is then
// ignored). `then` belongs to the screen that holds `asker` (the view
// right under its scene): once that screen is no longer the one showing,
// or is being replaced, `then` is dropped.
void showInterstitialAdvWithFun(engine::Node &asker, std::function<void()> then);
// A way out through the interstitial, taken once: the first call sets
// `taken` and hands off; later calls do nothing.
void handOffOnce(bool &taken, engine::Node &asker, std::function<void()> then);
// Registers the host callbacks with the bridge and, on the phone, hands
// their names to the host.
void setScriptFuncToHost();
// The main menu's back key. On the phone the host gets openExitDialog as a
// handle and decides; answers true. Off the phone, or when the call fails,
// answers false and the caller opens the exit dialog itself.
bool ExitGame(std::function<void()> openExitDialog);
// Starts the purchase of the coin pack at `position` (0 to 5).
void buyCoinPay(int position);
// A banner advert is on screen; false by default.
bool getBannerLayer();
// The host's language code, absent when there is no answer.
std::optional<int> hostLanguage();

// The callback names handed to the host, in order.
inline const std::vector<std::string> &callbackNames() {
    static const std::vector<std::string> names{"GetAppNum", "RadioLoaded", "ShowGiftDialog",
                                                "buyCoinFinish"};
    return names;
}

// What the callbacks do to screens that the bridge does not know. The
// screens set these; an unset hook does nothing.
struct ViewHooks {
    // Main menu: re-read the app wall count 0.1 s later and show it.
    std::function<void(engine::Node &menu)> setAppWallNum;
    // Main menu: show the video button.
    std::function<void(engine::Node &menu)> setRadioBtnShow;
    // Any root view: open the gift box over it; `hidden` are the open modal
    // dialogs the callback hid, to be shown again when the gift box goes.
    std::function<void(engine::Node &root, const std::vector<engine::NodeWeak> &hidden)>
        showGiftDialog;
    // Any root view: play the coin rain.
    std::function<void(engine::Node &root)> coinRain;
    // Main menu: count its coin label from `from` to `to`, ending in the
    // scale pop.
    std::function<void(engine::Node &menu, long long from, long long to)> countCoinLabel;
    // Any root view: the language changed.
    std::function<void(engine::Node &root)> setLanguage;
};
ViewHooks &hooks();

// The running scene's child with tag 10 (the screen's root view), if any.
engine::NodePtr rootView();

}  // namespace AppUtil

// -- the functions the host calls by name. Arguments come as the host sends
// them; ignored where the game needs none.
void GetAppNum(const std::vector<host::Value> &args);
void RadioLoaded(const std::vector<host::Value> &args);
void ShowGiftDialog(const std::vector<host::Value> &args);
// Credits the coins of the pack numbered 1 to 6 (a number or decimal text).
// Anything else credits nothing and is logged.
void buyCoinFinish(const std::vector<host::Value> &args);
void putCurTimeState(const std::vector<host::Value> &args);
void putCurNetWorkState(const std::vector<host::Value> &args);
