#include "views/MenuScene.h"

#include <algorithm>
#include <string>

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "data/bs_level.h"
#include "engine/armature.h"
#include "engine/director.h"
#include "engine/particles.h"
#include "engine/widgets.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/core.h"

std::weak_ptr<MenuScene> MenuScene::self_;
engine::NodeWeak MenuScene::bg;
engine::NodeWeak MenuScene::systempanel;
engine::NodeWeak MenuScene::CoinNum;
engine::NodeWeak MenuScene::EnergyNum;

MenuScene::MenuScene(AppBase *app, std::string name) : ViewBase(app, std::move(name)) {}

void MenuScene::onCreate() {
    self_ = std::static_pointer_cast<MenuScene>(shared_from_this());
    // The layout's root is "Scene"; the background is "Scene.bg".
    auto background = get_child(this, "Scene.bg");
    auto status = get_child(background, "systempanel");
    bg = background;
    systempanel = status;
    CoinNum = get_child(status, "coinnum.num");
    EnergyNum = get_child(status, "energy.num");

    float w = Screen_Size.width, h = Screen_Size.height;
    if (background) background->setPosition(w / 2, 0);
    if (status) {
        status->setPosition(360, h);
        status->setScale(ScaleWidth);
    }
    if (auto logo = get_child(background, "logo")) {
        logo->setPosition(360, std::max(700.0f, h - 450 * ScaleHeight));
        logo->setScale(ScaleDialog);
    }
    // Two particle effects drift down from just above the top edge.
    if (background) {
        for (const char *file : {"main/NewParticle_1.plist", "main/slow_dian.plist"}) {
            if (auto p = engine::ParticleSystem::create(file)) {
                p->setPosition(360, h + 100);
                background->addChild(p);
            }
        }
    }
}

void MenuScene::firstEntry() {
    GameData::getData();
    LevelData::getChapterData();
    AudioUtil::preload();
    // The skeletal animations later screens play: the coin rain, the jar
    // taking a word and the glow of a full jar.
    auto &armatures = engine::ArmatureDataManager::getInstance();
    for (const char *file :
         {"res/main/jinbidiaoluo/jinbidiaoluo", "res/main/guanzi/guanzi", "res/Dialog/guang/guang"})
        armatures.addArmatureFileInfo(file);
    AudioUtil::playMusic("sound/music.mp3", true);
    isFirstCreate = false;
}

void MenuScene::refreshStatus() {
    auto status = systempanel.lock();
    if (!status) return;
    Util::setNodeText(CoinNum.lock().get(), std::to_string(GameData::get(ID_CoinNum)));
    int lv = static_cast<int>(std::clamp<long long>(GameData::get(ID_LV), 1, MaxExpLevel));
    Util::setNodeText(get_child(status, "Level.num").get(), "Lv." + std::to_string(lv));
    if (auto bar = get_child<engine::ui::LoadingBar>(status, "Level.LoadingBar")) {
        double need = static_cast<double>(bs_level::GameLevel[lv - 1].Exp);
        bar->setPercent(static_cast<float>(GameData::get(ID_ExpLv) * 100.0 / need));
    }
    if (auto t = get_child(status, "Level.loadtext")) t->setVisible(false);
}

void MenuScene::onEnter() {
    ViewBase::onEnter();
    if (isFirstCreate) firstEntry();
    // Energy: fresh from its record, shown live on the status bar.
    EnergySystem::getData();
    if (auto status = systempanel.lock()) {
        if (auto energy = get_child(status, "energy")) EnergySystem::initDataToSender(energy);
    }
    refreshStatus();
    // Taller than 16:9: the buttons and the logo move up by 60.
    if (Screen_Size.height / Screen_Size.width > 16.0f / 9.0f) {
        if (auto background = bg.lock()) {
            for (const char *n : {"logo", "playbtn", "dailybtn", "giftbtn", "radiobtn", "setbtn",
                                  "rankbtn", "achibtn"}) {
                if (auto node = get_child(background, n))
                    node->setPositionY(node->getPositionY() + 60);
            }
        }
    }
}

void MenuScene::installHostHooks() {
    AppUtil::hooks().countCoinLabel = [](engine::Node &, long long from, long long to) {
        if (auto label = CoinNum.lock())
            UI::setNumChangeAction(label, from, to, std::nullopt, true);
    };
}

void MenuScene::clear() { EnergySystem::saveData(); }

void MenuScene::onCleanup() {
    self_.reset();
    bg.reset();
    systempanel.reset();
    CoinNum.reset();
    EnergyNum.reset();
}
