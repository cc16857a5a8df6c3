// The browser build played in Debian's headless chromium, served from 127.0.0.1:
//   the menu's pixels equal the scenario runner's; "click to play" starts the sound (a running
//   Web Audio context whose output is not silent); START, the arrow keys and a kick score points;
//   three misses end the round, a name is saved; the player's volumes and turn keys are set on the
//   settings card; after a reload the high-score panel shows the record, as the runner draws it
//   from the same file, and the settings are as set; the card's language arrow reloads the page in
//   the next language, kept in settings.ini; EXIT shows the thanks screen; the console stays clean.
//   On a host that compresses nothing (Python's http.server) the page fetches the gzipped files and
//   inflates them itself: under 3 MB sent; a browser that cannot inflate gets the plain files; a host
//   that sends the .gz files gzip-encoded works as well.
//   When the browser has no storage, or its storage never answers, the game starts with the shipped
//   record and a save says once that records cannot be kept. Two tabs decide a new best against the
//   record as stored at the round's end; a damaged stored entry is reported once and replaced by
//   the next save. The page's preferred languages pick the game's: Czech for the round, English for
//   a look at the menu.
//
//   node tests/web/browser-test.js DIST RUNNER WORKDIR
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { state, waitForState } = require("./game-state");
const { readBmp, unmatched } = require("./pictures");
const { serve, servePlain } = require("./serve");

const [dist, runner, work] = process.argv.slice(2).map((p) => path.resolve(p));
const repo = path.resolve(__dirname, "../..");
const kName = "Mikuláš";
// The high-score file is Windows-1250 text: the name as the game writes it.
const kNameBytes = Buffer.from([..."Mikul", 0xe1, 0x9a].map((c) => (typeof c === "string" ? c.charCodeAt(0) : c)));


// --- the scenario runner's pictures -------------------------------------------------------------

// `files`: more files of data/ by name (the kept rounds), as bytes.
function runnerScreenshot(name, dataBytes, script, args = [], files = {}) {
    const dir = path.join(work, `runner-${name}`);
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    fs.cpSync(path.join(repo, "data"), path.join(dir, "data"), { recursive: true });
    if (dataBytes) fs.writeFileSync(path.join(dir, "data", "data.dat"), dataBytes);
    for (const [file, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, "data", file), bytes);
    fs.writeFileSync(path.join(dir, "script.scn"), `${script}\nscreenshot shot.bmp\n`);
    execFileSync(runner, ["--seed", "1", ...args, "script.scn"], { cwd: dir, stdio: ["ignore", "ignore", "inherit"],
                                                          env: { ...process.env, ASAN_OPTIONS: "detect_leaks=0" } });
    return readBmp(path.join(dir, "shot.bmp"));
}

function writePpm(file, picture) {
    fs.writeFileSync(file, Buffer.concat([Buffer.from(`P6 ${picture.width} ${picture.height} 255\n`), picture.rgb]));
}

// Pixels that differ between two pictures, within rect (default: all).
function differing(a, b, rect = { x: 0, y: 0, w: a.width, h: a.height }) {
    let n = 0;
    for (let y = rect.y; y < rect.y + rect.h; y++)
        for (let x = rect.x; x < rect.x + rect.w; x++) {
            const i = (y * a.width + x) * 3;
            if (a.rgb[i] !== b.rgb[i] || a.rgb[i + 1] !== b.rgb[i + 1] || a.rgb[i + 2] !== b.rgb[i + 2]) n++;
        }
    return n;
}

// The menu as the runner draws it: every pixel equal, except the day's round's two lines under the
// game's name, text set as the page sets it (within three pixels along the line, as the high-score
// panel's).
const kDailyLines = { x: 8, y: 134, w: 276, h: 30 };
function menuDiffering(a, b) {
    const above = { x: 0, y: 0, w: a.width, h: kDailyLines.y };
    const left = { x: 0, y: kDailyLines.y, w: kDailyLines.x, h: kDailyLines.h };
    const right = { x: kDailyLines.x + kDailyLines.w, y: kDailyLines.y, w: a.width - kDailyLines.x - kDailyLines.w,
                    h: kDailyLines.h };
    const below = { x: 0, y: kDailyLines.y + kDailyLines.h, w: a.width, h: a.height - kDailyLines.y - kDailyLines.h };
    return [above, left, right, below].reduce((n, r) => n + differing(a, b, r), 0) +
           unmatched(a, b, kDailyLines, 3) + unmatched(b, a, kDailyLines, 3);
}

// --- the page ------------------------------------------------------------------------------------

// Collects what the console would show: messages, uncaught exceptions, the browser's own log.
function watchConsole(page) {
    const entries = [];
    page.on("Runtime.consoleAPICalled", (p) =>
        entries.push(`console.${p.type}: ${p.args.map((a) => a.value ?? a.description).join(" ")}`));
    page.on("Runtime.exceptionThrown", (p) =>
        entries.push(`exception: ${p.exceptionDetails.exception?.description ?? p.exceptionDetails.text}`));
    page.on("Log.entryAdded", (p) => {
        if (p.entry.level === "error" || p.entry.level === "warning")
            entries.push(`${p.entry.level}: ${p.entry.text} ${p.entry.url ?? ""}`);
    });
    return entries;
}

// languages: what the page's navigator.languages says, as a browser set to them would.
async function openPage(browser, url, languages, beforeLoad, beforeNavigate) {
    const page = await browser.newPage();
    for (const domain of ["Page", "Runtime", "Log"]) await page.send(`${domain}.enable`);
    const userAgent = await page.evaluate("navigator.userAgent");
    await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
    // A tap beside the speakers: whatever reaches the destination also reaches an analyser.
    await page.send("Page.addScriptToEvaluateOnNewDocument", { source: `
        (function () {
            const connect = AudioNode.prototype.connect;
            AudioNode.prototype.connect = function (target, ...rest) {
                if (target instanceof AudioDestinationNode) {
                    const tap = this.context.createAnalyser();
                    tap.fftSize = 2048;
                    connect.call(this, tap);
                    window.kobrlinTap = tap;
                }
                return connect.call(this, target, ...rest);
            };
        })();
        ${beforeLoad || ""}` });
    const consoleEntries = watchConsole(page);
    if (beforeNavigate) await beforeNavigate(page);
    await page.navigate(url);
    return { page, consoleEntries };
}

// openPage, counting the bytes each address on the host sent (as the network carried them).
async function openCounted(browser, url, languages, beforeLoad) {
    const sent = new Map();
    const opened = await openPage(browser, url, languages, beforeLoad, async (page) => {
        await page.send("Network.enable");
        await page.send("Network.setCacheDisabled", { cacheDisabled: true });
        const urls = new Map();
        page.on("Network.requestWillBeSent", (p) => urls.set(p.requestId, p.request.url));
        page.on("Network.loadingFinished", (p) => {
            if (urls.get(p.requestId).startsWith("http")) sent.set(urls.get(p.requestId), p.encodedDataLength);
        });
    });
    return { ...opened, sent };
}

// The game canvas's pixels in a rectangle, read through a copy: reading the game's own canvas
// more than once makes the browser warn on the console (which must stay clean).
const kReadCanvas = `function readCanvas(x, y, w, h) {
    const scratch = document.createElement("canvas");
    scratch.width = w;
    scratch.height = h;
    const context = scratch.getContext("2d", { willReadFrequently: true });
    context.drawImage(document.getElementById("canvas"), x, y, w, h, 0, 0, w, h);
    return context.getImageData(0, 0, w, h).data;
}`;

async function canvasPicture(page) {
    const b64 = await page.evaluate(`(() => {
        ${kReadCanvas}
        const c = document.getElementById("canvas");
        const d = readCanvas(0, 0, c.width, c.height);
        const rgb = new Uint8Array(c.width * c.height * 3);
        for (let i = 0, j = 0; i < d.length; i += 4, j += 3) { rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2]; }
        let s = ""; for (let i = 0; i < rgb.length; i += 8192) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
        return btoa(s);
    })()`);
    return { width: 640, height: 480, rgb: Buffer.from(b64, "base64") };
}

// Game pixels to page pixels.
async function origin(page) {
    return page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                   return { x: r.left, y: r.top, s: r.width / 640 }; })()`);
}

async function gameMove(page, x, y) {
    const o = await origin(page);
    await page.mouse("mouseMoved", o.x + (x + 0.5) * o.s, o.y + (y + 0.5) * o.s);
}

// A button: hover its picture, then click the twin the hover shows (as a player does).
async function press(page, x, y) {
    await gameMove(page, x, y);
    await sleep(120);
    await gameMove(page, x + 2, y + 2);
    await sleep(120);
    const o = await origin(page);
    const px = o.x + (x + 2.5) * o.s, py = o.y + (y + 2.5) * o.s;
    await page.mouse("mousePressed", px, py);
    await page.mouse("mouseReleased", px, py);
}

async function clickToPlay(page) {
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "click to play");
    const o = await origin(page);
    await page.click(o.x + 320 * o.s, o.y + 240 * o.s);
    await page.waitFor(`document.getElementById("start").classList.contains("hidden")`, 2000, "the overlay to go");
}

async function loudness(page, ms) {
    return page.evaluate(`new Promise((resolve) => {
        const tap = window.kobrlinTap, buf = new Float32Array(2048);
        let peak = 0;
        const timer = setInterval(() => {
            if (!tap) return;
            tap.getFloatTimeDomainData(buf);
            for (const v of buf) peak = Math.max(peak, Math.abs(v));
        }, 20);
        setTimeout(() => { clearInterval(timer); resolve(peak); }, ${ms});
    })`);
}

// Where the window shows the playfield, and its size (render/Surface.h).
const kField = { x: 72, y: 33, w: 425, h: 296 };

const kPoseFor = { awardLeft: 3, awardRight: 7, awardUp: 5 };
function turnSteps(from, to) {
    const d = (((to - from) % 8) + 8) % 8;
    return d <= 4 ? d : d - 8;
}

// Turns Santa to `pose` one key at a time (a locked stance ignores keys: look again each time).
async function turnTo(page, pose) {
    for (let tries = 0; tries < 16; tries++) {
        const s = await state(page);
        if (s.pose === pose || !s.game) return;
        if (s.inputLocked) { await sleep(15); continue; }
        const steps = turnSteps(s.pose, pose);
        if (steps < 0) await page.key("ArrowLeft", "ArrowLeft", 37);
        else await page.key("ArrowRight", "ArrowRight", 39);
        await sleep(10);
    }
}

// The shipped record: a round must beat it for the name box to appear.
const kShippedBest = parseInt(fs.readFileSync(path.join(repo, "data", "data.dat"), "latin1"), 10);

// Kicks gifts to their best house until the score beats the shipped record; then leaves three to
// fall, which ends the round.
async function playRound(page) {
    let s = await waitForState(page, (t) => t.game === 1, 3000, "the game screen");
    const until = Date.now() + 120000;
    let kicked = false;
    while (!s.gameover) {
        if (Date.now() > until) throw new Error(`the round did not end (${JSON.stringify(s)})`);
        if (!kicked && s.score > kShippedBest) kicked = true;
        if (!kicked && !s.flying && !s.drawing && s.giftY < 191) {
            const best = ["awardLeft", "awardRight", "awardUp"].reduce((a, b) => (s[b] > s[a] ? b : a));
            if (s[best] > 0) await turnTo(page, kPoseFor[best]);
        } else if (kicked && s.pose % 2 === 1 && !s.inputLocked && !s.flying) {
            await turnTo(page, 2); // a stance that kicks nothing: the gifts fall, three misses end it
        }
        await sleep(15);
        s = await state(page);
    }
    return s;
}

// --- the store ------------------------------------------------------------------------------------

// Puts `value` (a JavaScript expression) as the record's entry in the page's IndexedDB, as the
// page's own store lays it out; resolves when written.
async function putEntry(page, value) {
    return page.evaluate(`new Promise((resolve, reject) => {
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const tx = open.result.transaction("FILE_DATA", "readwrite");
            tx.objectStore("FILE_DATA").put(${value}, "/persist/data.dat");
            tx.oncomplete = () => { open.result.close(); resolve(true); };
            tx.onerror = () => reject(new Error("put failed"));
        };
        open.onerror = () => reject(new Error("open failed"));
    })`);
}

// The record's entry as stored: its bytes as text (latin1) when whole, otherwise why not.
async function storedRecord(page) {
    return page.evaluate(`new Promise((resolve) => {
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/data.dat");
            get.onsuccess = () => {
                open.result.close();
                const e = get.result;
                if (!e || !ArrayBuffer.isView(e.contents)) return resolve("(no bytes)");
                if (!(e.timestamp instanceof Date)) return resolve("(no date)");
                resolve(Array.from(new Uint8Array(e.contents.buffer, e.contents.byteOffset, e.contents.byteLength),
                                   (b) => String.fromCharCode(b)).join(""));
            };
            get.onerror = () => resolve("(unreadable)");
        };
        open.onerror = () => resolve("(no store)");
    })`);
}

const kRecordEntry = (text) =>
    `{ timestamp: new Date(), mode: 33206, contents: new Uint8Array([${[...Buffer.from(text, "latin1")].join(",")}]) }`;

// Lets the round end with nothing kicked (Santa faces where no gift is kicked).
async function loseRound(page) {
    await waitForState(page, (t) => t.game === 1, 3000, "the game screen");
    await turnTo(page, 2);
    return waitForState(page, (t) => t.gameover === 1, 60000, "the round to end");
}

async function storeFaults(browser, url) {
    // Two tabs: B opened first keeps playing after A saved a record; B's round ends against A's.
    let { page: a } = await openPage(browser, url, "cs-CZ,cs");
    await waitForState(a, (s) => s.running === 1, 20000, "tab A");
    await putEntry(a, kRecordEntry("-5\r\nOld\r\n"));
    await a.reload();
    const { page: b } = await openPage(browser, url, "cs-CZ,cs");
    await waitForState(b, (s) => s.running === 1, 20000, "tab B");
    await waitForState(a, (s) => s.running === 1, 20000, "tab A after the reload");
    await b.send("Page.bringToFront");
    await clickToPlay(b);
    await a.send("Page.bringToFront");
    await clickToPlay(a);
    await press(a, 180, 180);
    const endA = await playRound(a);
    await press(a, 436, 286); // OK: saves A's record with the name box's text
    await waitForState(a, (s) => !s.gameover, 2000, "A's dialog to close");
    const savedA = await waitForRecord(a, `${endA.score}\r\n`);
    check(savedA.startsWith(`${endA.score}\r\n`), `tab A's record is stored (${JSON.stringify(savedA)})`);
    await b.send("Page.bringToFront");
    // B sat on the menu through A's round: its demo may start at any moment, even just before the
    // click on START, and a click in a demo only ends it. Click until B's own round runs.
    for (let tries = 0; tries < 6; ++tries) {
        const s = await state(b);
        if (s.game === 1 && !s.demo) break;
        if (s.demo) {
            await press(b, 20, 20);
            await waitForState(b, (t) => !t.demo, 2000, "B's demo to end");
            continue;
        }
        await press(b, 180, 180);
        await waitForState(b, (t) => t.game === 1 || t.demo === 1, 2000, "B's round").catch(() => {});
    }
    const endB = await loseRound(b);
    check(endB.bestScore === endA.score,
          `tab B's round ends against A's stored record (best ${endB.bestScore}, A saved ${endA.score}, B scored ${endB.score})`);
    await press(b, 436, 286);
    await waitForState(b, (s) => !s.gameover, 2000, "B's dialog to close");
    await sleep(500);
    const afterB = await storedRecord(b);
    check(afterB === savedA, `A's record survives B's round (${JSON.stringify(afterB)})`);
    for (const p of [a, b]) await p.send("Target.closeTarget", { targetId: p.targetId }).catch(() => {});

    // Damaged entries: one clear message at start, the shipped record plays, the next save replaces it.
    const kDamaged = "The kept copy of data/data.dat is damaged; the next record replaces it.";
    const damaged = [
        ["a time stamp that is not a date", `{ timestamp: "yesterday", mode: 33206, contents: new Uint8Array([49, 13, 10, 65, 13, 10]) }`],
        ["an empty entry", `{}`],
        ["5,000 random bytes", `crypto.getRandomValues(new Uint8Array(5000))`],
        ["5,000 random bytes as the file", `{ timestamp: new Date(), mode: 33206, contents: crypto.getRandomValues(new Uint8Array(5000)) }`],
    ];
    for (const [what, value] of damaged) {
        let { page, consoleEntries } = await openPage(browser, url, "cs-CZ,cs");
        await waitForState(page, (s) => s.running === 1, 20000, "the game");
        await putEntry(page, value);
        await page.reload();
        await waitForState(page, (s) => s.running === 1, 20000, `the game with ${what}`);
        const error = await page.waitFor(`!document.getElementById("error").classList.contains("hidden") &&
                                          document.getElementById("errorText").textContent`, 5000, "the error box")
            .catch((e) => String(e));
        check(error === kDamaged, `${what} in the store is reported once at start (${error})`);
        await page.evaluate(`document.getElementById("errorOk").click()`);
        await clickToPlay(page);
        if (what === damaged[0][0]) {
            await press(page, 180, 180);
            const end = await playRound(page);
            check(end.bestScore === kShippedBest, `with ${what} the round ends against the shipped record (${end.bestScore})`);
            await press(page, 436, 286);
            await waitForState(page, (s) => !s.gameover, 2000, "the dialog to close");
            const saved = await waitForRecord(page, `${end.score}\r\n`);
            check(saved.startsWith(`${end.score}\r\n`), `the next save replaces ${what} (${JSON.stringify(saved)})`);
            const shown = await page.evaluate(`document.getElementById("error").classList.contains("hidden")`);
            check(shown, `with ${what} the save shows no error box`);
        }
        check(consoleEntries.length === 0, `with ${what} the console stays clean${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
        await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
    }
}

// The stored record once it starts with `prefix` (a save lands a moment after OK).
async function waitForRecord(page, prefix) {
    const until = Date.now() + 5000;
    for (;;) {
        const record = await storedRecord(page);
        if (record.startsWith(prefix) || Date.now() > until) return record;
        await sleep(100);
    }
}

// --- the run -------------------------------------------------------------------------------------

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        // A host that compresses nothing, a browser that prefers English: the gzipped files, inflated
        // by the page, give the English menu as the runner draws it.
        const plainHost = await servePlain(dist);
        try {
            const plainUrl = `http://127.0.0.1:${plainHost.port}/`;
            const { page, sent } = await openCounted(browser, plainUrl, "ja-JP,ja,en-GB,en");
            await waitForState(page, (s) => s.running === 1, 20000, "the English game to start");
            await page.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
            const english = await canvasPicture(page);
            const expected = runnerScreenshot("menu-en", null, "wait 100", ["--lang", "en"]);
            const diff = menuDiffering(english, expected);
            check(diff === 0, `a browser that prefers English shows the English menu (${diff} pixels differ)`);
            const invitation = await page.evaluate(`document.getElementById("startText").textContent`);
            check(invitation === "Click to play", `and the page around it speaks English (${invitation})`);
            if (diff) writePpm(path.join(work, "menu-en-browser.ppm"), english);
            const files = [...sent.keys()].map((u) => u.replace(plainUrl, "")).sort().join(" ");
            const bytes = [...sent.values()].reduce((a, b) => a + b, 0);
            const game = ["kobrlin.js", "kobrlin.wasm", "kobrlin.data"];
            check(game.every((f) => sent.has(plainUrl + f + ".gz") && !sent.has(plainUrl + f)) && bytes < 3e6,
                  `a host that compresses nothing sends the gzipped files, ${bytes} bytes in all (${files})`);
            await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});

            // A browser that cannot inflate: the plain files, the same menu.
            const old = await openCounted(browser, plainUrl, "ja-JP,ja,en-GB,en", "delete window.DecompressionStream;");
            await waitForState(old.page, (s) => s.running === 1, 20000, "the game without DecompressionStream");
            await old.page.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
            const oldDiff = menuDiffering(await canvasPicture(old.page), expected);
            check(oldDiff === 0 && game.every((f) => old.sent.has(plainUrl + f)),
                  `without DecompressionStream the page loads the plain files and shows the menu (${oldDiff} pixels differ; ` +
                  `${[...old.sent.keys()].map((u) => u.replace(plainUrl, "")).sort().join(" ")})`);
            await old.page.send("Target.closeTarget", { targetId: old.page.targetId }).catch(() => {});
        } finally {
            plainHost.close();
        }

        // A host that sends the .gz files gzip-encoded: the browser inflates them, the page takes them
        // as they come.
        const encodingHost = await serve(dist, { gzEncoded: true });
        try {
            const encodedUrl = `http://127.0.0.1:${encodingHost.address().port}/`;
            const { page, consoleEntries } = await openPage(browser, encodedUrl, "ja-JP,ja,en-GB,en");
            await waitForState(page, (s) => s.running === 1, 20000, "the game from a host that encodes the .gz files");
            await page.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
            const diff = menuDiffering(await canvasPicture(page), runnerScreenshot("menu-en", null, "wait 100", ["--lang", "en"]));
            check(diff === 0 && consoleEntries.length === 0,
                  `a host that sends the .gz files gzip-encoded gives the same menu (${diff} pixels differ)` +
                  `${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
            await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
        } finally {
            encodingHost.close();
        }

        // First visit in Czech: the menu, as the runner draws it.
        let { page, consoleEntries } = await openPage(browser, url, "cs-CZ,cs,en");
        await waitForState(page, (s) => s.running === 1, 20000, "the game to start");
        await page.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
        const title = await page.evaluate("document.title");
        check(title === "Kobrlin!", `the page title is the window title (${title})`);
        const menu = await canvasPicture(page);
        const expectedMenu = runnerScreenshot("menu", null, "wait 100");
        const menuDiff = menuDiffering(menu, expectedMenu);
        check(menuDiff === 0, `the menu's pixels equal the runner's (${menuDiff} differ)`);
        if (menuDiff) { writePpm(path.join(work, "menu-browser.ppm"), menu); writePpm(path.join(work, "menu-runner.ppm"), expectedMenu); }

        await clickToPlay(page);
        const audioState = await page.waitFor(
            "Module.kobrlinAudio && Module.kobrlinAudio.node && Module.kobrlinAudio.ctx.state === 'running' && 'running'",
            5000, "a running audio context");
        check(audioState === "running", "the click starts the Web Audio context");

        await press(page, 180, 180); // START
        const start = await waitForState(page, (t) => t.game === 1, 3000, "the game screen").catch(() => ({}));
        check(start.game === 1, "START shows the game screen");
        const peak = await loudness(page, 1500);
        // The page as a player sees it, kept beside the test's other files.
        const shot = await page.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(path.join(work, "page-round.png"), Buffer.from(shot.data, "base64"));
        check(peak > 0.01, `the game's output is not silent (peak ${peak.toFixed(3)})`);
        // Between two frames, the canvas holds the playfield's last frame exactly as the game drew it
        // (the pointer rests on the playfield, where no hint covers it).
        await gameMove(page, 284, 300);
        await sleep(300);
        const fieldDiff = await page.evaluate(`(() => {
            const at = Module._kobrlin_playfield() >> 2;
            if (!at) return -1;
            ${kReadCanvas}
            const d = readCanvas(${kField.x}, ${kField.y}, ${kField.w}, ${kField.h});
            let differ = 0;
            for (let i = 0; i < ${kField.w * kField.h}; i++) {
                const v = HEAPU32[at + i];
                if (d[4 * i] !== ((v >>> 16) & 255) || d[4 * i + 1] !== ((v >>> 8) & 255) || d[4 * i + 2] !== (v & 255)) differ++;
            }
            return differ;
        })()`);
        check(fieldDiff === 0, `during the round the canvas shows the playfield as the game drew it (${fieldDiff} pixels differ)`);
        const before = consoleEntries.length;
        const end = await playRound(page);
        check(end.score > 0, `arrow keys and a kick scored points (score ${end.score})`);
        check(end.gameover === 1 && end.lives <= 0, "three misses end the round");

        // The record: the name box, the save, and the file as IndexedDB keeps it.
        await press(page, 250, 250);
        await page.key("End", "End", 35);
        for (let i = 0; i < 24; i++) await page.key("Backspace", "Backspace", 8);
        for (const ch of kName) await page.key(ch, "", 0, ch);
        await press(page, 436, 286); // Image8: save
        await waitForState(page, (s) => !s.gameover, 2000, "the dialog to close");
        const expectedBytes = Buffer.concat([Buffer.from(`${end.score}\r\n`), kNameBytes, Buffer.from("\r\n")]);
        const stored = await page.waitFor(`new Promise((resolve) => {
            const open = indexedDB.open("/persist");
            open.onsuccess = () => {
                const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/data.dat");
                get.onsuccess = () => { open.result.close();
                    // MEMFS keeps the bytes as an Int8Array.
                    resolve(get.result && get.result.contents ? Array.from(get.result.contents, (b) => b & 255).join(",") : ""); };
                get.onerror = () => resolve("");
            };
            open.onerror = () => resolve("");
        }).then((bytes) => bytes === "${[...expectedBytes].join(",")}" && bytes)`, 5000, "the record in IndexedDB")
            .catch((e) => String(e));
        check(stored === [...expectedBytes].join(","), `the saved record is kept in IndexedDB (${stored})`);
        const roundEntries = consoleEntries.slice(before);
        check(roundEntries.length === 0, `the console stays clean during a round${roundEntries.length ? ":\n  " + roundEntries.join("\n  ") : ""}`);

        // The player's settings on the card beside the help: the music two steps down, A for the
        // left turn. They are kept with the record and come back after the reload.
        await press(page, 190, 225); // HELP
        await press(page, 79, 417); // the music's minus, twice
        await press(page, 79, 417);
        await press(page, 117, 441); // the left turn's key cap, then A
        await page.key("a", "KeyA", 65, "a");
        await waitForState(page, (s) => s.musicVolume === 8 && s.turnLeftKey === 65, 2000, "the settings to change");
        const keptSettings = await page.waitFor(`new Promise((resolve) => {
            const open = indexedDB.open("/persist");
            open.onsuccess = () => {
                const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/settings.ini");
                get.onsuccess = () => { open.result.close();
                    resolve(get.result && get.result.contents ? String.fromCharCode(...Array.from(get.result.contents, (b) => b & 255)) : ""); };
                get.onerror = () => resolve("");
            };
            open.onerror = () => resolve("");
        }).then((text) => text.includes("turn_left=A") && text)`, 5000, "the settings in IndexedDB").catch((e) => String(e));
        check(keptSettings.includes("music_volume=8") && keptSettings.includes("turn_left=A"),
              `the player's settings are kept in IndexedDB (${JSON.stringify(keptSettings)})`);
        await page.key("Escape", "Escape", 27);

        // A reload reads the record back: the high-score panel as the runner draws it from that file.
        await page.reload();
        await waitForState(page, (s) => s.running === 1, 20000, "the game after the reload");
        const settingsBack = await state(page);
        check(settingsBack.musicVolume === 8 && settingsBack.effectsVolume === 10 && settingsBack.turnLeftKey === 65 &&
              settingsBack.turnRightKey === 39, "after a reload the player's volumes and turn keys are as set");
        await clickToPlay(page);
        await press(page, 180, 260); // the high-score panel
        await sleep(400);
        const panel = await canvasPicture(page);
        // The desktop's SDL_ttf shapes text with HarfBuzz, the browser's places glyphs by FreeType's
        // kerning alone: the same letters may sit a pixel apart. Every pixel of the panel must be
        // within a pixel of the runner's picture of the saved record, and the same test must tell
        // the shipped record's picture apart.
        const pressScore = "move 180 260\nwait 120\nmove 182 262\nwait 120\nclick 182 262\nwait 400";
        // The round is in the top ten the panel shows too, as the browser keeps it.
        const topTen = await page.evaluate(`new Promise((resolve) => {
            const open = indexedDB.open("/persist");
            open.onsuccess = () => {
                const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/top-ten.dat");
                get.onsuccess = () => { open.result.close();
                    resolve(get.result && get.result.contents ? Array.from(get.result.contents, (b) => b & 255) : []); };
                get.onerror = () => resolve([]);
            };
            open.onerror = () => resolve([]);
        })`);
        check(topTen.length > 0, `the round's top ten is kept in IndexedDB (${topTen.length} bytes)`);
        const kept = { "top-ten.dat": Buffer.from(topTen) };
        const expectedPanel = runnerScreenshot("hiscore", expectedBytes, pressScore, [], kept);
        const shippedPanel = runnerScreenshot("hiscore-shipped", null, pressScore, [], kept);
        const rect = { x: 352, y: 112, w: 177, h: 289 };
        // The record's lines within a pixel; the top ten's caption and rows (a long centred line,
        // right-aligned columns) within two along the line, where the kerning differences add up.
        const recordRect = { x: 352, y: 112, w: 177, h: 93 };
        const topTenRect = { x: 352, y: 205, w: 177, h: 196 };
        const panelDiff = unmatched(panel, expectedPanel, recordRect) + unmatched(panel, expectedPanel, topTenRect, 2);
        const shippedDiff = unmatched(panel, shippedPanel, rect);
        check(panelDiff === 0 && shippedDiff > 100,
              `after a reload the high-score panel shows the saved record (${panelDiff} pixels unmatched by the ` +
              `runner's picture of it, ${shippedDiff} by the shipped record's; ` +
              `${differing(panel, expectedPanel, rect)} not exactly equal)`);
        writePpm(path.join(work, "hiscore-browser.ppm"), panel);
        writePpm(path.join(work, "hiscore-runner.ppm"), expectedPanel);

        // The language on the settings card: the forward arrow after Czech is English. The choice is
        // kept with the settings, the page loads again in it: its own texts, its lang and the game's
        // menu are English, though the browser still prefers Czech.
        await press(page, 190, 225); // HELP
        await press(page, 12 + 297 + 8, 384 + 1 + 9); // the language's forward arrow
        await page.waitFor(`document.documentElement.lang === "en"`, 20000, "the page to load again in English");
        await waitForState(page, (s) => s.running === 1, 20000, "the game after the language's reload");
        const relang = await page.evaluate(`JSON.stringify({ lang: document.documentElement.lang,
            kept: localStorage.getItem("kobrlin-language"), start: document.getElementById("startText").textContent })`);
        const chosen = JSON.parse(relang);
        check(chosen.lang === "en" && chosen.kept === "en" && chosen.start === "Click to play",
              `the card's arrow reloads the page in English (${relang})`);
        const keptChoice = await page.evaluate(`new Promise((resolve) => {
            const open = indexedDB.open("/persist");
            open.onsuccess = () => {
                const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/settings.ini");
                get.onsuccess = () => { open.result.close();
                    resolve(get.result && get.result.contents ? String.fromCharCode(...Array.from(get.result.contents, (b) => b & 255)) : ""); };
                get.onerror = () => resolve("");
            };
            open.onerror = () => resolve("");
        })`);
        check(keptChoice.includes("\nlanguage=en\n") && keptChoice.includes("turn_left=A"),
              `settings.ini keeps the language with the rest (${JSON.stringify(keptChoice)})`);
        await page.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))");
        const menuButtons = { x: 120, y: 160, w: 140, h: 200 };
        const englishMenu = runnerScreenshot("menu-en-chosen", null, "wait 100", ["--lang", "en"]);
        const relangDiff = differing(await canvasPicture(page), englishMenu, menuButtons);
        check(relangDiff === 0, `and the game's menu buttons are the English ones (${relangDiff} pixels differ)`);
        // The later pages start in the browser's languages again.
        await page.evaluate(`localStorage.removeItem("kobrlin-language")`);
        await clickToPlay(page);

        // EXIT: the thanks screen, and its button starts again.
        await press(page, 180, 340);
        await page.waitFor(`!document.getElementById("thanks").classList.contains("hidden")`, 3000, "the thanks screen");
        check(true, "EXIT shows the thanks screen");
        check(consoleEntries.length === 0, `the console stays clean${consoleEntries.length ? ":\n  " + consoleEntries.join("\n  ") : ""}`);
        await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});

        // No storage at all, or a store that never answers: the game starts with the shipped record
        // and the first save says that records cannot be kept.
        const kLost = "Records cannot be kept: the browser's storage does not answer.";
        for (const [what, beforeLoad] of [
            ["without storage", "Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('no storage', 'SecurityError'); } });"],
            ["with a store that never answers", "IDBFactory.prototype.open = function () { return {}; };"]]) {
            ({ page, consoleEntries } = await openPage(browser, url, "cs-CZ,cs", beforeLoad));
            const startedAt = Date.now();
            await waitForState(page, (s) => s.running === 1, 20000, `the game ${what}`);
            check(true, `the game starts ${what} (after ${Date.now() - startedAt} ms)`);
            await clickToPlay(page);
            await press(page, 180, 180);
            const end = await playRound(page);
            check(end.bestScore === kShippedBest, `${what} the round ends against the shipped record (${end.bestScore})`);
            await press(page, 436, 286);
            const error = await page.waitFor(`!document.getElementById("error").classList.contains("hidden") &&
                                              document.getElementById("errorText").textContent`, 5000, "the error box");
            check(error === kLost, `${what} a save says that records cannot be kept (${error})`);
            await page.key("Enter", "Enter", 13, "\r");
            await page.waitFor(`document.getElementById("error").classList.contains("hidden")`, 2000, "the box to close");
            const after = await state(page);
            check(after.running === 1 && !after.gameover, `${what} the game goes on after the error box`);
            await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
        }

        await storeFaults(browser, url);
    } finally {
        await browser.close();
        server.close();
    }
}

runChecks(main);
