// Opens the browser build in Debian's Chromium, headless, waits for the game's first
// frame and a little more, and writes a screenshot. Prints the time from navigation to
// the first frame and every console line; exits 1 on a page error, a console error or
// no frame within the time limit.
//
//   node check-page.cjs URL SCREENSHOT [WIDTHxHEIGHT] [--touch]
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

async function main() {
  const [url, shot, size = '1280x768', ...rest] = process.argv.slice(2);
  if (!url || !shot) {
    console.error('usage: node check-page.cjs URL SCREENSHOT [WIDTHxHEIGHT] [--touch]');
    return 2;
  }
  const [width, height] = size.split('x').map(Number);
  const touch = rest.includes('--touch');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'cardmere-chromium-'));
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true, args, viewport: { width, height }, hasTouch: touch, isMobile: touch,
  });
  let failed = false;
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => {
      console.log(`console.${m.type()}: ${m.text()}`);
      if (m.type() === 'error') failed = true;
    });
    page.on('pageerror', (e) => { console.log(`page error: ${e.message}`); failed = true; });
    const t0 = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.cardmereFirstFrame !== undefined, null, { timeout: 30000 });
    const firstFrame = await page.evaluate(() => window.cardmereFirstFrame);
    console.log(`first frame ${Math.round(firstFrame)} ms after navigation start (${Date.now() - t0} ms here)`);
    await page.waitForTimeout(2000);
    await page.screenshot({ path: shot });
    const transfer = await page.evaluate(() => performance.getEntriesByType('resource')
      .concat(performance.getEntriesByType('navigation'))
      .reduce((sum, e) => sum + (e.transferSize || 0), 0));
    console.log(`transferred ${(transfer / 1048576).toFixed(2)} MB; screenshot ${shot}`);
  } catch (e) {
    console.log(`failed: ${e.message}`);
    failed = true;
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code));
