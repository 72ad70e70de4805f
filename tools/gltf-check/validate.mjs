// Runs the Khronos glTF validator on every file named on the command line
// (.glb, or .gltf with its resources beside it) and prints one line per file:
//   FILE errors E warnings W infos I hints H [CODE xN]...
// then a total line. Exit status 1 when any file has an error.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const validator = require('gltf-validator');

let failed = false;
const totals = { errors: 0, warnings: 0, infos: 0, hints: 0 };
for (const file of process.argv.slice(2)) {
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    maxIssues: 0,
    externalResourceFunction: (uri) =>
      new Promise((resolve, reject) => {
        const target = path.join(path.dirname(file), decodeURIComponent(uri));
        fs.readFile(target, (error, data) => (error ? reject(error.toString()) : resolve(new Uint8Array(data))));
      }),
  });
  const issues = report.issues;
  const codes = {};
  for (const m of issues.messages) {
    const key = `${['error', 'warning', 'info', 'hint'][m.severity]}:${m.code}`;
    codes[key] = (codes[key] || 0) + 1;
    if (m.severity === 0) console.log(`  ${file}: ${m.code} ${m.pointer || ''} ${m.message}`);
  }
  totals.errors += issues.numErrors;
  totals.warnings += issues.numWarnings;
  totals.infos += issues.numInfos;
  totals.hints += issues.numHints;
  if (issues.numErrors > 0) failed = true;
  const detail = Object.entries(codes).map(([k, n]) => `${k} x${n}`).join(' ');
  console.log(`${file} errors ${issues.numErrors} warnings ${issues.numWarnings} infos ${issues.numInfos} hints ${issues.numHints} ${detail}`);
}
console.log(`total errors ${totals.errors} warnings ${totals.warnings} infos ${totals.infos} hints ${totals.hints}`);
process.exit(failed ? 1 : 0);
