// The page around the game: checks what the browser offers, holds the saves
// for this tab, shows the download and starts wordwheel.js.
(function () {
  "use strict";
  // The page speaks the game's language: the one the game last said (kept
  // for the next visit and for a second tab, which never gets that far), else
  // the browser's first as the game reads it (any Chinese is simplified).
  var LANGS = ["en", "zh-Hans", "zh-Hant"];
  function storedLang() {
    try { return localStorage.getItem("wordwheel-lang"); } catch (e) { return null; }
  }
  var first = (navigator.languages && navigator.languages[0]) || navigator.language || "en";
  var lang = LANGS.indexOf(storedLang()) >= 0 ? storedLang() : (/^zh/i.test(first) ? "zh-Hans" : "en");
  var T = {
    noWasm: ["This browser cannot run the game: it has no WebAssembly. Open it in a current browser.",
             "此浏览器无法运行游戏：不支持 WebAssembly。请使用新版浏览器打开。",
             "此瀏覽器無法執行遊戲：不支援 WebAssembly。請使用新版瀏覽器開啟。"],
    noStore: ["This browser keeps no saves for this page: your progress lasts only until it closes.",
              "此浏览器不为本页保存数据：关闭页面后进度将丢失。",
              "此瀏覽器不為本頁儲存資料：關閉頁面後進度將遺失。"],
    loading: ["Loading…", "加载中…", "載入中…"],
    ended: ["The game has closed. Reload the page to play again.",
            "游戏已关闭。刷新页面即可再玩。", "遊戲已關閉。重新整理頁面即可再玩。"],
    failed: ["The game could not start.", "游戏无法启动。", "遊戲無法啟動。"],
    inUse: ["wordwheel: another copy of the game is using %s; close it first",
            "wordwheel：另一个游戏正在使用 %s，请先关闭它",
            "wordwheel：另一個遊戲正在使用 %s，請先關閉它"],
    paste: ["Paste or type your progress code.", "粘贴或输入你的进度代码。", "貼上或輸入你的進度代碼。"],
  };
  function t(key) { return T[key][Math.max(0, LANGS.indexOf(lang))]; }
  var $ = function (id) { return document.getElementById(id); };
  document.documentElement.lang = lang;
  $("status").textContent = t("loading");

  function showMessage(text) {
    $("loading").hidden = true;
    $("message-text").textContent = text;
    $("message").hidden = false;
  }
  function showNotice(text) {
    var n = $("notice");
    n.textContent = text;
    n.hidden = false;
    setTimeout(function () { n.hidden = true; }, 8000);
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    showMessage(t("noWasm"));
    return;
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("wordwheel: no offline copy: " + e);
    });
  }

  // IndexedDB may be missing or refused (some private modes, blocked storage).
  function probeStorage() {
    return new Promise(function (resolve) {
      try {
        if (!window.indexedDB) return resolve(false);
        var req = indexedDB.open("wordwheel-probe");
        req.onsuccess = function () { req.result.close(); resolve(true); };
        req.onerror = function () { resolve(false); };
        req.onblocked = function () { resolve(true); };
      } catch (e) {
        resolve(false);
      }
    });
  }

  // The tab that holds this lock owns the saves until it closes; a second
  // tab gets no lock and the game refuses it as a second copy.
  function takeLock() {
    return new Promise(function (resolve) {
      if (!navigator.locks || !navigator.locks.request) return resolve(undefined);
      navigator.locks.request("wordwheel-saves", { ifAvailable: true }, function (lock) {
        resolve(!!lock);
        // Held for the life of the page.
        return lock ? new Promise(function () {}) : undefined;
      }).catch(function () { resolve(undefined); });
    });
  }

  var errors = [];
  var Module = {
    canvas: $("canvas"),
    arguments: [],
    wwPersistent: true,
    print: function (s) { console.log(s); },
    printErr: function (s) {
      console.error(s);
      errors.push(s);
      if (errors.length > 50) errors.shift();
    },
    setStatus: function (s) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(s || "");
      if (m) $("fill").style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    },
    wwStorageProblem: function (why) {
      console.warn("wordwheel: the saves cannot be read: " + why);
      showNotice(t("noStore"));
    },
    wwFirstFrame: function () {
      performance.mark("ww-first-frame");
      $("fill").style.width = "100%";
      $("loading").hidden = true;
      $("canvas").focus();
    },
    wwEnded: function () { showMessage(t("ended")); },
    // main came back without starting its loop: it said why on stderr.
    postRun: [function () {
      if (Module.wwLoopStarted) return;
      var said = errors.filter(function (l) { return l.indexOf("wordwheel: ") === 0; }).pop();
      // The second tab: the store's refusal in the game's language.
      var inUse = /another copy of the game is using (.*); close it first/.exec(said || "");
      showMessage(inUse ? t("inUse").replace("%s", inUse[1]) : said || t("failed"));
    }],
    onAbort: function () { showMessage(t("failed")); },
  };
  window.Module = Module;

  // ---- what the game asks of the page (engine/src/platform/web): the
  // clipboard, a text field over the canvas, the language.
  function answer(id, ok, text) {
    Module.ccall("ww_page_answer", null, ["number", "number", "string"], [id, ok ? 1 : 0, String(text || "")]);
  }
  // Called in the frame of the player's tap, while the browser still counts
  // it as the gesture its clipboard wants.
  Module.wwCopyText = function (id, text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return answer(id, false, "no clipboard here");
    navigator.clipboard.writeText(text).then(function () { answer(id, true, ""); },
                                             function (e) { answer(id, false, e); });
  };
  Module.wwReadText = function (id) {
    if (!navigator.clipboard || !navigator.clipboard.readText) return answer(id, false, "no clipboard to read here");
    navigator.clipboard.readText().then(function (text) { answer(id, true, text); },
                                        function (e) { answer(id, false, e); });
  };
  // The field lies over the game's own (box: fractions of the canvas), so
  // the dialog around it, its buttons and its preview stay as they are.
  var entry = $("entry");
  Module.wwOpenField = function (text, readOnly, box) {
    var c = $("canvas"), st = $("stage").getBoundingClientRect(), r = c.getBoundingClientRect();
    entry.style.left = (r.left - st.left + box.left * r.width) + "px";
    entry.style.top = (r.top - st.top + box.top * r.height) + "px";
    entry.style.width = box.width * r.width + "px";
    entry.style.height = box.height * r.height + "px";
    entry.readOnly = readOnly;
    entry.placeholder = readOnly ? "" : t("paste");
    entry.setAttribute("aria-label", t("paste"));
    entry.value = text;
    entry.hidden = false;
    entry.focus();
    if (readOnly) entry.select();
  };
  Module.wwCloseField = function () {
    entry.hidden = true;
    entry.value = "";
    entry.blur();
    $("canvas").focus();
  };
  // The field's keys are its own: the game's keyboard (on the window) would
  // take them too, and keep Backspace from the field.
  ["keydown", "keypress", "keyup"].forEach(function (k) {
    entry.addEventListener(k, function (e) { e.stopPropagation(); });
  });
  entry.addEventListener("input", function () { if (!entry.readOnly) answer(0, true, entry.value); });
  // A code to copy by hand is taken whole.
  entry.addEventListener("focus", function () { if (entry.readOnly) entry.select(); });
  Module.wwSetLanguage = function (tag) {
    if (LANGS.indexOf(tag) < 0) return;
    lang = tag;
    document.documentElement.lang = tag;
    try { localStorage.setItem("wordwheel-lang", tag); } catch (e) {}
  };

  Promise.all([probeStorage(), takeLock()]).then(function (r) {
    Module.wwPersistent = r[0];
    Module.wwStoreLock = r[1];
    if (!r[0]) showNotice(t("noStore"));
    var s = document.createElement("script");
    s.src = "wordwheel.js";
    s.onerror = function () { showMessage(t("failed")); };
    document.body.appendChild(s);
  });
})();
