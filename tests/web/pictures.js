// Pictures for the page's tests (tests/web): the scenario runner's BMP screenshots and the game
// canvas's pixels, and how far two of them differ.
"use strict";
const fs = require("fs");

// A 24-bit bottom-up BMP as RGB rows, top first.
function readBmp(file) {
    const b = fs.readFileSync(file);
    const offset = b.readUInt32LE(10), width = b.readInt32LE(18), height = b.readInt32LE(22);
    const stride = Math.ceil((width * 3) / 4) * 4;
    const rgb = Buffer.alloc(width * Math.abs(height) * 3);
    for (let y = 0; y < Math.abs(height); y++) {
        const row = offset + (height > 0 ? Math.abs(height) - 1 - y : y) * stride;
        for (let x = 0; x < width; x++) {
            rgb[(y * width + x) * 3] = b[row + x * 3 + 2];
            rgb[(y * width + x) * 3 + 1] = b[row + x * 3 + 1];
            rgb[(y * width + x) * 3 + 2] = b[row + x * 3];
        }
    }
    return { width, height: Math.abs(height), rgb };
}

// The game canvas's 640x480 pixels, read through a copy (reading the game's own canvas more than
// once makes the browser warn on the console).
async function canvasPicture(page) {
    const b64 = await page.evaluate(`(() => {
        const c = document.getElementById("canvas");
        const scratch = document.createElement("canvas");
        scratch.width = c.width;
        scratch.height = c.height;
        const context = scratch.getContext("2d", { willReadFrequently: true });
        context.drawImage(c, 0, 0);
        const d = context.getImageData(0, 0, c.width, c.height).data;
        const rgb = new Uint8Array(c.width * c.height * 3);
        for (let i = 0, j = 0; i < d.length; i += 4, j += 3) { rgb[j] = d[i]; rgb[j + 1] = d[i + 1]; rgb[j + 2] = d[i + 2]; }
        let s = ""; for (let i = 0; i < rgb.length; i += 8192) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 8192));
        return btoa(s);
    })()`);
    return { width: 640, height: 480, rgb: Buffer.from(b64, "base64") };
}

// Pixels of a in rect with no pixel of b within one pixel of them and of a near colour: text placed
// a pixel apart (the browser's glyphs are placed by FreeType's kerning, the desktop's by HarfBuzz)
// does not count, other text does. reachX: how far along a line a pixel may have moved (a long
// line's kerning adds up).
function unmatched(a, b, rect, reachX = 1) {
    let n = 0;
    for (let y = rect.y; y < rect.y + rect.h; y++)
        for (let x = rect.x; x < rect.x + rect.w; x++) {
            const i = (y * a.width + x) * 3;
            let found = false;
            for (let dy = -1; dy <= 1 && !found; dy++)
                for (let dx = -reachX; dx <= reachX && !found; dx++) {
                    const j = ((y + dy) * b.width + x + dx) * 3;
                    found = Math.abs(a.rgb[i] - b.rgb[j]) + Math.abs(a.rgb[i + 1] - b.rgb[j + 1]) +
                            Math.abs(a.rgb[i + 2] - b.rgb[j + 2]) <= 48;
                }
            if (!found) n++;
        }
    return n;
}

module.exports = { readBmp, canvasPicture, unmatched };
