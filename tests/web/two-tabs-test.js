// The page open twice on one store (two windows of headless chromium, each in front): whatever
// order their rounds end and their dialogs are closed in, the store keeps every round in the top
// ten and the higher record; a tab closed right after its round, with no input, has stored it; a
// full store is said naming the file it refused.
//
//   node tests/web/two-tabs-test.js DIST WORKDIR
"use strict";
const fs = require("fs");
const path = require("path");
const { Browser, sleep } = require("./cdp");
const { state, waitForState } = require("./game-state");
const { serve } = require("./serve");

const [dist, work] = process.argv.slice(2).map((p) => path.resolve(p));

let failures = 0;
function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures++;
}

async function origin(page) {
    return page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                   return { x: r.left, y: r.top, s: r.width / 640 }; })()`);
}

// A button: hover it, then click where the hover shows it, as a player does.
async function press(page, x, y) {
    const o = await origin(page);
    const at = (dx) => [o.x + (x + dx + 0.5) * o.s, o.y + (y + dx + 0.5) * o.s];
    await page.mouse("mouseMoved", ...at(0));
    await sleep(120);
    await page.mouse("mouseMoved", ...at(2));
    await sleep(120);
    await page.mouse("mousePressed", ...at(2));
    await page.mouse("mouseReleased", ...at(2));
}

async function openTab(browser, url) {
    const page = await browser.newPage({ newWindow: true });
    for (const domain of ["Page", "Runtime"]) await page.send(`${domain}.enable`);
    await page.navigate(url);
    await waitForState(page, (s) => s.running === 1, 20000, "the game");
    await page.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "click to play");
    const o = await origin(page);
    await page.click(o.x + 320 * o.s, o.y + 240 * o.s);
    await page.waitFor(`document.getElementById("start").classList.contains("hidden")`, 2000, "the overlay to go");
    return page;
}

async function closeTab(page) {
    await page.send("Target.closeTarget", { targetId: page.targetId }).catch(() => {});
}

// Turns Santa one key at a time until he stands in `pose` (a locked stance ignores keys).
async function turnTo(page, pose) {
    for (let tries = 0; tries < 16; tries++) {
        const s = await state(page);
        if (s.pose === pose || !s.game) return;
        if (s.inputLocked) { await sleep(15); continue; }
        const d = (((pose - s.pose) % 8) + 8) % 8;
        if (d > 4) await page.key("ArrowLeft", "ArrowLeft", 37);
        else await page.key("ArrowRight", "ArrowRight", 39);
        await sleep(10);
    }
}

const kPoseFor = { awardLeft: 3, awardRight: 7, awardUp: 5 };

// START, then, when `kicks`, kicks gifts until the score is above zero; then lets three fall.
async function playRound(page, kicks) {
    await press(page, 180, 180);
    let s = await waitForState(page, (t) => t.game === 1, 3000, "the game screen");
    const until = Date.now() + 120000;
    while (!s.gameover) {
        if (Date.now() > until) throw new Error(`the round did not end (${JSON.stringify(s)})`);
        if (kicks && s.score <= 0 && !s.flying && !s.drawing && s.giftY < 191) {
            const best = ["awardLeft", "awardRight", "awardUp"].reduce((a, b) => (s[b] > s[a] ? b : a));
            if (s[best] > 0) await turnTo(page, kPoseFor[best]);
        } else if ((!kicks || s.score > 0) && s.pose !== 2 && !s.inputLocked && !s.flying) {
            await turnTo(page, 2); // kicks nothing: three misses end the round
        }
        await sleep(15);
        s = await state(page);
    }
    return s;
}

// An entry of the store as latin1 text, "" when there is none.
async function stored(page, name) {
    return page.evaluate(`new Promise((resolve) => {
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/${name}");
            get.onsuccess = () => {
                open.result.close();
                const e = get.result;
                if (!e || !ArrayBuffer.isView(e.contents)) return resolve("");
                resolve(Array.from(new Uint8Array(e.contents.buffer, e.contents.byteOffset, e.contents.byteLength),
                                   (b) => String.fromCharCode(b)).join(""));
            };
            get.onerror = () => resolve("");
        };
        open.onerror = () => resolve("");
    })`);
}

function roundsIn(topTen) {
    const m = /^rounds (\d+)$/m.exec(topTen);
    return m ? Number(m[1]) : 0;
}

// The store as a fresh player's with `record`: no kept rounds.
async function resetStore(page, record) {
    const bytes = [...Buffer.from(record, "latin1")].join(",");
    await page.evaluate(`new Promise((resolve, reject) => {
        const open = indexedDB.open("/persist");
        open.onsuccess = () => {
            const tx = open.result.transaction("FILE_DATA", "readwrite");
            const store = tx.objectStore("FILE_DATA");
            for (const name of ["top-ten.dat", "best-round.replay", "last-round.replay"]) store.delete("/persist/" + name);
            store.put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array([${bytes}]) }, "/persist/data.dat");
            tx.oncomplete = () => { open.result.close(); resolve(true); };
            tx.onerror = () => reject(new Error("reset failed"));
        };
        open.onerror = () => reject(new Error("open failed"));
    })`);
}

// Waits up to five seconds for the stored top ten to hold `count` rounds.
async function waitForRounds(page, count) {
    const until = Date.now() + 5000;
    for (;;) {
        const n = roundsIn(await stored(page, "top-ten.dat"));
        if (n >= count || Date.now() > until) return n;
        await sleep(100);
    }
}

async function twoTabs(browser, url, record) {
    const setup = await openTab(browser, url);
    await resetStore(setup, record);
    await closeTab(setup);
    return Promise.all([openTab(browser, url), openTab(browser, url)]);
}

async function main() {
    fs.rmSync(work, { recursive: true, force: true });
    fs.mkdirSync(work, { recursive: true });
    const server = await serve(dist);
    const url = `http://127.0.0.1:${server.address().port}/?seed=5`;
    const browser = await Browser.launch(path.join(work, "profile"));
    const kHigh = "99999\r\nSanta\r\n"; // no round reaches it: each enters the top ten as it ends
    try {
        // Rounds ending together, with no input at their ends.
        let [a, b] = await twoTabs(browser, url, kHigh);
        await Promise.all([playRound(a, false), playRound(b, false)]);
        check((await waitForRounds(a, 2)) === 2, "two rounds ending together are both in the stored top ten");
        // One ending first, then the other (each dialog left with OK).
        await Promise.all([press(a, 436, 286), press(b, 436, 286)]);
        await playRound(a, false);
        await press(a, 436, 286);
        await playRound(b, false);
        check((await waitForRounds(b, 4)) === 4, "a round ending after another tab's is stored beside it");
        for (const p of [a, b]) await closeTab(p);

        // Both rounds reach the record: OK at the same time keeps both rounds and the higher record.
        [a, b] = await twoTabs(browser, url, "-5\r\nOld\r\n");
        const [endA, endB] = await Promise.all([playRound(a, true), playRound(b, false)]);
        check(endA.score > endB.score && endB.bestScore === -5, `both rounds reach the record (${endA.score}, ${endB.score})`);
        await Promise.all([press(a, 436, 286), press(b, 436, 286)]);
        check((await waitForRounds(a, 2)) === 2, "OK in two tabs at once keeps both rounds");
        await sleep(500);
        let record = await stored(a, "data.dat");
        check(record.startsWith(`${endA.score}\r\n`), `and the higher record (${JSON.stringify(record)})`);
        for (const p of [a, b]) await closeTab(p);

        // The higher record saved first: the lower dialog's OK does not replace it.
        [a, b] = await twoTabs(browser, url, "-5\r\nOld\r\n");
        const [highA, lowB] = await Promise.all([playRound(a, true), playRound(b, false)]);
        await press(a, 436, 286);
        await sleep(1000);
        await press(b, 436, 286);
        check((await waitForRounds(b, 2)) === 2, "both dialogs' rounds are in the stored top ten");
        await sleep(500);
        record = await stored(b, "data.dat");
        check(record.startsWith(`${highA.score}\r\n`),
              `the lower record (${lowB.score}) saved second leaves the higher (${JSON.stringify(record)})`);
        for (const p of [a, b]) await closeTab(p);

        // A tab closed the moment its round ended, no key or click after it.
        const setup = await openTab(browser, url);
        await resetStore(setup, kHigh);
        await closeTab(setup);
        const c = await openTab(browser, url);
        await playRound(c, false);
        await closeTab(c);
        const d = await openTab(browser, url);
        check(roundsIn(await stored(d, "top-ten.dat")) === 1, "a tab closed right after its round has stored it");
        await closeTab(d);

        // The store full: the box names the kept round that was not stored, and says why.
        const e = await openTab(browser, url);
        await resetStore(e, kHigh);
        await e.reload();
        await waitForState(e, (s) => s.running === 1, 20000, "the game again");
        await e.waitFor(`!document.getElementById("start").classList.contains("hidden")`, 20000, "click to play");
        const o = await origin(e);
        await e.click(o.x + 320 * o.s, o.y + 240 * o.s);
        await e.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize: 1 });
        await playRound(e, false);
        const said = await e.waitFor(`!document.getElementById("error").classList.contains("hidden") &&
                                      document.getElementById("errorText").textContent`, 5000, "the error box")
            .catch((x) => String(x));
        check(/storage is full; data\/(last-round|best-round|top-ten)\.[a-z]+ was not kept/.test(said) && !said.includes("data.dat"),
              `a full store names the kept round it could not take (${said})`);
        await closeTab(e);
    } finally {
        await browser.close();
        server.close();
    }
    console.log(failures ? `${failures} checks FAILED` : "all checks passed");
    process.exit(failures ? 1 : 0);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
