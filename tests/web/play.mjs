// The browser build, played as a player would on a phone: the site served on
// a loopback port, headless Chromium with a phone's viewport and touch,
// level 1 traced with the finger, a second tab refused, and the saves found
// again after the browser is killed and opened on the same profile; then
// progress moved by its code between this browser and the desktop game.
//   node tests/web/play.mjs SITE_DIR LEVEL_TABLE [SHOT_DIR]
// SHOT_DIR, when given, receives the menu and a trace under way as PNGs and
// timings.json (first paint, first game frame, frame rate while tracing).
// WW_WEB_VIEWPORT (CSS WxH@scale, default 360x780@3: a 1080x2340 phone) and
// WW_WEB_LANG (the browser's language, default en-US) set the phone.
// WW_DESKTOP names the desktop game (run headless with its driver) for the
// transfer both ways; without it those checks are skipped, and said so.
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";

const [site, table, shots] = process.argv.slice(2);
if (!site || !table) {
  console.error("usage: play.mjs SITE_DIR LEVEL_TABLE [SHOT_DIR]");
  process.exit(2);
}
const browserPath = process.env.CHROMIUM || "/usr/bin/chromium";
const vm = /^(\d+)x(\d+)@(\d+(?:\.\d+)?)$/.exec(process.env.WW_WEB_VIEWPORT || "360x780@3");
if (!vm) {
  console.error("WW_WEB_VIEWPORT wants WxH@scale");
  process.exit(2);
}
const PHONE = { width: Number(vm[1]), height: Number(vm[2]), scale: Number(vm[3]) };
const LANG = process.env.WW_WEB_LANG || "en-US";
let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log("ok    " + what); } else { failed++; console.log("FAIL  " + what); }
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Level 1's letters and answer words, from the game's own table.
function levelOne() {
  const m = /\{\s*1,\s*"([^"]*)",\s*"([^"]*)"/.exec(fs.readFileSync(table, "utf8"));
  if (!m) throw new Error("level 1 not found in " + table);
  return { letters: m[1].split("|"), words: m[2].split("|") };
}

// ---- a static server for the site, on loopback only
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".css": "text/css", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json" };
const root = path.resolve(site);
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.resolve(root, "." + (url.endsWith("/") ? url + "index.html" : url));
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                       "Cache-Control": "no-cache" });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const origin = `http://127.0.0.1:${server.address().port}/`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "wordwheel-web-"));
// offline: the network is gone, so only the service worker's copy can serve.
async function openGame(offline = false) {
  const ctx = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true,
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale,
    isMobile: true, hasTouch: true, locale: LANG,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const page = ctx.pages()[0] || (await ctx.newPage());
  page.on("console", (m) => { if (m.type() === "error") console.log("  page: " + m.text()); });
  page.on("pageerror", (e) => console.log("  page error: " + e));
  if (offline) await ctx.setOffline(true);
  await page.goto(origin);
  await page.waitForFunction(() => window.Module && Module.wwFrames > 10, null, { timeout: 60000 });
  const cdp = await ctx.newCDPSession(page);
  return { ctx, page, cdp };
}

async function probe(page) {
  return page.evaluate(() => JSON.parse(Module.ccall("ww_probe", "string", [], [])));
}
// A node by its dotted path below the running scene (the driver's paths).
function find(tree, dotted) {
  let n = tree;
  for (const name of dotted.split(".")) {
    n = n && (n.children || []).find((c) => c.name === name);
  }
  return n || null;
}
// Design units (origin bottom left) to page points.
async function toPage(page, p, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top };
  });
  const v = p.viewport;
  return { x: box.left + v.offsetX + x * v.scale, y: box.top + v.frameH - v.offsetY - y * v.scale };
}
async function touch(cdp, type, pt) {
  await cdp.send("Input.dispatchTouchEvent",
                 { type, touchPoints: type === "touchEnd" ? [] : [{ x: pt.x, y: pt.y, id: 1 }] });
}
async function tapNode(g, dotted) {
  const p = await probe(g.page);
  const n = find(p.tree, dotted);
  if (!n) throw new Error("no node " + dotted);
  const pt = await toPage(g.page, p, n.x, n.y);
  await touch(g.cdp, "touchStart", pt);
  await sleep(60);
  await touch(g.cdp, "touchEnd", pt);
}
async function waitForNode(g, dotted, ms = 15000) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    const n = find((await probe(g.page)).tree, dotted);
    if (n && n.visible) return n;
    await sleep(200);
  }
  return null;
}
// A finger drag over the tiles that spell `word`, a move every frame or so;
// `hold` keeps the finger down on the last tile. Returns the frames drawn a second.
async function trace(g, word, hold = false) {
  const p = await probe(g.page);
  const plate = find(p.tree, "GameLevel.Scene.bg.Letterbg");
  const used = new Set();
  const pts = [];
  for (const ch of word) {
    const tile = plate.children.find((c) => c.name === ch && !used.has(c));
    if (!tile) throw new Error(`"${word}" cannot be spelled on the plate`);
    used.add(tile);
    pts.push(await toPage(g.page, p, tile.x, tile.y));
  }
  const frames0 = await g.page.evaluate(() => Module.wwFrames);
  const t0 = Date.now();
  await touch(g.cdp, "touchStart", pts[0]);
  for (let i = 1; i < pts.length; i++) {
    for (let s = 1; s <= 20; s++) {
      const k = s / 20;
      await touch(g.cdp, "touchMove", { x: pts[i - 1].x + (pts[i].x - pts[i - 1].x) * k,
                                        y: pts[i - 1].y + (pts[i].y - pts[i - 1].y) * k });
      await sleep(16);
    }
  }
  const fps = (1000 * ((await g.page.evaluate(() => Module.wwFrames)) - frames0)) / (Date.now() - t0);
  if (!hold) await touch(g.cdp, "touchEnd", pts[pts.length - 1]);
  return fps;
}
// Distinct colours in a screenshot: a blank or one-colour page has few.
async function colours(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const x = c.getContext("2d");
    x.drawImage(img, 0, 0);
    const d = x.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, png.toString("base64"));
}
// The coins as the menu shows them, and as the store holds them (the second
// field of the statistics record).
async function menuCoins(g) {
  const n = await waitForNode(g, "MenuScene.Scene.bg.systempanel.coinnum.num");
  return n ? Number(n.text) : NaN;
}
const storedCoins = (store) => Number(String(store.GameData || "").split(",")[1]);
async function saved(page) {
  await page.waitForFunction(() => Module.wwSaved(), null, { timeout: 10000 });
}

// ---- the desktop game, headless with its driver, on a store of its own
const desktop = process.env.WW_DESKTOP || "";
const RESTORE = "MenuScene.RestoreDialog.Layer.bg.bg";
function runDesktop(store, script) {
  const out = execFileSync(desktop, ["--headless", "--clock", "2026-03-07T10:00:00", "--store", store,
                                     "--script", "-"], {
    input: script, encoding: "utf8", maxBuffer: 1 << 24, stdio: ["pipe", "pipe", "pipe"],
    env: { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy", WORDWHEEL_TEST: "1",
           ASAN_OPTIONS: "detect_leaks=0",
           XDG_CACHE_HOME: path.join(path.dirname(path.dirname(desktop)), "test-cache"),
           XDG_DATA_HOME: path.dirname(store) },
  });
  return out.split("\n").filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
}
// The desktop's store as the page's probe gives it (key: value), and both
// without what is the device's own (the music and sound switches) or runs
// with the clock (the energy record's time stamp).
function comparable(store, fromDesktop) {
  const out = {};
  for (const [k, v] of Object.entries(store)) out[k] = fromDesktop ? v.value : v;
  for (const k of ["IsMusic", "IsSound"]) delete out[k];
  if (typeof out.EnergySystem === "string") out.EnergySystem = out.EnergySystem.slice(out.EnergySystem.indexOf(","));
  return JSON.stringify(Object.keys(out).sort().map((k) => [k, out[k]]));
}
const SETTINGS = "tap MenuScene.Scene.bg.setbtn\nwait 1\n";
const entryShown = (page) => page.evaluate(() => !document.getElementById("entry").hidden);
async function openSettingsItem(g, button, dialog) {
  // The menu takes no tap while the login bonus' coins are still flying.
  let open = null;
  for (let i = 0; i < 3 && !open; i++) {
    await tapNode(g, "MenuScene.Scene.bg.setbtn");
    open = await waitForNode(g, "MenuScene.SettingGame.Layer.bg.bg." + button, 2000);
  }
  if (!open) return false;
  await sleep(800);
  await tapNode(g, "MenuScene.SettingGame.Layer.bg.bg." + button);
  const shown = !!(await waitForNode(g, `MenuScene.${dialog}.Layer.bg.bg`, 5000));
  await sleep(800);
  return shown;
}

const timings = {};
if (shots) fs.mkdirSync(shots, { recursive: true });
let code = 1;
try {
  const level = levelOne();
  // ---- first visit: the menu, level 1 played by touch
  let g = await openGame();
  const t = await g.page.evaluate(() => {
    const paint = performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint");
    const frame = performance.getEntriesByName("ww-first-frame")[0];
    return { firstPaintMs: paint ? paint.startTime : null, firstGameFrameMs: frame ? frame.startTime : null };
  });
  Object.assign(timings, t);
  check(await g.page.evaluate(() => Module.wwStoreLock === true), "this tab holds the saves");
  // The offline copy is complete before the browser is killed below.
  await g.page.waitForFunction(async () => {
    const r = await navigator.serviceWorker.getRegistration();
    return !!(r && r.active && r.active.state === "activated");
  }, null, { timeout: 30000 });
  await sleep(1500);
  if (find((await probe(g.page)).tree, "MenuScene.LoginBounds.Layer.Panel.box.receivebtn")) {
    await tapNode(g, "MenuScene.LoginBounds.Layer.Panel.box.receivebtn");
    await sleep(3000);
  }
  check(!!(await waitForNode(g, "MenuScene.Scene.bg.playbtn")), "the menu is shown");
  check(!find((await probe(g.page)).tree, "MenuScene.LoginBounds"), "the login bonus is received by a tap");
  if (shots) fs.writeFileSync(path.join(shots, "menu.png"), await g.page.screenshot());
  const coinsBefore = await menuCoins(g);
  check(coinsBefore === storedCoins((await probe(g.page)).store), "the menu shows the stored coins");
  await tapNode(g, "MenuScene.Scene.bg.playbtn");
  check(!!(await waitForNode(g, "GameLevel.Scene.bg.Letterbg")), "the play button opens level 1");
  await sleep(1500);
  // The first level opens the help, in the browser's language.
  const title = find((await probe(g.page)).tree, "GameLevel.HelpDialog.Layer.Panel.bg.PageView.page1.title");
  const chinese = LANG.toLowerCase().startsWith("zh");
  check(title && (chinese ? /[\u4e00-\u9fff]/.test(title.text) : title.text === "How to Play"),
        `the help speaks the browser's language (${LANG}): ${title && title.text}`);
  if (await waitForNode(g, "GameLevel.HelpDialog.Layer.Panel.bg.closebtn", 3000)) {
    await tapNode(g, "GameLevel.HelpDialog.Layer.Panel.bg.closebtn");
    await sleep(1500);
  }
  const plate = find((await probe(g.page)).tree, "GameLevel.Scene.bg.Letterbg");
  const onPlate = plate.children.filter((c) => c.name.length === 1).map((c) => c.name).sort();
  check(JSON.stringify(onPlate) === JSON.stringify([...level.letters].sort()),
        "the plate shows level 1's letters " + level.letters.join(""));

  // The shortest word first; then the next one's first letters held for
  // the picture of a trace under way, and let go (no word); then the rest.
  const words = [...level.words].sort((a, b) => a.length - b.length);
  await trace(g, words[0]);
  await sleep(1500);
  const row = find((await probe(g.page)).tree, "GameLevel.Scene.bg.wordbg.Node." + words[0]);
  check(row && row.children.length === words[0].length && row.children.every((c) => c.visible),
        `the row of ${words[0]} is filled`);
  timings.traceFps = await trace(g, words[1].slice(0, 2), true);
  await sleep(300);
  const tracePng = await g.page.screenshot();
  if (shots) fs.writeFileSync(path.join(shots, "trace.png"), tracePng);
  check((await colours(g.page, tracePng)) > 50, "a trace under way is drawn (not a blank page)");
  await touch(g.cdp, "touchEnd", { x: 0, y: 0 });
  await sleep(1000);
  for (const w of words.slice(1)) {
    await trace(g, w);
    await sleep(1500);
  }
  // The level-end pays its coins and opens level 2; both are saved.
  await sleep(4000);
  const after = (await probe(g.page)).store;
  check(after.Open_level >= 2, "finishing level 1 opens level 2 (Open_level " + after.Open_level + ")");
  check(storedCoins(after) > coinsBefore, `the level paid coins (${coinsBefore} -> ${storedCoins(after)})`);

  // ---- a second tab of the same site is refused as a second copy
  const tab2 = await g.ctx.newPage();
  await tab2.goto(origin);
  await tab2.waitForSelector("#message:not([hidden])", { timeout: 60000 });
  const said = await tab2.textContent("#message-text");
  // In the game's language, which the first tab's game told the page.
  const inUse = chinese ? /^wordwheel：另一个游戏正在使用 \/save\/.*，请先关闭它$/
                        : /^wordwheel: another copy of the game is using \/save\/.*; close it first$/;
  check(inUse.test(said), "a second tab is refused in the game's language: " + said);
  await tab2.close();

  // Every commit is copied to IndexedDB as it happens: the browser is
  // killed, with no pagehide or visibilitychange to flush on, once the copy
  // of the last commit is done.
  await saved(g.page);
  const killed = await g.cdp.send("Browser.crash").then(() => false, (e) => /closed|crash/i.test(String(e)));
  console.log(killed ? "      (the browser was killed)" : "      (the browser could not be killed: closed instead)");
  await g.ctx.close().catch(() => {});

  // ---- the browser again on the same profile, with no network: the site
  // comes from the service worker's cache and the saves are there
  g = await openGame(true);
  check(await g.page.evaluate(() => !!navigator.serviceWorker.controller && Module.wwFrames > 10),
        "with no network the game opens from the service worker's copy");
  await sleep(1000);
  const again = (await probe(g.page)).store;
  const shown = await menuCoins(g);
  check(shown === storedCoins(after) && storedCoins(again) === shown, `the coins are kept (${shown})`);
  check(again.Open_level === after.Open_level, `Open_level is kept (${again.Open_level})`);
  // The back key's exit dialog ends the game; the page says so.
  await g.page.keyboard.press("Escape");
  if (await waitForNode(g, "MenuScene.ExitDialog.Layer.layer.bg.yesbtn", 5000)) {
    await sleep(800);
    await tapNode(g, "MenuScene.ExitDialog.Layer.layer.bg.yesbtn");
  }
  await g.page.waitForSelector("#message:not([hidden])", { timeout: 10000 }).catch(() => {});
  check(await g.page.isVisible("#message"), "the exit dialog's yes closes the game: " +
        (await g.page.textContent("#message-text")));
  await g.ctx.close();

  // ---- progress moved by its code between this browser and the desktop game
  // (on the same profile again: the player's own progress goes first)
  if (desktop) {
    const t0 = Date.now();
    g = await openGame();
    const page = g.page;
    await g.ctx.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
    // This player's progress, copied in the browser, restored on the desktop.
    check(await openSettingsItem(g, "copybtn", "TransferDialog"), "the settings open \"copy my progress\"");
    await tapNode(g, "MenuScene.TransferDialog.Layer.bg.bg.copybtn");
    await sleep(600);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const shownCode = find((await probe(page)).tree, "MenuScene.TransferDialog.Layer.bg.bg.codelist.code");
    check(copied.length > 100 && shownCode && copied === shownCode.text && !(await entryShown(page)),
          `the copy button puts the code on the browser's clipboard (${copied.length} characters)`);
    const browserStore = (await probe(page)).store;
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wordwheel-desk-"));
    let out = runDesktop(path.join(dir, "to.db"), `put LoginReceiveTime 20260307,20260307 text\nrestart\nwait 1\n${SETTINGS}` +
      "tap MenuScene.SettingGame.Layer.bg.bg.restorebtn\nwait 1\n" +
      `clipboard ${copied}\ntap ${RESTORE}.pastebtn\ntap ${RESTORE}.preview.replacebtn\nstore\n`);
    const restoredOnDesktop = out[out.length - 1];
    check(restoredOnDesktop.Open_level && restoredOnDesktop.Open_level.value === browserStore.Open_level &&
          comparable(restoredOnDesktop, true) === comparable(browserStore, false),
          `the desktop restores the browser's code to the same store (Open_level ${browserStore.Open_level},` +
          ` coins ${storedCoins(browserStore)})`);
    // A browser that refuses the page its clipboard: the code comes up in
    // the page's field to copy by hand, gone with its dialog.
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException("refused", "NotAllowedError"));
    });
    await tapNode(g, "MenuScene.TransferDialog.Layer.bg.bg.copybtn");
    await page.waitForSelector("#entry:not([hidden])", { timeout: 5000 }).catch(() => {});
    const byHand = await page.evaluate(() => ({ text: document.getElementById("entry").value,
                                                 ro: document.getElementById("entry").readOnly }));
    check(byHand.ro && byHand.text === copied, "a refused copy shows the code in the page's field to copy by hand");
    await page.evaluate(() => { delete navigator.clipboard.writeText; });
    await tapNode(g, "MenuScene.TransferDialog.Layer.bg.bg.closebtn");
    await sleep(800);
    check(!(await entryShown(page)), "the field closes with its dialog");

    // A desktop player's code restored here: through the clipboard, then
    // through the page's own field.
    out = runDesktop(path.join(dir, "from.db"), "put LoginReceiveTime 20260307,20260307 text\n" +
      "put GameData 9,4321,8100,300,88,12,0,14,7,5 text\nput Open_level 37\n" +
      "put chaplevelstar1 3,3,2,3,3 text\nput levelscore36 1250\nput OpenDay2026228 true\n" +
      `restart\nwait 1\n${SETTINGS}tap MenuScene.SettingGame.Layer.bg.bg.copybtn\nwait 1\n` +
      "tap MenuScene.TransferDialog.Layer.bg.bg.copybtn\nclipboard\nstore\n");
    fs.rmSync(dir, { recursive: true, force: true });
    const deskCode = out.find((j) => "clipboard" in j).clipboard;
    const deskStore = out[out.length - 1];
    check(await openSettingsItem(g, "restorebtn", "RestoreDialog"), "the settings open \"restore progress\"");
    await page.evaluate((c) => navigator.clipboard.writeText(c), deskCode);
    await tapNode(g, RESTORE + ".pastebtn");
    const preview = await waitForNode(g, RESTORE + ".preview", 5000);
    const figure = (name) => (find(preview, name) || {}).text;
    check(preview && figure("levelcode") === "37" && figure("coinscode") === "4321" && figure("starscode") === "88",
          `the paste button reads the desktop's code from the clipboard and previews it` +
          ` (level ${figure("levelcode")}, coins ${figure("coinscode")}, stars ${figure("starscode")})`);
    // The page's field: opened from the game's, it holds what the game
    // holds; a slip hides the preview, the whole code shows it again.
    await tapNode(g, RESTORE + ".field");
    await page.waitForSelector("#entry:not([hidden])", { timeout: 5000 }).catch(() => {});
    const held = await page.evaluate(() => document.getElementById("entry").value);
    check(held === deskCode, "tapping the code field opens the page's field with the code in it");
    const slip = deskCode.slice(0, 20) + (deskCode[20] === "7" ? "8" : "7") + deskCode.slice(21);
    await page.fill("#entry", slip);
    await sleep(500);
    const hidden = !find((await probe(page)).tree, RESTORE + ".preview").visible;
    // Keys typed there are the field's alone (the game's keyboard on the
    // window must not take them twice), Backspace included.
    await page.fill("#entry", "");
    await page.type("#entry", deskCode.slice(0, 12) + "x");
    await page.keyboard.press("Backspace");
    await sleep(300);
    const typed = find((await probe(page)).tree, RESTORE + ".field.code").text;
    await page.fill("#entry", deskCode);
    const back = await waitForNode(g, RESTORE + ".preview", 3000);
    check(hidden && typed === deskCode.slice(0, 12) + "_" && !!back,
          `the page's field is the game's: a slip hides the preview, typing shows "${typed}", the code previews`);
    // The page's field lies on the game's own.
    const p = await probe(page);
    const fieldNode = find(p.tree, RESTORE + ".field.code");
    const centre = await toPage(page, p, fieldNode.x, fieldNode.y);
    check(await page.evaluate((c) => document.elementFromPoint(c.x, c.y) === document.getElementById("entry"), centre),
          "the page's field lies over the game's code field");
    await sleep(300);
    if (shots) fs.writeFileSync(path.join(shots, "restore.png"), await page.screenshot());
    await tapNode(g, RESTORE + ".preview.replacebtn");
    await waitForNode(g, "MenuScene.Scene.bg.playbtn", 5000);
    await sleep(500);
    const restored = (await probe(page)).store;
    check(!(await entryShown(page)) && restored.Open_level === 37 &&
          comparable(restored, false) === comparable(deskStore, true),
          "the browser's store after the restore is the desktop's");
    await g.ctx.close();
    timings.transferMs = Date.now() - t0;
  } else {
    console.log("skip  the transfer with the desktop game: WW_DESKTOP names none");
  }

  // ---- a browser without WebAssembly, and one that refuses storage
  const browser = await chromium.launch({ executablePath: browserPath, headless: true, args: ["--no-sandbox"] });
  for (const [what, hide] of [["WebAssembly", "WebAssembly"], ["storage", "indexedDB"]]) {
    const ctx = await browser.newContext({ viewport: { width: PHONE.width, height: PHONE.height }, locale: LANG });
    await ctx.addInitScript((name) => Object.defineProperty(window, name, { value: undefined }), hide);
    const page = await ctx.newPage();
    await page.goto(origin);
    if (what === "WebAssembly") {
      await page.waitForSelector("#message:not([hidden])", { timeout: 20000 });
      check(/WebAssembly/.test(await page.textContent("#message-text")), "no WebAssembly: the page says so");
    } else {
      await page.waitForSelector("#notice:not([hidden])", { timeout: 20000 });
      const notice = await page.textContent("#notice");
      await page.waitForFunction(() => window.Module && Module.wwFrames > 10, null, { timeout: 60000 });
      check(notice.length > 10, "no storage: the page says so and the game still runs: " + notice);
    }
    await ctx.close();
  }
  await browser.close();
  code = failed === 0 ? 0 : 1;
} catch (e) {
  console.log("FAIL  " + (e.stack || e));
  failed++;
} finally {
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
if (shots) fs.writeFileSync(path.join(shots, "timings.json"), JSON.stringify(timings, null, 2) + "\n");
console.log(JSON.stringify(timings));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? code : 1);
