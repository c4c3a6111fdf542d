/*
 * Builds the lists of image and effect names the game refers to. Images come from a compact table
 * in which an entry stands for either one file or a numbered run of files, and expand turns that
 * table into full names. Effects are returned just as they are written. Both functions build a new
 * vector at each call and share no state. No file is opened here, so a name that matches no file
 * passes through unnoticed.
 */
#include "data/ResourceManifest.h"

namespace ResourceManifest {

namespace {

// One row of the image table, in one of two forms told apart by the bounds alone. For a single
// file the prefix is the complete name with its extension. For a family it is only the part before
// the number, and expand adds the number and ".png". Both bounds are inclusive, so a family with
// first equal to last is a run of one file, not a single name.
struct Entry {
    std::string prefix;
    int first = 0, last = -1;  // a family prefix + n + ".png"; last < first: one name
};
// The bounds 0 and -1 mark the entry as a single name. The name has to include its extension,
// because expand copies it unchanged.
Entry one(const char *name) { return {name, 0, -1}; }
// Needs first <= last. With the bounds swapped the entry would count as a single name, and the
// bare prefix would land in the list without number or extension.
Entry family(const char *prefix, int first, int last) { return {prefix, first, last}; }

// Flattens the table in order: the names of a family stand together at the place of their entry,
// and neither sorting nor removal of duplicates takes place. An image entered twice, or once alone
// and once within a family, is therefore listed twice.
std::vector<std::string> expand(const std::vector<Entry> &entries) {
    std::vector<std::string> out;
    for (const auto &e : entries) {
        // This test must come before the loop below, which would run zero times for a single name
        // and drop it without a trace.
        if (e.last < e.first) {
            out.push_back(e.prefix);
            continue;
        }
        // Numbers are written without leading zeros, so the family of achievement icons runs from
        // achievementicon9.png straight to achievementicon10.png. A run need not begin at 1:
        // "Dialog/help_" with 2 and 7 gives the six names help_2.png to help_7.png. Files whose
        // numbers are padded or have gaps cannot be given as one family.
        for (int n = e.first; n <= e.last; ++n)
            out.push_back(e.prefix + std::to_string(n) + ".png");
    }
    return out;
}

}  // namespace

// Returns the letter tiles first, then the table's entries in the order they are written. A new
// picture is added as one more entry in the table; a run of numbered pictures grows by raising the
// upper bound of its family.
std::vector<std::string> images() {
    // The letter tiles are named by letter, not number.
    std::vector<std::string> out;
    // Gives 26 names, from words/biscuit_A.png to words/biscuit_Z.png. The explicit std::string is
    // needed: adding a char to a plain literal would move the pointer instead of appending the
    // letter.
    for (char c = 'A'; c <= 'Z'; ++c) out.push_back(std::string("words/biscuit_") + c + ".png");
    // An image whose name merely ends in a digit, such as energy1.png or collect_bottles1.png, is
    // entered with one and its full name. The family form is for runs that share a prefix and
    // differ only in the number, such as gold_1.png to gold_6.png.
    auto rest = expand({
        // Achievement/
        one("Achievement/achi_banner.png"),
        one("Achievement/achi_bar_bg.png"),
        one("Achievement/achi_bar_fill.png"),
        one("Achievement/achi_row.png"),
        one("Achievement/achievement_blue_button.png"),
        one("Achievement/achievement_check.png"),
        one("Achievement/achievement_orange_button.png"),
        one("Achievement/coin_bg.png"),
        family("Achievement/icon/achievementicon", 1, 25),
        // BoundsDialog/
        family("BoundsDialog/days_box", 1, 5),
        one("BoundsDialog/letter_box.png"),
        one("BoundsDialog/word_letter_box.png"),
        // Dialog/
        one("Dialog/bottom_help_box.png"),
        one("Dialog/btn_main.png"),
        one("Dialog/btn_next.png"),
        one("Dialog/btn_replay.png"),
        one("Dialog/continue_button.png"),
        one("Dialog/daily_button.png"),
        one("Dialog/gift_close.png"),
        one("Dialog/gift_gold.png"),
        one("Dialog/gift_open.png"),
        one("Dialog/gift_open1.png"),
        one("Dialog/green_on_button.png"),
        one("Dialog/green_start_button.png"),
        one("Dialog/green_start_button_orange.png"),
        one("Dialog/grey_off_button.png"),
        family("Dialog/help_", 2, 7),
        one("Dialog/help_plate.png"),
        one("Dialog/home_button.png"),
        one("Dialog/icon_colour.png"),
        one("Dialog/icon_music.png"),
        one("Dialog/icon_sound.png"),
        one("Dialog/level_button.png"),
        one("Dialog/levelup_star.png"),
        one("Dialog/lose_banner.png"),
        one("Dialog/lv_panel.png"),
        one("Dialog/next_level_button.png"),
        one("Dialog/next_level_button_grey.png"),
        one("Dialog/off_dikuang.png"),
        one("Dialog/on_dikuang.png"),
        one("Dialog/page_point.png"),
        one("Dialog/page_point_green.png"),
        one("Dialog/slot_machine.png"),
        one("Dialog/slot_point.png"),
        one("Dialog/slot_window.png"),
        one("Dialog/slots_box.png"),
        one("Dialog/win_banner.png"),
        one("Dialog/win_stars.png"),
        // LevelScene/
        one("LevelScene/bg.png"),
        one("LevelScene/calendar_bg.png"),
        family("LevelScene/crown_", 1, 3),
        one("LevelScene/crown_small.png"),
        one("LevelScene/crown_small_grey.png"),
        one("LevelScene/daily_bg.png"),
        one("LevelScene/daily_play.png"),
        one("LevelScene/daily_start.png"),
        one("LevelScene/daily_tisi.png"),
        one("LevelScene/daily_tisi_bian.png"),
        one("LevelScene/day_panel.png"),
        one("LevelScene/key_button.png"),
        one("LevelScene/level_play.png"),
        one("LevelScene/level_play_grey.png"),
        one("LevelScene/list_chapter.png"),
        one("LevelScene/list_chapter_grey.png"),
        one("LevelScene/list_level.png"),
        one("LevelScene/list_level_grey.png"),
        one("LevelScene/stars_level_grey.png"),
        one("LevelScene/stars_level_yellow.png"),
        // MainScene/
        one("MainScene/bg.png"),
        one("MainScene/bounds_jar.png"),
        one("MainScene/btn_hint.png"),
        one("MainScene/btn_shuffle.png"),
        one("MainScene/collect_bottles1.png"),
        one("MainScene/combo.png"),
        one("MainScene/gold.png"),
        one("MainScene/grade_badge.png"),
        one("MainScene/plate.png"),
        one("MainScene/score_bar_bg.png"),
        one("MainScene/score_bar_fill.png"),
        one("MainScene/word_panel.png"),
        // MenuScene/
        one("MenuScene/achi_button.png"),
        one("MenuScene/bg.png"),
        one("MenuScene/daily_button.png"),
        one("MenuScene/daily_button_grey.png"),
        one("MenuScene/gift_button.png"),
        one("MenuScene/level_panel.png"),
        one("MenuScene/logo.png"),
        one("MenuScene/play_button.png"),
        one("MenuScene/rank_button.png"),
        one("MenuScene/set_button.png"),
        one("MenuScene/strength_button.png"),
        one("MenuScene/video_button.png"),
        // ShopDialog/
        one("ShopDialog/ads.png"),
        one("ShopDialog/best.png"),
        one("ShopDialog/buy_button.png"),
        one("ShopDialog/energy1.png"),
        family("ShopDialog/energy_pack_", 1, 3),
        family("ShopDialog/gold_", 1, 6),
        one("ShopDialog/hot.png"),
        family("ShopDialog/key_pack_", 1, 3),
        one("ShopDialog/offer_card.png"),
        one("ShopDialog/save_tag.png"),
        one("ShopDialog/shop_row.png"),
        // common/
        one("common/bar_bg.png"),
        one("common/bar_fill.png"),
        one("common/bar_fill_gold.png"),
        one("common/bar_small_bg.png"),
        one("common/bar_small_fill.png"),
        one("common/btn_arrow_left.png"),
        one("common/btn_arrow_right.png"),
        one("common/btn_back.png"),
        one("common/btn_blue.png"),
        one("common/btn_close.png"),
        one("common/btn_daily.png"),
        one("common/btn_green.png"),
        one("common/btn_grey.png"),
        one("common/btn_help.png"),
        one("common/btn_home.png"),
        one("common/btn_music.png"),
        one("common/btn_music_off.png"),
        one("common/btn_orange.png"),
        one("common/btn_play.png"),
        one("common/btn_rank.png"),
        one("common/btn_red.png"),
        one("common/btn_setting.png"),
        one("common/btn_shop.png"),
        one("common/btn_sound.png"),
        one("common/btn_sound_off.png"),
        one("common/counter_coin.png"),
        one("common/counter_energy.png"),
        one("common/counter_key.png"),
        one("common/frame_cream.png"),
        one("common/frame_mint.png"),
        one("common/frame_sky.png"),
        one("common/panel_inset.png"),
        one("common/red_dot.png"),
        one("common/ribbon_blue.png"),
        one("common/ribbon_green.png"),
        one("common/ribbon_red.png"),
        one("common/top_bar.png"),
        // main/
        one("main/TISHI_BLUE.png"),
        one("main/TISHI_BROWN.png"),
        one("main/TISHI_GREEN.png"),
        one("main/TISHI_RED.png"),
        one("main/TISHI_YELLOW.png"),
        one("main/TISHI_BLUE_CB.png"),
        one("main/TISHI_GREEN_CB.png"),
        one("main/TISHI_RED_CB.png"),
        one("main/TISHI_YELLOW_CB.png"),
        one("main/mark_cross.png"),
        one("main/mark_hint.png"),
        one("main/mark_repeat.png"),
        one("main/mark_star.png"),
        one("main/mark_tick.png"),
        family("main/butterfly/hudie_", 1, 8),
        one("main/fire.png"),
        one("main/fire_blue.png"),
        one("main/fire_green.png"),
        one("main/fire_red.png"),
        one("main/fire_yellow.png"),
        one("main/fire_blue_cb.png"),
        one("main/fire_green_cb.png"),
        one("main/fire_red_cb.png"),
        one("main/fire_yellow_cb.png"),
        one("main/flash.png"),
        one("main/hand.png"),
        one("main/tisi_box.png"),
        // words/
        one("words/display_box.png"),
    });
    // The table's names are appended behind the 26 tiles already in out, so neither part disturbs
    // the order of the other.
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// These names do not pass through expand, so each must be complete as written. The list mixes two
// forms: the .plist entries carry their extension and no leading "res/", while the last three
// begin with "res/" and have no extension. Code that walks the list has to handle both, and a new
// entry should follow the form of its own kind.
std::vector<std::string> effects() {
    return {
        "Default/defaultParticle.plist",
        "main/NewParticle_1.plist",
        "main/slow_dian.plist",
        "main/stars_shankai.plist",
        "main/xingxinggougou_1.plist",
        "main/xingxinggougou_yellow.plist",
        "main/coins_1.plist",
        "res/main/jinbidiaoluo/jinbidiaoluo",
        "res/main/guanzi/guanzi",
        "res/Dialog/guang/guang",
    };
}

}  // namespace ResourceManifest
