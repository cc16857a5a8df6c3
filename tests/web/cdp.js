// A small DevTools-protocol client for Debian's chromium, spoken over --remote-debugging-pipe
// (no npm packages, no browser download): launch, one page, evaluate, input, events.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");

const kFlags = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--remote-debugging-pipe", "--window-size=800,600", "--autoplay-policy=user-gesture-required"];

class Browser {
    constructor(proc) {
        this.proc = proc;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        let buffer = Buffer.alloc(0);
        proc.stdio[4].on("data", (chunk) => {
            buffer = Buffer.concat([buffer, chunk]);
            let end;
            while ((end = buffer.indexOf(0)) >= 0) {
                const message = JSON.parse(buffer.subarray(0, end).toString("utf8"));
                buffer = buffer.subarray(end + 1);
                this.dispatch(message);
            }
        });
        this.exited = new Promise((resolve) => proc.on("exit", resolve));
    }

    static async launch(userDataDir, extraFlags = []) {
        fs.mkdirSync(userDataDir, { recursive: true });
        const proc = spawn("/usr/bin/chromium", [...kFlags, ...extraFlags, `--user-data-dir=${userDataDir}`],
                           { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
        const browser = new Browser(proc);
        await browser.send("Target.setDiscoverTargets", { discover: true });
        return browser;
    }

    dispatch(message) {
        if (message.id !== undefined) {
            const p = this.pending.get(message.id);
            this.pending.delete(message.id);
            if (!p) return;
            if (message.error) p.reject(new Error(`${p.method}: ${message.error.message}`));
            else p.resolve(message.result);
            return;
        }
        for (const l of this.listeners)
            if (l.method === message.method && (l.sessionId === undefined || l.sessionId === message.sessionId))
                l.handler(message.params);
    }

    send(method, params = {}, sessionId) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.proc.stdio[3].write(JSON.stringify(message) + "\0");
        });
    }

    on(method, handler, sessionId) {
        this.listeners.push({ method, handler, sessionId });
    }

    // newWindow: a window of its own, shown beside the others (a second tab would be hidden).
    async newPage({ newWindow = false } = {}) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank", newWindow });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        return new Page(this, sessionId, targetId);
    }

    async close() {
        try {
            await Promise.race([this.send("Browser.close"), new Promise((r) => setTimeout(r, 3000))]);
        } catch (e) {
            // already gone
        }
        const timer = setTimeout(() => this.proc.kill("SIGKILL"), 5000);
        await this.exited;
        clearTimeout(timer);
    }
}

class Page {
    constructor(browser, sessionId, targetId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.targetId = targetId;
    }

    send(method, params) {
        return this.browser.send(method, params, this.sessionId);
    }

    on(method, handler) {
        this.browser.on(method, handler, this.sessionId);
    }

    async evaluate(expression) {
        const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
        if (r.exceptionDetails)
            throw new Error(`evaluate ${expression.slice(0, 60)}: ${JSON.stringify(r.exceptionDetails.exception || r.exceptionDetails)}`);
        return r.result.value;
    }

    // Polls the expression until it gives a truthy value; that value.
    async waitFor(expression, timeoutMs = 10000, what = expression) {
        const until = Date.now() + timeoutMs;
        for (;;) {
            // A page on its way (a reload) may not have the elements yet: look again.
            const value = await this.evaluate(expression).catch(() => null);
            if (value) return value;
            if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
            await sleep(25);
        }
    }

    async navigate(url) {
        const loaded = new Promise((resolve) => this.on("Page.loadEventFired", resolve));
        await this.send("Page.navigate", { url });
        await loaded;
    }

    async reload() {
        const loaded = new Promise((resolve) => this.on("Page.loadEventFired", resolve));
        await this.send("Page.reload");
        await loaded;
    }

    async mouse(type, x, y) {
        await this.send("Input.dispatchMouseEvent", { type, x, y, button: type === "mouseMoved" ? "none" : "left",
                                                      buttons: type === "mousePressed" ? 1 : 0, clickCount: 1 });
    }

    async click(x, y) {
        await this.mouse("mouseMoved", x, y);
        await this.mouse("mousePressed", x, y);
        await this.mouse("mouseReleased", x, y);
    }

    // A key as the keyboard gives it: down (with its text, if any) and up.
    async key(key, code, keyCode, text) {
        const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode };
        await this.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", ...base,
                                                    ...(text ? { text, unmodifiedText: text } : {}) });
        await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...base });
    }
}

function sleep(ms) {
    return new Promise((r) => setTimeout(r, ms));
}

module.exports = { Browser, Page, sleep };
