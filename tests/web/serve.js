// A static file server for the browser build on 127.0.0.1, as plain as any web host: no special
// headers; gzip when the browser asks for it (the transfer sizes are measured that way), compressed
// once at start as a host serves its files compressed ahead (a first visit does not wait for it).
//
// serve(root, { port }): on that port (a new version of the site on the same address).
//
// serve(root, { gzEncoded: true }): a host set up to send its .gz files as gzip-encoded copies of
// the files they hold (as Apache's "AddEncoding gzip .gz" does), so the browser inflates them.
//
// servePlain(root): the plainest host there is, Python's http.server (Debian's python3): no
// compression at all, so the bytes it sends are the files' own.
"use strict";
const { spawn } = require("child_process");
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const kTypes = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".png": "image/png", ".data": "application/octet-stream", ".txt": "text/plain; charset=utf-8",
                 ".webmanifest": "application/manifest+json" };

function serve(root, { gzEncoded = false, port = 0 } = {}) {
    const cache = new Map(); // path -> gzipped bytes
    const walk = (dir) => {
        for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
            const file = path.join(dir, e.name);
            if (e.isDirectory()) walk(file);
            else if (e.isFile()) cache.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 6 }));
        }
    };
    walk(path.resolve(root));
    const server = http.createServer((req, res) => {
        const url = new URL(req.url, "http://127.0.0.1");
        let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
        if (!file.startsWith(path.resolve(root))) { res.writeHead(403); res.end(); return; }
        if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
        fs.readFile(file, (err, body) => {
            if (err) { res.writeHead(404); res.end(); return; }
            const headers = { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-cache" };
            if (gzEncoded && file.endsWith(".gz")) {
                headers["Content-Type"] = kTypes[path.extname(file.slice(0, -3))] || "application/octet-stream";
                headers["Content-Encoding"] = "gzip";
            } else if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
                if (!cache.has(file)) cache.set(file, zlib.gzipSync(body, { level: 6 }));
                body = cache.get(file);
                headers["Content-Encoding"] = "gzip";
            }
            headers["Content-Length"] = body.length;
            res.writeHead(200, headers);
            res.end(req.method === "HEAD" ? undefined : body);
        });
    });
    return new Promise((resolve) => server.listen(port, "127.0.0.1", () => resolve(server)));
}

function servePlain(root) {
    const proc = spawn("/usr/bin/python3", ["-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                            path.resolve(root), "0"], { stdio: ["ignore", "pipe", "ignore"] });
    return new Promise((resolve, reject) => {
        let said = "";
        proc.stdout.on("data", (chunk) => {
            said += chunk;
            const m = / port (\d+) /.exec(said);
            if (m && !proc.port) {
                proc.port = Number(m[1]);
                resolve({ port: proc.port, close: () => proc.kill() });
            }
        });
        proc.on("exit", (code) => reject(new Error(`http.server ended (${code}) before it served: ${said}`)));
    });
}

module.exports = { serve, servePlain };
