// The page served by kobrlin-scores --web on 127.0.0.1, in Debian's headless chromium: the page
// finds its host is a score server (GET api/v1/info) and takes part by itself. A short round
// (START, no turn, three misses) is dealt from a token, goes at OK, and is on the server's table
// with the score the page showed; the menu says where it stands and the high-score panel shows
// the shared top ten beside the local one. The accepted round is shared: through navigator.share
// where the page has it, else to the clipboard (both stubbed), its text and its watch link. The
// link (.../#round=ID) opened in a new tab plays that round, then offers its gifts as practice,
// which plays and is not sent. The same page on a plain static host stays off, asking nothing of
// it, its console clean.
//
//   node tests/web/shared-scores-test.js DIST SCORES WORKDIR
"use strict";
const { spawn } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { state, waitForState } = require("./game-state");
const { serve } = require("./serve");

const [dist, scores, work] = process.argv.slice(2).map((p) => path.resolve(p));


async function origin(page) {
    return page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                   return { x: r.left, y: r.top, s: r.width / 640 }; })()`);
}

// Hover a button's picture, then click the twin it shows (window pixels).
async function press(page, x, y) {
    const o = await origin(page);
    await page.mouse("mouseMoved", o.x + (x + 0.5) * o.s, o.y + (y + 0.5) * o.s);
    await sleep(120);
    await page.mouse("mouseMoved", o.x + (x + 2.5) * o.s, o.y + (y + 2.5) * o.s);
    await sleep(120);
    await page.mouse("mousePressed", o.x + (x + 2.5) * o.s, o.y + (y + 2.5) * o.s);
    await page.mouse("mouseReleased", o.x + (x + 2.5) * o.s, o.y + (y + 2.5) * o.s);
}

async function getJson(port, what) {
    const r = await fetch(`http://127.0.0.1:${port}${what}`);
    return r.json();
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const portFile = path.join(work, "port.txt");
    const log = fs.openSync(path.join(work, "scores.log"), "w");
    const server = spawn(scores, ["--db", path.join(work, "scores.sqlite"), "--listen", "127.0.0.1:0",
                                  "--port-file", portFile, "--web", dist],
                         { env: { ...process.env, KOBRLIN_SCORES_SECRET: crypto.randomBytes(32).toString("base64") },
                           stdio: ["ignore", "ignore", log] });
    let browser;
    try {
        for (let i = 0; i < 100 && !fs.existsSync(portFile); i++) await sleep(100);
        const port = Number(fs.readFileSync(portFile, "utf8"));
        browser = await Browser.launch(path.join(work, "profile"));
        const page = await browser.newPage();
        for (const domain of ["Page", "Runtime"]) await page.send(`${domain}.enable`);
        const userAgent = await page.evaluate("navigator.userAgent");
        await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: "cs-CZ,cs" });
        await page.navigate(`http://127.0.0.1:${port}/`);
        await waitForState(page, (s) => s.running === 1, 30000, "the game to start");
        const on = await page.waitFor(`Module.kobrlinScores && Module.kobrlinScores.on && !!Module.kobrlinScores.ticket`,
                                      10000, "the page to find its score server and a token").catch(() => false);
        check(on, "the page served by kobrlin-scores takes part by itself, a token fetched ahead");

        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "click to play");
        const o = await origin(page);
        await page.click(o.x + 320 * o.s, o.y + 240 * o.s);
        await sleep(500);
        await press(page, 180, 180); // START
        const end = await waitForState(page, (s) => s.gameover === 1, 60000, "the round's end");
        check(true, `the round ended with ${end.score} points`);
        await page.key("Enter", "Enter", 13, "\r"); // OK
        const told = await waitForState(page, (s) => s.sharedNews === 1, 10000, "the menu's line").catch(() => null);
        check(told !== null, "the menu says the score was sent");

        const top = await getJson(port, "/api/v1/top?n=10");
        check(Array.isArray(top) && top.length === 1 && top[0].score === end.score,
              `the round is on the shared table with the score the page showed (${JSON.stringify(top)})`);

        // S shares: a phone's share sheet where there is one, else the clipboard.
        await waitForState(page, (s) => s.canShare === 1, 5000, "the share on offer");
        await page.evaluate(`Object.defineProperty(navigator, "share", { configurable: true,
            value: (d) => { window.kobrlinShared = d.text; return Promise.resolve(); } })`);
        await page.key("s", "KeyS", 83, "s");
        await sleep(300);
        const sheet = await page.evaluate("window.kobrlinShared || ''");
        const link = `http://127.0.0.1:${port}/#round=${top[0].id}`;
        check(sheet.startsWith("Kobrlin! ") && sheet.includes(`skóre ${end.score} · životy `) && sheet.endsWith("\n" + link),
              `S hands the round's text and its watch link to navigator.share (${JSON.stringify(sheet)})`);
        check(!/\d{2,}\s*(b|pt)/.test(sheet.split("\n").slice(2, 5).join("")),
              "the marks tell nothing of the gifts, only the kicks to each house");
        await page.evaluate(`delete navigator.share; Object.defineProperty(navigator, "clipboard", { configurable: true,
            value: { writeText: (t) => { window.kobrlinCopied = t; return Promise.resolve(); } } })`);
        await page.key("s", "KeyS", 83, "s");
        await sleep(300);
        const copied = await page.evaluate("window.kobrlinCopied || ''");
        check(copied === sheet, "without navigator.share the same text goes to the clipboard");
        const shareShot = await page.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(path.join(work, "menu-shared.png"), Buffer.from(shareShot.data, "base64"));
        const kept = await page.evaluate("Module.kobrlinScores.table");
        check(kept.split("\t")[1] === String(end.score), `and the page holds the shared table as it now stands (${kept})`);
        // SCORE: the shared top ten beside the local one, the round's row in it.
        const cardPixel = (on = page) => on.evaluate(`(() => {
            const c = document.createElement("canvas"); c.width = 1; c.height = 1;
            const x = c.getContext("2d"); x.drawImage(document.getElementById("canvas"), 16, 428, 1, 1, 0, 0, 1, 1);
            return Array.from(x.getImageData(0, 0, 1, 1).data).join(",");
        })()`);
        const without = await cardPixel();
        await press(page, 180, 265);
        await sleep(500);
        const withCard = await cardPixel();
        check(without !== withCard, `the high-score panel has the shared top ten beside it (${without} -> ${withCard})`);
        const shot = await page.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(path.join(work, "menu-news.png"), Buffer.from(shot.data, "base64"));
        await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});

        // The link in a new tab: the round plays, verified, to the score the server stored;
        // then its gifts are offered as practice, which plays and is not sent.
        const watcher = await browser.newPage();
        for (const domain of ["Page", "Runtime"]) await watcher.send(`${domain}.enable`);
        await watcher.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: "cs-CZ,cs" });
        await watcher.navigate(link);
        await waitForState(watcher, (s) => s.running === 1, 30000, "the game to start");
        const watched = await waitForState(watcher, (s) => s.watching === 1, 20000, "the linked round to play")
            .catch(() => null);
        check(watched !== null, "the page opened at #round=ID plays that round");
        const watchShot = await watcher.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(path.join(work, "link-watching.png"), Buffer.from(watchShot.data, "base64"));
        let last = watched;
        for (let i = 0; i < 600 && last && last.watching === 1; i++) {
            await sleep(200);
            const now = await state(watcher);
            if (now.watching !== 1) break;
            last = now;
        }
        check(last && last.score === end.score, `the linked round ends with the server's score (${last && last.score})`);
        const offered = await waitForState(watcher, (s) => s.watching === 0 && s.practice === 1, 10000,
                                           "the practice offer").catch(() => null);
        check(offered !== null, "after it, its gifts are offered as practice");
        const offerShot = await watcher.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(path.join(work, "link-practice.png"), Buffer.from(offerShot.data, "base64"));
        await watcher.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "click to play")
            .catch(() => {});
        const w = await origin(watcher);
        await watcher.click(w.x + 320 * w.s, w.y + 240 * w.s);
        await sleep(500);
        const roundsBefore = (fs.readFileSync(path.join(work, "scores.log"), "utf8").match(/POST \/api\/v1\/rounds/g) || []).length;
        await press(watcher, 180, 180); // START
        const practised = await waitForState(watcher, (s) => s.gameover === 1, 60000, "the practice round's end");
        await watcher.key("Enter", "Enter", 13, "\r");
        await sleep(1500);
        const roundsAfter = (fs.readFileSync(path.join(work, "scores.log"), "utf8").match(/POST \/api\/v1\/rounds/g) || []).length;
        const stillOne = await getJson(port, "/api/v1/top?n=10");
        check(practised.practice === 0 && roundsAfter === roundsBefore && stillOne.length === 1,
              `the practice round played and was not sent (${roundsBefore} -> ${roundsAfter} rounds sent)`);
        await watcher.send("Target.closeTarget", { targetId: watcher.targetId }).catch(() => {});

        const plain = await serve(dist);
        try {
            const other = await browser.newPage();
            const entries = [];
            for (const domain of ["Page", "Runtime", "Log", "Network"]) await other.send(`${domain}.enable`);
            other.on("Log.entryAdded", (p) => entries.push(`${p.entry.level}: ${p.entry.text}`));
            other.on("Runtime.consoleAPICalled", (p) => entries.push(`console.${p.type}`));
            const asked = [];
            other.on("Network.requestWillBeSent", (p) => asked.push(p.request.url));
            await other.navigate(`http://127.0.0.1:${plain.address().port}/`);
            await waitForState(other, (t) => t.running === 1, 30000, "the game on a static host");
            await sleep(1500);
            const off = await other.evaluate("!Module.kobrlinScores");
            const pages = asked.filter((u) => new URL(u).pathname === "/").length;
            check(off && !asked.some((u) => u.includes("/api/")) && pages === 1 && entries.length === 0,
                  `on a static host the page has no shared table, asks for no api/, fetches its page once (${pages}) and its console is clean (${entries.join("; ")})`);
            // SCORE: the partner's logo stays, no card of a table that is not there over it.
            await other.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "click to play");
            const o = await origin(other);
            await other.click(o.x + 320 * o.s, o.y + 240 * o.s);
            await sleep(500);
            const logo = await cardPixel(other);
            await press(other, 180, 265);
            await sleep(500);
            const panel = await state(other);
            const still = await cardPixel(other);
            check(panel.screen === 2 && logo === still,
                  `on a static host the high-score panel leaves the partner's logo uncovered (screen ${panel.screen}; ${logo} -> ${still})`);
        } finally {
            plain.close();
        }
        const logText = fs.readFileSync(path.join(work, "scores.log"), "utf8");
        check(/POST \/api\/v1\/rounds 201/.test(logText) && !/ 4\d\d /.test(logText.replace(/GET \/\S* 404/g, "")),
              "the server took the round at once, refusing nothing");
    } finally {
        if (browser) await browser.close();
        server.kill();
    }
}

runChecks(main);
