// The browser tests' report: a line per check, and the exit status once the run is over.
"use strict";

let failures = 0;

function check(ok, what) {
    console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
    if (!ok) failures++;
}

// Runs the test's main and exits 0 only when every check passed and nothing threw.
function runChecks(main) {
    main().then(() => {
        console.log(failures ? `${failures} check(s) failed` : "all checks passed");
        process.exit(failures ? 1 : 0);
    }, (e) => {
        console.log(`FAIL ${e.stack || e}`);
        process.exit(1);
    });
}

module.exports = { check, runChecks };
