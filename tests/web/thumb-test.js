// Targets a thumb can hit, in Debian's headless chromium, served from 127.0.0.1: on a phone held
// wide (844x390) and on a tablet (1024x768) every button, row and field the game offers has a
// touch area around it that holds it, is at least 44 page pixels wide and tall wherever its
// neighbours leave room, and overlaps no other; a tap just inside the edge of an area acts as a
// tap on its target (HELP, the help's OK, START, the speed, whose SLOW and FAST share one area and
// take turns). The sizes before and after are printed.
//
//   node tests/web/thumb-test.js DIST WORKDIR
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { serve } = require("./serve");
const { state, waitForState, tap, tapGame } = require("./touch");

const [dist, work] = process.argv.slice(2).map((p) => path.resolve(p));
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

// The areas laid out now: each holds its target, none overlaps another, each is 44 px where the
// neighbours allow (its side is short only where another area takes over).
async function checkAreas(page, where) {
    const areas = await page.evaluate("kobrlinTouchAreas()");
    const lines = [];
    let ok = areas.length > 0;
    for (const [i, a] of areas.entries()) {
        const crowded = areas.some((b, j) => j !== i && (Math.abs(a.area.x + a.area.w - b.area.x) < 0.02 ||
                                                         Math.abs(b.area.x + b.area.w - a.area.x) < 0.02 ||
                                                         Math.abs(a.area.y + a.area.h - b.area.y) < 0.02 ||
                                                         Math.abs(b.area.y + b.area.h - a.area.y) < 0.02));
        const big = a.area.w >= kThumbPx - 0.01 && a.area.h >= kThumbPx - 0.01;
        const good = holds(a.area, a.target) && !areas.some((b, j) => j !== i && overlap(a.area, b.area)) && (big || crowded);
        ok = ok && good;
        lines.push(`${a.name} ${size(a.target)} -> ${size(a.area)}${big ? "" : " (neighbours)"}${good ? "" : " BAD"}`);
    }
    check(ok, `${where}: every target's area holds it, overlaps none and is ${kThumbPx} px where there is room:\n    ${lines.join("\n    ")}`);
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

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        for (const [device, languages] of [[{ width: 844, height: 390 }, "cs-CZ,cs"], [{ width: 844, height: 390 }, "en-GB,en"],
                                           [{ width: 1024, height: 768 }, "en-GB,en"]]) {
            const lang = languages.slice(0, 2);
            const where = `${device.width}x${device.height} ${lang}`;
            const phone = device.height < 500;
            const page = await openPhone(browser, url, device, languages);
            let areas = await checkAreas(page, `${where} menu`);
            const at = await tapEdge(page, areas, "Image15"); // HELP
            const help = await waitForState(page, (t) => t.screen === 1, 2000, "the help").catch(() => state(page));
            check(help.screen === 1, `${where}: a tap at the edge of HELP's area (${at.x.toFixed(0)}, ${at.y.toFixed(0)}) opens the help`);
            // The help's text readable: on a phone a card of the page shows the panel larger.
            const canvasScale = await page.evaluate(`document.getElementById("canvas").getBoundingClientRect().width / 640`);
            const card = await page.evaluate("kobrlinCard()");
            const shownScale = card ? card.s : canvasScale;
            check(shownScale * kSmallestXHeight >= kReadableXHeightPx && (!phone || card !== null),
                  `${where}: the help's smallest text shows with an x-height of ${(shownScale * kSmallestXHeight).toFixed(2)} page pixels ` +
                  `(the canvas alone ${(canvasScale * kSmallestXHeight).toFixed(2)}; ${card ? "on the card" : "no card"})`);
            await shoot(page, `help-${device.width}x${device.height}-${lang}.png`);
            areas = await checkAreas(page, `${where} help panel`);
            if (phone) {
                // The keys card on the help's second page, and back.
                await tapEdge(page, areas.filter((a) => a.view === "card"), "Image26");
                await sleep(300);
                await shoot(page, `keys-${device.width}x${device.height}-${lang}.png`);
                areas = await checkAreas(page, `${where} keys card`);
                await tapEdge(page, areas.filter((a) => a.view === "card"), "Image27");
                await sleep(300);
                areas = await page.evaluate("kobrlinTouchAreas()");
            }
            await tapEdge(page, areas.filter((a) => !phone || a.view === "card"), "helpok");
            const closed = await waitForState(page, (t) => t.screen === 0, 2000, "the menu").catch(() => state(page));
            check(closed.screen === 0, `${where}: a tap at the edge of the help's OK closes it`);
            areas = await checkAreas(page, `${where} menu again`);
            await tapEdge(page, areas, "Image13"); // START
            const round = await waitForState(page, (t) => t.game === 1, 3000, "the round").catch(() => state(page));
            check(round.game === 1, `${where}: a tap at the edge of START's area starts a round`);
            areas = await checkAreas(page, `${where} round`);
            const speeds = [];
            for (let i = 0; i < 2; i++) {
                const before = (await state(page)).fast;
                await tapEdge(page, areas, "speed");
                speeds.push(`${before} -> ${(await state(page)).fast}`);
            }
            check(speeds.join(", ") === "0 -> 1, 1 -> 0",
                  `${where}: SLOW and FAST share one area and a tap on it takes the other speed (${speeds.join(", ")})`);
            const s = await state(page);
            check(s.game === 1 && s.gameover === 0, `${where}: the round goes on meanwhile`);
            // A tap on the playfield stays a turn.
            const free = await waitForState(page, (t) => !t.inputLocked, 3000, "a free stance").catch(() => state(page));
            await tapGame(page, 420, 200);
            const turned = await waitForState(page, (t) => t.pose !== free.pose, 1000, "a turn").catch(() => state(page));
            check(turned.pose !== free.pose, `${where}: a tap beside the square still turns Santa`);
            // The gifts fall unkicked: the game-over dialog, on a phone larger on the card, its
            // name field and buttons a thumb's size.
            const over = await waitForState(page, (t) => t.gameover === 1, 90000, "the game-over dialog").catch(() => state(page));
            await sleep(500);
            const dialogCard = await page.evaluate("kobrlinCard()");
            const field = await page.evaluate(`(() => { const r = document.getElementById("nameField").getBoundingClientRect(); return { w: r.width, h: r.height }; })()`);
            check(over.gameover === 1 && (!phone || dialogCard !== null) &&
                  (dialogCard ? dialogCard.s : canvasScale) * kSmallestXHeight >= kReadableXHeightPx,
                  `${where}: the dialog's note shows with an x-height of ${((dialogCard ? dialogCard.s : canvasScale) * kSmallestXHeight).toFixed(2)} page pixels`);
            areas = await checkAreas(page, `${where} game-over dialog`);
            if (field.h > 0)
                check(!phone || field.h >= kThumbPx - 0.01, `${where}: the name field is ${field.w.toFixed(0)}x${field.h.toFixed(1)} page pixels`);
            await shoot(page, `dialog-${device.width}x${device.height}-${lang}.png`);
            // No record in a round of no kicks: OK alone closes it.
            const button = areas.some((a) => a.name === "nosave") ? "nosave" : "Image8";
            await tapEdge(page, areas.filter((a) => !phone || a.view === "card"), button);
            const left = await waitForState(page, (t) => t.gameover === 0, 2000, "the dialog to close").catch(() => state(page));
            check(left.gameover === 0, `${where}: a tap at the edge of the dialog's ${button === "nosave" ? "DON'T SAVE" : "OK"} closes it`);
            await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
        }
    } finally {
        await browser.close();
        server.close();
    }
}

runChecks(main);
