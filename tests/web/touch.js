// A phone's finger on the game's page (tests/web): taps at page or game pixels, the round's state
// line, and a player who turns Santa by touch to each gift's best house.
"use strict";
const { sleep } = require("./cdp");
const { state, waitForState } = require("./game-state");

async function canvasRect(page) {
    return page.evaluate(`(() => { const r = document.getElementById("canvas").getBoundingClientRect();
                                   return { x: r.left, y: r.top, w: r.width, h: r.height, s: r.width / 640 }; })()`);
}

// A finger down and up at page pixels.
let nextFinger = 1;
async function tap(page, x, y) {
    const id = nextFinger++;
    await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y, id }] });
    await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

// A tap at game pixels (640x480 window coordinates).
async function tapGame(page, gx, gy) {
    const r = await canvasRect(page);
    await tap(page, r.x + (gx + 0.5) * r.s, r.y + (gy + 0.5) * r.s);
}

// A tap on one of the game's buttons (its layout name, and its middle in game pixels) where the
// page shows it: on a form of the page's own (the menu's column of plates), on the page's card
// of the open panel, else on the canvas.
async function tapMenu(page, name, gx, gy) {
    const plate = await page.evaluate(`(window.kobrlinTouchAreas ? kobrlinTouchAreas() : [])
        .filter((a) => (a.view === "form" || a.view === "card") && a.name === ${JSON.stringify(name)})
        .map((a) => a.target)[0] || null`);
    if (!plate) return tapGame(page, gx, gy);
    await tap(page, plate.x + plate.w / 2, plate.y + plate.h / 2);
}

async function tapElement(page, id) {
    const c = await page.evaluate(`(() => { const r = document.getElementById("${id}").getBoundingClientRect();
                                            return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    await tap(page, c.x, c.y);
}

// Left of the square's middle turns left, right of it right (the keys card says so).
const kTurnLeft = { x: 150, y: 200 };
const kTurnRight = { x: 420, y: 200 };
const kPoseFor = { awardLeft: 3, awardRight: 7, awardUp: 5 };
function turnSteps(from, to) {
    const d = (((to - from) % 8) + 8) % 8;
    return d <= 4 ? d : d - 8;
}

async function turnTo(page, pose) {
    for (let tries = 0; tries < 16; tries++) {
        const s = await state(page);
        if (s.pose === pose || !s.game || s.gameover) return;
        if (s.inputLocked) { await sleep(10); continue; }
        const at = turnSteps(s.pose, pose) < 0 ? kTurnLeft : kTurnRight;
        await tapGame(page, at.x, at.y);
        await waitForState(page, (t) => t.pose !== s.pose || t.inputLocked || t.gameover, 500, "Santa to turn").catch(() => {});
    }
}

// As the bot plays: each gift to its best house, by touch, until enough(state, houses kicked to)
// holds (never, without it); then three gifts fall and the round ends.
async function playByTouch(page, enough = () => false, limitMs = 150000, pollMs = 10) {
    let s = await waitForState(page, (t) => t.game === 1, 3000, "the game screen");
    const until = Date.now() + limitMs;
    const houses = new Set();
    let done = false;
    while (!s.gameover) {
        if (Date.now() > until) throw new Error(`the round did not end (${JSON.stringify(s)})`);
        if (s.kickLeft) houses.add("left");
        if (s.kickRight) houses.add("right");
        if (s.kickUp) houses.add("up");
        if (!done && enough(s, houses)) done = true;
        if (!done && !s.flying && !s.drawing && s.giftY < 191) {
            const best = ["awardLeft", "awardRight", "awardUp"].reduce((a, b) => (s[b] > s[a] ? b : a));
            if (s[best] > 0) await turnTo(page, kPoseFor[best]);
        } else if (done && s.pose % 2 === 1 && !s.inputLocked && !s.flying) {
            await turnTo(page, 2); // kicks nothing: three misses end the round
        }
        await sleep(pollMs);
        s = await state(page);
    }
    return { end: s, houses };
}

module.exports = { state, waitForState, canvasRect, tap, tapGame, tapMenu, tapElement, turnTo, playByTouch };
