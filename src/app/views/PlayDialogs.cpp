#include "views/PlayDialogs.h"

#include "dialog/BoundsDialog.h"
#include "dialog/GameEnd.h"
#include "dialog/HelpDialog.h"
#include "dialog/SettingDialog.h"
#include "dialog/SlotDialog.h"

// The dialogs are built in their own modules and may be linked into a build
// that leaves some out; these calls go through the dialogs' virtual tables
// alone, so the sanitizer's dynamic type check (which needs each class's type
// information) is left out of them. The view name tells the class: the
// registry makes each name from one class.
#if defined(__GNUC__)
#define WW_VIRTUAL_CALL_ONLY __attribute__((no_sanitize("vptr")))
#else
#define WW_VIRTUAL_CALL_ONLY
#endif

namespace PlayDialogs {

namespace {
bool is(const ViewPtr &v, const char *name) { return v && v->getViewName() == name; }
}  // namespace

WW_VIRTUAL_CALL_ONLY void settingInitbtn2(const ViewPtr &v) {
    if (is(v, "SettingDialog")) static_cast<SettingDialog &>(*v).initbtn2();
}

WW_VIRTUAL_CALL_ONLY void boundsInitData(const ViewPtr &v, int boundsWordNum,
                                         const std::vector<std::string> &words,
                                         int levelBoundsCount) {
    if (is(v, "BoundsDialog"))
        static_cast<BoundsDialog &>(*v).initData(boundsWordNum, words, levelBoundsCount);
}

WW_VIRTUAL_CALL_ONLY void helpShowPage(const ViewPtr &v, int pageSet, int page) {
    if (!is(v, "HelpDialog")) return;
    auto &help = static_cast<HelpDialog &>(*v);
    help.initData(pageSet);
    help.gotoPage(page);
}

WW_VIRTUAL_CALL_ONLY void slotShow(const ViewPtr &v, int prize) {
    if (is(v, "SlotDialog")) static_cast<SlotDialog &>(*v).show(prize);
}

WW_VIRTUAL_CALL_ONLY void gameEndInitData(const ViewPtr &v, long long score, int stars,
                                          long long best, long long coin, double delay) {
    if (is(v, "GameEnd")) static_cast<GameEnd &>(*v).initData(score, stars, best, coin, delay);
}

}  // namespace PlayDialogs
