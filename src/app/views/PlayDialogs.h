// The calls the play screen makes on the dialogs it opens. Each takes the
// view that opening it returned (absent when it could not be opened) and
// acts only when it is a dialog of that class.
#pragma once

#include <string>
#include <vector>

#include "dialog/ResultDialog.h"
#include "packages/mvc/ViewBase.h"

namespace PlayDialogs {

void settingInitbtn2(const ViewPtr &v);
void boundsInitData(const ViewPtr &v, int boundsWordNum, const std::vector<std::string> &words,
                    int levelBoundsCount);
void helpShowPage(const ViewPtr &v, int pageSet, int page);
void slotShow(const ViewPtr &v, int prize);
void gameEndInitData(const ViewPtr &v, long long score, int stars, long long best, long long coin,
                     double delay, const ResultDialog::LevelStart &start);
void dailyEndInitData(const ViewPtr &v, long long score, double delay, bool won);
// The daily grade prompt keeps the panel of its grade.
void tishiInit(const ViewPtr &v, int grade);

}  // namespace PlayDialogs
