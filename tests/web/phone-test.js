// The browser build on a phone-sized page with touch, in Debian's headless chromium, served from
// 127.0.0.1:
//   held upright the page shows the turn-your-phone card; held wide the game fills the screen
//   (a tablet's too), and the desktop page keeps whole-number scaling unless asked to fill;
//   "tap to play" starts the sound; a tap on the menu acts once; in a round a tap beside the square
//   turns Santa one stance, the touch buttons show, pause and resume by touch, hiding the page
//   pauses the round and showing it does not resume it; gifts are kicked by touch to each of the
//   three houses and the score equals the scenario runner's for the same inputs (the page's log
//   of what it gave the game, replayed as keys); the name is typed through the page's field (its
//   rules the game box's) and Enter saves it; after a reload the record is kept.
//   Offline: with the server gone a reload starts the game from the service worker's cache; the
//   installability check reports no errors; a new version served replaces the old whole.
//
//   The bot's key timeline (kobrlin-bot --keys), pressed as taps at the same moments of the page's
//   round, scores what the runner scores for those keys.
//
//   node tests/web/phone-test.js DIST RUNNER WORKDIR BOT
"use strict";
const { execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { serve } = require("./serve");
const { state, waitForState, canvasRect, tap, tapGame, tapMenu, tapElement, playByTouch } = require("./touch");
const { readBmp, canvasPicture, unmatched } = require("./pictures");

const [dist, runner, work, bot] = process.argv.slice(2).map((p) => path.resolve(p));
const repo = path.resolve(__dirname, "../..");
const kSeed = 2027;
const kPhone = { width: 844, height: 390 };


// --- the page on a phone -------------------------------------------------------------------------

function watchConsole(page) {
    const entries = [];
    page.on("Runtime.consoleAPICalled", (p) =>
        entries.push(`console.${p.type}: ${p.args.map((a) => a.value ?? a.description).join(" ")}`));
    page.on("Runtime.exceptionThrown", (p) =>
        entries.push(`exception: ${p.exceptionDetails.exception?.description ?? p.exceptionDetails.text}`));
    page.on("Log.entryAdded", (p) => {
        if (p.entry.level === "error") entries.push(`${p.entry.level}: ${p.entry.text} ${p.entry.url ?? ""}`);
    });
    return entries;
}

// A page as a phone (or, touch false, a desktop window) of the given size shows it.
async function openDevice(browser, url, { width, height, touch = true, languages = "cs-CZ,cs", beforeLoad }) {
    const page = await browser.newPage();
    for (const domain of ["Page", "Runtime", "Log"]) await page.send(`${domain}.enable`);
    const userAgent = await page.evaluate("navigator.userAgent");
    await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: touch ? 2 : 1, mobile: touch });
    if (touch) await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    if (beforeLoad) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: beforeLoad });
    const consoleEntries = watchConsole(page);
    await page.navigate(url);
    return { page, consoleEntries };
}

async function turnDevice(page, { width, height }) {
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 2, mobile: true });
    await sleep(200);
}

async function shoot(page, file) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(work, file), Buffer.from(shot.data, "base64"));
}

const shown = (id) => `getComputedStyle(document.getElementById("${id}")).display !== "none"`;
const kShippedBest = parseInt(fs.readFileSync(path.join(repo, "data", "data.dat"), "latin1"), 10);

// --- the scenario runner ---------------------------------------------------------------------------

function runnerDir(name) {
    const dir = path.join(work, `runner-${name}`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    fs.cpSync(path.join(repo, "data"), path.join(dir, "data"), { recursive: true });
    return dir;
}

function runScript(name, script, dataBytes) {
    const dir = runnerDir(name);
    if (dataBytes) fs.writeFileSync(path.join(dir, "data", "data.dat"), dataBytes);
    fs.writeFileSync(path.join(dir, "script.scn"), script);
    return execFileSync(runner, ["--seed", String(kSeed), "script.scn"],
                        { cwd: dir, encoding: "utf8", env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
}

// The page's log of what it gave the game, as a script: each press at a whole millisecond between
// the same two timer ticks as in the page.
const kKeyNames = { 37: "left", 39: "right", 38: "up", 40: "down", 13: "return", 27: "escape", 8: "backspace",
                    80: "p", 19: "pause", 35: "end", 36: "home", 32: "space", 9: "tab" };
function scriptOf(log) {
    let at = 0;
    const lines = [];
    const waitTo = (us, nextUs) => {
        let ms = Math.ceil(us / 1000);
        if (nextUs >= 0 && ms * 1000 >= nextUs) ms = Math.floor(us / 1000);
        if (ms > at) lines.push(`wait ${ms - at}`);
        at = Math.max(at, ms);
    };
    for (const entry of log.trim().split("\n")) {
        const [t, next, kind, ...rest] = entry.split(" ");
        if (kind === "down" || kind === "text") continue;
        waitTo(Number(t), Number(next));
        if (kind === "up") lines.push(`click ${rest[0]} ${rest[1]}`);
        else if (kind === "key" && kKeyNames[rest[0]]) lines.push(`key ${kKeyNames[rest[0]]}`);
    }
    // The last gifts fall: the round ends as the page's did.
    lines.push("until lives <= 0 60000", "wait 1000", "state", "screenshot shot.bmp");
    return lines.join("\n") + "\n";
}

// runScript, for its folder (the screenshot and output in it).
function runScriptDir(name, script) {
    fs.writeFileSync(path.join(work, `${name}.out`), runScript(name, script));
    return path.join(work, `runner-${name}`);
}

function stateOfDir(name) {
    return stateOf(fs.readFileSync(path.join(work, `${name}.out`), "utf8"));
}

function stateOf(output) {
    const line = output.trim().split("\n").filter((l) => / state /.test(l)).pop() || "";
    const s = {};
    for (const pair of line.split(" ").slice(2)) {
        const [k, v] = pair.split("=");
        s[k] = Number(v);
    }
    return s;
}

// --- the store and the cache ---------------------------------------------------------------------

async function storedRecord(page, name = "data.dat") {
    return page.evaluate(`new Promise((resolve) => {
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/${name}");
            get.onsuccess = () => { open.result.close();
                resolve(get.result && get.result.contents ? Array.from(get.result.contents, (b) => b & 255) : []); };
            get.onerror = () => resolve([]);
        };
        open.onerror = () => resolve([]);
    })`);
}

// What the page's cache holds: each cache's name and every file's SHA-256.
async function cached(page) {
    return page.evaluate(`(async () => {
        const out = {};
        for (const name of await caches.keys()) {
            const cache = await caches.open(name);
            out[name] = {};
            for (const request of await cache.keys()) {
                const bytes = new Uint8Array(await (await cache.match(request)).arrayBuffer());
                const hash = Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", bytes)),
                                        (b) => b.toString(16).padStart(2, "0")).join("");
                out[name][new URL(request.url).pathname] = hash;
            }
        }
        return out;
    })()`);
}

function sha256(file) {
    return crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");
}

// The page as a phone keeps it: every file the service worker lists, in its cache.
async function waitForWorker(page) {
    return page.waitFor(`navigator.serviceWorker.ready.then((r) => !!(r.active && navigator.serviceWorker.controller &&
                                                                        r.active.state === "activated"))`,
                        20000, "the service worker to control the page");
}

function closeServer(server) {
    return new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
    });
}

// --- the run -------------------------------------------------------------------------------------

async function layout(browser, url) {
    for (const [lang, languages] of [["cs", "cs-CZ,cs"], ["en", "en-GB,en"]]) {
        const { page, consoleEntries } = await openDevice(browser, url, { width: 390, height: 844, languages });
        await waitForState(page, (s) => s.running === 1, 20000, "the game on an upright phone");
        const card = await page.evaluate(`${shown("turn")} && document.getElementById("turnTitle").textContent`);
        const expected = lang === "cs" ? "Otočte telefon" : "Turn your phone";
        check(card === expected, `held upright (390x844, ${lang}) the page shows the turn-your-phone card (${card})`);
        await shoot(page, `phone-portrait-${lang}.png`);
        await turnDevice(page, kPhone);
        const r = await canvasRect(page);
        const hidden = await page.evaluate(`!(${shown("turn")})`);
        check(hidden && Math.abs(r.h - kPhone.height) < 1 && Math.abs(r.x + r.w / 2 - kPhone.width / 2) < 1,
              `turned wide (844x390, ${lang}) the game fills the screen's height, centred (${r.w.toFixed(1)}x${r.h.toFixed(1)} at ${r.x.toFixed(1)})`);
        const invitation = await page.evaluate(`document.getElementById("startText").textContent + " / " + document.getElementById("startHint").textContent`);
        check(lang === "cs" ? /^Klepněte a hrajte \/ .*klepnutím/.test(invitation) : /^Tap to play \/ Tap left or right/.test(invitation),
              `the invitation speaks of taps (${invitation})`);
        const about = await page.evaluate(`(() => { const a = document.getElementById("about"), b = a.getBoundingClientRect();
            return { inCover: a.parentElement.id, bottom: b.bottom, h: b.height }; })()`);
        check(about.inCover === "start" && about.h > 0 && about.bottom <= r.y + r.h - 48 * r.s,
              `on "tap to play" the about line is a line of the invitation, clear of the game's bottom rows (${lang}: ${JSON.stringify(about)})`);
        await shoot(page, `phone-tap-${lang}.png`);
        check(consoleEntries.length === 0, `the console stays clean (${lang})${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
        await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
    }

    // A tablet fills its screen, its turn discs clear of the old woman's portrait (the player aims
    // by it); a desktop window keeps whole-number scaling until asked to fill.
    for (const size of [{ width: 1024, height: 768 }, { width: 1366, height: 1024 }]) {
        const { page: tablet } = await openDevice(browser, url, size);
        await waitForState(tablet, (s) => s.running === 1, 20000, "the game on a tablet");
        const t = await canvasRect(tablet);
        if (size.width === 1024)
            check(Math.abs(t.w - 1024) < 1 && Math.abs(t.h - 768) < 1, `a 1024x768 tablet shows the game at ${t.w}x${t.h}`);
        const discs = await tablet.evaluate(`["touchLeft", "touchRight", "touchPause"].map((id) => {
            const e = document.getElementById(id).style;
            return { x: parseFloat(e.left), y: parseFloat(e.top), w: parseFloat(e.width), h: parseFloat(e.height) }; })`);
        const portrait = { x: t.x + 32 * t.s, y: t.y + 304 * t.s, w: 46 * t.s, h: 46 * t.s };
        const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        const clear = discs.every((d) => !overlaps(d, portrait) && d.y + d.h <= t.y + 410 * t.s + 0.5);
        const smallest = Math.min(...discs.map((d) => d.w));
        check(clear && smallest >= 44, `on a ${size.width}x${size.height} tablet the turn discs (${smallest.toFixed(0)} px and more) leave ` +
              `the old woman's portrait and the head-up row uncovered (${JSON.stringify(discs[0])})`);
        await tablet.send("Target.closeTarget", { targetId: tablet.targetId }).catch(() => {});
    }
    const { page: desk } = await openDevice(browser, url, { width: 1100, height: 800, touch: false });
    await waitForState(desk, (s) => s.running === 1, 20000, "the game on a desktop");
    const whole = await canvasRect(desk);
    await desk.evaluate(`(() => { const f = document.getElementById("fill"); f.checked = true; f.dispatchEvent(new Event("change")); })()`);
    const filled = await canvasRect(desk);
    const rendering = await desk.evaluate(`getComputedStyle(document.getElementById("canvas")).imageRendering`);
    check(whole.w === 640 && filled.w > 1100 * 0.95 - 1 || filled.h > 700,
          `a 1100x800 desktop window shows 1x (${whole.w}x${whole.h}), asked to fill ${filled.w.toFixed(0)}x${filled.h.toFixed(0)}, ${rendering}`);
    check(rendering === "pixelated", "scaled pixels stay sharp (nearest neighbour)");
    await desk.evaluate(`localStorage.removeItem("kobrlin-fill")`);
    await desk.send("Target.closeTarget", { targetId: desk.targetId }).catch(() => {});
}

async function touchRound(browser, url) {
    const { page, consoleEntries } = await openDevice(browser, `${url}?seed=${kSeed}`, kPhone);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
    await tap(page, kPhone.width / 2, kPhone.height / 2);
    await page.waitFor(`document.getElementById("start").classList.contains("hidden")`, 2000, "the overlay to go");
    const audio = await page.waitFor("Module.kobrlinAudio && Module.kobrlinAudio.ctx.state === 'running' && 'running'",
                                     5000, "a running audio context").catch(() => "not running");
    check(audio === "running", `the first tap starts the sound (${audio})`);
    const whole = await page.waitFor("!!document.fullscreenElement", 2000, "the whole screen").catch(() => false);
    check(whole, "the first tap asks for the whole screen, and gets it where the browser allows");

    // A tap on the menu is one click: HELP opens the panel (a second click would close it).
    await tapMenu(page, "Image15", 190, 225);
    await sleep(300);
    const help = await state(page);
    check(help.screen === 1, `a tap on HELP opens the help panel once (screen ${help.screen})`);
    // Its text speaks of taps: not the keys' text the runner (with no touch) shows; the panel's
    // button row is the same.
    const helpShot = await canvasPicture(page);
    const keysHelp = readBmp(path.join(runScriptDir("help", "move 190 225\nwait 150\nclick 192 227\nwait 300\nscreenshot shot.bmp\n"), "shot.bmp"));
    const textOff = unmatched(helpShot, keysHelp, { x: 353, y: 113, w: 170, h: 250 });
    const rowOff = unmatched(helpShot, keysHelp, { x: 360, y: 376, w: 162, h: 23 });
    check(textOff > 1000 && rowOff === 0, `on a phone the help's text is the one of taps (${textOff} pixels unlike the keys' text; button row ${rowOff})`);
    await tapMenu(page, "helpok", 352 + 140, 112 + 275); // the panel's OK, on the page's card
    await waitForState(page, (s) => s.screen === 0, 2000, "the panel to close").catch(() => {});
    check((await state(page)).screen === 0, "a tap on OK closes it");
    const padsOnMenu = await page.evaluate(shown("touchLeft"));
    check(!padsOnMenu, "the touch buttons stay off the menu");

    await tapMenu(page, "Image13", 190, 185); // START
    let s = await waitForState(page, (t) => t.game === 1, 3000, "the game screen");
    await page.waitFor(`${shown("touchLeft")} && ${shown("touchRight")} && ${shown("touchPause")}`, 2000, "the touch buttons")
        .catch(() => false);
    check(await page.evaluate(`${shown("touchLeft")} && ${shown("touchPause")}`), "in a round the touch buttons show");
    await shoot(page, "phone-round-cs.png");

    // One tap, one stance.
    s = await waitForState(page, (t) => !t.inputLocked, 3000, "a free stance");
    await tapGame(page, 420, 200);
    const turned = await waitForState(page, (t) => t.pose !== s.pose, 1000, "Santa to turn").catch(() => state(page));
    await sleep(100);
    const after = await state(page);
    check(turned.pose === (s.pose % 8) + 1 && after.pose === turned.pose,
          `a tap right of the square turns Santa one stance right (${s.pose} -> ${after.pose})`);
    await tapGame(page, 150, 200);
    const back = await waitForState(page, (t) => t.pose === s.pose, 1000, "Santa to turn back").catch(() => state(page));
    check(back.pose === s.pose, `a tap left of it turns him back (${back.pose})`);

    // Pause and resume by touch; a tap beside the square meanwhile turns nothing.
    await tapElement(page, "touchPause");
    const paused = await waitForState(page, (t) => t.paused === 1, 1000, "the pause").catch(() => state(page));
    check(paused.paused === 1, "the pause button pauses the round");
    await tapGame(page, 420, 200);
    await sleep(150);
    check((await state(page)).pose === paused.pose, "a paused Santa does not turn");
    await shoot(page, "phone-paused-cs.png");
    await tapElement(page, "touchPause");
    const resumed = await waitForState(page, (t) => t.paused === 0, 1000, "the round to go on").catch(() => state(page));
    check(resumed.paused === 0, "the same button resumes it");

    // Another tab in front: the round pauses; back in front it stays paused.
    const other = await page.browser.send("Target.createTarget", { url: "about:blank" });
    await sleep(300);
    const hiddenState = await page.evaluate("document.visibilityState");
    const whileHidden = await state(page);
    await page.browser.send("Target.activateTarget", { targetId: page.targetId });
    await page.send("Page.bringToFront");
    await page.waitFor(`document.visibilityState === "visible"`, 2000, "the page to show again");
    await sleep(600);
    const shownAgain = await state(page);
    check(hiddenState === "hidden" && whileHidden.paused === 1 && shownAgain.paused === 1 &&
          shownAgain.timeLeft === whileHidden.timeLeft,
          `hiding the page pauses the round and showing it leaves it paused (${hiddenState}; paused ${whileHidden.paused}, then ${shownAgain.paused}; clock ${whileHidden.timeLeft} -> ${shownAgain.timeLeft})`);
    await page.browser.send("Target.closeTarget", { targetId: other.targetId }).catch(() => {});
    // Held upright in a round: the card, and the round pauses.
    await tapElement(page, "touchPause");
    await waitForState(page, (t) => t.paused === 0, 1000, "the round to go on");
    await turnDevice(page, { width: kPhone.height, height: kPhone.width });
    const upright = await state(page);
    check(upright.paused === 1 && await page.evaluate(shown("turn")), "turned upright in a round: the card, and the round pauses");
    await turnDevice(page, kPhone);
    await tapElement(page, "touchPause");
    await waitForState(page, (t) => t.paused === 0, 1000, "the round to go on");

    const { end, houses } = await playByTouch(page, (t, kicked) => kicked.size === 3 && t.score > kShippedBest);
    check(houses.size === 3, `touch kicked gifts to each of the three houses (${[...houses].join(", ")})`);
    check(end.score > kShippedBest && end.gameover === 1, `the round by touch ends with ${end.score} points`);

    // The same inputs through the scenario runner, as keys: the same round.
    const log = await page.evaluate("UTF8ToString(Module._kobrlin_input_log())");
    const script = scriptOf(log);
    fs.writeFileSync(path.join(work, "touch-round.scn"), script);
    const replayed = stateOf(runScript("touch-round", script));
    const keys = (script.match(/^key /gm) || []).length;
    check(replayed.score === end.score && replayed.lives === end.lives,
          `the scenario runner, given the same ${keys} presses as keys (--seed ${kSeed}), scores the same: ${replayed.score} (touch ${end.score})`);
    // The dialog's score as the canvas shows it, against the runner's picture of its round, and
    // against the runner's picture of another score.
    await sleep(300);
    const canvas = await canvasPicture(page);
    const runnerShot = readBmp(path.join(work, "runner-touch-round", "shot.bmp"));
    const another = readBmp(path.join(runScriptDir("other-score", script.replace(/\nkey left\n/, "\n")), "shot.bmp"));
    const kFinalScore = { x: 129, y: 208, w: 348, h: 33 };
    const off = unmatched(canvas, runnerShot, kFinalScore), otherOff = unmatched(canvas, another, kFinalScore);
    check(off === 0 && (otherOff > 20 || stateOfDir("other-score").score === end.score),
          `the canvas shows the dialog's score as the runner draws it (${off} pixels unmatched; another round's ${otherOff})`);
    await shoot(page, "phone-over-cs.png");

    // The name through the page's own field: a phone's keyboard, the box's rules, Enter saves.
    await page.waitFor(shown("nameField"), 3000, "the page's name field").catch(() => false);
    check(await page.evaluate(shown("nameField")), "the game-over dialog offers the page's name field");
    const field = await page.evaluate(`(() => { const r = document.getElementById("nameField").getBoundingClientRect();
                                                return { top: r.top, bottom: r.bottom, h: r.height }; })()`);
    // Where the dialog shows: on a phone the page's card (the dialog larger), else the canvas.
    const card = await page.evaluate("kobrlinCard()");
    const view = card ? { y: card.top - 112 * card.s, s: card.s } : await canvasRect(page);
    const noSaveTop = view.y + (112 + 167) * view.s, scoreBottom = view.y + (112 + 96 + 33) * view.s;
    check(field.bottom <= noSaveTop + 0.01 && field.top >= scoreBottom - 0.01 && (!card || field.h >= 44 - 0.01),
          `the name field (${field.h.toFixed(1)} px tall${card ? ", on the card" : ""}) stays between the score line and DON'T SAVE ` +
          `(${field.top.toFixed(1)}..${field.bottom.toFixed(1)}, DON'T SAVE at ${noSaveTop.toFixed(1)})`);
    await tapElement(page, "nameField");
    const focused = await page.waitFor(`document.activeElement === document.getElementById("nameField")`, 2000, "the field's focus")
        .catch(() => false);
    check(focused, "a tap on the name field gives it the keyboard");
    await page.send("Input.insertText", { text: "Mikuláš ☃ z Kobrlína u Brna" });
    const typed = await page.evaluate(`document.getElementById("nameField").value`);
    check(typed === "Mikuláš  z Kobr", `the field keeps the box's rules: 15 characters of Windows-1250 (${JSON.stringify(typed)})`);
    await page.send("Input.dispatchKeyEvent", { type: "selectAll" }).catch(() => {});
    await page.evaluate(`(() => { const f = document.getElementById("nameField"); f.value = ""; f.dispatchEvent(new Event("input")); })()`);
    await page.send("Input.insertText", { text: "Mikuláš" });
    await shoot(page, "phone-name-cs.png");
    await page.send("Input.dispatchKeyEvent", { type: "keyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, text: "\r" });
    await page.send("Input.dispatchKeyEvent", { type: "keyUp", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 });
    await waitForState(page, (t) => !t.gameover, 2000, "Enter to close the dialog").catch(() => {});
    const expected = [...Buffer.concat([Buffer.from(`${end.score}\r\nMikul`), Buffer.from([0xe1, 0x9a]), Buffer.from("\r\n")])];
    let stored = [];
    for (let i = 0; i < 50 && stored.join() !== expected.join(); i++) { await sleep(100); stored = await storedRecord(page); }
    check(stored.join() === expected.join(), `Enter in the field saves the record "${end.score} Mikuláš" (${JSON.stringify(Buffer.from(stored).toString("latin1"))})`);
    check(!(await page.evaluate(shown("nameField"))), "the field goes with the dialog");
    // The music off by a tap on its button (in a round), then a reload: the switch and the name
    // are remembered.
    if (!(await state(page)).game) {
        await tapMenu(page, "Image13", 190, 185); // START
        await waitForState(page, (t) => t.game === 1, 3000, "a round").catch(() => {});
    }
    const musicBefore = (await state(page)).music;
    await tapGame(page, 192 + 14, 445 + 15);
    const musicOff = await waitForState(page, (t) => t.music !== musicBefore, 2000, "the music switch").catch(() => state(page));
    let settings = "";
    for (let i = 0; i < 50 && !/music=off/.test(settings); i++) {
        await sleep(100);
        settings = Buffer.from(await storedRecord(page, "settings.ini")).toString("utf8");
    }
    await page.reload();
    await waitForState(page, (t) => t.running === 1, 20000, "the game after the reload");
    const kept = await storedRecord(page);
    check(kept.join() === expected.join(), "after a reload the record is kept");
    const reloaded = await state(page);
    check(musicBefore === 1 && musicOff.music === 0 && reloaded.music === 0 && /name=Mikuláš/.test(settings),
          `after a reload the music switch stays off and the last name is kept (music ${musicBefore} -> ${musicOff.music} -> ${reloaded.music}; ` +
          `settings.ini ${JSON.stringify(settings)})`);
    check(consoleEntries.length === 0, `the console stays clean${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

// The bot's keys for the first seconds of its round, pressed as taps a little after the moment
// (never before: a press may not come while the stance is still locked).
const kTimelineMs = 26000;
const kLateUs = 25000;
async function botTimeline(browser, url) {
    const dir = runnerDir("bot");
    execFileSync(bot, ["--seed", String(kSeed), "--quiet", "--keys", "keys.txt"], { cwd: dir, stdio: "ignore",
                                                                               env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    const keys = fs.readFileSync(path.join(dir, "keys.txt"), "utf8").trim().split("\n").map((l) => l.split(" "))
        .map(([ms, key]) => ({ ms: Number(ms), key })).filter((k) => k.ms <= kTimelineMs);
    // Then one step on, to a stance that kicks nothing (the bot's last keys came as a gift
    // appeared: no stance is locked for a while): the gifts fall, three misses end the round.
    keys.push({ ms: keys[keys.length - 1].ms + 200, key: "right" });
    let at = 1000;
    const lines = ["wait 1000", "click 180 180"];
    for (const k of keys) {
        if (1000 + k.ms > at) lines.push(`wait ${1000 + k.ms - at}`);
        at = Math.max(at, 1000 + k.ms);
        lines.push(`key ${k.key}`);
    }
    lines.push("until lives <= 0 60000", "wait 1000", "state");
    const reference = stateOf(runScript("bot-keys", lines.join("\n") + "\n"));

    const { page, consoleEntries } = await openDevice(browser, `${url}?seed=${kSeed}`, kPhone);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
    await tap(page, kPhone.width / 2, kPhone.height / 2);
    await sleep(300);
    await tapMenu(page, "Image13", 190, 185);
    await waitForState(page, (t) => t.game === 1, 3000, "the round");
    const started = Number(/(\d+) -?\d+ up \d+ \d+\n$/.exec(await page.evaluate("UTF8ToString(Module._kobrlin_input_log())"))[1]);
    let late = 0;
    for (const k of keys) {
        const due = started + k.ms * 1000 + kLateUs;
        let now = await page.evaluate("Module._kobrlin_clock()");
        while (now < due) {
            await sleep(Math.min(20, Math.max(1, (due - now) / 1000 - 2)));
            now = await page.evaluate("Module._kobrlin_clock()");
        }
        late = Math.max(late, now - due);
        await tapGame(page, k.key === "left" ? 150 : 420, 200);
    }
    const end = await waitForState(page, (t) => t.gameover === 1, 60000, "the round to end");
    check(end.score === reference.score && end.lives === reference.lives && keys.length > 4,
          `the bot's first ${keys.length - 1} keys (--seed ${kSeed}) pressed as taps score ${end.score}, the runner's keys ${reference.score} ` +
          `(taps up to ${((kLateUs + late) / 1000).toFixed(0)} ms after the bot's moment)`);
    check(consoleEntries.length === 0, `the console stays clean${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

// A browser without the Fullscreen API (an iPhone's Safari): the tap plays all the same. Its Wake
// Lock, watched: held while the round runs, let go when it pauses.
async function noFullscreen(browser, url) {
    const beforeLoad = `delete Element.prototype.requestFullscreen;
        Object.defineProperty(Document.prototype, "fullscreenEnabled", { get() { return false; } });
        window.kobrlinLocks = [];
        const lock = { release() { kobrlinLocks.push("release"); return Promise.resolve(); } };
        const wakeLock = { request(type) { kobrlinLocks.push("request " + type); return Promise.resolve(lock); } };
        Object.defineProperty(Navigator.prototype, "wakeLock", { get() { return wakeLock; } });`;
    const { page, consoleEntries } = await openDevice(browser, url, { ...kPhone, beforeLoad });
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
    await tap(page, kPhone.width / 2, kPhone.height / 2);
    await sleep(300);
    await tapMenu(page, "Image13", 190, 185);
    const s = await waitForState(page, (t) => t.game === 1, 3000, "the round").catch(() => state(page));
    const r = await canvasRect(page);
    check(s.game === 1 && Math.abs(r.h - kPhone.height) < 1 && consoleEntries.length === 0,
          `without the Fullscreen API the tap plays all the same, the game filling the page (${r.w.toFixed(0)}x${r.h.toFixed(0)})` +
          `${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
    await sleep(300);
    const held = await page.evaluate("kobrlinLocks.join(', ')");
    await tapElement(page, "touchPause");
    await waitForState(page, (t) => t.paused === 1, 1000, "the pause").catch(() => {});
    await sleep(300);
    const afterPause = await page.evaluate("kobrlinLocks.join(', ')");
    check(held === "request screen" && afterPause === "request screen, release",
          `the screen is kept on while the round runs and let go when it pauses (${afterPause})`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

async function englishShots(browser, url) {
    const { page } = await openDevice(browser, url, { ...kPhone, languages: "en-GB,en" });
    await waitForState(page, (s) => s.running === 1, 20000, "the English game");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
    await tap(page, kPhone.width / 2, kPhone.height / 2);
    await sleep(300);
    await shoot(page, "phone-menu-en.png");
    await tapMenu(page, "Image13", 190, 185);
    await waitForState(page, (t) => t.game === 1, 3000, "the game screen");
    await sleep(1500);
    await shoot(page, "phone-round-en.png");
    await tapElement(page, "touchPause");
    await sleep(300);
    await shoot(page, "phone-paused-en.png");
    // Back to the menu by touch: EXIT on the row below the village, paused or not.
    await tapGame(page, 538 + 32, 445 + 16);
    const menu = await waitForState(page, (t) => t.game === 0, 2000, "the menu").catch(() => state(page));
    check(menu.game === 0 && menu.screen === 0, "a tap on the round's EXIT goes back to the menu");
    const styles = await page.evaluate(`[getComputedStyle(document.getElementById("canvas")).touchAction,
        getComputedStyle(document.body).touchAction, getComputedStyle(document.documentElement).overscrollBehaviorY].join(" ")`);
    check(styles === "none none none", `no scroll, zoom or pull-to-refresh on the page (touch-action, overscroll-behavior: ${styles})`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

// Offline, installable, and a new version whole.
async function offline(browser) {
    const root = path.join(work, "site");
    fs.rmSync(root, { recursive: true, force: true });
    fs.cpSync(dist, root, { recursive: true });
    let server = await serve(root);
    const port = server.address().port;
    const url = `http://127.0.0.1:${port}/`;
    const { page, consoleEntries } = await openDevice(browser, url, kPhone);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    check(await waitForWorker(page).catch(() => false), "the service worker takes the page");
    const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, `the installability check reports no errors${installabilityErrors.length ? ": " + JSON.stringify(installabilityErrors) : ""}`);
    const manifest = await page.send("Page.getAppManifest");
    const parsed = JSON.parse(manifest.data || "{}");
    const sizes = (parsed.icons || []).map((i) => i.sizes).sort().join(" ");
    check(manifest.errors.length === 0 && sizes === "192x192 512x512" && parsed.display === "fullscreen" &&
          parsed.orientation === "landscape", `the manifest: icons ${sizes}, ${parsed.display}, ${parsed.orientation}`);
    const worker = fs.readFileSync(path.join(root, "sw.js"), "utf8");
    const listed = JSON.parse(/var kFiles = (\[.*\]);/.exec(worker)[1]).filter((f) => f !== "./")
        .concat(["kobrlin.js.gz", "kobrlin.wasm.gz", "kobrlin.data.gz", "music.ogg.gz"]);
    const v1 = await cached(page);
    const names = Object.keys(v1);
    const whole = names.length === 1 && listed.every((f) => v1[names[0]]["/" + f] === sha256(path.join(root, f)));
    check(whole, `one cache (${names.join(", ")}) holds every file the page loads, byte for byte (${listed.length} files)`);

    // The server gone: a reload starts the game from the cache.
    await closeServer(server);
    await page.reload();
    await waitForState(page, (s) => s.running === 1, 20000, "the game with no server").catch(() => ({}));
    const offlineState = await state(page);
    check(offlineState.running === 1, "with the server stopped a reload starts the game from the cache");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play").catch(() => {});
    await tap(page, kPhone.width / 2, kPhone.height / 2);
    await sleep(300);
    await tapMenu(page, "Image13", 190, 185);
    const offlineRound = await waitForState(page, (t) => t.game === 1, 3000, "an offline round").catch(() => ({}));
    check(offlineRound.game === 1, "and a round starts offline");
    await shoot(page, "phone-offline.png");

    // A new version on the same address: the page switches to it whole.
    const next = JSON.stringify(`next ${Date.now()}`);
    fs.writeFileSync(path.join(root, "index.html"),
                     fs.readFileSync(path.join(root, "index.html"), "utf8").replace("<title>", `<meta name="kobrlin-build" content=${next}><title>`));
    fs.appendFileSync(path.join(root, "CREDITS.txt"), "\nnext build\n");
    fs.writeFileSync(path.join(root, "sw.js"), worker.replace(/var kCache = "kobrlin-[^"]*"/, `var kCache = "kobrlin-next"`));
    server = await serve(root, { port });
    await page.reload();
    const switched = await page.waitFor(`document.querySelector('meta[name="kobrlin-build"]') &&
                                         document.querySelector('meta[name="kobrlin-build"]').content`, 30000, "the new version")
        .catch(() => null);
    await waitForState(page, (s) => s.running === 1, 20000, "the new version's game").catch(() => {});
    const v2 = await cached(page);
    const v2names = Object.keys(v2);
    const allNew = v2names.length === 1 && v2names[0] === "kobrlin-next" &&
                   listed.every((f) => v2[v2names[0]]["/" + f] === sha256(path.join(root, f)));
    check(switched === JSON.parse(next) && allNew,
          `after a new version is served the page runs it, from one cache of its files only (${switched}; caches ${v2names.join(", ")})`);
    const own = consoleEntries.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to fetch|net::/.test(e));
    check(own.length === 0, `the console stays clean${own.length ? ":\n  " + own.join("\n  ") : ""}`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
    await closeServer(server);
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        await layout(browser, url);
        await touchRound(browser, url);
        await botTimeline(browser, url);
        await noFullscreen(browser, url);
        await englishShots(browser, url);
        await offline(browser);
    } finally {
        await browser.close();
        server.close();
    }
}

runChecks(main);
