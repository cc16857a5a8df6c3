// The game's state line as the page's build exports it (kobrlin_state), read into numbers, and a
// wait until it holds a condition: shared by the browser tests and the benchmark.
"use strict";
const { sleep } = require("./cdp");

async function state(page) {
    const line = await page.evaluate("window.Module && Module.calledRun ? UTF8ToString(Module._kobrlin_state()) : 'running=0'");
    const s = {};
    for (const pair of line.split(" ")) {
        const [k, v] = pair.split("=");
        s[k] = Number(v);
    }
    return s;
}

async function waitForState(page, test, timeoutMs, what) {
    const until = Date.now() + timeoutMs;
    for (;;) {
        const s = await state(page);
        if (test(s)) return s;
        if (Date.now() > until) throw new Error(`timed out waiting for ${what} (${JSON.stringify(s)})`);
        await sleep(15);
    }
}

module.exports = { state, waitForState };
