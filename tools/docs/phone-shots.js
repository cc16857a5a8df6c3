// The page on a phone for docs/web.md (tools/docs/screenshots.sh): headless chromium with touch
// emulated, served from 127.0.0.1; in Czech and English, held wide a moment into a round (the touch
// buttons showing) and held upright (the turn-your-phone card).
//
//   node tools/docs/phone-shots.js DIST WORKDIR OUTDIR
//   writes OUTDIR/phone-wide-cs.png, -en.png, phone-upright-cs.png, -en.png
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("../../tests/web/cdp");
const { serve } = require("../../tests/web/serve");
const { tap, tapGame, waitForState } = require("../../tests/web/touch");

const [dist, work, out] = process.argv.slice(2).map((p) => path.resolve(p));

async function device(page, width, height) {
    await page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile: true });
    await sleep(300);
}

async function shoot(page, file) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(out, file), Buffer.from(shot.data, "base64"));
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(out, { recursive: true });
    const server = await serve(dist);
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        for (const [lang, languages] of [["cs", "cs-CZ,cs"], ["en", "en-GB,en"]]) {
            const page = await browser.newPage();
            for (const d of ["Page", "Runtime"]) await page.send(`${d}.enable`);
            const userAgent = await page.evaluate("navigator.userAgent");
            await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
            await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
            await device(page, 390, 844);
            await page.navigate(`http://127.0.0.1:${server.address().port}/?seed=3`);
            await waitForState(page, (s) => s.running === 1, 20000, "the game");
            await sleep(300);
            await shoot(page, `phone-upright-${lang}.png`);
            await device(page, 844, 390);
            await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000);
            await tap(page, 422, 195);
            await sleep(300);
            await tapGame(page, 190, 185);
            await waitForState(page, (s) => s.game === 1, 3000, "the round");
            await sleep(1800);
            await tapGame(page, 420, 200); // a turn: the buttons show, Santa faces the young man's house
            await sleep(400);
            await shoot(page, `phone-wide-${lang}.png`);
            await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
        }
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
