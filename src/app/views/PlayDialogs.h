// The calls the play screen makes on the dialogs it opens. Each takes the
// view that addView returned and acts only when it is the dialog of that
// name, so a screen never calls into a view of another class.
#pragma once

#include <string>
#include <vector>

#include "packages/mvc/ViewBase.h"

namespace PlayDialogs {

void settingInitbtn2(const ViewPtr &v);
void boundsInitData(const ViewPtr &v, int boundsWordNum, const std::vector<std::string> &words,
                    int levelBoundsCount);
void helpShowPage(const ViewPtr &v, int pageSet, int page);
void slotShow(const ViewPtr &v, int prize);
void gameEndInitData(const ViewPtr &v, long long score, int stars, long long best, long long coin,
                     double delay);

}  // namespace PlayDialogs
