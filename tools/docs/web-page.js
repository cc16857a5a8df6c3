// The browser build's page as a player sees it a moment into a round, for docs/web.md
// (tools/docs/screenshots.sh): headless chromium, Czech, served from 127.0.0.1.
//
//   node tools/docs/web-page.js DIST WORKDIR OUT.png
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("../../tests/web/cdp");
const { serve } = require("../../tests/web/serve");

const [dist, work, out] = process.argv.slice(2).map((p) => path.resolve(p));

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    const server = await serve(dist);
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        const page = await browser.newPage();
        await page.send("Page.enable");
        const userAgent = await page.evaluate("navigator.userAgent");
        await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: "cs-CZ,cs" });
        await page.navigate(`http://127.0.0.1:${server.address().port}/`);
        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 30000, "click to play");
        const o = await page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                               return { x: r.left, y: r.top, s: r.width / 640 }; })()`);
        const at = (x, y) => [o.x + x * o.s, o.y + y * o.s];
        await page.click(...at(320, 240));
        // START: its picture, then the twin the hover shows (again while a busy machine misses it).
        const inRound = `UTF8ToString(Module._kobrlin_state()).includes("game=1")`;
        for (let tries = 0; tries < 5 && !(await page.evaluate(inRound)); tries++) {
            await page.mouse("mouseMoved", ...at(180, 180));
            await sleep(300);
            await page.mouse("mouseMoved", ...at(182, 182));
            await sleep(300);
            await page.click(...at(182, 182));
            await page.waitFor(inRound, 3000).catch(() => {});
        }
        await page.waitFor(inRound, 1000, "the round");
        // The pointer off the buttons, where no hint covers the playfield.
        await page.mouse("mouseMoved", ...at(284, 300));
        await sleep(2500);
        const shot = await page.send("Page.captureScreenshot", { format: "png" });
        fs.writeFileSync(out, Buffer.from(shot.data, "base64"));
    } finally {
        await browser.close();
        server.close();
    }
}

main().catch((e) => {
    console.error(`web-page.js: ${e.stack || e}`);
    process.exit(1);
});
