// The browser test of the web page: the site in build-web/dist/ served on
// 127.0.0.1 and driven in the system's Chromium through playwright-core.
// Draws a line with keys, places a part, picks and moves it, saves, reloads
// the page and restarts the browser and finds the drawing again, exports at
// L and H with X and holds each downloaded PNG byte for byte against the
// desktop program's --export of the same files, uploads a schematic and
// opens it, downloads it back, ends with Q, and fails on any script error of
// the page.
//   node tests/web/browser_test.js DIST DESKTOP_SKORVIN
'use strict';
const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');
const { serve } = require('../../web/serve.js');

const dist = path.resolve(process.argv[2] || 'build-web/dist');
const desktop = path.resolve(process.argv[3] || 'build/skorvin');

function findChromium() {
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH');
}

// The sandbox this runs in refuses the browser's own connections unless its
// background services are off; as root it has no sandbox of its own.
const browserArgs = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) browserArgs.push('--no-sandbox');

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'skorvin-web-test-'));
const profile = path.join(scratch, 'profile');
fs.mkdirSync(profile);
const problems = [];

async function openBrowser() {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args: browserArgs, acceptDownloads: true,
    // Large enough that the page scales the 800 x 480 window by 2.
    viewport: { width: 1700, height: 1200 },
  });
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => problems.push(`script error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(`console error: ${m.text()}`); });
  page.on('crash', () => problems.push('the page crashed'));
  return { context, page };
}

async function load(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.skorvin && window.skorvin.firstFrameMs !== null &&
    window.skorvin.waits > 0 && document.getElementById('status').textContent !== 'loading…', null,
  { timeout: 30000 });
  return page.evaluate(() => window.skorvin.firstFrameMs);
}

// Runs one user action and waits until the program has read every event it
// gave and is waiting again (events and settled are the page's counters).
async function act(page, action) {
  const before = await page.evaluate(() => window.skorvin.events);
  await action();
  await page.waitForFunction((n) => window.skorvin.events > n && window.skorvin.settled === window.skorvin.events,
    before, { timeout: 30000 });
}

async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) await act(page, () => page.keyboard.press(key));
}

// Waits until every save has reached the browser's storage.
async function settled(page) {
  await page.waitForFunction(() => !window.skorvin.dirty && !window.skorvin.syncing, null, { timeout: 15000 });
}

async function statusText(page) {
  return page.evaluate(() => document.getElementById('status').textContent);
}

// The canvas's pixels, as the sum of red, green and blue per window pixel.
async function screen(page) {
  return page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let i = 0; i < d.length; i += 4) out.push(d[i] + d[i + 1] + d[i + 2]);
    return { width: c.width, height: c.height, sums: out };
  });
}

async function scale(page) {
  return page.evaluate(() => document.getElementById('screen').clientWidth / document.getElementById('screen').width);
}

// A click as a person makes it: the pointer comes to rest, then the button
// goes down and up, each seen by the program before the next (it reads a
// press that arrives in the same poll as the move to it as the start of a
// drag, on the desktop too).
async function clickAt(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const s = await scale(page);
  await act(page, () => page.mouse.move(box.x + (x + 0.5) * s, box.y + (y + 0.5) * s));
  await act(page, () => page.mouse.down());
  await act(page, () => page.mouse.up());
}

async function readStored(page, name) {
  const b64 = await page.evaluate((n) => {
    const bytes = Module.FS.readFile('/skorvin/' + n);
    let s = '';
    for (let i = 0; i < bytes.length; ++i) s += String.fromCharCode(bytes[i]);
    return btoa(s);
  }, name);
  return Buffer.from(b64, 'base64');
}

async function exportPng(page, modeKey) {
  const download = page.waitForEvent('download', { timeout: 60000 });
  await press(page, 'x');
  await press(page, modeKey);
  const d = await download;
  const file = path.join(scratch, `browser-${modeKey}.png`);
  await d.saveAs(file);
  return { name: d.suggestedFilename(), bytes: fs.readFileSync(file) };
}

const results = [];
async function step(name, body) {
  const t0 = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.stack || e}`);
    throw e;
  }
}

(async () => {
  const server = await serve(dist, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  let browser = await openBrowser();
  let page = browser.page;
  let before;
  let saved;
  try {
    await step('the page shows the demo on the first visit', async () => {
      const ms = await load(page, url);
      console.log(`     first frame ${ms.toFixed(0)} ms after the navigation started`);
      assert.strictEqual(await scale(page), 2, 'the window is scaled by whole pixels to the page');
      const names = await page.evaluate(() => Module.FS.readdir('/skorvin'));
      assert(names.includes('testcircuit.sks') && names.includes('skorvinlib.skl'), names.join(' '));
      before = await screen(page);
      assert.strictEqual(before.width, 800);
      assert.strictEqual(before.height, 480);
      assert(before.sums.filter((v) => v < 60).length > 5000, 'the demo is drawn');
    });

    await step('a line drawn with keys, a part placed, picked and moved, then saved', async () => {
      // The cursor starts at the centre; the strip right of the demo is empty.
      await press(page, 'l');
      await press(page, 'ArrowRight', 21);
      await press(page, 'Enter');
      await press(page, 'ArrowDown', 5);
      await press(page, 'Enter');
      await press(page, 'Escape');
      await press(page, 'g');
      await press(page, 'R');
      await press(page, 'Enter');
      await press(page, 'ArrowLeft', 2);
      await press(page, 'ArrowUp', 14);
      await press(page, 'Enter');
      await press(page, 'Escape');
      // Pick the part with two clicks around it, move it down three steps.
      const afterPlace = await screen(page);
      await press(page, 'p');
      await clickAt(page, 696, 80);
      await clickAt(page, 790, 150);
      await press(page, 'm');
      await press(page, 'ArrowDown', 3);
      await press(page, 'Enter');
      await press(page, 'Escape');
      await press(page, 's');
      await settled(page);
      assert.match(await page.evaluate(() => document.title), /testcircuit/i);
      saved = await readStored(page, 'testcircuit.sks');
      const text = saved.toString('latin1');
      const original = fs.readFileSync(path.join(dist, 'testcircuit.sks'), 'latin1');
      assert.notStrictEqual(text, original, 'the saved schematic changed');
      // The demo's records come back as the desktop wrote them (its arcs'
      // angles are read and written through the browser's own number
      // conversions), followed by the new ones.
      const kept = original.split('\r\n').slice(1, -1);
      const rows = text.split('\r\n');
      assert.deepStrictEqual(rows.slice(1, 1 + kept.length), kept);
      const added = text.split('\r\n').filter((r) => !original.includes(r + '\r\n'));
      assert.deepStrictEqual(added.slice(1), ['"l",400,240,736,240,0,0,0,""', '"l",736,240,736,320,0,0,0,""',
        '"p",704,144,768,176,0,0,1,"R"'], 'the line, and the part moved down by three steps');
      const after = await screen(page);
      const changedRows = new Set();
      for (let i = 0; i < after.sums.length; ++i) {
        if (after.sums[i] !== afterPlace.sums[i] && (i % 800) >= 700) changedRows.add(Math.floor(i / 800));
      }
      assert(changedRows.size > 0, 'the move changed the strip');
    });

    await step('a reload finds the drawing again', async () => {
      const shown = await screen(page);
      await page.reload();
      await load(page, url);
      const again = await readStored(page, 'testcircuit.sks');
      assert(again.equals(saved), 'the stored schematic is the saved one');
      const now = await screen(page);
      // The strip right of the demo, below the status line, shows what it
      // showed before the reload (the cursor is back at the centre).
      // Ink is black and paper white; the cross-hair's colour is left out.
      const kind = (v) => (v < 60 ? 'ink' : v > 600 ? 'paper' : 'other');
      let differ = 0, ink = 0;
      for (let y = 40; y < 470; ++y) {
        for (let x = 700; x < 796; ++x) {
          const i = y * 800 + x;
          const a = kind(now.sums[i]), b = kind(shown.sums[i]);
          if (a !== 'other' && b !== 'other' && a !== b) ++differ;
          if (a === 'ink' && kind(before.sums[i]) === 'paper') ++ink;
        }
      }
      assert.strictEqual(differ, 0, `${differ} pixels of the drawing differ after the reload`);
      assert(ink > 50, 'the line and the part are drawn');
    });

    await step('a restart of the browser keeps the files', async () => {
      await browser.context.close();
      browser = await openBrowser();
      page = browser.page;
      await load(page, url);
      const again = await readStored(page, 'testcircuit.sks');
      assert(again.equals(saved), 'the stored schematic survives the restart');
    });

    for (const mode of ['l', 'h']) {
      await step(`X ${mode.toUpperCase()} downloads the desktop's PNG byte for byte`, async () => {
        const png = await exportPng(page, mode);
        assert.strictEqual(png.name, 'testcircuit.png');
        await settled(page);
        const work = path.join(scratch, `desktop-${mode}`);
        fs.mkdirSync(work);
        for (const n of ['testcircuit.sks', 'skorvinlib.skl']) fs.writeFileSync(path.join(work, n), await readStored(page, n));
        execFileSync(desktop, ['--export', mode.toUpperCase(), 'testcircuit.sks', '--library', 'skorvinlib.skl'],
          { cwd: work, stdio: ['ignore', 'ignore', 'inherit'] });
        const expected = fs.readFileSync(path.join(work, 'testcircuit.png'));
        assert(png.bytes.length > 100, 'a PNG was downloaded');
        assert(png.bytes.equals(expected), `the browser's PNG (${png.bytes.length} bytes) is not the desktop's (${expected.length} bytes)`);
      });
    }

    await step('an uploaded schematic opens with O, and its link downloads it back', async () => {
      const mine = Buffer.from(fs.readFileSync(path.join(dist, 'testcircuit.sks'), 'latin1')
        .replace('Astable multivibrator', 'Uploaded by the test'), 'latin1');
      const shown = await screen(page);
      await page.setInputFiles('#upload', { name: 'mine.sks', mimeType: 'application/octet-stream', buffer: mine });
      await page.waitForFunction(() => Array.from(document.querySelectorAll('#files a')).some((a) => a.textContent === 'mine.sks'),
        null, { timeout: 15000 });
      await press(page, 'o');
      for (const c of 'mine') await press(page, c);
      await press(page, 'Enter');
      assert.match(await page.evaluate(() => document.title), /mine\.sks/i);
      const now = await screen(page);
      let differ = 0;
      for (let i = 0; i < now.sums.length; ++i) if (now.sums[i] !== shown.sums[i]) ++differ;
      assert(differ > 100, 'the uploaded schematic is shown');
      const download = page.waitForEvent('download', { timeout: 15000 });
      await page.locator('#files a', { hasText: 'mine.sks' }).click();
      const d = await download;
      const file = path.join(scratch, 'mine.sks');
      await d.saveAs(file);
      assert.strictEqual(d.suggestedFilename(), 'mine.sks');
      assert(fs.readFileSync(file).equals(mine), 'the download is the uploaded file');
    });

    await step('q saves and ends, and the page says so', async () => {
      // The program ends here, so it does not wait for events again.
      await page.keyboard.press('q');
      await page.waitForFunction(() => window.skorvin.ended === true, null, { timeout: 15000 });
      await settled(page);
      assert.strictEqual(await page.evaluate(() => window.skorvin.exitStatus), 0);
      assert.match(await statusText(page), /ended/);
      const names = await page.evaluate(() => Module.FS.readdir('/skorvin'));
      assert(names.includes('skorvin.cfg'), 'the configuration is saved');
    });

    await step('the page showed no script error', async () => {
      assert.deepStrictEqual(problems, []);
    });
  } catch (e) {
    // Reported by the step.
  } finally {
    await browser.context.close().catch(() => {});
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`web: ${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 && results.length === 9 ? 0 : 1);
})();
