/*
 * Turns the generic view handle that the play screen holds into a concrete dialog class and
 * forwards the arguments unchanged. Each function makes its own checked cast, so a mismatched view
 * makes the call do nothing.
 */
#include "views/PlayDialogs.h"

#include "dialog/BoundsDialog.h"
#include "dialog/GameDailyEnd.h"
#include "dialog/GameEnd.h"
#include "dialog/HelpDialog.h"
#include "dialog/SettingDialog.h"
#include "dialog/SlotDialog.h"
#include "dialog/Tishi.h"

namespace PlayDialogs {

namespace {
// dynamic_cast of a null pointer is null, so an empty view and one of another class look the same
// to callers. The result is borrowed from v and must not outlive it.
template <class D>
D *as(const ViewPtr &v) {
    return dynamic_cast<D *>(v.get());
}
}  // namespace

void settingInitbtn2(const ViewPtr &v) {
    if (auto *d = as<SettingDialog>(v)) d->initbtn2();
}

void boundsInitData(const ViewPtr &v, int boundsWordNum, const std::vector<std::string> &words,
                    int levelBoundsCount) {
    if (auto *d = as<BoundsDialog>(v)) d->initData(boundsWordNum, words, levelBoundsCount);
}

void helpShowPage(const ViewPtr &v, int pageSet, int page) {
    auto *help = as<HelpDialog>(v);
    if (!help) return;
    // The page set goes in before the page is chosen.
    help->initData(pageSet);
    help->gotoPage(page);
}

void slotShow(const ViewPtr &v, int prize) {
    if (auto *d = as<SlotDialog>(v)) d->show(prize);
}

void gameEndInitData(const ViewPtr &v, long long score, int stars, long long best, long long coin,
                     double delay, const ResultDialog::LevelStart &start) {
    if (auto *d = as<GameEnd>(v)) d->initData(score, stars, best, coin, delay, start);
}

void dailyEndInitData(const ViewPtr &v, long long score, double delay, bool won) {
    if (auto *d = as<GameDailyEnd>(v)) d->initData(score, delay, won);
}

void tishiInit(const ViewPtr &v, int grade) {
    if (auto *d = as<dialog::Tishi>(v)) d->initTishi(grade);
}

}  // namespace PlayDialogs
