// The site as an installable app in the browser: after one visit its service worker plays it
// with the server stopped and the network off, refills its cache when the cache is lost, and a
// new version's files replace the old ones whole, never mixed with them, also from a server half
// way through an update. Other versions are the same build made into pages again by make_pages.py
// with another version (and, where a test needs it, another script).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

import {
  browserForTests,
  cellCentre,
  cellColour,
  movesLabel,
  openGame,
  pressBoard,
  serveSite,
  webDir,
} from './support.mjs';

// Chromium's own view of the manifest is asked for over its DevTools protocol, which Firefox has not.
const chromium = (process.env.ZELLBILD_BROWSER || 'chromium') === 'chromium';
const makePages =
    join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'platform', 'ports', 'web', 'make_pages.py');
const FILLED = [255, 192, 0];

const session = browserForTests();

// The site of this build under another version, made by the build's own make_pages.py call;
// with changedScript, its program's script has a line more, as a new release's would differ.
function siteOfVersion(version, { changedScript = false } = {}) {
  const out = join(session.folder, version);
  const args = ['@' + join(webDir, 'make_pages.args')];
  if (changedScript) {
    const lines = readFileSync(join(webDir, 'make_pages.args'), 'utf8').split('\n');
    const at = lines.indexOf('--program');
    const script = join(session.folder, `${version}.js`);
    writeFileSync(script, readFileSync(lines[at + 1], 'utf8') + `\n// ${version}\n`);
    args.push('--program', script, lines[at + 2]);
  }
  execFileSync('python3', [makePages, ...args, '--version', version, '--out', out]);
  return join(out, 'site');
}

// The names of a site's script and WebAssembly, which carry a hash of their contents.
function programOf(site) {
  const names = readdirSync(site);
  return {
    script: names.find((name) => /^zellbild\.[0-9a-f]{16}\.js$/.test(name)),
    wasm: names.find((name) => /^zellbild\.[0-9a-f]{16}\.wasm$/.test(name)),
  };
}

// The number of files the site's worker keeps.
function filesKept(site) {
  const worker = readFileSync(join(site, 'service-worker.js'), 'utf8');
  return JSON.parse(/const FILES = (\[[^;]*\]);/.exec(worker)[1]).length;
}

// Waits until the cache of the given name holds every one of the worker's files.
async function waitForWholeCache(page, name, count) {
  await page.waitForFunction(
      async (expected, files) =>
          await caches.has(expected) && (await (await caches.open(expected)).keys()).length === files,
      { timeout: 20000, polling: 100 }, name, count);
}

function cacheNameOf(site) {
  return /const CACHE_NAME = '([^']+)'/.exec(readFileSync(join(site, 'service-worker.js'), 'utf8'))[1];
}

function cacheNames(page) { return page.evaluate(() => caches.keys()); }

// Waits until the page is in the hands of a service worker whose cache is the given one.
async function waitForOfflineCopy(page, name) {
  await page.waitForFunction(
      async (expected) => navigator.serviceWorker.controller !== null && (await caches.keys()).includes(expected),
      { timeout: 20000, polling: 100 }, name);
}

// Asks the browser to look for a new worker now and waits for the end of its install: 'waiting'
// when it is installed and waits for the old version's pages to close, 'none' when none is.
function updateWorker(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});  // a failed install rejects in some browsers
    const worker = registration.installing;
    if (worker) {
      await new Promise((done) => {
        const settled = () => ['installed', 'activating', 'activated', 'redundant'].includes(worker.state);
        worker.addEventListener('statechange', () => {
          if (settled()) done();
        });
        if (settled()) done();
      });
    }
    return registration.waiting ? 'waiting' : 'none';
  });
}

async function boardDrawn(page) {
  await page.waitForFunction(() => Number(document.querySelector('canvas')?.dataset.frames) > 0, { timeout: 20000 });
}

// A visit of its own, as the installed app starts, with the server down and the network off: a
// press on the cell fills it and counts, and neither page reported an error.
async function playsOffline(context, site, page, column, row) {
  const again = await openGame(context, site.url);
  const target = cellCentre(column, row);
  await pressBoard(again, target.x, target.y, 'left');
  assert.deepEqual(await cellColour(again, column, row), FILLED);
  assert.equal(await movesLabel(again), 'Züge 1');
  assert.deepEqual([...page.zellbildErrors, ...again.zellbildErrors], []);
}

// Width and height of a PNG from its header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

describe('the site as an installable app', () => {
  it('plays with the server stopped and the network off after one visit', async () => {
    const site = await serveSite(join(webDir, 'site'));
    const context = await session.browser.createBrowserContext();
    try {
      const page = await openGame(context, site.url);
      const name = cacheNameOf(join(webDir, 'site'));
      assert.match(name, /^zellbild-\d+(\.\d+)*-[0-9a-f]{16}$/);
      await waitForOfflineCopy(page, name);
      assert.deepEqual(await cacheNames(page), [name]);

      await site.stop();
      await page.setOfflineMode(true);
      await page.reload();
      await boardDrawn(page);
      await playsOffline(context, site, page, 3, 4);
    } finally {
      await context.close();
      await site.stop();
    }
  });

  it('is installable: its manifest and icons, also offline', async () => {
    const site = await serveSite(join(webDir, 'site'));
    const context = await session.browser.createBrowserContext();
    try {
      const page = await openGame(context, site.url);
      await waitForOfflineCopy(page, cacheNameOf(join(webDir, 'site')));
      await site.stop();
      const manifestUrl = await page.$eval('link[rel="manifest"]', (link) => link.href);
      const manifest = await page.evaluate(async (url) => (await fetch(url)).json(), manifestUrl);
      assert.equal(manifest.lang, 'de');
      assert.equal(manifest.display, 'standalone');
      assert.equal(new URL(manifest.start_url, manifestUrl).href, site.url);
      assert.equal(new URL(manifest.scope, manifestUrl).href, site.url);
      for (const field of ['name', 'short_name', 'description', 'theme_color', 'background_color']) {
        assert.ok(typeof manifest[field] === 'string' && manifest[field].length > 0, field);
      }
      assert.match(manifest.description, /[äöüß]/, 'the description is German');
      const icons = [];
      for (const icon of manifest.icons) {
        const bytes = Buffer.from(await page.evaluate(
            async (url) => [...new Uint8Array(await (await fetch(url)).arrayBuffer())],
            new URL(icon.src, manifestUrl).href));
        icons.push([icon.purpose, icon.sizes, pngSize(bytes).join('x')]);
      }
      assert.deepEqual(
          icons, [['any', '192x192', '192x192'], ['any', '512x512', '512x512'], ['maskable', '512x512', '512x512']]);
      if (chromium) {
        // Chromium's own judgement of the manifest; a context of its own counts as incognito,
        // where Chromium installs nothing, which is no fault of the site.
        const session = await page.createCDPSession();
        assert.deepEqual((await session.send('Page.getAppManifest')).errors, []);
        const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== 'in-incognito'), []);
      }
    } finally {
      await context.close();
      await site.stop();
    }
  });

  it('replaces the old version\'s cache with a new version\'s whole, and keeps the old one while a server is half updated',
     async () => {
       const first = join(webDir, 'site');
       const second = siteOfVersion('2.0-test');
       // The server half way through an update: the new worker, but one file that is not yet its own.
       const half = join(session.folder, 'half-updated');
       cpSync(second, half, { recursive: true });
       appendFileSync(join(half, programOf(half).script), '\n// changed\n');
       const [firstName, secondName] = [cacheNameOf(first), cacheNameOf(second)];
       assert.notEqual(firstName, secondName);
       assert.match(secondName, /^zellbild-2\.0-test-/);

       const site = await serveSite(first);
       const context = await session.browser.createBrowserContext();
       try {
         let page = await openGame(context, site.url);
         await waitForOfflineCopy(page, firstName);

         site.folder = half;
         assert.equal(await updateWorker(page), 'none');
         assert.deepEqual(await cacheNames(page), [firstName]);

         site.folder = second;
         assert.equal(await updateWorker(page), 'waiting');
         // The open page of the old version keeps its files.
         assert.deepEqual((await cacheNames(page)).sort(), [firstName, secondName].sort());
         await page.reload();
         await boardDrawn(page);

         // Once no page of the old version is open, the new one takes over and the old cache goes.
         await page.close();
         page = await openGame(context, site.url);
         await page.waitForFunction(async (name) => {
           const names = await caches.keys();
           return names.length === 1 && names[0] === name;
         }, { timeout: 20000, polling: 100 }, secondName);
         await site.stop();
         await page.setOfflineMode(true);
         await page.reload();
         await boardDrawn(page);
         assert.deepEqual(page.zellbildErrors, []);
       } finally {
         await context.close();
         await site.stop();
       }
     });
  // The cache lost whole (deleted, or evicted by the browser), or one file of it.
  const losses = [
    { name: 'the cache was deleted', lose: (cache) => caches.delete(cache) },
    {
      name: 'its WebAssembly was dropped from the cache',
      lose: async (cache) => {
        const stored = await caches.open(cache);
        const wasm = (await stored.keys()).find((request) => request.url.endsWith('.wasm'));
        return stored.delete(wasm);
      },
    },
  ];
  for (const loss of losses) {
    it(`refills its cache when ${loss.name} during play, so the next start without a network plays`, async () => {
      const site = await serveSite(join(webDir, 'site'));
      const context = await session.browser.createBrowserContext();
      try {
        const page = await openGame(context, site.url);
        const name = cacheNameOf(join(webDir, 'site'));
        await waitForOfflineCopy(page, name);
        assert.equal(await page.evaluate(loss.lose, name), true);
        // The game goes on, and the next visit with the server up brings the cache back whole.
        const target = cellCentre(2, 5);
        await pressBoard(page, target.x, target.y, 'left');
        assert.deepEqual(await cellColour(page, 2, 5), FILLED);
        await page.reload();
        await boardDrawn(page);
        await waitForWholeCache(page, name, filesKept(join(webDir, 'site')));

        await site.stop();
        await page.setOfflineMode(true);
        await playsOffline(context, site, page, 2, 5);
      } finally {
        await context.close();
        await site.stop();
      }
    });
  }

  it('never mixes two versions\' files from a half-updated server while the cache is gone', async () => {
    const first = join(webDir, 'site');
    const second = siteOfVersion('3.0-test', { changedScript: true });
    assert.notEqual(programOf(first).script, programOf(second).script);
    // The server half way through an update, each way round: the page of one version beside the
    // script and WebAssembly of the other.
    const cases = [
      { name: 'the old page, the new program', page: first, rest: second },
      { name: 'the new page, the old program', page: second, rest: first },
    ];
    for (const [index, step] of cases.entries()) {
      const half = join(session.folder, `half-${index}`);
      cpSync(step.rest, half, { recursive: true });
      cpSync(join(step.page, 'index.html'), join(half, 'index.html'));
      const site = await serveSite(first);
      const context = await session.browser.createBrowserContext();
      try {
        let page = await openGame(context, site.url);
        const name = cacheNameOf(first);
        await waitForOfflineCopy(page, name);
        assert.equal(await page.evaluate((cache) => caches.delete(cache), name), true, step.name);

        site.folder = half;
        site.requested.length = 0;
        await page.reload();
        // The page asks for its own version's script, which this server lacks, and says so; no
        // script of the other version runs.
        await page.waitForFunction(
            () => !document.getElementById('zb-notice').hidden &&
                /fehlt auf dem Server/.test(document.getElementById('zb-notice').textContent),
            { timeout: 20000 });
        const { script } = programOf(step.page);
        assert.match(
            await page.$eval('#zb-notice', (notice) => notice.textContent), new RegExp(script.replaceAll('.', '\\.')));
        assert.equal(await page.$('.zb-window'), null, step.name);

        // Once the server is whole again, the page of its version plays.
        site.folder = step.page;
        await page.close();
        page = await openGame(context, site.url);
        // The program that plays is the page's own version's: its script is the one the page asked
        // for (its service worker refills its own cache meanwhile).
        const asked = site.requested.filter((request) => !request.byServiceWorker).map((request) => request.name);
        assert.ok(asked.includes(script), step.name);
        assert.ok(!asked.includes(programOf(step.rest).script), step.name);
        assert.deepEqual(page.zellbildErrors, [], step.name);
      } finally {
        await context.close();
        await site.stop();
      }
    }
  });
});
