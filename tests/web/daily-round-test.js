// The day's round on a phone-sized page with touch, served by kobrlin-scores --web on 127.0.0.1,
// in Debian's headless chromium: a tap on the button beside START plays the day's gifts from the
// day's token; the round is on the day's board, and the menu then says the ranked try is used; the
// next day's round, tapped again, is practice that never reaches the server. The high-score
// panel's card turns to the day's board with a tap on its caption.
//
//   node tests/web/daily-round-test.js DIST SCORES WORKDIR
"use strict";
const { spawn } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { state, waitForState, tap, tapGame, tapMenu } = require("./touch");

const [dist, scores, work] = process.argv.slice(2).map((p) => path.resolve(p));
const kPhone = { width: 844, height: 390 };

async function shoot(page, file) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(work, file), Buffer.from(shot.data, "base64"));
}

// The menu's two lines as the page shows them: a few of their pixels, to tell a change.
async function linesPixels(page) {
    return page.evaluate(`(() => {
        const c = document.createElement("canvas"); c.width = 276; c.height = 30;
        const x = c.getContext("2d"); x.drawImage(document.getElementById("canvas"), 8, 134, 276, 30, 0, 0, 276, 30);
        return Array.from(x.getImageData(0, 0, 276, 30).data).join(",");
    })()`);
}

async function dailyRound(page) {
    await tapMenu(page, "Image29", 77, 187); // the day's round, beside START (on the page's column where it stands)
    await waitForState(page, (s) => s.game === 1 && s.gameover === 0, 5000, "the day's round to start");
    const end = await waitForState(page, (s) => s.gameover === 1, 60000, "the round's end");
    await page.key("Enter", "Enter", 13, "\r"); // OK
    await waitForState(page, (s) => s.gameover === 0 && s.screen === 0, 5000, "the menu");
    return end;
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const portFile = path.join(work, "port.txt");
    const logFile = path.join(work, "scores.log");
    const log = fs.openSync(logFile, "w");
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
        await page.send("Emulation.setDeviceMetricsOverride", { ...kPhone, deviceScaleFactor: 2, mobile: true });
        await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        await page.navigate(`http://127.0.0.1:${port}/`);
        await waitForState(page, (s) => s.running === 1, 30000, "the game to start");
        const token = await page.waitFor(`Module.kobrlinScores && Module.kobrlinScores.on && !!Module.kobrlinScores.daily`,
                                         10000, "the day's token").catch(() => false);
        check(token, "the page served by kobrlin-scores fetches the day's token ahead");
        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "tap to play");
        await tap(page, kPhone.width / 2, kPhone.height / 2);
        await sleep(500);
        const free = await linesPixels(page);
        await shoot(page, "menu.png");

        const first = await dailyRound(page);
        check(true, `the day's round by touch ended with ${first.score} points`);
        let board = null;
        for (let i = 0; i < 50 && !(board && board.rounds.length); i++) {
            board = await (await fetch(`http://127.0.0.1:${port}/api/v1/daily`)).json();
            if (!board.rounds.length) await sleep(100);
        }
        check(board.rounds.length === 1 && board.rounds[0].score === first.score,
              `the round is on the day's board with the score the page showed (${JSON.stringify(board)})`);
        await sleep(300);
        const used = await linesPixels(page);
        check(used !== free, "the menu's lines say the ranked try is used");
        await shoot(page, "used.png");

        await dailyRound(page);
        await sleep(1500);
        const sent = (fs.readFileSync(logFile, "utf8").match(/POST \/api\/v1\/rounds/g) || []).length;
        check(sent === 1, `the practice round stayed on the page: ${sent} round(s) reached the server`);

        // SCORE, then a tap on the card's caption: the day's board.
        await tapMenu(page, "Image16", 190, 265);
        await sleep(500);
        await tapGame(page, 170, 392);
        await sleep(500);
        await shoot(page, "board.png");
        const panel = await state(page);
        check(panel.screen === 2, `the high-score panel stays open under the card's page (screen ${panel.screen})`);
    } finally {
        if (browser) await browser.close();
        server.kill();
    }
}

runChecks(main);
