// Figures for the browser build, printed, never asserted (tools/bench/web-page.sh):
//   - navigation to the menu on screen, first visit and reload, from 127.0.0.1;
//   - bytes transferred for everything the page loads, from a host that compresses nothing
//     (Python's http.server) and from one that gzips what it sends;
//   - main-thread CPU while a round plays, beside a page that only puts a 640x480 picture on a
//     canvas every frame, each in a browser of its own over the same seconds (so that whatever
//     else loads the machine weighs on both), with the frames each drew: the CPU time the
//     renderers' main threads used (from /proc), and the time their tasks took (which a loaded
//     machine stretches);
//   - a phone-sized page (844x390, touch) with the CPU slowed four times: a whole round played by
//     touch, the pace of its 121 clock ticks against 1.1 s each and the frames per second the page
//     drew meanwhile (on average and in its slowest second).
//
//   node tests/web/bench.js DIST WORKDIR
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { serve, servePlain } = require("./serve");
const { waitForState, tap, tapGame, playByTouch } = require("./touch");

const [dist, work] = process.argv.slice(2).map((p) => path.resolve(p));
const kSeconds = 8;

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

const kCountFrames = "window.kobrlinFrames = 0; (function count() { kobrlinFrames++; requestAnimationFrame(count); })();";

// Each page's share of a core over the same seconds, and its frames per second.
// CPU milliseconds each renderer's threads have used, by thread name; "main" is the main thread.
async function rendererCpu(browser) {
    const { processInfo } = await browser.send("SystemInfo.getProcessInfo");
    const renderers = {};
    for (const p of processInfo.filter((p) => p.type === "renderer")) {
        const threads = {};
        try {
            for (const tid of fs.readdirSync(`/proc/${p.id}/task`)) {
                const stat = fs.readFileSync(`/proc/${p.id}/task/${tid}/stat`, "utf8");
                const name = Number(tid) === p.id ? "main" : stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
                const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
                threads[name] = (threads[name] || 0) + (Number(fields[11]) + Number(fields[12])) * 10; // USER_HZ 100
            }
        } catch (e) {
            // gone meanwhile
        }
        renderers[p.id] = threads;
    }
    return renderers;
}

// The main thread's CPU milliseconds of the renderer that drew the frames (the busiest compositor:
// a browser keeps other renderers about).
function pageMainCpuMs(before, after) {
    let best = null;
    for (const [pid, threads] of Object.entries(after)) {
        const was = before[pid] || {};
        const compositor = (threads.Compositor || 0) - (was.Compositor || 0);
        if (!best || compositor > best.compositor) best = { compositor, main: (threads.main || 0) - (was.main || 0) };
    }
    return best ? best.main : 0;
}

async function cpuShares(pages, seconds) {
    const look = (p) => Promise.all([busyMs(p), p.evaluate("kobrlinFrames"), rendererCpu(p.browser)]);
    const t0 = Date.now();
    const before = await Promise.all(pages.map(look));
    await sleep(seconds * 1000);
    const after = await Promise.all(pages.map(look));
    const ms = Date.now() - t0;
    return pages.map((p, i) => ({ share: (after[i][0] - before[i][0]) / ms, fps: ((after[i][1] - before[i][1]) * 1000) / ms,
                                  cpu: pageMainCpuMs(before[i][2], after[i][2]) / ms }));
}

// The round's clock and frames as the page sees them, from START to the game-over dialog.
const kRoundWatch = `
    window.kobrlinRound = { frames: [], ticks: 0, start: 0, end: 0 };
    (function look(now) {
        const r = window.kobrlinRound;
        const line = UTF8ToString(Module._kobrlin_state());
        const game = / game=1/.test(line), over = / gameover=1/.test(line);
        const timeLeft = Number(/ timeLeft=(-?\\d+)/.exec(line)[1]);
        if (game && !r.start) { r.start = now; r.timeLeft = timeLeft; }
        if (r.start && !r.end) {
            r.frames.push(now);
            if (timeLeft < r.timeLeft) {
                r.ticks += r.timeLeft - timeLeft;
                r.timeLeft = timeLeft;
                if (!r.firstTick) r.firstTick = now;
                r.lastTick = now;
            }
            if (over) r.end = now;
        }
        if (!r.end) requestAnimationFrame(look);
    })(performance.now());`;

async function phoneRound(url, work) {
    const browser = await Browser.launch(path.join(work, "profile-phone"));
    try {
        const page = await browser.newPage();
        for (const d of ["Page", "Runtime"]) await page.send(`${d}.enable`);
        await page.send("Emulation.setDeviceMetricsOverride", { width: 844, height: 390, deviceScaleFactor: 3, mobile: true });
        await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
        await page.navigate(url + "?seed=1");
        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 30000);
        await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
        await tap(page, 422, 195);
        await sleep(500);
        await page.evaluate(kRoundWatch);
        await tapGame(page, 190, 185);
        await waitForState(page, (s) => s.game === 1, 5000, "the round");
        const { end } = await playByTouch(page, () => false, 200000, 40);
        const r = await page.waitFor("window.kobrlinRound.end && window.kobrlinRound", 5000);
        const seconds = (r.end - r.start) / 1000;
        let slowest = Infinity;
        for (let i = 0, j = 0; i < r.frames.length; i++) {
            while (j < r.frames.length && r.frames[j] < r.frames[i] + 1000) j++;
            if (r.frames[i] + 1000 <= r.end) slowest = Math.min(slowest, j - i);
        }
        console.log(`phone-sized page (844x390, touch), CPU slowed 4x, a whole round by touch:`);
        // The round's clock runs from the window's creation: its first tick comes up to 1.1 s after START.
        const paced = (r.lastTick - r.firstTick) / 1000, expected = (r.ticks - 1) * 1.1;
        console.log(`  ${r.ticks} clock ticks (121 in a round), the first to the last in ${paced.toFixed(2)} s ` +
                    `(${r.ticks - 1} of 1.1 s: ${expected.toFixed(2)} s; ${(((paced - expected) / expected) * 100).toFixed(2)} %); ` +
                    `START to the game-over dialog ${seconds.toFixed(2)} s; score ${end.score}, lives ${end.lives}`);
        console.log(`  ${(r.frames.length / seconds).toFixed(1)} frames/s on average, ${slowest} in the slowest second (at least 50)`);
        await page.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    } finally {
        await browser.close();
    }
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.copyFileSync(path.join(__dirname, "baseline.html"), path.join(dist, "bench-baseline.html"));
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    let baselineBrowser;
    try {
        // Bytes as the network carried them, per address, while the page loads to its menu.
        const transferred = async (page, pageUrl, title) => {
            const transfers = new Map();
            const urls = new Map();
            page.on("Network.requestWillBeSent", (p) => urls.set(p.requestId, p.request.url));
            page.on("Network.loadingFinished", (p) => {
                if (urls.get(p.requestId).startsWith("http")) transfers.set(urls.get(p.requestId), p.encodedDataLength);
            });
            await page.navigate(pageUrl);
            const shown = await page.evaluate("window.kobrlinMenuShown");
            let total = 0;
            console.log(`transferred (${title}):`);
            for (const [u, bytes] of transfers) {
                total += bytes;
                console.log(`  ${(bytes / 1024).toFixed(0).padStart(6)} KiB  ${u.replace(pageUrl, "/")}`);
            }
            console.log(`  ${(total / 1e6).toFixed(3).padStart(6)} MB   in all, ${(total / 1024 / 1024).toFixed(3)} MiB (limit 3 MB)`);
            return shown;
        };
        const plainHost = await servePlain(dist);
        try {
            const plainPage = await browser.newPage();
            for (const d of ["Page", "Runtime", "Network"]) await plainPage.send(`${d}.enable`);
            await plainPage.send("Network.setCacheDisabled", { cacheDisabled: true });
            await plainPage.send("Page.addScriptToEvaluateOnNewDocument", { source: kMenuWatch });
            await transferred(plainPage, `http://127.0.0.1:${plainHost.port}/`, "a host that compresses nothing");
            await plainPage.send("Target.closeTarget", { targetId: plainPage.targetId }).catch(() => {});
        } finally {
            plainHost.close();
        }

        const page = await browser.newPage();
        for (const d of ["Page", "Runtime", "Network", "Performance"]) await page.send(`${d}.enable`);
        await page.send("Network.setCacheDisabled", { cacheDisabled: false });
        await page.send("Page.addScriptToEvaluateOnNewDocument", { source: kMenuWatch });
        const first = await transferred(page, url, "a host that gzips what it sends");
        await page.navigate(url);
        const again = await page.evaluate("window.kobrlinMenuShown");
        console.log(`menu on screen after navigation: ${first.toFixed(0)} ms first visit, ${again.toFixed(0)} ms reload (limit 1500 ms)`);

        // The yardstick in a window of its own, then a round: click to play, START, and let the
        // gifts fall (three misses end it after about ten seconds).
        baselineBrowser = await Browser.launch(path.join(work, "profile-baseline"));
        const baselinePage = await baselineBrowser.newPage();
        for (const d of ["Page", "Runtime", "Performance"]) await baselinePage.send(`${d}.enable`);
        await baselinePage.navigate(url + "bench-baseline.html");
        await baselinePage.evaluate(kCountFrames);
        await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000);
        await page.click(400, 300);
        const r = await page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return { x: r.left, y: r.top }; })()`);
        await page.mouse("mouseMoved", r.x + 180, r.y + 180);
        await sleep(150);
        await page.click(r.x + 182, r.y + 182);
        await page.waitFor(`UTF8ToString(Module._kobrlin_state()).includes("game=1")`, 3000);
        await page.evaluate(kCountFrames);
        const [game, baseline] = await cpuShares([page, baselinePage], kSeconds);
        const stillPlaying = await page.evaluate(`UTF8ToString(Module._kobrlin_state()).includes("gameover=0")`);
        const pc = (x) => `${(x * 100).toFixed(1)} %`;
        console.log(`main thread over the same ${kSeconds} s${stillPlaying ? "" : " (the round ended meanwhile)"}: ` +
                    `round ${game.fps.toFixed(0)} frames/s, 640x480 canvas page ${baseline.fps.toFixed(0)} frames/s`);
        console.log(`  CPU time:  round ${pc(game.cpu)}, canvas page ${pc(baseline.cpu)}, ratio ${(game.cpu / baseline.cpu).toFixed(2)} (limit 1.5)`);
        console.log(`  task time: round ${pc(game.share)}, canvas page ${pc(baseline.share)}, ratio ${(game.share / baseline.share).toFixed(2)}`);
        if (process.env.KOBRLIN_BENCH_PHONE !== "0") await phoneRound(url, work);
    } finally {
        if (baselineBrowser) await baselineBrowser.close();
        await browser.close();
        server.close();
        fs.rmSync(path.join(dist, "bench-baseline.html"), { force: true });
    }
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
