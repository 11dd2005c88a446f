// Opens the browser build in Debian's Chromium, headless, and plays it as a player on a
// phone would. Prints every console line and the figures; exits 1 when a check fails, on
// a page error or on a console error.
//
//   node check-page.cjs URL SCREENSHOT [WIDTHxHEIGHT] [--touch] [--play] [--baseline] [--analysis [--seed=N[,N...]]]
//
// Without --play: the first frame, then a screenshot. With --play (and --touch), also:
//   - first, what the same browser costs idle on an empty page (with --baseline also on
//     a still WebGL canvas and on one cleared once a second), as the idle table's yardstick
//   - CPU of the browser's processes over 10 s idle on a dealt table, and the frames the
//     game ran meanwhile (the loop rests: next to none) and the pixels it last redrew
//   - a tap on the stock draws exactly one card (touch arrives once, not also as a mouse)
//   - a card dragged by touch onto a legal place moves there
//   - a double tap on the table's background sends a card that can go up to its foundation
//   - after all those frames redrawn in part, the table looks as when it is drawn whole
//   - a reload continues the game where it was
//   - held upright (portrait) the page asks for the phone to be turned
//   - offline (the server gone too, when CARDMERE_SERVER_PID names it), a reload still
//     shows the home page, from the service worker's copies
//   - screenshots (SCREENSHOT, and -table, -portrait, -offline beside it) are not blank
//     and show the table's green
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const IDLE_SECONDS = 10;
// Bounds on a loaded machine: a wait for the page gives up after WAIT_MS, the whole run
// after CARDMERE_CHECK_SECONDS.
const WAIT_MS = 60000;
const CHECK_SECONDS = Number(process.env.CARDMERE_CHECK_SECONDS) || 480;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

// CPU seconds so far of every process below this one (the browser and its helpers),
// in all and by the kind of process.
function childrenCpu() {
  const parent = new Map();
  const ticks = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(pid, f[1]);
      ticks.set(pid, Number(f[11]) + Number(f[12]));
    } catch (e) { /* gone meanwhile */ }
  }
  const me = String(process.pid);
  const below = (pid) => {
    for (let p = parent.get(pid), n = 0; p && n < 64; p = parent.get(p), n++) if (p === me) return true;
    return false;
  };
  const kinds = {};
  let sum = 0;
  for (const [pid, t] of ticks) {
    if (!below(pid)) continue;
    sum += t;
    let kind = 'browser';
    try {
      const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      if (m) kind = m[1];
      if (kind === 'utility') kind = /--utility-sub-type=([a-z.]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'))?.[1] || kind;
    } catch (e) { /* gone meanwhile */ }
    kinds[kind] = (kinds[kind] || 0) + t / 100;
  }
  return { all: sum / 100, kinds };  // USER_HZ
}

// CPU of all the browser's processes over `seconds` from now: in all and by kind, as
// per cent of a core.
async function idleCpu(page, seconds) {
  const cpu0 = childrenCpu();
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const cpu1 = childrenCpu();
  const s = (Date.now() - t0) / 1000;
  const byKind = Object.keys(cpu1.kinds).map((k) => [k, 100 * (cpu1.kinds[k] - (cpu0.kinds[k] || 0)) / s])
    .filter(([, v]) => v >= 0.05).map(([k, v]) => `${k} ${v.toFixed(1)} %`).join(', ');
  return { all: 100 * (cpu1.all - cpu0.all) / s, byKind };
}

// What the browser costs with nothing to do, in its own tab, before the game is loaded.
async function baseline(context, width, height, more) {
  const pages = [['an empty page', '<p>nothing</p>']];
  const canvas = (script) => `<body style="margin:0"><canvas id=c width=${width} height=${height}></canvas><script>` +
    `const g = document.getElementById('c').getContext('webgl');` +
    `const draw = () => { g.clearColor(0, 0.3 + 0.2 * Math.random(), 0, 1); g.clear(g.COLOR_BUFFER_BIT); };` +
    `draw();${script}</script>`;
  if (more) pages.push(['a still WebGL canvas', canvas('')],
                       ['a WebGL canvas cleared once a second', canvas('setInterval(draw, 1000);')]);
  const page = await context.newPage();
  try {
    for (const [what, html] of pages) {
      await page.goto(`data:text/html,${encodeURIComponent(html)}`);
      await page.waitForTimeout(2000);
      const cpu = await idleCpu(page, IDLE_SECONDS);
      console.log(`idle on ${what}: ${cpu.all.toFixed(1)} % of a core over ${IDLE_SECONDS} s (${cpu.byKind})`);
    }
  } finally {
    await page.close();
  }
}

async function game(page, command) {
  const text = await page.evaluate((c) => Module.ccall('cardmere_check', 'string', ['string'], [c]), command);
  return JSON.parse(text);
}

async function nodePoint(page, nodePath) {
  const n = await game(page, `node ${nodePath}`);
  if (n.error || !n.active) throw new Error(`${nodePath}: ${n.error || 'not active'}`);
  return { x: n.page[0], y: n.page[1] };
}

async function designPoint(page, x, y) {
  const p = await game(page, `page ${x} ${y}`);
  return { x: p[0], y: p[1] };
}

async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.cardmereFirstFrame !== undefined, null, { timeout: WAIT_MS });
  return page.evaluate(() => window.cardmereFirstFrame);
}

// Asks the game until `done` holds for the answer to `ask` or `ms` pass; gives the last answer.
async function until(ask, done, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    const answer = await ask();
    if (done(answer) || Date.now() > end) return answer;
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Waits until the game's loop rests (no frame run for 300 ms: nothing moving), at most `ms`.
async function settle(page, ms = 10000) {
  const end = Date.now() + ms;
  let last = await page.evaluate(() => Module._cardmere_frames_run());
  while (Date.now() < end) {
    await new Promise((r) => setTimeout(r, 300));
    const now = await page.evaluate(() => Module._cardmere_frames_run());
    if (now - last <= 1) return true;
    last = now;
  }
  return false;
}

// Two taps at one place, as close together as the browser takes them; how far apart the
// two releases came, in ms.
async function doubleTap(cdp, at) {
  const point = [{ x: at.x, y: at.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const first = Date.now();
  await new Promise((r) => setTimeout(r, 60));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  return Date.now() - first;
}

// Runs `look` in a blank page of the browser with the screenshots decoded: it gets the
// pixels of each (ImageData) and `extra`, and its answer comes back.
async function withPictures(context, files, look, extra) {
  const page = await context.newPage();
  try {
    await page.evaluate(() => {
      window.readPicture = async (b64) => {
        const img = new Image();
        img.src = `data:image/png;base64,${b64}`;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        return g.getImageData(0, 0, c.width, c.height);
      };
    });
    const pictures = files.map((f) => fs.readFileSync(f).toString('base64'));
    return await page.evaluate(async ([b64s, source, more]) => {
      const decoded = [];
      for (const b64 of b64s) decoded.push(await window.readPicture(b64));
      return new Function(`return (${source})`)()(decoded, more);
    }, [pictures, look.toString(), extra]);
  } finally {
    await page.close();
  }
}

// How much of a screenshot is the table's green and how many colours it has.
async function looksAlive(context, file) {
  return withPictures(context, [file], ([p]) => {
    const px = p.data;
    let green = 0;
    const colours = new Set();
    for (let i = 0; i < px.length; i += 4) {
      const [r, gr, b] = [px[i], px[i + 1], px[i + 2]];
      if (gr > 60 && gr > r + 30 && gr > b + 10) green++;
      if (colours.size < 1000) colours.add((r >> 3) << 10 | (gr >> 3) << 5 | (b >> 3));
    }
    return { green: green / (px.length / 4), colours: colours.size };
  });
}

// Pixels that differ between two screenshots, below the top bar (the clock there moves on).
async function differences(context, fileA, fileB, skipTop) {
  return withPictures(context, [fileA, fileB], ([pa, pb], top) => {
    if (pa.width !== pb.width || pa.height !== pb.height) return -1;
    let n = 0;
    for (let i = top * pa.width * 4; i < pa.data.length; i += 4)
      if (Math.abs(pa.data[i] - pb.data[i]) + Math.abs(pa.data[i + 1] - pb.data[i + 1]) +
          Math.abs(pa.data[i + 2] - pb.data[i + 2]) > 24) n++;
    return n;
  }, skipTop);
}

// Frames redraw only what changed: after a game's worth of them, the table must look
// as it does drawn whole (a change of size draws it whole).
async function partialMatchesWhole(context, page, shot, width, height) {
  const parts = sibling(shot, 'parts');
  const whole = sibling(shot, 'whole');
  await page.screenshot({ path: parts });
  await page.setViewportSize({ width: width - 1, height });
  await page.waitForTimeout(300);
  await page.setViewportSize({ width, height });
  await page.waitForTimeout(500);
  await page.screenshot({ path: whole });
  const n = await differences(context, parts, whole, Math.round(height * 0.15));
  check(n === 0, `the table redrawn in parts looks as drawn whole (${n} pixels differ; ${parts}, ${whole})`);
}

async function shoot(context, page, file, what, wantGreen = true) {
  await page.screenshot({ path: file });
  const look = await looksAlive(context, file);
  const ok = look.colours > 20 && (!wantGreen || look.green > 0.2);
  check(ok, `${what}: screenshot ${file} (${look.colours}+ colours, ${(look.green * 100).toFixed(0)} % green)`);
}

function sibling(file, tag) {
  const ext = path.extname(file);
  return file.slice(0, file.length - ext.length) + `-${tag}` + ext;
}

const isRed = (card) => card.suit === 'Heart' || card.suit === 'Diamond';
const top = (pile) => (pile.length ? pile[pile.length - 1] : null);

// A move a drag can make: the top of the waste or a column onto a column.
function findDrag(state) {
  const sources = [top(state.waste), ...state.columns.map(top)].filter((c) => c && c.faceUp);
  for (const card of sources) {
    for (let to = 0; to < 7; to++) {
      const t = top(state.columns[to]);
      if (t === card) continue;
      if (t ? t.faceUp && isRed(t) !== isRed(card) && t.number === card.number + 1 : card.number === 13)
        return { card, to };
    }
  }
  return null;
}

function pileOf(state, card) {
  const same = (c) => c.suit === card.suit && c.number === card.number;
  if (state.waste.some(same)) return 'waste';
  if (state.stock.some(same)) return 'stock';
  for (let i = 0; i < 7; i++) if (state.columns[i].some(same)) return `column ${i}`;
  for (let i = 0; i < 4; i++) if (state.foundations[i].some(same)) return `foundation ${i}`;
  return 'nowhere';
}

const cardName = (card) => `${card.suit}${card.number}`;
const foundationCount = (state) => state.foundations.reduce((n, f) => n + f.length, 0);
const tableText = (state) => JSON.stringify([state.stock, state.waste, state.columns, state.foundations]
  .map((p) => JSON.stringify(p, ['suit', 'number', 'faceUp'])));

async function touchDrag(cdp, from, to, steps = 8) {
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    await new Promise((r) => setTimeout(r, 20));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove',
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }) });
  }
  await new Promise((r) => setTimeout(r, 20));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function play(context, page, shot, width, height) {
  const cdp = await context.newCDPSession(page);
  // A new game, by taps.
  await page.touchscreen.tap(...Object.values(await nodePoint(page, 'HomePage/btnMenu')));
  await until(() => game(page, 'node ModeSelectPop/panel/btnPlay'), (n) => n.active === true);
  await settle(page);
  await page.touchscreen.tap(...Object.values(await nodePoint(page, 'ModeSelectPop/panel/btnPlay')));
  let state = await until(() => game(page, 'state'),
                          (s) => !s.error && s.columns.length === 7 && !s.dealMask, 30000);
  await settle(page);
  state = await game(page, 'state');
  if (!check(!state.error && state.columns.length === 7, 'a new game is dealt by taps')) return;

  // Idle on the table: the game runs next to no frames and the browser rests.
  const callbacks0 = await page.evaluate(() => Module._cardmere_callbacks_seen());
  const frames0 = await page.evaluate(() => Module._cardmere_frames_run());
  const cpu0 = childrenCpu();
  const t0 = Date.now();
  const perSecond = [];
  for (let i = 0, last = frames0; i < IDLE_SECONDS; i++) {
    await page.waitForTimeout(1000);
    const f = await page.evaluate(() => Module._cardmere_frames_run());
    perSecond.push(f - last);
    last = f;
  }
  const cpu1 = childrenCpu();
  const cpu = cpu1.all - cpu0.all;
  const seconds = (Date.now() - t0) / 1000;
  const byKind = Object.keys(cpu1.kinds).map((k) =>
    `${k} ${(100 * (cpu1.kinds[k] - (cpu0.kinds[k] || 0)) / seconds).toFixed(1)} %`).join(', ');
  const callbacks = (await page.evaluate(() => Module._cardmere_callbacks_seen())) - callbacks0;
  const frames = (await page.evaluate(() => Module._cardmere_frames_run())) - frames0;
  const drawn = await game(page, 'drawn');
  console.log(`idle on the table: ${(100 * cpu / seconds).toFixed(1)} % of a core over ${seconds.toFixed(1)} s ` +
              `(all the browser's processes); ${frames} frames run of ${callbacks} animation frames ` +
              `(each second: ${perSecond.join(' ')}); ${byKind}; the last frame drawn redrew ` +
              `${drawn[2]}x${drawn[3]} pixels at ${drawn[0]},${drawn[1]}`);
  check(frames <= 6 * seconds, `the loop rests on an idle table (${frames} frames in ${seconds.toFixed(0)} s; 60 a second when it runs)`);
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  const resting = await audio();
  check(resting !== 'running', `the audio output rests on an idle table (${resting})`);
  await shoot(context, page, sibling(shot, 'table'), 'the table');

  // A tap on the stock draws one card, once.
  state = await game(page, 'state');
  let journal = state.journal.length;
  const waste = state.waste.length;
  const stockTop = top(state.stock);
  if (stockTop) {
    await page.evaluate(() => {
      const c = Module.SDL2 && Module.SDL2.audioContext;
      window.cardmereAudioWoke = false;
      if (c) c.addEventListener('statechange', () => { if (c.state === 'running') window.cardmereAudioWoke = true; });
    });
    await page.touchscreen.tap(...Object.values(await nodePoint(page, cardName(stockTop))));
    state = await until(() => game(page, 'state'), (s) => s.waste.length !== waste);
    await settle(page);
    const woke = await page.evaluate(() => window.cardmereAudioWoke);
    check(resting === undefined || woke, `a tap wakes the audio output (${woke ? 'it ran' : 'it stayed ' + resting})`);
    state = await game(page, 'state');
    check(state.waste.length === waste + 1 && state.journal.length === journal + 1,
          `a tap on the stock draws exactly one card (waste ${waste} -> ${state.waste.length})`);
  }

  // A drag by touch onto a legal place; draws from the stock until one turns up.
  let move = findDrag(state);
  for (let i = 0; !move && i < 30 && state.stock.length + state.waste.length > 0; i++) {
    const s = top(state.stock);
    if (s) await page.touchscreen.tap(...Object.values(await nodePoint(page, cardName(s))));
    else await page.touchscreen.tap(...Object.values(await nodePoint(page, 'btnResetBackCards')));
    const before = tableText(state);
    await until(() => game(page, 'state'), (t) => tableText(t) !== before);
    await settle(page);
    state = await game(page, 'state');
    move = findDrag(state);
  }
  if (check(move !== null, 'a legal move for a drag turned up')) {
    journal = state.journal.length;
    const target = top(state.columns[move.to]);
    const from = await designPoint(page, move.card.x, move.card.y);
    const to = target ? await designPoint(page, target.x, target.y - 30)
                      : await designPoint(page, -163 + 86 * move.to, 0);
    await touchDrag(cdp, from, to);
    state = await until(() => game(page, 'state'), (s) => s.journal.length !== journal);
    await settle(page);
    state = await game(page, 'state');
    check(pileOf(state, move.card) === `column ${move.to}` && state.journal.length === journal + 1,
          `${cardName(move.card)} dragged by touch onto column ${move.to} (now in ${pileOf(state, move.card)})`);
  }

  // A double tap on the background sends up what can go up: draw until an ace shows.
  const aceShown = (s) => [top(s.waste), ...s.columns.map(top)].some((c) => c && c.faceUp && c.number === 1);
  for (let i = 0; !aceShown(state) && i < 30 && state.stock.length + state.waste.length > 0; i++) {
    const s = top(state.stock);
    if (s) await page.touchscreen.tap(...Object.values(await nodePoint(page, cardName(s))));
    else await page.touchscreen.tap(...Object.values(await nodePoint(page, 'btnResetBackCards')));
    const before = tableText(state);
    await until(() => game(page, 'state'), (t) => tableText(t) !== before);
    await settle(page);
    state = await game(page, 'state');
  }
  if (check(aceShown(state), 'an ace turned up for the double tap')) {
    const before = foundationCount(state);
    // Left of the columns, under the pause button, where no card lies.
    const at = { x: width * 0.18, y: height * 0.18 };
    // The game takes two taps within 0.3 s as one double tap; a loaded machine may hand them
    // over further apart (a lone tap there does nothing), so a late pair is tried again.
    const apart = [];
    for (let i = 0; i < 3 && foundationCount(state) === before; i++) {
      apart.push(await doubleTap(cdp, at));
      state = await until(() => game(page, 'state'), (s) => foundationCount(s) > before, 3000);
      if (apart[i] < 250) break;
    }
    await settle(page);
    state = await game(page, 'state');
    check(foundationCount(state) > before,
          `a double tap on the background sends cards up (foundations ${before} -> ${foundationCount(state)}; ` +
          `taps ${apart.join(', ')} ms apart)`);
  }

  await partialMatchesWhole(context, page, shot, width, height);

  // A reload right after playing continues the game where it was.
  const saved = tableText(await game(page, 'state'));
  await page.reload();
  await waitFirstFrame(page);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: sibling(shot, 'reloaded') });

  await page.touchscreen.tap(...Object.values(await nodePoint(page, 'HomePage/btnContinue')));
  state = await until(() => game(page, 'state'), (s) => !s.error && tableText(s) === saved, 15000);
  check(!state.error && tableText(state) === saved, 'after a reload the game continues from its saved table');

  // Held upright, the page asks for the phone to be turned.
  await page.setViewportSize({ width: height, height: width });
  const turn = await until(() => page.evaluate(() => {
    const el = document.getElementById('turn');
    return el && getComputedStyle(el).display !== 'none' ? el.innerText : '';
  }), (t) => t.includes('turn your phone'));
  await page.waitForTimeout(500);
  check(turn.includes('turn your phone'), `upright, the page asks to turn the phone ("${turn.split('\n')[0]}")`);
  await shoot(context, page, sibling(shot, 'portrait'), 'upright');
  await page.setViewportSize({ width, height });
  const turnGone = await until(() => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
                               (gone) => gone);
  check(turnGone, 'turned back, the table shows again');

  // Offline: the service worker's copies bring the page back.
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller !== null;
  });
  check(controlled, 'the service worker looks after the page');
  if (process.env.CARDMERE_SERVER_PID) process.kill(Number(process.env.CARDMERE_SERVER_PID));
  await context.setOffline(true);
  await page.reload();
  await waitFirstFrame(page);
  await page.waitForTimeout(1500);
  const home = await until(() => game(page, 'node HomePage/btnMenu'), (n) => n.active === true);
  check(home.active === true, 'offline, a reload still shows the home page');
  await shoot(context, page, sibling(shot, 'offline'), 'offline');
  await context.setOffline(false);
}

// --analysis: the live analysis in the browser, where it runs in slices of the game's own
// frames. A new game with draw three (the page reloaded with every animation frame timed),
// cards drawn one after another, each table analysed while the frames go on; then the
// demo from the pause dialog. Prints the time to each verdict and the frame times
// meanwhile: the longest animation-frame callback (the game's frame with its slice) and
// the longest gap between two animation frames.
async function checkAnalysis(context, page, shot, seed) {
  await page.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.cardmereFrames = { work: [], gaps: [], last: 0 };
    window.requestAnimationFrame = (cb) => raf((t) => {
      const f = window.cardmereFrames;
      const start = performance.now();
      if (f.last) f.gaps.push(start - f.last);
      f.last = start;
      cb(t);
      f.work.push(performance.now() - start);
    });
  });
  const tap = async (nodePath) => page.touchscreen.tap(...Object.values(await nodePoint(page, nodePath)));
  const status = async () => { const st = await game(page, 'state'); return st.error ? 'off' : (st.analysis || {}).status; };
  // A new game from the page loaded afresh with that seed (none: the page's own shuffle).
  const newGame = async (s) => {
    const url = new URL(page.url());
    url.searchParams.delete('seed');
    if (s) url.searchParams.set('seed', s);
    await page.goto(url.toString());
    await waitFirstFrame(page);
    await page.waitForTimeout(1500);
    await tap('HomePage/btnMenu');
    await page.waitForTimeout(800);
    await tap('ModeSelectPop/panel/draw3');
    await page.waitForTimeout(300);
    await tap('ModeSelectPop/panel/btnPlay');
    // The analysis starts once the deal has landed ("off" until then).
    for (let i = 0; i < 100 && await status() === 'off'; i++) await page.waitForTimeout(50);
  };
  // Several seeds ("--seed=1,2,3"): the first whose dealt table takes 0.2 s or more to a
  // verdict, for frames during a long analysis (else the last).
  const seeds = seed ? seed.split(',') : [''];
  for (const [i, s] of seeds.entries()) {
    await newGame(s);
    if (i === seeds.length - 1) break;
    const t0 = Date.now();
    while (await status() === 'thinking' && Date.now() - t0 < 60000) await page.waitForTimeout(10);
    if (Date.now() - t0 >= 200) {
      console.log(`seed ${s}: the dealt table takes ${((Date.now() - t0) / 1000).toFixed(2)} s to a verdict`);
      await newGame(s);
      break;
    }
  }
  const frames = () => page.evaluate(() => {
    const f = window.cardmereFrames;
    const out = { work: f.work.slice(), gaps: f.gaps.slice() };
    f.work.length = 0;
    f.gaps.length = 0;
    f.last = 0;
    return out;
  });
  const thinking = async () => ((await game(page, 'state')).analysis || {}).status === 'thinking';

  // Polls the status every 10 ms until the verdict; the seconds to it.
  const verdict = async () => {
    const t0 = Date.now();
    while (await thinking() && Date.now() - t0 < 60000) await page.waitForTimeout(10);
    return (Date.now() - t0) / 1000;
  };
  await frames();
  const waits = [];
  let work = [], gaps = [];
  const keep = (f) => { work = work.concat(f.work); gaps = gaps.concat(f.gaps); };
  waits.push(await verdict());
  keep(await frames());
  let state = await game(page, 'state');
  if (!check(state.analysis && state.analysis.status !== 'off', `the analysis runs in the browser (${state.analysis && state.analysis.status})`)) return;
  for (let i = 0; i < 12 && state.stock.length + state.waste.length > 0; i++) {
    const s = top(state.stock);
    await tap(s ? cardName(s) : 'btnResetBackCards');
    await page.waitForTimeout(50);
    waits.push(await verdict());
    keep(await frames());
    state = await game(page, 'state');
  }
  const memory = await page.evaluate(() => (Module.HEAP8 ? Module.HEAP8.length : 0) / 1048576);
  console.log(`WebAssembly memory after the analyses: ${memory.toFixed(0)} MB`);
  const max = (v) => v.reduce((a, b) => Math.max(a, b), 0);
  const pct = (v, q) => { const w = v.slice().sort((a, b) => a - b); return w.length ? w[Math.min(w.length - 1, Math.floor(q * w.length))] : 0; };
  console.log(`analysis in the browser: ${waits.length} tables, seconds to each verdict: ${waits.map((w) => w.toFixed(2)).join(' ')}`);
  console.log(`frames meanwhile: ${work.length}; a frame's work: longest ${max(work).toFixed(1)} ms, 99th percentile ` +
              `${pct(work, 0.99).toFixed(1)} ms, median ${pct(work, 0.5).toFixed(1)} ms; gaps between animation frames: ` +
              `longest ${max(gaps).toFixed(1)} ms, 99th percentile ${pct(gaps, 0.99).toFixed(1)} ms`);
  check(max(work) < 16.7, `every frame's work under 16.7 ms during the analyses (longest ${max(work).toFixed(1)} ms)`);
  check(['winnable', 'lost', 'unknown'].includes(state.analysis.status), `a verdict on the table (${state.analysis.status}, mark "${state.analysis.mark}")`);
  await shoot(context, page, sibling(shot, 'analysis'), 'the table with its verdict');
  if (state.analysis.status !== 'winnable') return;
  // The demo plays the line from the pause dialog.
  const journal = state.journal.length;
  // A press held for a moment, as a finger does (a button takes a press and a release in
  // one frame as no click).
  const cdp = await context.newCDPSession(page);
  const press = async (nodePath) => {
    const p = await nodePoint(page, nodePath);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y, id: 1 }] });
    await page.waitForTimeout(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  // A recycle blocks the table until its last card has landed.
  for (let i = 0; i < 100 && (await game(page, 'state')).dealMask; i++) await page.waitForTimeout(50);
  await press('GamePage/btnPause');
  for (let i = 0; i < 30 && (await game(page, 'node PausePop/panel/btnDemo')).active !== true; i++) await page.waitForTimeout(100);
  // A test interstitial may come over the dialog: closed as a player closes it.
  for (let i = 0; i < 20; i++) {
    if ((await game(page, 'node TestAdOverlay/Interstitial/btnClose')).active === true) {
      await press('TestAdOverlay/Interstitial/btnClose');
      await page.waitForTimeout(500);
      break;
    }
    await page.waitForTimeout(50);
  }
  await press('PausePop/panel/btnDemo');
  await page.waitForTimeout(3000);
  state = await game(page, 'state');
  check(state.analysis.demo === true && state.journal.length > journal + 3,
        `the demo plays the winning line (${state.journal.length - journal} moves in 3 s)`);
  await shoot(context, page, sibling(shot, 'demo'), 'the demo');
  keep(await frames());
}

async function main() {
  const [url, shot, size = '1280x768', ...rest] = process.argv.slice(2);
  if (!url || !shot) {
    console.error('usage: node check-page.cjs URL SCREENSHOT [WIDTHxHEIGHT] [--touch] [--play] [--baseline] [--analysis [--seed=N[,N...]]]');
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
  context.setDefaultTimeout(WAIT_MS);
  // A page that hangs fails the run in bounded time; leaving ends the browser too.
  const watchdog = setTimeout(() => {
    console.log(`FAIL the check ended within ${CHECK_SECONDS} s (it had not)`);
    console.log(`${failures + 1} check(s) failed`);
    fs.rmSync(profile, { recursive: true, force: true });
    process.exit(1);
  }, CHECK_SECONDS * 1000);
  const origin = new URL(url).origin;
  try {
    const page = context.pages()[0] || await context.newPage();
    page.on('console', (m) => {
      console.log(`console.${m.type()}: ${m.text()}`);
      if (m.type() === 'error') check(false, 'no console error');
    });
    page.on('pageerror', (e) => check(false, `no page error (${e.message})`));
    page.on('request', (r) => {
      const u = new URL(r.url());
      if (!['data:', 'blob:'].includes(u.protocol) && u.origin !== origin) check(false, `a request to another origin: ${r.url()}`);
    });
    if (rest.includes('--play')) await baseline(context, width, height, rest.includes('--baseline'));
    const t0 = Date.now();
    await page.goto(url);
    const firstFrame = await waitFirstFrame(page);
    console.log(`first frame ${Math.round(firstFrame)} ms after navigation start (${Date.now() - t0} ms here)`);
    await page.waitForTimeout(2000);
    await shoot(context, page, shot, 'the home page');
    const transfer = await page.evaluate(() => performance.getEntriesByType('resource')
      .concat(performance.getEntriesByType('navigation'))
      .reduce((sum, e) => sum + (e.transferSize || 0), 0));
    console.log(`transferred ${(transfer / 1048576).toFixed(2)} MB`);
    if (rest.includes('--play')) await play(context, page, shot, width, height);
    if (rest.includes('--analysis')) await checkAnalysis(context, page, shot, (rest.find((a) => a.startsWith('--seed=')) || '').slice(7));
  } catch (e) {
    check(false, `the run went through (${e.message})`);
  } finally {
    clearTimeout(watchdog);
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures ? `${failures} check(s) failed` : 'every check passed');
  return failures ? 1 : 0;
}

main().then((code) => process.exit(code));
