// The web page's load to its first frame: the time from the start of the
// navigation to the first picture the program puts into the canvas, in the
// system's Chromium (headless, software drawing), over a server on 127.0.0.1.
// Each run is a first visit in a new empty profile (the starter files are
// copied into the browser's storage), followed by one reload (the files come
// from the storage); prints each run and the medians.
//   NODE_PATH=build-web/npm/node_modules node bench/web/load_time.js [DIST] [RUNS]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../web/serve.js');

const dist = path.resolve(process.argv[2] || 'build-web/dist');
const runs = Number(process.argv[3] || 9);
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const executablePath = (process.env.PATH || '').split(':').map((d) => path.join(d, 'chromium'))
  .find((p) => fs.existsSync(p));

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

async function firstFrame(page) {
  await page.waitForFunction(() => window.skorvin && window.skorvin.firstFrameMs !== null, null, { timeout: 30000 });
  return page.evaluate(() => window.skorvin.firstFrameMs);
}

(async () => {
  const server = await serve(dist, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const first = [], again = [];
  for (let i = 0; i < runs; ++i) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'skorvin-load-'));
    const context = await chromium.launchPersistentContext(profile, { executablePath, headless: true, args });
    const page = context.pages()[0] || await context.newPage();
    await page.goto(url);
    first.push(await firstFrame(page));
    await page.waitForFunction(() => !window.skorvin.dirty && !window.skorvin.syncing);
    await page.reload();
    again.push(await firstFrame(page));
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    console.log(`run ${i + 1}: first visit ${first[i].toFixed(0)} ms, reload ${again[i].toFixed(0)} ms`);
  }
  server.close();
  console.log(`median of ${runs}: first visit ${median(first).toFixed(0)} ms, reload ${median(again).toFixed(0)} ms`);
})();
