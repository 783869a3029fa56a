// Runs the Khronos glTF validator over the files named on the command line; prints every
// error and warning and exits 1 when any file has errors.
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function check(file) {
    const resource = (uri) => new Promise((resolve, reject) => {
        const target = path.resolve(path.dirname(file), decodeURIComponent(uri));
        fs.readFile(target, (error, data) => error ? reject(error.toString()) : resolve(new Uint8Array(data)));
    });
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)),
                                                 {uri: file, externalResourceFunction: resource});
    const issues = report.issues;
    for (const m of issues.messages)
        if (m.severity <= 1)
            console.log(`${file}: ${m.severity === 0 ? 'error' : 'warning'} ${m.code}: ${m.message} (${m.pointer || ''})`);
    console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings`);
    return issues.numErrors;
}

(async () => {
    let errors = 0;
    for (const file of process.argv.slice(2)) errors += await check(file);
    process.exit(errors > 0 ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
