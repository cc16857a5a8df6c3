// Figures for the browser build, printed, never asserted (tools/bench/web-page.sh):
//   - navigation to the menu on screen, first visit and reload, from 127.0.0.1;
//   - bytes transferred (gzip, as a web host sends them) for everything the page loads;
//   - main-thread CPU while a round plays, beside a page that only puts a 640x480 picture on a
//     canvas every frame, in the same browser run.
//
//   node tests/web/bench.js DIST WORKDIR
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { serve } = require("./serve");

const [dist, work] = process.argv.slice(2).map((p) => path.resolve(p));
const kSeconds = 10;

// Resolves with the time (ms after navigation start) of the first frame that shows the menu.
const kMenuWatch = `
    window.kobrlinMenuShown = new Promise((resolve) => {
        function look() {
            const c = document.getElementById("canvas");
            if (window.Module && Module.calledRun && UTF8ToString(Module._kobrlin_state()).startsWith("running=1")) {
                const p = c.getContext("2d").getImageData(200, 400, 1, 1).data;
                if (p[0] + p[1] + p[2] > 0) { resolve(performance.now()); return; }
            }
            requestAnimationFrame(look);
        }
        requestAnimationFrame(look);
    });`;

async function busyMs(page) {
    const { metrics } = await page.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value * 1000;
}

async function cpuShare(page, seconds) {
    const t0 = Date.now(), b0 = await busyMs(page);
    await sleep(seconds * 1000);
    const b1 = await busyMs(page), t1 = Date.now();
    return (b1 - b0) / (t1 - t0);
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.copyFileSync(path.join(__dirname, "baseline.html"), path.join(dist, "bench-baseline.html"));
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        const page = await browser.newPage();
        for (const d of ["Page", "Runtime", "Network", "Performance"]) await page.send(`${d}.enable`);
        await page.send("Network.setCacheDisabled", { cacheDisabled: false });
        await page.send("Page.addScriptToEvaluateOnNewDocument", { source: kMenuWatch });
        const transfers = new Map();
        const urls = new Map();
        page.on("Network.requestWillBeSent", (p) => urls.set(p.requestId, p.request.url));
        page.on("Network.loadingFinished", (p) => transfers.set(urls.get(p.requestId), p.encodedDataLength));

        await page.navigate(url);
        const first = await page.evaluate("window.kobrlinMenuShown");
        let total = 0;
        console.log("transferred (gzip):");
        for (const [u, bytes] of transfers) {
            total += bytes;
            console.log(`  ${(bytes / 1024).toFixed(0).padStart(6)} KiB  ${u.replace(url, "/")}`);
        }
        console.log(`  ${(total / 1024 / 1024).toFixed(2).padStart(6)} MiB  in all (limit 3 MB)`);
        await page.navigate(url);
        const again = await page.evaluate("window.kobrlinMenuShown");
        console.log(`menu on screen after navigation: ${first.toFixed(0)} ms first visit, ${again.toFixed(0)} ms reload (limit 1500 ms)`);

        // A round: click to play, START, and let the gifts fall.
        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000);
        await page.click(400, 300);
        const r = await page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return { x: r.left, y: r.top }; })()`);
        await page.mouse("mouseMoved", r.x + 180, r.y + 180);
        await sleep(150);
        await page.click(r.x + 182, r.y + 182);
        await page.waitFor(`UTF8ToString(Module._kobrlin_state()).includes("game=1")`, 3000);
        const game = await cpuShare(page, kSeconds);
        const stillPlaying = await page.evaluate(`UTF8ToString(Module._kobrlin_state()).includes("gameover=0")`);

        await page.navigate(url + "bench-baseline.html");
        await sleep(500);
        const baseline = await cpuShare(page, kSeconds);
        console.log(`main-thread CPU over ${kSeconds} s: round ${(game * 100).toFixed(1)} %` +
                    `${stillPlaying ? "" : " (the round ended meanwhile)"}, 640x480 canvas page ${(baseline * 100).toFixed(1)} %,` +
                    ` ratio ${(game / baseline).toFixed(2)} (limit 1.5)`);
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(path.join(dist, "bench-baseline.html"), { force: true });
    }
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
