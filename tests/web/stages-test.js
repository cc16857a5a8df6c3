// The page brings the game's files in stages, in Debian's headless chromium, served from 127.0.0.1:
//   the code and the menu's pictures first (the menu takes a tap once they are in), then the round's
//   sprites, sounds and the other pictures, the music last, in that order; of the pictures only the
//   language's the game started in (a German browser fetches no Czech pack, nor any other's);
//   START tapped on a phone before the round's files are in waits, under a band that says what it
//   waits for and how far they are, and the round starts once they are in, every effect ready to
//   sound; the service worker keeps the language's packs, so that with the server gone a reload
//   brings the menu and a round.
//
//   node tests/web/stages-test.js DIST WORKDIR
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { check, runChecks } = require("./checks");
const { serve } = require("./serve");
const { state, waitForState, tap, tapMenu } = require("./touch");

const [dist, work] = process.argv.slice(2).map((p) => path.resolve(p));
const kPhone = { width: 844, height: 390 };
const kEffects = 11; // assets/CatalogueTables.h: kSoundTable
const kPack = /\/(menu|round)-([a-z]{2})\.pack(\.gz)?$/;
const kWaiting = { de: "Lade die Bilder und Klänge des Spiels…", cs: "Nahrávám obrázky a zvuky hry…" };

// A phone whose browser prefers `languages`; every request it makes, and the round's pack held
// back until release() when `holdRound`.
async function openPhone(browser, url, languages, holdRound) {
    const page = await browser.newPage();
    for (const domain of ["Page", "Runtime", "Log", "Network"]) await page.send(`${domain}.enable`);
    const entries = [];
    page.on("Runtime.exceptionThrown", (p) =>
        entries.push(`exception: ${p.exceptionDetails.exception?.description ?? p.exceptionDetails.text}`));
    page.on("Log.entryAdded", (p) => { if (p.entry.level === "error") entries.push(`${p.entry.level}: ${p.entry.text}`); });
    const requested = [];
    page.on("Network.requestWillBeSent", (p) => requested.push(p.request.url));
    const held = [];
    if (holdRound) {
        await page.send("Fetch.enable", { patterns: [{ urlPattern: "*round-*" }] });
        page.on("Fetch.requestPaused", (p) => held.push(p.requestId));
    }
    const userAgent = await page.evaluate("navigator.userAgent");
    await page.send("Emulation.setUserAgentOverride", { userAgent, acceptLanguage: languages });
    await page.send("Emulation.setDeviceMetricsOverride", { ...kPhone, deviceScaleFactor: 2, mobile: true });
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    await page.navigate(url);
    const release = async () => {
        for (const requestId of held.splice(0)) await page.send("Fetch.continueRequest", { requestId });
        await page.send("Fetch.disable").catch(() => {});
    };
    // The link drops: the held request fails.
    const drop = async () => {
        for (const requestId of held.splice(0)) await page.send("Fetch.failRequest", { requestId, errorReason: "InternetDisconnected" });
    };
    return { page, entries, requested, held, release, drop };
}

const packsOf = (requested) => [...new Set(requested.map((u) => (kPack.exec(u) || [])[0]).filter(Boolean))].sort();
const stages = (page) => page.evaluate("JSON.stringify(window.kobrlinStages || {})").then(JSON.parse);
const shown = (id) => `!document.getElementById("${id}").classList.contains("hidden")`;

async function shoot(page, file) {
    const shot = await page.send("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(work, file), Buffer.from(shot.data, "base64"));
}

function closeServer(server) {
    return new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
    });
}

// The stages in order, the language's packs only, in each of the game's languages.
async function inOrder(browser, url) {
    for (const [code, languages] of [["de", "de-DE,de"], ["cs", "cs-CZ,cs"], ["pl", "pl-PL,pl"], ["sk", "sk"], ["en", "ja,en-GB"]]) {
        const { page, entries, requested } = await openPhone(browser, url, languages, false);
        await waitForState(page, (s) => s.running === 1, 20000, `the ${code} game`);
        await page.waitFor("window.kobrlinStages && window.kobrlinStages.music", 20000, "the music").catch(() => {});
        const t = await stages(page);
        check(t.menu > 0 && t.round > t.menu && t.music > t.round,
              `${code}: the menu's files, then the round's, then the music (${JSON.stringify(t)})`);
        const packs = packsOf(requested).map((p) => p.replace(/\.gz$/, "")).join(" ");
        check(packs === `/menu-${code}.pack /round-${code}.pack`, `${code}: only the ${code} packs are fetched (${packs})`);
        const lang = await page.evaluate("document.documentElement.lang");
        check(lang === code, `${code}: the page speaks the game's language (${lang})`);
        check(entries.length === 0, `${code}: the console stays clean${entries.length ? ":\n  " + entries.join("\n  ") : ""}`);
        await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
    }
}

// START before the round's files are in: it waits, says so, then plays with every effect.
async function startWaits(browser) {
    // A host of its own: no service worker of an earlier visit answers for it.
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const { page, entries, held, release, drop } = await openPhone(browser, url, "de-DE,de", true);
    await waitForState(page, (s) => s.running === 1, 20000, "the German game");
    await page.waitFor(shown("start"), 20000, "tap to play");
    check(held.length === 1, `the round's pack is on its way (${held.length} held)`);
    await tap(page, kPhone.width / 2, kPhone.height / 2); // "tap to play"
    await sleep(300);
    await tapMenu(page, "Image13", 190, 185); // START
    const waiting = await waitForState(page, (s) => s.waiting === 1, 3000, "START to wait").catch(() => ({}));
    check(waiting.waiting === 1 && waiting.game === 0, `START waits for the round's files, no round yet (${JSON.stringify(waiting)})`);
    await sleep(200);
    const band = await page.evaluate(`(() => { const b = document.getElementById("waiting"), r = b.getBoundingClientRect();
        return { shown: ${shown("waiting")} && r.height > 0, text: document.getElementById("waitingText").textContent,
                 top: r.top, bottom: r.bottom }; })()`);
    check(band.shown && band.text === kWaiting.de, `a band over the menu says what it waits for (${JSON.stringify(band)})`);
    await shoot(page, "waiting-phone-de.png");
    await sleep(500);
    const still = await state(page);
    check(still.game === 0 && still.waiting === 1, "and it keeps waiting while the files are held back");

    // The link drops once: the page asks again, and the round still waits.
    await drop();
    for (let i = 0; i < 400 && held.length === 0; i++) await sleep(25);
    const again = held.length;
    const meanwhile = await state(page);
    check(again === 1 && meanwhile.waiting === 1 && meanwhile.game === 0,
          `a dropped link: the page asks for the round's files again while START still waits (${again} asked again)`);
    await release();
    const round = await waitForState(page, (s) => s.game === 1, 20000, "the round once its files are in").catch(() => ({}));
    check(round.game === 1 && round.waiting === 0, `once they are in the round starts by itself (${JSON.stringify(round)})`);
    check(round.effectsReady === kEffects, `with every effect ready to sound (${round.effectsReady} of ${kEffects})`);
    check(!(await page.evaluate(shown("waiting"))), "and the band is gone");
    const own = entries.filter((e) => !/ERR_INTERNET_DISCONNECTED/.test(e)); // the dropped link's own line
    check(own.length === 0, `the console stays clean${own.length ? ":\n  " + own.join("\n  ") : ""}`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
    await closeServer(server);
}

// The language's packs in the worker's cache; with the server gone a reload plays.
async function offline(browser) {
    const root = path.join(work, "site");
    fs.rmSync(root, { recursive: true, force: true });
    fs.cpSync(dist, root, { recursive: true });
    const server = await serve(root);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const { page, entries } = await openPhone(browser, url, "de-DE,de", false);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    const kept = await page.waitFor(`caches.keys().then(async (names) => {
        for (const n of names) {
            const keys = (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname);
            if (keys.includes("/menu-de.pack.gz") && keys.includes("/round-de.pack.gz")) return keys.filter((k) => /pack/.test(k)).join(" ");
        }
        return false;
    })`, 20000, "the packs in the cache").catch(() => "");
    check(kept === "/menu-de.pack.gz /round-de.pack.gz", `the service worker keeps the language's packs, no other's (${kept})`);

    await closeServer(server);
    await page.reload();
    const again = await waitForState(page, (s) => s.running === 1, 20000, "the game with no server").catch(() => ({}));
    await page.waitFor("window.kobrlinStages && window.kobrlinStages.round", 20000, "the round's files").catch(() => {});
    const t = await stages(page);
    check(again.running === 1 && t.round > t.menu, `with the server gone a reload brings the menu and the round's files (${JSON.stringify(t)})`);
    await page.waitFor(shown("start"), 20000, "tap to play").catch(() => {});
    await tap(page, kPhone.width / 2, kPhone.height / 2);
    await sleep(300);
    await tapMenu(page, "Image13", 190, 185);
    const round = await waitForState(page, (s) => s.game === 1, 5000, "an offline round").catch(() => ({}));
    check(round.game === 1 && round.effectsReady === kEffects, `and a round plays offline with every effect (${round.effectsReady})`);
    const own = entries.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to fetch|net::/.test(e));
    check(own.length === 0, `the console stays clean${own.length ? ":\n  " + own.join("\n  ") : ""}`);
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch(path.join(work, "profile"));
    try {
        await inOrder(browser, url);
        await startWaits(browser);
        await offline(browser);
    } finally {
        await browser.close();
        server.close();
    }
}

runChecks(main);
