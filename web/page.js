// The page around the game: checks what the browser offers, holds the saves
// for this tab, shows the download and starts wordwheel.js.
(function () {
  "use strict";
  var lang = (navigator.language || "en").toLowerCase();
  var zh = lang.indexOf("zh") === 0;
  var tw = zh && /-(tw|hk|mo|hant)/.test(lang);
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
  };
  function t(key) { return T[key][zh ? (tw ? 2 : 1) : 0]; }
  var $ = function (id) { return document.getElementById(id); };
  document.documentElement.lang = zh ? (tw ? "zh-Hant" : "zh-Hans") : "en";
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
      showMessage(said || t("failed"));
    }],
    onAbort: function () { showMessage(t("failed")); },
  };
  window.Module = Module;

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
