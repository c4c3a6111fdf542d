/*
 * Connects the game with the Android host in both directions. Outgoing requests pass through
 * callHost, which gives an empty result on other platforms, so each query supplies its own
 * fallback. Incoming calls arrive at the global functions that setScriptFuncToHost registers;
 * where a view is affected, it is found by tag and reached through hooks that may be unset. The
 * interstitial hand-off uses both directions: it gives the host a handle to a continuation, and a
 * timer resumes the game if no report comes.
 */
#include "util/AppUtil.h"

#include <climits>

#include <engine/device.h>
#include <engine/director.h>
#include <engine/log.h>
#include <engine/scene.h>

#include "GameSystem/Purchase.h"
#include "data/Constants.h"
#include "util/UtilLanguage.h"
#include "util/core.h"

namespace AppUtil {

namespace {
constexpr int kRootViewTag = 10;
constexpr int kModalTag = 888;
constexpr int kLanguageTimerTag = 111;
constexpr const char *kMenu = "MenuScene";

engine::NodePtr menuView() {
    auto root = rootView();
    if (root && root->getName() == kMenu) return root;
    return nullptr;
}
}  // namespace

bool isPhone() { return engine::Device::platform() == engine::PlatformKind::Android; }

host::Result callHost(const std::string &cls, const std::string &method,
                      const std::vector<host::Arg> &args, host::Returns returns) {
    if (!isPhone()) return {};
    return host::current().callStatic(cls, method, args, returns);
}

void showAppWall() { callHost("AppUtil", "appWallBtn", {}, host::Returns::Nothing); }

std::string getAppWallNum() {
    const auto r = callHost("AppUtil", "getAppWallNum", {}, host::Returns::Text);
    return r.text().value_or("0");
}

void showRewardedVideoAd() {
    callHost("AppUtil", "showRewardedVideoAd", {}, host::Returns::Nothing);
}

// Off Android the answer is true without asking; on Android a reply without a boolean counts as
// false.
bool isRadioAd() {
    if (!isPhone()) return true;
    return callHost("AppUtil", "isRadioLoaded", {}, host::Returns::Boolean)
        .boolean()
        .value_or(false);
}

// False off Android, so showInterstitialAdvWithFun goes on at once there.
bool isInterstitialAdvLoad() {
    return callHost("AppUtil", "InterstitialAdvisLoad", {}, host::Returns::Boolean)
        .boolean()
        .value_or(false);
}

void showInterstitialAdvRun(host::Handle handle) {
    callHost("AppUtil", "showInterstitialAdvRun", {handle}, host::Returns::Nothing);
}

namespace {

// The screen view that holds `node`: the ancestor (or the node itself) that
// sits right under a scene.
engine::Node *screenOf(engine::Node &node) {
    for (engine::Node *n = &node; n != nullptr; n = n->getParent()) {
        const engine::Node *parent = n->getParent();
        if (parent != nullptr && dynamic_cast<const engine::Scene *>(parent) != nullptr) return n;
    }
    return nullptr;
}

// The screen shows, and no change of scene is under way (during a
// transition the running scene holds no screen view).
bool isShowing(const engine::Node &screen) {
    if (engine::Director::getInstance().isScenePending()) return false;
    return rootView().get() == &screen;
}

// A hand-off waiting for the host to report the end of its advert.
struct AdvertWait {
    std::function<void()> then;
    engine::NodeWeak screen;
    host::Handle handle;
    std::string key;
};

// Runs the continuation at most once, and only while its screen shows.
void goOn(AdvertWait &w) {
    // The continuation is taken out before it runs, so a second trigger, or a call made from
    // inside it, finds nothing left. The explicit null is needed because a moved-from
    // std::function has an unspecified value.
    auto then = std::move(w.then);
    w.then = nullptr;
    if (!then) return;
    auto screen = w.screen.lock();
    if (!screen || !isShowing(*screen)) {
        engine::logInfo("interstitial: the screen that asked has gone; its hand-off is dropped");
        return;
    }
    then();
}

}  // namespace

// Runs the continuation at once when no advert is ready or the asker is on no screen. Otherwise it
// waits in a shared AdvertWait with two possible triggers, the host's report and the timeout, and
// goOn lets only one of them use it. An empty continuation returns early, without showing an
// advert.
void showInterstitialAdvWithFun(engine::Node &asker, std::function<void()> then) {
    if (!then) return;
    engine::Node *screen = screenOf(asker);
    if (!isInterstitialAdvLoad() || screen == nullptr) {
        if (screen == nullptr) engine::logWarn("interstitial: asked for off any screen; going on");
        then();
        return;
    }
    static int serial = 0;
    auto wait = std::make_shared<AdvertWait>();
    wait->then = std::move(then);
    wait->screen = screen->shared_from_this();
    // The serial number keeps the timer keys of separate requests on one screen apart.
    wait->key = "AppUtil.afterInterstitial." + std::to_string(++serial);
    const std::string timeoutKey = wait->key + ".timeout";
    wait->handle = host::makeHandle([wait, timeoutKey] {
        auto s = wait->screen.lock();
        if (!wait->then || !s || !isShowing(*s)) {
            goOn(*wait);  // drops it
            return;
        }
        // The report ends the timeout, then goes on 0.01 s later from the screen's own timer
        // instead of inside the host's call. goOn checks again at that moment that the screen
        // still shows.
        s->unschedule(timeoutKey);
        s->scheduleOnce([wait](float) { goOn(*wait); }, 0.01f, wait->key);
    });
    // Both timers are the screen's, so they end with it.
    screen->scheduleOnce(
        [wait](float) {
            if (!wait->then) return;
            host::forgetHandle(wait->handle);
            engine::logWarn("interstitial: the host did not report the end of the advert in " +
                            std::to_string(static_cast<int>(kAdvertWait)) + " s; going on");
            goOn(*wait);
        },
        kAdvertWait, timeoutKey);
    // Comes last, so that the handle and the timeout are in place even if the host reports before
    // this call returns.
    showInterstitialAdvRun(wait->handle);
}

void handOffOnce(bool &taken, engine::Node &asker, std::function<void()> then) {
    if (taken) return;
    // Set before the hand-off, because the continuation may run inside that call and ask again.
    // The flag stays true until the caller clears it.
    taken = true;
    showInterstitialAdvWithFun(asker, std::move(then));
}

void setScriptFuncToHost() {
    host::registerGameFunction("GetAppNum", ::GetAppNum);
    host::registerGameFunction("RadioLoaded", ::RadioLoaded);
    host::registerGameFunction("ShowGiftDialog", ::ShowGiftDialog);
    host::registerGameFunction("buyCoinFinish", ::buyCoinFinish);
    host::registerGameFunction("putCurTimeState", ::putCurTimeState);
    host::registerGameFunction("putCurNetWorkState", ::putCurNetWorkState);
    Util::setHostLanguageQuery([] { return hostLanguage(); });
    // The functions above are registered on every platform; their names go to the host only on
    // Android, once there is something to answer a call.
    if (!isPhone()) return;
    std::vector<host::Arg> names;
    for (const auto &n : callbackNames()) names.push_back(host::textArg(n));
    callHost("AppUtil", "setScriptFunc", names, host::Returns::Nothing);
}

// True means the host holds the handle that opens the dialog; false leaves that to the caller, as
// on every platform but Android.
bool ExitGame(std::function<void()> openExitDialog) {
    if (!isPhone()) return false;
    const host::Handle h = host::makeHandle(std::move(openExitDialog));
    if (!callHost("AppUtil", "onKeyDownBack", {h}, host::Returns::Nothing).ok) {
        // The host never got the handle: the menu opens the dialog itself.
        host::forgetHandle(h);
        return false;
    }
    return true;
}

void buyCoinPay(int position) {
    callHost("AppActivity", "launchPurchase", {host::intArg(position)}, host::Returns::Nothing);
}

bool getBannerLayer() {
    return callHost("AppActivity", "getBannerLayer", {}, host::Returns::Boolean)
        .boolean()
        .value_or(false);
}

std::optional<int> hostLanguage() {
    const auto v = callHost("AppUtil", "getCurLanguage", {}, host::Returns::Integer).integer();
    // A value that does not fit an int is treated as no answer, since narrowing it could produce a
    // different language code.
    if (!v || *v < INT_MIN || *v > INT_MAX) return std::nullopt;
    return static_cast<int>(*v);
}

ViewHooks &hooks() {
    static ViewHooks h;
    return h;
}

engine::NodePtr rootView() {
    auto scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    return scene->getChildByTag(kRootViewTag);
}

}  // namespace AppUtil

void GetAppNum(const std::vector<host::Value> & /*args*/) {
    auto menu = AppUtil::menuView();
    if (menu && AppUtil::hooks().setAppWallNum) AppUtil::hooks().setAppWallNum(*menu);
}

void RadioLoaded(const std::vector<host::Value> & /*args*/) {
    auto menu = AppUtil::menuView();
    if (menu && AppUtil::hooks().setRadioBtnShow) AppUtil::hooks().setRadioBtnShow(*menu);
}

void ShowGiftDialog(const std::vector<host::Value> & /*args*/) {
    auto root = AppUtil::rootView();
    if (!root) return;
    // Tested before any dialog is hidden. The hook receives the hidden dialogs as weak references,
    // and nothing here shows them again.
    if (!AppUtil::hooks().showGiftDialog) {
        engine::logInfo("ShowGiftDialog: the gift box is not available yet");
        return;
    }
    // Every open modal dialog, should two be up at once.
    std::vector<engine::NodeWeak> hidden;
    for (const auto &child : root->getChildren()) {
        if (child->getTag() != AppUtil::kModalTag || !child->isVisible()) continue;
        child->setVisible(false);
        hidden.push_back(child);
    }
    AppUtil::hooks().showGiftDialog(*root, hidden);
}

namespace {

std::optional<long long> packNumber(const std::vector<host::Value> &args) {
    // Only the first argument counts, as an integer or as text; other kinds give no number.
    if (args.empty()) return std::nullopt;
    if (const auto *n = std::get_if<int64_t>(&args[0])) return *n;
    if (const auto *s = std::get_if<std::string>(&args[0])) return core::toNumber(*s);
    return std::nullopt;
}

}  // namespace

void buyCoinFinish(const std::vector<host::Value> &args) {
    const auto n = packNumber(args);
    if (!n) {
        // The replace handler lets dump write text that is not valid UTF-8 instead of throwing.
        engine::logWarn("buyCoinFinish: " +
                        (args.empty()
                             ? std::string("no pack number")
                             : host::toJson(args[0]).dump(
                                   -1, ' ', false, nlohmann::json::error_handler_t::replace) +
                                   " is not a pack 1 to 6") +
                        "; nothing credited");
        return;
    }
    // Runs before any view is looked up, so crediting does not depend on the screen that shows.
    // The coin rain then needs a root view, and the counting label needs the menu.
    const auto change = Purchase::creditPack(*n, "buyCoinFinish");
    if (!change) return;
    const long long before = change->coinsBefore;
    const long long after = change->coinsAfter;
    auto root = AppUtil::rootView();
    if (root && AppUtil::hooks().coinRain) AppUtil::hooks().coinRain(*root);
    auto menu = AppUtil::menuView();
    if (menu && AppUtil::hooks().countCoinLabel)
        AppUtil::hooks().countCoinLabel(*menu, before, after);
}

// Handles the language, not the time: it asks the host for its language code and stops when that
// is absent or unchanged. A new code is stored at once, even without a root view; the view itself
// is told 0.1 s later, if it still exists.
void putCurTimeState(const std::vector<host::Value> & /*args*/) {
    const auto code = AppUtil::hostLanguage();
    if (!code || *code == Util::CurrentLanguageType) return;
    Util::CurrentLanguageType = *code;
    auto root = AppUtil::rootView();
    if (!root) return;
    engine::NodeWeak weak = root;
    root->scheduleOnce(
        [weak](float) {
            auto r = weak.lock();
            if (r && AppUtil::hooks().setLanguage) AppUtil::hooks().setLanguage(*r);
        },
        0.1f, std::to_string(AppUtil::kLanguageTimerTag));
}

// Ignores the notice; it only gives the registered name a function to call.
void putCurNetWorkState(const std::vector<host::Value> & /*args*/) {}
