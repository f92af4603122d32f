// Takes the screenshots of the page on a phone (393 x 851, touch) in play, in portrait and turned
// to landscape: docs/phone-portrait.png and docs/phone-landscape.png in Chromium, the same with
// -firefox in Firefox. Needs the page built (./zellbild.sh web) and puppeteer-core installed
// (npm ci in tests/web). Usage: node tools/phone_screenshots.mjs
import {execFileSync} from 'node:child_process';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const engine = process.env.ZELLBILD_BROWSER;
if (!engine) {
  // The browser tests' helpers read the engine once, when loaded: one run of this script each.
  for (const each of ['chromium', 'firefox']) {
    execFileSync(process.execPath, [fileURLToPath(import.meta.url)], {
      stdio: 'inherit',
      env: {
        ...process.env,
        ZELLBILD_BROWSER: each,
        ZELLBILD_WEB_DIR: process.env.ZELLBILD_WEB_DIR || join(root, 'build', 'web')
      }
    });
  }
} else {
  const support = await import('../tests/web/support.mjs');
  const gestures = await import('../tests/web/gestures.mjs');
  const folder = support.tempFolder();
  const browser = await support.launchBrowser();
  try {
    // Picture 1 about half solved.
    const player = [
      '0010000000', '0111000000', '0101111100', '0111011111', '0000000000', '2200000000', ...Array(4).fill('0000000000')
    ];
    const path = support.writeGame(
        folder, 'play.zbd',
        support.savedGame({ moves: 24, elapsed: ' 2.40000000000000E-0003', solution: support.pictureOne, player }));
    const phone = { width: 393, height: 851, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    const page =
        await support.openGame(browser, 'file://' + join(support.webDir, 'zellbild.html'), { viewport: phone });
    const drawn = await support.frames(page);
    await support.loadThroughChooser(page, path, (button) => button.tap());
    await page.waitForFunction((n) => Number(document.querySelector('canvas').dataset.frames) > n, {}, drawn);
    // A tap and a long press, as a player's.
    const box = await (await support.component(page, 'Pb1')).boundingBox();
    const at = (column, row) => {
      const { x, y } = support.cellCentre(column, row);
      const width = support.geometry.paintBox.width;
      return { id: 1, x: Math.round(box.x + (x * box.width) / width), y: Math.round(box.y + (y * box.width) / width) };
    };
    await gestures.primary(page, 'touch', at(5, 6));
    const marked = [at(7, 1)];
    await gestures.fingersDown(page, marked);
    await page.waitForFunction(() => document.querySelector('[data-name="L39"]').textContent === 'Züge 26');
    await gestures.fingersUp(page, marked);
    await page.waitForFunction(() => document.querySelector('[data-name="L2"]').textContent !== '00:00:00');
    const suffix = engine === 'chromium' ? '' : `-${engine}`;
    await page.screenshot({ path: join(root, 'docs', `phone-portrait${suffix}.png`) });
    await page.setViewport({...phone, width: phone.height, height: phone.width, isLandscape: true });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    await page.screenshot({ path: join(root, 'docs', `phone-landscape${suffix}.png`) });
    await page.close();
  } finally {
    await browser.close();
    support.removeFolder(folder);
  }
}
