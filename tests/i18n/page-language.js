// page-language.js TOOL LANGUAGE-JS: the web page chooses the language the game would from the
// same preferred languages: web/language.js over the table kobrlin-page-languages writes, against
// the game's own rule (kobrlin-page-languages --choose). Every language has every page text.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const vm = require("vm");

const [tool, ruleFile] = process.argv.slice(2);
const table = JSON.parse(execFileSync(tool, { encoding: "utf8" }));
const stored = {};
const sandbox = { localStorage: { getItem: (key) => (key in stored ? stored[key] : null) } };
vm.runInNewContext(fs.readFileSync(ruleFile, "utf8") + "\nthis.chooseLanguage = chooseLanguage;" +
                   "\nthis.keptLanguage = keptLanguage;", sandbox);

let failed = 0;
function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failed++;
}

// navigator.languages as browsers set them; the game reads them joined by commas.
const cases = [
    [], [""], ["cs-CZ", "cs"], ["cs"], ["CS-cz"], ["en-GB", "en"], ["en-US", "cs"], ["de-DE", "de"], ["de", "cs", "en"],
    ["de", "en", "cs"], ["sk-SK", "cs"], ["pl"], ["fr-FR", "fr"], ["C"], ["POSIX", "en"], ["  en-US"], ["zh-Hant-TW", "en"],
];
for (const preferred of cases) {
    const page = sandbox.chooseLanguage(table, preferred).code;
    const game = execFileSync(tool, ["--choose", preferred.join(",")], { encoding: "utf8" }).trim();
    check(page === game, `[${preferred.join(", ")}]: the page takes ${page}, the game ${game}`);
}

// The language the player chose in the game comes first, when it is one of the table's; no choice,
// or one this page has no row for, leaves it to the browser's languages.
check(sandbox.keptLanguage(table) === null, "no language kept: the browser's languages decide");
for (const language of table.languages) {
    stored["kobrlin-language"] = language.code;
    const kept = sandbox.keptLanguage(table);
    check(kept && kept.code === language.code, `${language.code} kept: the page takes ${kept && kept.code}`);
}
for (const bad of ["xx", "", "CS", "cs-CZ"]) {
    stored["kobrlin-language"] = bad;
    check(sandbox.keptLanguage(table) === null, `"${bad}" kept: the browser's languages decide`);
}

const keys = Object.keys(table.languages[0].text);
for (const language of table.languages) {
    const missing = keys.filter((key) => typeof language.text[key] !== "string" || !language.text[key]);
    check(missing.length === 0, `${language.code} has every page text${missing.length ? " (not " + missing.join(", ") + ")" : ""}`);
    check(language.names.length > 0, `${language.code} is named by the browser's tags (${language.names.join(" ")})`);
}
check(table.languages.some((l) => l.code === table.game) && table.languages.some((l) => l.code === table.others),
      `the game's own language (${table.game}) and the others' (${table.others}) have rows`);
process.exit(failed ? 1 : 0);
