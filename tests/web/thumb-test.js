// Targets a thumb can hit, in Debian's headless chromium with touch, served from 127.0.0.1: on a
// phone held wide (844x390), on a tablet (1024x768) and held upright (390x844), in every language
// the page offers, every button, row and field the game offers has a touch area that holds it, is
// at least 44x44 page pixels and overlaps no other. Where the game's own would come out smaller
// (the menu's buttons, the top ten's rows on a phone, the settings card everywhere) the page's own
// forms stand in for them. A tap just inside the edge of each area acts: every menu button, every
// top-ten row (its round plays), every settings place, the panels' OKs, the keys card, the speed
// (SLOW and FAST share one area and take turns), the dialog's buttons. The texts of the page's forms show a lowercase x of 6 page pixels at
// least, none cut. Sizes, text heights and screenshots go to WORKDIR.
//
//   node tests/web/thumb-test.js DIST WORKDIR BOT
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { serve } = require("./serve");
const { execFileSync } = require("child_process");
const { state, waitForState, tap, tapGame } = require("./touch");

const [dist, work, bot] = process.argv.slice(2).map((p) => path.resolve(p));
const kThumbPx = 44;
// The lettering of the help text, the keys card and the dialog's note has a lowercase x of 5
// window pixels at the smallest (4.0 page pixels on a phone that shows the window 0.81 times): a
// lower bound for what a scale shows.
const kSmallestXHeight = 5;
const kReadableXHeightPx = 6;

async function shoot(page, file) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(work, file), Buffer.from(shot.data, "base64"));
}


async function openPhone(browser, url, { width, height }, languages = "cs-CZ,cs") {
    const page = await browser.newPage();
    for (const d of ["Page", "Runtime"]) await page.send(`${d}.enable`);
    const userAgent = await page.evaluate("navigator.userAgent");
    await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 3, mobile: true });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page.navigate(url);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
    await tap(page, width / 2, height / 2);
    await sleep(400);
    return page;
}

const overlap = (a, b) => a.x < b.x + b.w - 0.01 && b.x < a.x + a.w - 0.01 && a.y < b.y + b.h - 0.01 && b.y < a.y + a.h - 0.01;
const holds = (a, b) => a.x <= b.x + 0.01 && a.y <= b.y + 0.01 && a.x + a.w >= b.x + b.w - 0.01 && a.y + a.h >= b.y + b.h - 0.01;
const size = (r) => `${r.w.toFixed(1)}x${r.h.toFixed(1)}`;

// The areas laid out now: each holds its target, none overlaps another, each is 44x44 at least.
async function checkAreas(page, where) {
    const areas = await page.evaluate("kobrlinTouchAreas()");
    const lines = [];
    let ok = areas.length > 0;
    for (const [i, a] of areas.entries()) {
        const big = a.area.w >= kThumbPx - 0.01 && a.area.h >= kThumbPx - 0.01;
        const good = holds(a.area, a.target) && !areas.some((b, j) => j !== i && overlap(a.area, b.area)) && big;
        ok = ok && good;
        lines.push(`${a.name} (${a.view}) ${size(a.target)} -> ${size(a.area)}${good ? "" : " BAD"}`);
    }
    check(ok, `${where}: every target's area holds it, overlaps none and is ${kThumbPx}x${kThumbPx} at least:\n    ${lines.join("\n    ")}`);
    return areas;
}

// Just inside the area's edge, outside the target where the area reaches past it.
function edgeOf(a) {
    const { area, target } = a;
    const points = [[area.x + 1, area.y + area.h / 2], [area.x + area.w - 1, area.y + area.h / 2],
                    [area.x + area.w / 2, area.y + 1], [area.x + area.w / 2, area.y + area.h - 1]];
    const outside = points.find(([x, y]) => x < target.x || x > target.x + target.w || y < target.y || y > target.y + target.h);
    return outside || points[0];
}

async function tapEdge(page, areas, name) {
    const a = areas.find((x) => x.name === name);
    if (!a) return false;
    const [x, y] = edgeOf(a);
    await tap(page, x, y);
    await sleep(300);
    return { x, y };
}

// A top ten of ten kept rounds, as the game writes it (docs/formats.md), each row the bot's round
// so that every row plays; the names as long as the box takes.
function crc32(bytes) {
    let c = ~0;
    for (const b of bytes) {
        c ^= b;
        for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
    }
    return (~c >>> 0).toString(16).padStart(8, "0");
}
function topTenFile(replay) {
    const names = ["Mikuláš", "Wenceslas Kovář", "Anežka", "Žofie Kratochvíl", "Honza", "Rudolf", "Bětka", "Vendelín",
                   "Grzegorz Brzęcz", "Ola"];
    const parts = [Buffer.from(`kobrlin-top-ten 1\nrounds ${names.length}\n`)];
    names.forEach((name, i) => {
        const n = Buffer.from(name.slice(0, 15));
        parts.push(Buffer.from(`round ${990 - i * 90} 2026-12-${String(24 - i).padStart(2, "0")} ${n.length} ${replay.length}\n`),
                   n, Buffer.from("\n"), replay, Buffer.from("\n"));
    });
    const body = Buffer.concat(parts);
    return Buffer.concat([body, Buffer.from(`check ${crc32(body)}\n`)]);
}
async function keepTopTen(page, bytes) {
    await page.evaluate(`new Promise((resolve, reject) => {
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const tx = open.result.transaction("FILE_DATA", "readwrite");
            tx.objectStore("FILE_DATA").put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array([${[...bytes].join(",")}]) },
                                            "/persist/top-ten.dat");
            tx.oncomplete = () => { open.result.close(); resolve(true); };
            tx.onerror = () => reject(new Error("keeping the top ten failed"));
        };
        open.onerror = () => reject(new Error("open failed"));
    })`);
}

const edgeTap = async (page, areas, name, view) => tapEdge(page, view ? areas.filter((a) => a.view === view) : areas, name);
const wait = (page, test, ms, what) => waitForState(page, test, ms, what).catch(() => state(page));

// The texts of the page's forms: each one's x-height and whether any is cut.
async function checkTexts(page, where, form = "topTen") {
    const texts = await page.evaluate(`kobrlinFormTexts(${JSON.stringify(form)})`);
    const smallest = texts.reduce((m, t) => Math.min(m, t.xHeight), Infinity);
    const bad = texts.filter((t) => t.xHeight < kReadableXHeightPx - 0.01 || t.cut);
    check(texts.length > 0 && bad.length === 0,
          `${where}: the ${form === "topTen" ? "top ten" : form}'s ${texts.length} texts show an x-height of ${smallest.toFixed(2)} page pixels at the least, none cut` +
          (bad.length ? ` (${JSON.stringify(bad)})` : ""));
}

// The settings card as the game describes it (kobrlin_settings): an item a line, its places'
// layout names and faces from the seventh field on.
async function settingsTable(page) {
    const text = await page.evaluate(`window.Module && Module.calledRun ? UTF8ToString(Module._kobrlin_settings()) : ""`);
    return text.split("\n").filter((l) => l).slice(1).map((line) => {
        const f = line.split("\t"), places = [];
        for (let i = 6; i + 1 < f.length; i += 2) places.push({ name: f[i], face: f[i + 1] });
        return { line, label: f[3], level: +f[4], value: f[5], places };
    });
}

// A tap at the edge of every settings place's area acts as a tap on the game's place: of a pair
// the first changes what the item shows and the second takes it back (a volume one step down and
// up again; a language the one before and back, the page reloading in it each time); a key cap
// waits for its key. `reopen` brings the help back after a reload.
async function checkSettings(page, where, reopen) {
    const before = await settingsTable(page);
    const acted = [];
    let ok = before.length > 0;
    for (const [i, item] of before.entries()) {
        for (const [k, place] of item.places.entries()) {
            const marked = await page.evaluate("window.kobrlinMark = true");
            const at = await edgeTap(page, await page.evaluate("kobrlinTouchAreas()"), place.name, "form");
            if (!marked || !at) { ok = false; acted.push(`${place.name} (no area)`); continue; }
            await sleep(300);
            if (!(await page.evaluate("window.kobrlinMark === true").catch(() => false))) {
                await reopen();
                acted.push(`${place.name} (reloaded)`);
            }
            const now = (await settingsTable(page))[i];
            const wanted = item.places.length === 1 ? now && now.places[0].face === "…"
                : k === 0 ? now && now.line !== item.line : now && now.line === item.line;
            ok = ok && !!wanted;
            const shows = now ? `${now.places.map((p) => p.face).join(" ")} ${now.level >= 0 ? now.level : now.value}` : "none";
            acted.push(`${place.name} at (${at.x.toFixed(0)}, ${at.y.toFixed(0)}): ${shows}${wanted ? "" : " BAD"}`);
        }
    }
    // The last key cap's wait ends at the next tap on another place (a volume's): the card as it was.
    const first = before.find((item) => item.places.length === 2 && item.level >= 0);
    if (first) for (const place of first.places) await edgeTap(page, await page.evaluate("kobrlinTouchAreas()"), place.name, "form");
    await sleep(300);
    const after = await settingsTable(page);
    check(ok && JSON.stringify(after.map((item) => item.line)) === JSON.stringify(before.map((item) => item.line)),
          `${where}: a tap at the edge of each settings place's area acts:\n    ${acted.join("\n    ")}`);
}

// The top ten card's own texts in every catalogue of the game (po/), offered by the page yet or not,
// measured in the card's fonts against the room the card gives them now.
async function checkCatalogueTexts(page, where) {
    const po = path.resolve(__dirname, "../../po");
    const wanted = ["Deset nejlepších", "zatím žádné kolo"];
    const texts = [...wanted];
    for (const file of fs.readdirSync(po).filter((f) => f.endsWith(".po"))) {
        const lines = fs.readFileSync(path.join(po, file), "utf8").split("\n");
        lines.forEach((line, i) => {
            const id = /^msgid "(.*)"$/.exec(line);
            const str = id && wanted.includes(id[1]) && /^msgstr "(.*)"$/.exec(lines[i + 1] || "");
            if (str && str[1]) texts.push(str[1]);
        });
    }
    const fits = await page.evaluate(`(() => {
        const room = document.querySelector("#topTen h3").getBoundingClientRect().width;
        const probe = document.createElement("canvas").getContext("2d");
        probe.font = "bold 18px 'DejaVu Sans'";
        return ${JSON.stringify(texts)}.map((t) => ({ t, w: probe.measureText(t).width, room }));
    })()`);
    const widest = fits.reduce((a, b) => (b.w > a.w ? b : a));
    check(fits.every((f) => f.w <= f.room), `${where}: the top ten's caption and "no rounds" in all ${fits.length} catalogue texts fit ` +
          `(widest "${widest.t}" ${widest.w.toFixed(0)} of ${widest.room.toFixed(0)} page pixels)`);
}

async function onDevice(browser, url, device, languages, keptTopTen) {
    const lang = languages.slice(0, 2);
    const where = `${device.width}x${device.height} ${lang}`;
    const phone = device.height < 500;
    const page = await openPhone(browser, url, device, languages);
    let areas = await checkAreas(page, `${where} menu`);
    const menu = (await page.evaluate(`UTF8ToString(Module._kobrlin_menu_buttons())`)).trim().split("\n").map((l) => l.split(" ")[0]);
    check(menu.every((name) => areas.some((a) => a.name === name)) && (!phone || menu.every((name) => areas.some((a) => a.name === name && a.view === "form"))),
          `${where}: each of the menu's ${menu.length} buttons has an area${phone ? ", on the page's column" : ""}`);
    if (phone) await shoot(page, `menu-${device.width}x${device.height}-${lang}.png`);

    // HELP, and on a phone the keys card on its second page.
    let at = await edgeTap(page, areas, "Image15");
    const help = await wait(page, (t) => t.screen === 1, 2000, "the help");
    check(help.screen === 1, `${where}: a tap at the edge of HELP's area (${at.x.toFixed(0)}, ${at.y.toFixed(0)}) opens the help`);
    const canvasScale = await page.evaluate(`document.getElementById("canvas").getBoundingClientRect().width / 640`);
    const card = await page.evaluate("kobrlinCard()");
    const shownScale = card ? card.s : canvasScale;
    check(shownScale * kSmallestXHeight >= kReadableXHeightPx && (!phone || card !== null),
          `${where}: the help's smallest text shows with an x-height of ${(shownScale * kSmallestXHeight).toFixed(2)} page pixels ` +
          `(the canvas alone ${(canvasScale * kSmallestXHeight).toFixed(2)}; ${card ? "on the card" : "no card"})`);
    await shoot(page, `help-${device.width}x${device.height}-${lang}.png`);
    areas = await checkAreas(page, `${where} help panel`);
    // The settings card beside the help, on the page's own form.
    check(menu.every((name) => areas.some((a) => a.name === name)), `${where}: beside the settings the menu's ${menu.length} buttons keep their areas`);
    const places = (await settingsTable(page)).flatMap((item) => item.places.map((p) => p.name));
    const spoken = await page.evaluate("document.documentElement.lang");
    check(spoken === lang, `${where}: the page speaks the browser's language (${spoken})`);
    check(places.length > 0 && places.every((name) => areas.some((a) => a.name === name && a.view === "form") &&
                                                      !areas.some((a) => a.name === name && a.view !== "form")),
          `${where}: the settings card's ${places.length} places are on the page's form, none on the canvas`);
    await checkTexts(page, `${where} settings`, "settings");
    await checkSettings(page, `${where} settings`, async () => {
        await waitForState(page, (s) => s.running === 1, 20000, "the game again");
        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
        await tap(page, device.width / 2, device.height / 2);
        await sleep(400);
        await edgeTap(page, await page.evaluate("kobrlinTouchAreas()"), "Image15");
        await wait(page, (t) => t.screen === 1, 2000, "the help");
        await sleep(300);
    });
    await shoot(page, `settings-${device.width}x${device.height}-${lang}.png`);
    areas = await checkAreas(page, `${where} help panel after the settings`);
    if (phone) {
        await edgeTap(page, areas, "Image26", "card");
        await shoot(page, `keys-${device.width}x${device.height}-${lang}.png`);
        areas = await checkAreas(page, `${where} keys card`);
        await edgeTap(page, areas, "Image27", "card");
        areas = await page.evaluate("kobrlinTouchAreas()");
    }
    await edgeTap(page, areas, "helpok", phone ? "card" : null);
    check((await wait(page, (t) => t.screen === 0, 2000, "the menu")).screen === 0, `${where}: a tap at the edge of the help's OK closes it`);

    // SCORE: the top ten on the page's own card; each row's edge plays its round.
    areas = await checkAreas(page, `${where} menu again`);
    await edgeTap(page, areas, "Image16");
    check((await wait(page, (t) => t.screen === 2, 2000, "the top ten")).screen === 2, `${where}: a tap at the edge of SCORE's area opens the top ten`);
    await sleep(300);
    areas = await checkAreas(page, `${where} top ten`);
    await checkTexts(page, `${where} top ten`);
    await checkCatalogueTexts(page, `${where} top ten`);
    await shoot(page, `top-ten-${device.width}x${device.height}-${lang}.png`);
    const rows = areas.filter((a) => /^top\d+$/.test(a.name)).map((a) => a.name);
    const played = [];
    for (const row of rows) {
        await edgeTap(page, await page.evaluate("kobrlinTouchAreas()"), row);
        const replay = await wait(page, (t) => t.game === 1, 3000, "the row's round");
        played.push(replay.game === 1 ? row : `${row} (no round)`);
        await sleep(200);
        await tap(page, device.width / 2, device.height / 2); // a tap stops the replay
        await wait(page, (t) => t.game === 0 && t.screen === 2, 3000, "the top ten again");
        await sleep(200);
    }
    check(rows.length === keptTopTen && played.every((p) => !/no round/.test(p)),
          `${where}: a tap at the edge of each of the ${rows.length} rows' areas plays its round (${played.join(", ")})`);
    areas = await checkAreas(page, `${where} top ten after the rounds`);
    await edgeTap(page, areas, "okscore");
    check((await wait(page, (t) => t.screen === 0, 2000, "the menu")).screen === 0, `${where}: a tap at the edge of the top ten's OK closes it`);

    // LINKS and its OK.
    areas = await page.evaluate("kobrlinTouchAreas()");
    await edgeTap(page, areas, "Image17");
    check((await wait(page, (t) => t.screen === 3, 2000, "the links")).screen === 3, `${where}: a tap at the edge of LINKS's area opens the links`);
    areas = await checkAreas(page, `${where} links panel`);
    await edgeTap(page, areas, "linksok", phone ? "card" : null);
    check((await wait(page, (t) => t.screen === 0, 2000, "the menu")).screen === 0, `${where}: a tap at the edge of the links' OK closes them`);

    // START: the round, its speed, a turn, and the game-over dialog.
    areas = await checkAreas(page, `${where} menu once more`);
    await edgeTap(page, areas, "Image13");
    const round = await wait(page, (t) => t.game === 1, 3000, "the round");
    check(round.game === 1, `${where}: a tap at the edge of START's area starts a round`);
    areas = await checkAreas(page, `${where} round`);
    const speeds = [];
    for (let i = 0; i < 2; i++) {
        const before = (await state(page)).fast;
        await edgeTap(page, areas, "speed");
        speeds.push(`${before} -> ${(await state(page)).fast}`);
    }
    check(speeds.join(", ") === "0 -> 1, 1 -> 0", `${where}: SLOW and FAST share one area and a tap on it takes the other speed (${speeds.join(", ")})`);
    const free = await wait(page, (t) => !t.inputLocked, 3000, "a free stance");
    await tapGame(page, 420, 200);
    const turned = await wait(page, (t) => t.pose !== free.pose, 1000, "a turn");
    check(turned.pose !== free.pose, `${where}: a tap beside the square still turns Santa`);
    const over = await wait(page, (t) => t.gameover === 1, 90000, "the game-over dialog");
    await sleep(500);
    const dialogCard = await page.evaluate("kobrlinCard()");
    const field = await page.evaluate(`(() => { const r = document.getElementById("nameField").getBoundingClientRect(); return { w: r.width, h: r.height }; })()`);
    check(over.gameover === 1 && (!phone || dialogCard !== null) && (dialogCard ? dialogCard.s : canvasScale) * kSmallestXHeight >= kReadableXHeightPx,
          `${where}: the dialog's note shows with an x-height of ${((dialogCard ? dialogCard.s : canvasScale) * kSmallestXHeight).toFixed(2)} page pixels`);
    areas = await checkAreas(page, `${where} game-over dialog`);
    if (field.h > 0) check(field.h >= kThumbPx - 0.01, `${where}: the name field is ${field.w.toFixed(0)}x${field.h.toFixed(1)} page pixels`);
    await shoot(page, `dialog-${device.width}x${device.height}-${lang}.png`);
    const button = areas.some((a) => a.name === "nosave") ? "nosave" : "Image8";
    await edgeTap(page, areas, button, phone ? "card" : null);
    check((await wait(page, (t) => t.gameover === 0, 2000, "the dialog to close")).gameover === 0,
          `${where}: a tap at the edge of the dialog's ${button === "nosave" ? "DON'T SAVE" : "OK"} closes it`);

    // EXIT, last: the page's thanks.
    await wait(page, (t) => t.game === 0 && t.screen === 0, 3000, "the menu");
    await sleep(300);
    areas = await checkAreas(page, `${where} menu at the end`);
    await edgeTap(page, areas, "Image18");
    await sleep(500);
    check(await page.evaluate(`!document.getElementById("thanks").classList.contains("hidden")`), `${where}: a tap at the edge of EXIT's area ends the game`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

// The language the settings' arrows kept goes again (from settings.ini and the page's own copy),
// so that the next page starts in the browser's languages. Read and written from a file of the
// same host that runs no game.
async function forgetLanguage(browser, url) {
    const page = await browser.newPage();
    for (const d of ["Page", "Runtime"]) await page.send(`${d}.enable`);
    await page.navigate(`${url}LICENSE.txt`);
    await page.evaluate(`new Promise((resolve) => {
        try { localStorage.removeItem("kobrlin-language"); } catch (e) {}
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); resolve(false); return; }
            const tx = db.transaction("FILE_DATA", "readwrite"), files = tx.objectStore("FILE_DATA");
            const get = files.get("/persist/settings.ini");
            get.onsuccess = () => {
                const entry = get.result;
                if (entry && entry.contents) {
                    // Byte for byte: the file's other lines may hold Windows-1250.
                    const text = Array.from(entry.contents, (b) => String.fromCharCode(b)).join("").replace(/^language=.*\\n/m, "");
                    entry.contents = Uint8Array.from(text, (ch) => ch.charCodeAt(0));
                    files.put(entry, "/persist/settings.ini");
                }
            };
            tx.oncomplete = () => { db.close(); resolve(true); };
            tx.onerror = () => { db.close(); resolve(false); };
        };
        open.onerror = () => resolve(false);
    })`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

// Held upright: the turn-your-phone card is the one thing to tap, the whole screen.
async function upright(browser, url, languages) {
    const page = await browser.newPage();
    for (const d of ["Page", "Runtime"]) await page.send(`${d}.enable`);
    const userAgent = await page.evaluate("navigator.userAgent");
    await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
    await page.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page.navigate(url);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    await tap(page, 195, 422);
    await sleep(300);
    const areas = await checkAreas(page, `390x844 ${languages.slice(0, 2)} upright`);
    check(areas.length === 1 && areas[0].name === "turn", `390x844 ${languages.slice(0, 2)} upright: only the turn card takes a tap`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    execFileSync(bot, ["--seed", "5", "--quiet", "--record", path.join(work, "bot.replay")], { cwd: work });
    const kept = topTenFile(fs.readFileSync(path.join(work, "bot.replay")));
    const offered = [...fs.readFileSync(path.join(dist, "index.html"), "utf8").matchAll(/"code": *"([a-z]+)"/g)].map((m) => m[1]);
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        const setup = await browser.newPage();
        for (const d of ["Page", "Runtime"]) await setup.send(`${d}.enable`);
        await setup.navigate(url);
        await waitForState(setup, (s) => s.running === 1, 20000, "the game");
        await keepTopTen(setup, kept);
        await setup.send("Target.closeTarget", { targetId: setup.targetId }).catch(() => {});
        for (const code of offered) {
            const languages = `${code},${code}`;
            await onDevice(browser, url, { width: 844, height: 390 }, languages, 10);
            await forgetLanguage(browser, url);
            await upright(browser, url, languages);
        }
        await onDevice(browser, url, { width: 1024, height: 768 }, "en,en", 10);
    } finally {
        await browser.close();
        server.close();
    }
}

runChecks(main);
