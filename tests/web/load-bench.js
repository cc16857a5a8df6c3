// How long a phone waits for the page over a mobile link, beside the barest SDL2 page the same
// emscripten makes (tools/bench/sdl/BarePage.cpp), printed, never asserted (tools/bench/web-page.sh).
// Both from a host that compresses nothing (Python's http.server), on a phone (844x390, device pixel
// ratio 3, touch, the CPU slowed 4x), under Chromium's network emulation:
//   Slow 4G (1.6 Mbit/s, 150 ms), Fast 3G (1.44 Mbit/s, 562 ms), 9 Mbit/s (100 ms);
//   a first visit (a fresh profile), a repeat visit (the same browser) and an offline reload;
//   the time to a menu that takes a tap (the bare page: its picture on the canvas), the time the
//   round is playable with its sounds (the round's pack in) and the music's, the bytes on the wire
//   before the menu and after it, file by file and stage by stage (the code and the menu's pictures,
//   the round's files, the music).
//
//   node tests/web/load-bench.js DIST BARE-DIST WORKDIR [EARLIER-DIST]
// EARLIER-DIST: another build of the page, measured beside them (before and after a change).
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { servePlain } = require("./serve");

const [dist, bare, work, before] = process.argv.slice(2).map((p) => path.resolve(p));
const kRepeats = Number(process.env.KOBRLIN_BENCH_REPEATS || 2);
const kbit = (k) => (k * 1000) / 8; // bytes per second
const kProfiles = [
    { name: "Slow 4G", latency: 150, downloadThroughput: kbit(1600), uploadThroughput: kbit(750) },
    { name: "Fast 3G", latency: 562.5, downloadThroughput: kbit(1440), uploadThroughput: kbit(675) },
    { name: "9 Mbit/s", latency: 100, downloadThroughput: kbit(9000), uploadThroughput: kbit(9000) },
];

// When each page is ready, in ms after its navigation started.
const kGameReady = `(() => new Promise((resolve) => {
    (function look() {
        const start = document.getElementById("start");
        if (window.Module && Module.calledRun && start && !start.classList.contains("hidden") &&
            UTF8ToString(Module._kobrlin_state()).startsWith("running=1")) { resolve(performance.now()); return; }
        setTimeout(look, 10);
    })();
}))()`;
const kBareReady = `(() => new Promise((resolve) => {
    (function look() { if (window.kobrlinBareShown) resolve(window.kobrlinBareShown); else setTimeout(look, 10); })();
}))()`;

async function openPhone(browser) {
    const page = await browser.newPage();
    for (const d of ["Page", "Runtime", "Network"]) await page.send(`${d}.enable`);
    // The visit under way hears the network's events.
    page.visit = null;
    page.on("Network.requestWillBeSent", (p) => {
        const v = page.visit;
        if (!v) return;
        v.sent.set(p.requestId, p.request.url);
        if (v.origin === null && p.type === "Document") v.origin = p.timestamp;
    });
    page.on("Network.loadingFinished", (p) => {
        const v = page.visit, u = v && v.sent.get(p.requestId);
        if (u && u.startsWith("http") && v.origin !== null)
            v.files.set(u, { bytes: p.encodedDataLength, at: (p.timestamp - v.origin) * 1000 });
    });
    await page.send("Emulation.setDeviceMetricsOverride", { width: 844, height: 390, deviceScaleFactor: 3, mobile: true });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    return page;
}

// One visit: the ready time and every file's bytes and the moment it was in.
async function visit(page, url, ready, how) {
    const v = (page.visit = { files: new Map(), sent: new Map(), origin: null });
    let shown = null;
    try {
        const loaded = how === "reload" ? page.reload() : page.navigate(url);
        await Promise.race([loaded, sleep(90000)]);
        shown = await Promise.race([page.evaluate(ready), sleep(90000).then(() => null)]);
    } catch (e) {
        shown = null; // an offline page that never came
    }
    await sleep(how === "first" ? 15000 : 1500); // what travels after the menu (the music)
    // When the page had each stage in (its own clock: ms after the navigation started).
    const stages = await page.evaluate("JSON.stringify(window.kobrlinStages || {})").then(JSON.parse).catch(() => ({}));
    page.visit = null;
    return { shown, round: stages.round ?? null, files: v.files };
}

function median(values) {
    const v = values.filter((x) => x !== null).sort((a, b) => a - b);
    return v.length ? v[Math.floor((v.length - 1) / 2)] : null;
}

async function measure(kind, url, ready, profile, run) {
    const browser = await Browser.launch(path.join(work, `profile-${kind}-${profile.name.replace(/\W/g, "")}-${run}`));
    try {
        const page = await openPhone(browser);
        await page.send("Network.emulateNetworkConditions", { offline: false, ...profile });
        const first = await visit(page, url, ready, "first");
        const repeat = await visit(page, url, ready, "reload");
        await page.send("Network.emulateNetworkConditions", { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
        const offline = await visit(page, url, ready, "reload");
        return { first, repeat, offline };
    } finally {
        await browser.close();
    }
}

const s = (ms) => (ms === null ? "   —  " : `${(ms / 1000).toFixed(2).padStart(5)} s`);
const kb = (bytes) => `${(bytes / 1024).toFixed(0).padStart(5)} KiB`;

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const game = await servePlain(dist);
    const barePage = await servePlain(bare);
    const earlier = before ? await servePlain(before) : null;
    const urls = { game: `http://127.0.0.1:${game.port}/`, bare: `http://127.0.0.1:${barePage.port}/` };
    if (earlier) urls.earlier = `http://127.0.0.1:${earlier.port}/`;
    const kinds = Object.keys(urls);
    try {
        const rows = [];
        let perFile = null;
        for (const profile of kProfiles) {
            const results = {};
            for (const kind of kinds) results[kind] = [];
            for (let run = 0; run < kRepeats; run++)
                for (const kind of kinds)
                    results[kind].push(await measure(kind, urls[kind], kind === "bare" ? kBareReady : kGameReady, profile, run));
            const of = (kind, visitName) => median(results[kind].map((r) => r[visitName].shown));
            const g = results.game[0].first;
            const before = [...g.files.values()].filter((f) => g.shown !== null && f.at <= g.shown + 1);
            const bytesBefore = before.reduce((a, f) => a + f.bytes, 0);
            const music = [...g.files].find(([u]) => /music\.ogg(\.gz)?$/.test(u));
            const bareBytes = [...results.bare[0].first.files.values()].reduce((a, f) => a + f.bytes, 0);
            const visits = (kind) => ["first", "repeat", "offline"].map((v) => of(kind, v));
            const rounds = ["first", "repeat", "offline"].map((v) => median(results.game.map((r) => r[v].round)));
            rows.push({ profile: profile.name, game: visits("game"), bare: visits("bare"), bytesBefore, bareBytes, rounds,
                        music: music ? music[1].at : null, earlier: earlier ? visits("earlier") : null });
            if (!perFile) {
                perFile = { game: g, bare: results.bare[0].first };
                if (earlier) perFile.earlier = results.earlier[0].first;
            }
        }
        console.log(`phone (844x390, DPR 3, touch, CPU 4x slower), a host that compresses nothing; median of ${kRepeats}:`);
        console.log("profile    | menu takes a tap: first / repeat / offline | bare SDL page: first / repeat / offline | " +
                    "first/bare | before the menu | bare page | music in");
        for (const r of rows) {
            const ratio = r.game[0] !== null && r.bare[0] ? (r.game[0] / r.bare[0]).toFixed(2) : "—";
            console.log(`${r.profile.padEnd(10)} | ${s(r.game[0])} / ${s(r.game[1])} / ${s(r.game[2])}           | ` +
                        `${s(r.bare[0])} / ${s(r.bare[1])} / ${s(r.bare[2])}        | ${ratio.padStart(10)} | ` +
                        `${kb(r.bytesBefore)}       | ${kb(r.bareBytes)} | ${s(r.music)}`);
        }
        console.log("profile    | round playable with its sounds: first / repeat / offline | first/bare (target 2)");
        for (const r of rows) {
            const ratio = r.rounds[0] !== null && r.bare[0] ? (r.rounds[0] / r.bare[0]).toFixed(2) : "—";
            console.log(`${r.profile.padEnd(10)} | ${s(r.rounds[0])} / ${s(r.rounds[1])} / ${s(r.rounds[2])}                  | ${ratio.padStart(10)}`);
        }
        if (earlier) {
            console.log("the earlier build of the page: first / repeat / offline");
            for (const r of rows) console.log(`${r.profile.padEnd(10)} | ${r.earlier.map(s).join(" / ")}`);
        }
        for (const [kind, v] of Object.entries(perFile)) {
            const title = { game: "game's page", bare: "bare SDL page", earlier: "earlier build's page" }[kind];
            console.log(`files of the ${title} (${kProfiles[0].name}, first visit; ` +
                        `ready at ${s(v.shown)}):`);
            const stage = (f) => (v.shown === null ? "" : f.at <= v.shown + 1 ? "before the menu" : "after the menu");
            for (const [u, f] of [...v.files].sort((a, b) => a[1].at - b[1].at))
                console.log(`  ${kb(f.bytes)}  in at ${s(f.at)}  ${stage(f).padEnd(16)} ${new URL(u).pathname}`);
            const total = (pick) => [...v.files.values()].filter(pick).reduce((a, f) => a + f.bytes, 0);
            console.log(`  ${kb(total((f) => v.shown !== null && f.at <= v.shown + 1))}  before the menu, ` +
                        `${kb(total((f) => v.shown === null || f.at > v.shown + 1))} after it`);
            // By stage, as the page brings them: the menu's (the code, the fonts, the menu's pictures),
            // the round's pack, the music; what else the page asks for (icons, the worker) apart.
            const stageOf = (u) => /\/round-[a-z]+\.pack/.test(u) ? "round" : /\/music\.ogg/.test(u) ? "music"
                : /\/(index\.html)?$|\/kobrlin\.|\/menu-[a-z]+\.pack|\/index\.(js|wasm|data)$/.test(new URL(u).pathname) ? "menu" : "other";
            const byStage = {};
            for (const [u, f] of v.files) byStage[stageOf(u)] = (byStage[stageOf(u)] || 0) + f.bytes;
            console.log("  by stage: " + ["menu", "round", "music", "other"].filter((k) => byStage[k])
                .map((k) => `${k} ${kb(byStage[k]).trim()} (${(byStage[k] / 1000).toFixed(0)} kB)`).join(", "));
        }
    } finally {
        game.close();
        barePage.close();
        if (earlier) earlier.close();
    }
}

main().catch((e) => { console.error(e.stack || e); process.exit(1); });
