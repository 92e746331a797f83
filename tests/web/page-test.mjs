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

const page = await browser.newPage();
// Puppeteer's own limits (a page load among them), as generous as the waits below.
page.setDefaultTimeout(120000);
page.on("console", (message) => {
  if (process.env.LUMKIN_PAGE_VERBOSE) console.log(`page ${message.type()}: ${message.text()}`);
  if (message.type() === "error") fail(`console error: ${message.text()} ${JSON.stringify(message.location())}`);
});
page.on("pageerror", (error) => fail(`page error: ${error.message}`));
page.on("requestfailed", (request) => fail(`request failed: ${request.url()} ${request.failure()?.errorText}`));

const dump = () => page.evaluate(() => JSON.parse(Module.ccall("lumkin_dump", "string", [], [])));
const locate = (what) => page.evaluate((w) => JSON.parse(Module.ccall("lumkin_locate", "string", ["string"], [w])), what);

async function open(viewport) {
  await page.setViewport(viewport);
  const started = Date.now();
  await page.goto(server.url, { waitUntil: "load" });
  await waitFor("the game to start", () => page.evaluate(() => window.lumkinReady === true));
  // The first frame the game has drawn after the page's load.
  await waitFor("a first frame", async () => (await dump()).frame >= 1);
  return Date.now() - started;
}

async function tap(point, touch) {
  if (touch) {
    await page.touchscreen.tap(point[0], point[1]);
  } else {
    await page.mouse.click(point[0], point[1]);
  }
}

async function drag(from, to, touch) {
  const steps = 6;
  if (touch) {
    await page.touchscreen.touchStart(from[0], from[1]);
    for (let i = 1; i <= steps; ++i) {
      await sleep(16);
      await page.touchscreen.touchMove(from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps);
    }
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) {
      await sleep(16);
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
  const board = (await waitFor("the numbers to settle", async () => {
    const d = await dump();
    return d.board.numbers.length > 0 && d.board.numbers.every((n) => n.stage === "idle") ? d : null;
  })).board;
  const puzzle = { width: board.width, height: board.height, points: board.numbers.map(({ x, y, n }) => ({ x, y, n })) };
  const file = join(shotsDir, "puzzle.json");
  writeFileSync(file, JSON.stringify(puzzle));
  const solution = JSON.parse(execFileSync(solver, [file], { encoding: "utf8" })).solution;
  let first = true;
  for (const line of solution) {
    for (let strand = 0; strand < line.count; ++strand) {
      await closeTutorialDialog(touch, viewport);
      await drag(await locate(`grid ${line.x1} ${line.y1}`), await locate(`grid ${line.x2} ${line.y2}`), touch);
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

try {
  const size = downloadSize();
  console.log(`download: ${(size / 1e6).toFixed(2)} MB compressed`);
  if (size >= 4e6) fail(`the page's download is ${size} bytes, not under 4 MB`);

  // A phone: the first tutorial puzzle by touch.
  const phoneStart = await open(PHONE);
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
