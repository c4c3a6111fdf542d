"""Main menu, level list and daily calendar, the shared kit of buttons,
frames and bars, and the small icons (coins, keys, stars, crowns, energy)."""

import math

import kit
import play
from artlib import CAP, P, SHADOW, Svg, darken, lighten, mix, n, rrect_path, star_path


# ---------------------------------------------------------------- backgrounds


def clouds(s, x, y, k, alpha=0.9):
    for dx, dy, r in ((0, 0, 30), (34, -14, 36), (72, 0, 28), (36, 10, 30)):
        s.circle(x + dx * k, y + dy * k, r * k, "#FFFFFF", fill_opacity=alpha)


def bunting(s, y, colors=(P["berry"], P["gold"], P["mint"], P["sky"])):
    s.path("M-10 %s Q360 %s 730 %s" % (n(y), n(y + 40), n(y)), "none", stroke=P["caramel_d"], stroke_width=3)
    for i in range(13):
        x = -10 + i * 60 + 30
        t = (x + 10) / 740
        yy = y + 4 * 40 * t * (1 - t)  # the string's sag at x
        c = colors[i % len(colors)]
        s.path("M%s %s L%s %s L%s %s Z" % (n(x - 22), n(yy), n(x + 22), n(yy), n(x), n(yy + 46)), darken(c, 0.15))
        s.path("M%s %s L%s %s L%s %s Z" % (n(x - 20), n(yy), n(x + 20), n(yy), n(x), n(yy + 42)), c)


def bg_menu():
    s = Svg(720, 1560)
    sky = s.lin([(0, "#8FD0F2"), (0.6, "#CDEBF8"), (1, "#FFF3DC")], 0, 0, 0, 1000, user=True)
    s.rect(0, 0, 720, 1000, 0, sky)
    s.glow(560, 380, 220, "#FFF3C4", 0.9)
    s.circle(560, 380, 60, "#FFE79A")
    clouds(s, 60, 250, 1.2)
    clouds(s, 420, 620, 0.9, 0.8)
    clouds(s, 120, 820, 0.8, 0.75)
    bunting(s, 150)  # under the status bar of tall phones, clear of the logo
    s.path("M0 980 Q180 860 380 950 Q560 870 720 940 V1560 H0 Z", "#A9DFC4")
    # picnic cloth in front, then the near meadow whose lower edge is the cloth's curve
    s.rect(0, 1100, 720, 460, 0, "#FFF8EC")
    for i in range(13):
        s.rect(i * 60, 1100, 30, 460, 0, P["berry"], fill_opacity=0.24)
    for j in range(8):
        s.rect(0, 1120 + j * 60, 720, 30, 0, P["berry"], fill_opacity=0.24)
    s.path("M0 1040 Q240 960 460 1030 Q600 990 720 1010 V1180 Q360 1130 0 1180 Z", P["mint"])
    edge = s.lin([(0, SHADOW, 0.16), (1, SHADOW, 0)], 0, 1140, 0, 1230, user=True)
    s.path("M0 1180 Q360 1130 720 1180 V1240 Q360 1190 0 1240 Z", edge)
    return s


def bg_wallpaper(top, bottom, stripe, dots):
    s = Svg(720, 1560)
    f = s.lin([(0, top), (1, bottom)], 0, 0, 0, 1560, user=True)
    s.rect(0, 0, 720, 1560, 0, f)
    for i in range(0, 720, 80):
        s.rect(i, 0, 40, 1560, 0, stripe, fill_opacity=0.35)
    for row in range(24):
        for col in range(9):
            x = col * 80 + 60
            y = 40 + row * 66
            if (row + col) % 2 == 0:
                s.circle(x, y, 5, dots, fill_opacity=0.55)
    vig = s.lin([(0, SHADOW, 0), (0.8, SHADOW, 0), (1, SHADOW, 0.12)], 0, 0, 0, 1560, user=True)
    s.rect(0, 0, 720, 1560, 0, vig)
    return s


# ---------------------------------------------------------------- logo


def logo():
    s = Svg(600, 300)
    # "WORD" on four biscuits on an arc; "wheel" below in glazed caramel
    for i, ch in enumerate("WORD"):
        a = math.radians(-30 + i * 20)
        x = 300 + 330 * math.sin(a)
        y = 430 - 330 * math.cos(a)
        with s.g(transform="rotate(%s %s %s)" % (n(math.degrees(a)), n(x), n(y))):
            play.biscuit_body(s, x, y, 58)
            play.biscuit_letter(s, ch, x, y, {"W": 66, "O": 74}.get(ch, 76), 4)
    s.label("wheel", 300, 222, 100, P["caramel_l"], shade=P["caramel_d"], thick=5, outline="#FFF5E1",
            outline_w=16, spacing=2)
    gl = s.lin([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0)], 0, 180, 0, 225, user=True)
    s.text("wheel", 300, 222 + CAP * 100 / 1000 / 2, 100, gl, spacing=2)
    kit.sparkle(s, 70, 112, 16)
    kit.sparkle(s, 534, 92, 12)
    kit.sparkle(s, 560, 180, 8)
    return s


# ---------------------------------------------------------------- kit


def nine_frame(rim, face):
    s = Svg(240, 240)
    kit.frame(s, 16, 12, 208, 212, r=40, rim=rim, face=face)
    return s


def panel_inset():
    s = Svg(120, 120)
    kit.inset(s, 4, 4, 112, 112, 24)
    return s


def ribbon(color):
    top, bottom, lip = kit.BTN[color]
    s = Svg(540, 120)
    s.shadow_rect(30, 30, 480, 70, 12, spread=8, dy=5, alpha=0.22, layers=4)
    for side in (-1, 1):
        x = 270 + side * 230
        d = "M%s 36 L%s 36 L%s 66 L%s 96 L%s 96 Z" % (n(x), n(x + side * 40), n(x + side * 26), n(x + side * 40),
                                                    n(x))
        s.path(d, lip)
        s.path("M%s 28 L%s 36 L%s 96 Z" % (n(x), n(x - side * 12), n(x)), darken(lip, 0.3))
    f = s.lin([(0, top), (1, bottom)], 0, 14, 0, 90, user=True)
    s.path("M50 20 Q270 4 490 20 V88 Q270 72 50 88 Z", f)
    s.path("M50 20 Q270 4 490 20 V30 Q270 14 50 30 Z", "#FFFFFF", fill_opacity=0.35)
    s.path("M50 80 Q270 64 490 80 V88 Q270 72 50 88 Z", lip, fill_opacity=0.5)
    return s


def pill(color, w=240, h=96, icon=None):
    s = Svg(w, h)
    kit.pill_button(s, 2, 2, w - 4, h - 4, color, icon)
    return s


def icon_btn(color, icon, size=84, icon_color="#FFFFFF", **kw):
    s = Svg(size, size)
    kit.icon_button(s, size / 2, size / 2 - 2, size / 2 - 7, color, icon, icon_color, **kw)
    return s


def cream_icon_btn(icon, icon_color, size=100):
    s = Svg(size, size)
    r = size / 2 - 8
    kit.round_body(s, size / 2, size / 2 - 2, r, "cream")
    kit.place(s, icon, size / 2, size / 2 - 5, r * 1.3, icon_color, shade=darken(icon_color, 0.4))
    return s


def bar(kind, w, h):
    s = Svg(w, h)
    if kind == "bg":
        kit.bar_track(s, 0, 0, w, h)
    else:
        kit.bar_fill(s, 2, 2, w - 4, h - 4, kind)
    return s


def top_bar():
    """A bakery awning: berry and cream tabs with a scalloped edge."""
    s = Svg(720, 120)
    edge = "M0 0 H720 V84" + "".join(" Q%s 116 %s 84" % (n(720 - i * 72 - 36), n(720 - (i + 1) * 72))
                                      for i in range(10)) + " Z"
    s.path(edge, SHADOW, fill_opacity=0.18, transform="translate(0 5)")
    for i in range(10):
        x = i * 72
        c = P["berry"] if i % 2 == 0 else "#FFF5E1"
        s.path("M%s 0 H%s V84 Q%s 116 %s 84 Z" % (n(x), n(x + 72), n(x + 36), n(x)), c)
    s.path("M0 70 H720 V84" + "".join(" Q%s 116 %s 84" % (n(720 - i * 72 - 36), n(720 - (i + 1) * 72))
                                       for i in range(10)) + " Z", SHADOW, fill_opacity=0.08)
    gl = s.lin([(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)], 0, 0, 0, 44, user=True)
    s.rect(0, 0, 720, 44, 0, gl)
    return s


def counter(icon):
    """A counter pill: icon on the left, the number label in the middle, a plus on the right."""
    s = Svg(210, 64)
    s.rect(22, 12, 176, 46, 23, "#3F2310", fill_opacity=0.3)
    s.rect(22, 9, 176, 46, 23, "#6B3F20", fill_opacity=0.9)
    s.rect(30, 13, 160, 12, 6, "#FFFFFF", fill_opacity=0.12)
    if icon == "coin":
        kit.coin(s, 30, 32, 26)
    elif icon == "energy":
        kit.energy(s, 30, 32, 26)
    else:
        kit.key(s, 32, 32, 56)
    kit.round_body(s, 182, 30, 18, "green", lip=3, shadow=False)
    kit.place(s, "plus", 182, 28, 22, "#FFFFFF")
    return s


def red_dot():
    s = Svg(40, 40)
    s.circle(20, 22, 17, P["berry_d"])
    f = s.lin([(0, "#FF8C9E"), (1, "#E23A58")], 0, 3, 0, 37, user=True)
    s.circle(20, 20, 16, f)
    s.circle(20, 20, 16, "none", stroke="#FFFFFF", stroke_width=3)
    s.ellipse(15, 13, 6, 3, "#FFFFFF", fill_opacity=0.6)
    return s


def icon_only(draw, w, h):
    s = Svg(w, h)
    draw(s)
    return s


def level_panel():
    s = Svg(250, 76)
    s.rect(30, 14, 214, 52, 26, "#3F2310", fill_opacity=0.3)
    s.rect(30, 11, 214, 52, 26, "#6B3F20", fill_opacity=0.9)
    s.rect(38, 15, 198, 12, 6, "#FFFFFF", fill_opacity=0.12)
    kit.gold_star(s, 36, 36, 32)
    return s


# ---------------------------------------------------------------- level list


def chapter_header(grey):
    s = Svg(680, 126)
    rim = ("#DCD5CB", "#B3AB9F") if grey else ("#F3B56F", "#D0823E")
    face = ("#F4F0EA", "#E6E0D7") if grey else ("#FFF9EC", "#FBE7C4")
    kit.frame(s, 6, 4, 668, 112, r=34, rim=rim, face=face, rim_w=7)
    badge = "grey" if grey else "red"
    kit.round_body(s, 74, 58, 38, badge, lip=4, shadow=False)
    kit.gold_star(s, 560, 60, 24, grey=grey)
    if grey:
        kit.place(s, "lock", 634, 58, 36, "#A49B8F")
    else:
        kit.place(s, "right", 634, 58, 30, P["caramel"])
    return s


def level_row(grey):
    s = Svg(600, 96)
    s.shadow_rect(6, 8, 588, 80, 24, spread=6, dy=3, alpha=0.18, layers=4)
    edge = "#CFC7BB" if grey else "#E7C08A"
    face = s.lin([(0, "#F2EEE8" if grey else "#FFFCF4"), (1, "#E7E1D8" if grey else "#FFF0D4")], 0, 4, 0, 90,
                 user=True)
    s.rect(6, 4, 588, 84, 24, edge)
    s.rect(9, 7, 582, 78, 21, face)
    return s


def crowns(count, w):
    s = Svg(w, 26)
    step = 23
    x0 = w / 2 - (count - 1) * step / 2
    for i in range(count):
        kit.crown(s, x0 + i * step, 14, 24)
    return s


def today_mark():
    """Today's highlight; drawn at 0.8 with its centre 17 right and 15 up of the number,
    so the disc sits left of and below the image centre."""
    s = Svg(130, 120)
    cx, cy = 65 - 21, 60 + 19
    s.shadow_ellipse(cx, cy + 5, 42, 40, alpha=0.3)
    s.circle(cx, cy + 3, 37, P["berry_d"])
    f = s.lin([(0, P["berry_l"]), (1, P["berry"])], 0, cy - 37, 0, cy + 37, user=True)
    s.circle(cx, cy, 37, f)
    s.ellipse(cx - 12, cy - 20, 14, 7, "#FFFFFF", fill_opacity=0.45)
    kit.sparkle(s, cx + 36, cy - 34, 13, P["gold"])
    kit.sparkle(s, cx + 50, cy - 12, 7, "#FFFFFF")
    return s


def select_mark():
    s = Svg(86, 72)
    s.rect(4, 4, 78, 64, 22, "none", stroke=P["sky_d"], stroke_width=5)
    s.rect(8, 8, 70, 56, 18, P["sky"], fill_opacity=0.25)
    return s


def calendar_bg():
    s = Svg(680, 640)
    kit.frame(s, 10, 6, 660, 624, r=40)
    s.rect(34, 30, 612, 84, 26, P["sky_d"])
    f = s.lin([(0, P["sky_l"]), (1, P["sky"])], 0, 26, 0, 106, user=True)
    s.rect(34, 26, 612, 80, 26, f)
    s.rect(50, 30, 580, 22, 11, "#FFFFFF", fill_opacity=0.35)
    kit.inset(s, 30, 132, 620, 470, 24)
    for r in range(6):
        s.rect(44, 200 + r * 70, 592, 2, 1, "#E2C496", fill_opacity=0.6)
    return s


def day_panel():
    s = Svg(540, 150)
    kit.frame(s, 6, 4, 528, 136, r=34, rim=("#9FD6F2", "#5FA9DC"), rim_w=7)
    kit.inset(s, 340, 30, 170, 84, 22)
    return s


def key_icon(size=72):
    s = Svg(size, size)
    s.shadow_ellipse(size / 2, size * 0.62, size * 0.42, size * 0.34, alpha=0.22)
    kit.key(s, size / 2, size / 2, size * 0.95)
    return s


def star_icon(grey, w=46):
    s = Svg(w, w - 2)
    kit.gold_star(s, w / 2, w / 2, w * 0.47, grey=grey)
    return s


def crown_icon(grey, w=52):
    s = Svg(w, int(w * 0.85))
    kit.crown(s, w / 2, w * 0.44, w * 0.92, grey=grey)
    return s


def energy_icon(w):
    s = Svg(w, int(w * 0.94))
    s.shadow_ellipse(w / 2, w * 0.56, w * 0.45, w * 0.38, alpha=0.2)
    kit.energy(s, w / 2, w * 0.46, w * 0.46)
    return s


def menu_button(color, icon, lock=False):
    s = Svg(300, 120)
    lipc = kit.pill_button(s, 4, 4, 292, 110, color)
    kit.place(s, icon, 150, 54, 62, "#FFFFFF", shade=lipc)
    if lock:
        s.circle(248, 40, 24, "#8E877D")
        kit.place(s, "lock", 248, 39, 30, "#FFFFFF")
    return s


def video_button():
    s = Svg(120, 112)
    lipc = kit.round_body(s, 60, 54, 46, "red")
    kit.place(s, "video", 58, 50, 54, "#FFFFFF", shade=lipc)
    s.circle(94, 20, 15, P["gold_d"])
    s.circle(94, 18, 15, P["gold"])
    kit.place(s, "plus", 94, 18, 18, "#FFFFFF")
    return s


def build(out):
    out.begin("Backgrounds and logo")
    out("MenuScene/bg", bg_menu(), "main-menu background, anchored bottom centre; the top 280 show on tall phones")
    out("LevelScene/bg", bg_wallpaper("#FFF4E0", "#F6E2BE", "#FFFFFF", P["caramel_l"]),
        "level-list background (stretched across by ScaleWidth)")
    out("LevelScene/daily_bg", bg_wallpaper("#D6EEF9", "#FFF1DC", "#FFFFFF", P["sky"]), "daily-calendar background")
    out("MenuScene/logo", logo(), "wordwheel logo on the main menu")

    out.begin("Shared kit: frames, ribbons, buttons, bars")
    out("common/frame_cream", nine_frame(("#F0B26C", "#CF8341"), ("#FFF8EA", "#FBE9CA")),
        "dialog box, caramel rim; nine-slice [64, 64, 112, 112]")
    out("common/frame_sky", nine_frame(("#9FD6F2", "#5FA9DC"), ("#FFFBF2", "#EEF7FB")),
        "dialog box, sky rim; nine-slice [64, 64, 112, 112]")
    out("common/frame_mint", nine_frame(("#A8E6C8", "#5DB98F"), ("#FFFBF2", "#EEF8F2")),
        "dialog box, mint rim; nine-slice [64, 64, 112, 112]")
    out("common/panel_inset", panel_inset(), "pressed-in content panel inside a dialog; nine-slice [32, 32, 56, 56]")
    out("common/ribbon_red", ribbon("red"), "dialog title ribbon (title label on the band)")
    out("common/ribbon_blue", ribbon("blue"), "dialog title ribbon, blue")
    out("common/ribbon_green", ribbon("green"), "dialog title ribbon, green")
    for c in ("green", "orange", "blue", "red", "grey"):
        out("common/btn_" + c, pill(c), "text button, %s; nine-slice [44, 30, 152, 30]" % c)
    out("common/btn_close", icon_btn("red", "cross"), "close button of dialogs")
    out("common/btn_back", icon_btn("orange", "back"), "back button of title bars")
    out("common/btn_help", icon_btn("blue", "question"), "help button")
    out("common/btn_setting", cream_icon_btn("gear", P["caramel_d"], 90), "settings button of the play screen")
    out("common/btn_shop", icon_btn("green", "bag"), "shop button")
    out("common/btn_rank", icon_btn("orange", "trophy"), "ranking button")
    out("common/btn_sound", icon_btn("blue", "speaker"), "sound on")
    out("common/btn_sound_off", icon_btn("grey", "speaker", off=True), "sound off")
    out("common/btn_music", icon_btn("blue", "note"), "music on")
    out("common/btn_music_off", icon_btn("grey", "note", off=True), "music off")
    out("common/btn_home", icon_btn("blue", "home"), "home button")
    out("common/btn_play", icon_btn("green", "play"), "play button (small, round)")
    out("common/btn_daily", icon_btn("blue", "calendar"), "daily button (small, round)")
    out("common/btn_arrow_left", icon_btn("orange", "left", 76), "previous page / month")
    out("common/btn_arrow_right", icon_btn("orange", "right", 76), "next page / month")
    out("common/bar_bg", bar("bg", 440, 36), "progress bar track; nine-slice [18, 0, 404, 36]")
    out("common/bar_fill", bar("green", 440, 36), "progress bar fill, green (LoadingBar)")
    out("common/bar_fill_gold", bar("gold", 440, 36), "progress bar fill, gold (LoadingBar)")
    out("common/bar_small_bg", bar("bg", 150, 20), "small bar track (experience in the status bar)")
    out("common/bar_small_fill", bar("blue", 150, 20), "small bar fill (LoadingBar)")
    out("common/top_bar", top_bar(), "top status bar / title bar: a bakery awning (anchored at its top)")
    out("common/counter_coin", counter("coin"), "coin counter \"coinnum\"; number label centred at (100, 32)")
    out("common/counter_energy", counter("energy"), "energy meter \"energy\"; count and countdown labels at (100, 32)")
    out("common/counter_key", counter("key"), "key counter \"keynum\"; number label at (100, 32)")
    out("common/red_dot", red_dot(), "badge \"red\" behind a count \"num\" (achievements, app wall)")

    out.begin("Main menu")
    out("MenuScene/play_button", menu_button("green", "play"), "\"playbtn\"")
    out("MenuScene/daily_button", menu_button("blue", "calendar"), "\"dailybtn\" when daily mode is open")
    out("MenuScene/daily_button_grey", menu_button("grey", "calendar", lock=True),
        "\"dailybtn\" while daily mode is locked (normal and pressed)")
    out("MenuScene/video_button", video_button(), "rewarded video button \"radiobtn\"; also a poor result's video button")
    out("MenuScene/gift_button", icon_btn("orange", "gift", 110), "app-wall button \"giftbtn\" (its \"Text\" on a red_dot)")
    out("MenuScene/set_button", cream_icon_btn("gear", P["caramel_d"]), "\"setbtn\"")
    out("MenuScene/rank_button", cream_icon_btn("trophy", P["gold_d"]), "\"rankbtn\"")
    out("MenuScene/achi_button", cream_icon_btn("medal", P["berry"]), "\"achibtn\" (badge \"red\" at its top right)")
    out("MenuScene/level_panel", level_panel(), "experience panel \"Level\"; \"num\" and the small bar right of the star")
    out("MenuScene/strength_button", energy_icon(64), "energy icon: flies from the meter to the play button")

    out.begin("Level list")
    out("LevelScene/list_chapter", chapter_header(False), "chapter header (open chapters); number on the red disc, stars label left of the star")
    out("LevelScene/list_chapter_grey", chapter_header(True), "chapter header of a chapter not yet open")
    out("LevelScene/list_level", level_row(False), "level row of an open level")
    out("LevelScene/list_level_grey", level_row(True), "level row of a locked level")
    out("LevelScene/level_play", pill("green", 130, 76, "play"), "a level row's \"playbtn\"")
    out("LevelScene/level_play_grey", pill("grey", 130, 76, "lock"), "a locked row's play button (disabled look)")
    out("LevelScene/stars_level_yellow", star_icon(False), "star earned (level rows, play-screen stars)")
    out("LevelScene/stars_level_grey", star_icon(True), "star not earned")

    out.begin("Daily calendar")
    out("LevelScene/calendar_bg", calendar_bg(), "calendar \"calendar\": month title band and the day grid")
    out("LevelScene/daily_tisi", today_mark(), "today's highlight, drawn at 0.8 behind the number")
    out("LevelScene/daily_tisi_bian", select_mark(), "selection mark of the touched date")
    for i in (1, 2, 3):
        out("LevelScene/crown_%d" % i, crowns(i, {1: 30, 2: 52, 3: 76}[i]), "%d crown(s) under a date" % i)
    out("LevelScene/crown_small", crown_icon(False), "crown won (day panel, daily result)")
    out("LevelScene/crown_small_grey", crown_icon(True), "crown not won yet")
    out("LevelScene/day_panel", day_panel(), "day panel \"daily\": date on the left, three crowns on the inset")
    out("LevelScene/daily_play", pill("orange", 280, 110), "the calendar's \"playbtn\" (holds \"start\" or \"keyicon\" + \"Text\")")
    out("LevelScene/daily_start", icon_only(lambda s: kit.place(s, "play", 32, 32, 60, "#FFFFFF",
                                                                  shade=kit.BTN["orange"][2]), 64, 64),
        "\"start\" icon on the calendar's play button")
    out("LevelScene/key_button", key_icon(), "key: price icon, gift prize, key flights")
