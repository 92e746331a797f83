// Plays the game's web page in Debian's Chromium: the first tutorial puzzle by touch on a phone-sized
// page, the second by mouse on a desktop-sized one, with a reload between and after, and checks that
// progress is kept, that the page reports no errors, and what loading and pacing take.
//   node tests/web/page-test.mjs WEB_DIR LUMKIN_SOLVE SHOTS_DIR
// Exit status: 0 passed, 1 failed, 77 when the browser cannot start here (skipped).
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";

const [webDir, solver, shotsDir] = process.argv.slice(2);
if (!webDir || !solver || !shotsDir) {
  console.error("usage: node page-test.mjs WEB_DIR LUMKIN_SOLVE SHOTS_DIR");
  process.exit(2);
}
mkdirSync(shotsDir, { recursive: true });

const PHONE = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const DESKTOP = { width: 1280, height: 800, deviceScaleFactor: 1, isMobile: false, hasTouch: false };
const failures = [];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(what) {
  failures.push(what);
  console.log(`FAILED: ${what}`);
}

// The download a visitor makes, compressed as any web server would send it.
function downloadSize() {
  let total = 0;
  for (const name of ["index.html", "lumkin.js", "lumkin.wasm", "lumkin.data", "title.svg"]) {
    total += gzipSync(readFileSync(join(webDir, name)), { level: 9 }).length;
  }
  return total;
}

// Waits for what must happen; the limit is only there so that a fault ends the run, generous enough
// for a machine busy with other builds.
async function waitFor(what, test, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const server = await serve(webDir);
let browser;
try {
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=user-gesture-required"],
  });
} catch (error) {
  console.log(`skipped: Chromium cannot start here (${String(error.message).split("\n")[0]})`);
  server.close();
  process.exit(77);
}

// Every tab the test opens reports its errors; the helpers below work on the tab in `page`.
const wire = new WeakMap();
async function watch(tab) {
  // Puppeteer's own limits (a page load among them), as generous as the waits below.
  tab.setDefaultTimeout(120000);
  tab.on("console", (message) => {
    if (process.env.LUMKIN_PAGE_VERBOSE) console.log(`page ${message.type()}: ${message.text()}`);
    if (message.type() === "error") fail(`console error: ${message.text()} ${JSON.stringify(message.location())}`);
  });
  tab.on("pageerror", (error) => fail(`page error: ${error.message}`));
  tab.on("requestfailed", (request) => {
    if (!server.offline) fail(`request failed: ${request.url()} ${request.failure()?.errorText}`);
  });
  // The bytes the tab takes from the network, as the browser counts them (compressed, with headers).
  const counter = { bytes: 0 };
  wire.set(tab, counter);
  const session = await tab.createCDPSession();
  await session.send("Network.enable");
  session.on("Network.loadingFinished", (event) => { counter.bytes += event.encodedDataLength; });
  return tab;
}
let page = await watch(await browser.newPage());

const dump = () => page.evaluate(() => JSON.parse(Module.ccall("lumkin_dump", "string", [], [])));
const locate = (what) => page.evaluate((w) => JSON.parse(Module.ccall("lumkin_locate", "string", ["string"], [w])), what);

async function open(viewport) {
  await page.setViewport(viewport);
  wire.get(page).bytes = 0;
  const started = Date.now();
  await page.goto(server.url, { waitUntil: "load" });
  await waitFor("the game to start", () => page.evaluate(() => window.lumkinReady === true));
  // The first frame the game has drawn after the page's load.
  await waitFor("a first frame", async () => (await dump()).frame >= 1);
  const ms = Date.now() - started;
  visits.push({ ms, bytes: wire.get(page).bytes });
  return ms;
}
const visits = [];

async function tap(point, touch) {
  if (touch) {
    await page.touchscreen.tap(point[0], point[1]);
  } else {
    await page.mouse.click(point[0], point[1]);
  }
}

// Two animation callbacks: the game has stepped at least once since, however loaded the machine.
const nextFrame = () => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

async function drag(from, to, touch) {
  const steps = 6;
  if (touch) {
    await page.touchscreen.touchStart(from[0], from[1]);
    for (let i = 1; i <= steps; ++i) {
      await nextFrame();
      await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    }
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) {
      await nextFrame();
      await page.mouse.move(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    }
    await page.mouse.up();
  }
  await sleep(120);
}

// Closes a tutorial dialog the way a player does: a touch or click on the page.
async function closeTutorialDialog(touch, viewport) {
  const state = await dump();
  if (!state.tutorial.dialogOpen) return;
  await tap([viewport.width / 2, viewport.height * 0.12], touch);
  await waitFor("the tutorial dialog to close", async () => !(await dump()).tutorial.dialogOpen);
}

// Continue from the main menu, then every strand of the solution dragged by hand.
async function playNext(touch, viewport, shotName) {
  await waitFor("the main menu", async () => {
    const d = await dump();
    return d.menu.isVisible && d.menu.mainInteractable && d.board.numbers.length === 0;
  });
  await tap(await locate("Continue Button"), touch);
  const flyStart = { frame: (await dump()).frame, at: performance.now() };
  const settled = await waitFor("the numbers to settle", async () => {
    const d = await dump();
    return d.board.numbers.length > 0 && d.board.numbers.every((n) => n.stage === "idle") ? d : null;
  });
  const board = settled.board;
  // A figure to watch, not a limit: a loaded machine's browser may be slow.
  const flySeconds = (performance.now() - flyStart.at) / 1000;
  console.log(`${shotName.replace("-puzzle.png", "")}: ${((settled.frame - flyStart.frame) / flySeconds).toFixed(1)} frames a second while the lumkins fly in`);
  const puzzle = { width: board.width, height: board.height, points: board.numbers.map(({ x, y, n }) => ({ x, y, n })) };
  const file = join(shotsDir, "puzzle.json");
  writeFileSync(file, JSON.stringify(puzzle));
  const solution = JSON.parse(execFileSync(solver, [file], { encoding: "utf8" })).solution;
  let first = true;
  for (const line of solution) {
    for (let strand = 0; strand < line.count; ++strand) {
      await closeTutorialDialog(touch, viewport);
      await drag(await locate(`grid ${line.x1} ${line.y1}`), await locate(`grid ${line.x2} ${line.y2}`), touch);
      if (first && !touch) {
        // The keys take the strand back and lay it again.
        for (const [key, redo] of [["z", 1], ["y", 0]]) {
          await page.keyboard.down("Control");
          await page.keyboard.press(key);
          await page.keyboard.up("Control");
          await waitFor(`Ctrl+${key.toUpperCase()}`, async () => (await dump()).board.history.redo === redo, 5000);
        }
      }
      if (first) {
        await page.screenshot({ path: join(shotsDir, shotName) });
        first = false;
      }
    }
  }
  await waitFor("the puzzle to count as solved", async () => (await dump()).dialog.levelComplete.shown);
  await sleep(300);
  await tap(await locate("Level Complete OK"), touch);
}

// The tab in `page`, in front as a player's, for the length of `body`.
async function inTab(tab, body) {
  const before = page;
  page = tab;
  await tab.bringToFront();
  try {
    return await body();
  } finally {
    page = before;
    if (!before.isClosed()) await before.bringToFront();
  }
}

async function press(name, touch = false) {
  const point = await waitFor(`${name} on screen`, () => locate(name), 5000);
  await tap(point, touch);
  await sleep(150);
}

async function chooseWorld(world) {
  await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
  await press("Select World Button");
  await press(`${world} Button`);
  await waitFor(`${world} selected`, async () => (await dump()).progress.selectedWorld === world, 5000);
}

// Continue from the main menu once it is all there; a tap a loaded machine lost is given again.
async function continueToPuzzle(touch, what = "a puzzle") {
  await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
  for (let attempt = 0; ; ++attempt) {
    await tap(await locate("Continue Button"), touch);
    const started = await waitFor(what, async () => (await dump()).board.numbers.length > 0, 4000).catch(() => false);
    if (started) return;
    if (attempt === 2) throw new Error(`timed out waiting for ${what}`);
  }
}

const solvedIn = async (world) => (await dump()).progress.completedLevels[world] ?? [];

// The page as a player with two tabs, a full storage, none at all and the page put away finds it.
async function nothingLost() {
  const b = await watch(await browser.newPage());
  await inTab(b, () => open(DESKTOP));
  visits.pop();
  // Each tab plays another world; each save keeps the other's solve, and each menu counts both.
  await chooseWorld("The Moorland");
  await inTab(b, () => chooseWorld("The Bayou"));
  await playNext(false, DESKTOP, "tab-a-puzzle.png");
  await waitFor("tab A's solve", async () => (await solvedIn("The Moorland")).length === 1);
  await inTab(b, async () => {
    await playNext(false, DESKTOP, "tab-b-puzzle.png");
    await waitFor("tab B's solve", async () => (await solvedIn("The Bayou")).length === 1);
    const moorland = await waitFor("tab B to hear of tab A's solve", async () => (await solvedIn("The Moorland")).length, 5000).catch(() => 0);
    if (moorland !== 1) fail("tab B does not count tab A's solve without a reload");
  });
  const bayou = await waitFor("tab A to hear of tab B's solve", async () => (await solvedIn("The Bayou")).length, 5000).catch(() => 0);
  if (bayou !== 1) fail("tab A does not count tab B's solve without a reload");

  // The back key on the main menu leaves the page running: a page has nothing to quit to.
  await inTab(b, async () => {
    await waitFor("the main menu in tab B", async () => (await dump()).menu.mainInteractable);
    await page.keyboard.press("Escape");
    const before = (await dump()).frame;
    await sleep(400);
    if ((await dump()).frame <= before) fail("Escape on the main menu stopped the page");
    await page.close();
  });

  // A line laid in A, the page put away at once (no second passes), then reloaded: the line is there.
  await continueToPuzzle(false);
  const board = (await waitFor("the numbers to settle", async () => {
    const d = await dump();
    return d.board.numbers.length > 0 && d.board.numbers.every((n) => n.stage === "idle") ? d : null;
  })).board;
  const [first] = board.numbers;
  const neighbour = board.numbers.filter((n) => n.y === first.y && n.x > first.x).sort((p, q) => p.x - q.x)[0]
    ?? board.numbers.filter((n) => n.x === first.x && n.y > first.y).sort((p, q) => p.y - q.y)[0];
  await drag(await locate(`grid ${first.x} ${first.y}`), await locate(`grid ${neighbour.x} ${neighbour.y}`), false);
  await drag(await locate(`grid ${first.x} ${first.y}`), await locate(`grid ${neighbour.x} ${neighbour.y}`), false);
  const laid = (await dump()).board.lines.map((l) => l.count);
  const soundBefore = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    Object.defineProperty(document, "hidden", { value: true, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const soundHidden = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? "none");
  console.log(`sound: ${soundBefore} while shown, ${soundHidden} while hidden`);
  if (soundBefore === "running" && soundHidden !== "suspended") fail(`the hidden page's sound is ${soundHidden}`);
  await waitFor("the storage to take the board", () => page.evaluate(() => !Module.storageBusy), 5000);
  await open(DESKTOP);
  const kept = (await dump()).board.lines.map((l) => l.count);
  if (JSON.stringify(kept) !== JSON.stringify(laid)) fail(`the board came back with lines ${JSON.stringify(kept)}, not ${JSON.stringify(laid)}`);
  const all = (await dump()).progress.completedLevels;
  if ((all["The Moorland"] ?? []).length !== 1 || (all["The Bayou"] ?? []).length !== 1) {
    fail(`after the tabs and a reload the solved puzzles are ${JSON.stringify(all)}`);
  }

  // A browser that stores nothing (a quota of one byte), and one without IndexedDB: the player is
  // told once and plays on.
  for (const [what, setUp, words] of [
    ["a quota of one byte", async (tab, session) => session.send("Storage.overrideQuotaForOrigin", { origin: server.url.replace(/\/$/, ""), quotaSize: 1 }),
     "could not be saved in this browser"],
    ["no IndexedDB", async (tab) => tab.evaluateOnNewDocument(() => { Object.defineProperty(window, "indexedDB", { value: undefined }); }),
     "keeps nothing for this page"],
  ]) {
    const context = await browser.createBrowserContext();
    const tab = await watch(await context.newPage());
    await setUp(tab, await tab.createCDPSession());
    await inTab(tab, async () => {
      await open(PHONE);
      visits.pop();
      await waitFor("the main menu", async () => (await dump()).menu.mainInteractable);
      if (what.startsWith("a quota")) await chooseWorld("The Bayou").catch(() => {});
      const alert = await waitFor(`the message for ${what}`, async () => {
        const d = await dump();
        return d.dialog.alert.shown ? d.dialog.alert.text : null;
      }, 8000).catch(() => "");
      if (!alert.includes(words)) fail(`with ${what} the player reads "${alert}"`);
      await press("Alert OK", true);
      await continueToPuzzle(true, `a puzzle with ${what}`).catch(() => fail(`with ${what} no puzzle starts`));
    });
    await context.close();
  }
}

// The page kept by its worker: offline it plays, and a visit downloads almost nothing.
async function offlineAndQuick() {
  await waitFor("the offline worker", () => page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration())?.active));
  server.offline = true;
  await page.setOfflineMode(true);
  try {
    await open(PHONE);
    visits.pop();
    await continueToPuzzle(true, "a puzzle offline");
  } catch (error) {
    fail(`offline: ${error.message}`);
  } finally {
    server.offline = false;
    await page.setOfflineMode(false);
  }
  // Figures to read, never to fail on: they depend on the machine.
  const warm = await (async () => { await open(PHONE); return visits.pop(); })();
  console.log(`figures: first frame cold ${visits[0].ms} ms, warm ${warm.ms} ms; on the wire cold ${visits[0].bytes} bytes, warm ${warm.bytes} bytes`);
  if (warm.bytes > 50000) fail(`a warm visit takes ${warm.bytes} bytes from the network`);
}

// The first frame on the page's own clock (from navigation to the first picture on the canvas).
const firstFrameMark = () => waitFor("the first frame's mark", () => page.evaluate(() =>
  performance.getEntriesByName("lumkin-first-frame")[0]?.startTime ?? null), 10000).then(Math.round);
let browserFirstFrame = null;

// How quickly the page comes up: first visits in fresh profiles (nothing cached, no worker) of a
// browser already running, and a second visit in each. Figures to read, never to fail on.
async function firstFrameFigures(runs = 3) {
  // The tab in front keeps no game drawing beside the ones measured (they share the browser's drawing).
  await page.goto("about:blank");
  const cold = [], warm = [];
  for (let run = 0; run < runs; ++run) {
    const context = await browser.createBrowserContext();
    const tab = await watch(await context.newPage());
    await inTab(tab, async () => {
      for (const list of [cold, warm]) {
        await open(PHONE);
        visits.pop();
        list.push(await firstFrameMark());
      }
    });
    await context.close();
  }
  const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
  console.log(`first frame after navigation, on the page's clock: cold ${median(cold)} ms (${cold.join(", ")}), ` +
              `warm ${median(warm)} ms (${warm.join(", ")}); the browser's very first page ${browserFirstFrame} ms`);
}

// Hints on a phone: the longest gap between two animation callbacks while each hint's lumkin flies
// and lays its lines, against the page's ordinary frame. A figure to read, never to fail on.
async function hintStall(world = "Blackwater River", hints = 6) {
  await open(PHONE);
  visits.pop();
  await chooseWorld(world);
  await continueToPuzzle(true, `a puzzle of ${world}`);
  await waitFor("the numbers to settle", async () => (await dump()).board.numbers.every((n) => n.stage === "idle"));
  await sleep(500);
  await page.evaluate(() => {
    window.lumkinGaps = [];
    let last = performance.now();
    const tick = (now) => {
      window.lumkinGaps.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const gaps = async (from) => page.evaluate((at) => window.lumkinGaps.slice(at), from);
  const count = async () => page.evaluate(() => window.lumkinGaps.length);
  await sleep(1500);
  const idle = (await gaps(0)).slice(2).sort((a, b) => a - b);
  const ordinary = idle[Math.floor(idle.length / 2)] ?? 0;
  const worst = [], during = [];
  for (let hint = 0; hint < hints; ++hint) {
    if ((await dump()).board.solved) break;
    const from = await count();
    await press("Hint Button", true);
    const shown = await waitFor("the hint", async () => (await dump()).board.showingHint, 3000).catch(() => false);
    if (!shown) break;
    await waitFor("the hint to finish", async () => !(await dump()).board.showingHint, 15000);
    await sleep(200);
    const flight = await gaps(from);
    worst.push(Math.round(Math.max(...flight)));
    during.push(...flight);
  }
  during.sort((a, b) => a - b);
  console.log(`hints on the phone page (${world}): worst frame ${Math.max(...worst)} ms over ${worst.length} hints ` +
              `(${worst.join(", ")}); an ordinary frame ${Math.round(during[Math.floor(during.length / 2)] ?? 0)} ms ` +
              `while the hints fly, ${Math.round(ordinary)} ms at rest`);
  if (worst.length === 0) fail("no hint was shown on the phone page");
}

// The picture's top rows on phones held upright: no strip darker than what lies just below it (the sky
// once showed a line of its top colour over a flat sky).
async function topEdge() {
  await open(PHONE);
  visits.pop();
  for (const size of [{ width: 390, height: 844 }, { width: 360, height: 640 }]) {
    await page.setViewport({ ...PHONE, ...size });
    await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
    await sleep(300);
    const shot = await page.screenshot({ encoding: "base64", clip: { x: 0, y: 0, width: size.width, height: 4 } });
    const rows = await page.evaluate(async (png) => {
      const image = new Image();
      image.src = `data:image/png;base64,${png}`;
      await image.decode();
      const canvas = Object.assign(document.createElement("canvas"), { width: image.width, height: image.height });
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const brightness = (y) => {
        const { data } = context.getImageData(0, y, image.width, 1);
        let sum = 0;
        for (let i = 0; i < data.length; i += 4) sum += data[i] + data[i + 1] + data[i + 2];
        return sum / (3 * image.width);
      };
      return [brightness(0), brightness(image.height - 1)];
    }, shot);
    if (rows[0] < rows[1] - 12) {
      fail(`a dark strip at the top of a ${size.width}x${size.height} page: its top row ${rows[0].toFixed(0)}, below it ${rows[1].toFixed(0)}`);
    }
  }
  await page.setViewport(PHONE);
}

try {
  const size = downloadSize();
  console.log(`download: ${(size / 1e6).toFixed(2)} MB compressed`);
  if (size >= 4e6) fail(`the page's download is ${size} bytes, not under 4 MB`);

  // A phone: the first tutorial puzzle by touch.
  const phoneStart = await open(PHONE);
  browserFirstFrame = await firstFrameMark();
  // A figure to watch, never a limit: a busy machine draws the first frame late and nothing is wrong.
  console.log(`phone: first frame ${phoneStart} ms after the page was asked for`);
  await sleep(600);  // the loading cover fades out
  await page.screenshot({ path: join(shotsDir, "phone-menu.png") });
  // Turned on its side and back: the canvas follows at the device's pixel ratio.
  for (const turned of [{ ...PHONE, width: PHONE.height, height: PHONE.width }, PHONE]) {
    await page.setViewport(turned);
    const size = await waitFor("the canvas to follow the page", () => page.evaluate((w, h) => {
      const c = document.getElementById("canvas");
      return c.width === w && c.height === h ? [c.width, c.height] : null;
    }, turned.width * turned.deviceScaleFactor, turned.height * turned.deviceScaleFactor)).catch(() => null);
    if (!size) fail(`the canvas did not follow a ${turned.width}x${turned.height} page`);
    if (turned.width > turned.height) await page.screenshot({ path: join(shotsDir, "phone-landscape.png") });
  }
  await playNext(true, PHONE, "phone-puzzle.png");
  await waitFor("the solve to be kept", async () => ((await dump()).progress.completedLevels["The Meadow"] ?? []).length === 1);

  // One frame per animation callback, whatever the display's rate.
  const pacing = await page.evaluate(async () => {
    const frame = () => JSON.parse(Module.ccall("lumkin_dump", "string", [], [])).frame;
    const before = frame();
    let callbacks = 0;
    await new Promise((resolve) => {
      const started = performance.now();
      const tick = () => {
        ++callbacks;
        if (performance.now() - started < 2000) requestAnimationFrame(tick); else resolve();
      };
      requestAnimationFrame(tick);
    });
    return { frames: frame() - before, callbacks };
  });
  console.log(`pacing: ${pacing.frames} game frames in ${pacing.callbacks} animation callbacks`);
  if (pacing.frames > pacing.callbacks + 2) fail(`${pacing.frames} game frames for ${pacing.callbacks} animation callbacks`);

  // A desktop after a reload: the progress is still there, and the second puzzle goes by mouse.
  const desktopStart = await open(DESKTOP);
  console.log(`desktop: first frame ${desktopStart} ms after the page was asked for`);
  const kept = (await dump()).progress.completedLevels["The Meadow"] ?? [];
  if (JSON.stringify(kept) !== "[0]") fail(`after a reload the solved puzzles are ${JSON.stringify(kept)}, not [0]`);
  await sleep(600);
  await page.screenshot({ path: join(shotsDir, "desktop-menu.png") });
  await playNext(false, DESKTOP, "desktop-puzzle.png");
  await waitFor("the second solve to be kept", async () => ((await dump()).progress.completedLevels["The Meadow"] ?? []).length === 2);
  await sleep(500);

  await open(DESKTOP);
  const after = (await dump()).progress.completedLevels["The Meadow"] ?? [];
  if (JSON.stringify(after) !== "[0,1]") fail(`after the second reload the solved puzzles are ${JSON.stringify(after)}`);
  await page.screenshot({ path: join(shotsDir, "desktop-after-reload.png") });
  await nothingLost();
  await offlineAndQuick();
  await firstFrameFigures();
  await topEdge();
  await hintStall();

  // The puzzles of the day the native tests pin (tests/shell/DailyPuzzleTest.cpp), made by the page.
  const pinned = {
    "2027-03-01": "461GS0NT28S6VXB2SHB40",
    "2026-12-31": "4830B7HBMYD0Q6MYYF4GB8M6KNPW90NAH8V",
    "2028-02-29": "4628S12092PJK3NQHBNT0W",
    "2027-01-03": "4B3R5239MTZ8HANVMM2J66K9ME22NCJBN43J82JM2AR438RCTRB38GSC14D84",
  };
  for (const [date, code] of Object.entries(pinned)) {
    const started = Date.now();
    const made = await page.evaluate((d) => Module.ccall("lumkin_daily_code", "string", ["string"], [d]), date);
    console.log(`daily ${date}: made in ${Date.now() - started} ms`);
    if (made !== code) fail(`the page's puzzle of ${date} is ${made}, not ${code}`);
  }
  // An address with #p=CODE opens that puzzle (from a blank page: a new fragment alone loads nothing).
  await page.goto("about:blank");
  await page.goto(server.url + "#p=" + pinned["2027-03-01"], { waitUntil: "load" });
  await waitFor("the game to start", () => page.evaluate(() => window.lumkinReady === true));
  await waitFor("the code's puzzle", async () => (await dump()).daily.code === pinned["2027-03-01"]);
} catch (error) {
  fail(error.message);
  await page.screenshot({ path: join(shotsDir, "failure.png") }).catch(() => {});
} finally {
  await browser.close();
  server.close();
}

if (failures.length > 0) {
  console.log(`page test: ${failures.length} failures`);
  process.exit(1);
}
console.log("page test: passed");
