// Plays the game's web page in Debian's Chromium: the first tutorial puzzle by touch on a phone-sized
// page, the second by mouse on a desktop-sized one, with a reload between and after, and checks that
// progress is kept, that the page reports no errors, and what loading and pacing take.
//   node tests/web/page-test.mjs WEB_DIR LUMKIN_SOLVE SHOTS_DIR
// Exit status: 0 passed, 1 failed, 77 when the browser cannot start here (skipped).
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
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

// The native game's dump after a script of runner commands, on a data folder of its own.
function nativeDump(lines) {
  const lumkin = join(dirname(solver), "lumkin");
  const dir = mkdtempSync(join(tmpdir(), "lumkin-page-"));
  const script = join(dir, "script.lumkin");
  writeFileSync(script, [...lines, "dump"].join("\n") + "\n");
  const out = execFileSync(lumkin, ["--headless", "--script", script, "--data-dir", join(dir, "data")], { encoding: "utf8" });
  rmSync(dir, { recursive: true, force: true });
  return JSON.parse(out.trim().split("\n").pop());
}
const islands = (numbers) => JSON.stringify(numbers.map(({ x, y, n }) => [x, y, n]).sort());

// From the main menu to the Daily screen's open code field.
async function openCodeField(touch) {
  await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
  await press("Daily Button", touch);
  await waitFor("the Daily screen", async () => (await dump()).menu.menu === "Daily", 5000);
  await press("Enter Code Button", touch);
  await waitFor("the code field", async () => (await dump()).codeField.open, 5000);
}

// A code typed on a desktop page: the first half while the page's text field has the focus, the rest
// after a click on the game, into the canvas (SDL's own text input); Backspace erases, Enter opens it.
async function typeACode() {
  const code = "461GS0NT28S6VXB2SHB40";
  await open(DESKTOP);
  await openCodeField(false);
  const focused = await page.evaluate(() => document.activeElement?.id);
  if (focused !== "typing") fail(`the open code field leaves the focus on ${focused}, not the page's text field`);
  await page.keyboard.type(code.slice(0, 10).toLowerCase() + "x");
  await page.keyboard.press("Backspace");
  await waitFor("the typed half", async () => (await dump()).codeField.text === code.slice(0, 10), 5000)
    .catch(async () => fail(`typed into the page's field, the code field shows ${JSON.stringify((await dump()).codeField.text)}`));
  const box = await locate("Code Box");
  await page.mouse.click(box[0], box[1]);
  await page.keyboard.type(code.slice(10));
  await waitFor("the whole code", async () => (await dump()).codeField.text === code, 5000)
    .catch(async () => fail(`typed into the canvas, the code field shows ${JSON.stringify((await dump()).codeField.text)}`));
  await page.keyboard.press("Enter");
  await waitFor("the typed code's puzzle", async () => (await dump()).daily.code === code)
    .catch(() => fail("Enter in the code field did not open the typed code"));

  // The Paste button reads the browser's clipboard.
  await browser.defaultBrowserContext().overridePermissions(server.url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  await open(DESKTOP);
  await page.evaluate((c) => navigator.clipboard.writeText(c), code);
  await openCodeField(false);
  await press("Paste Code Button");
  await waitFor("the pasted code", async () => (await dump()).codeField.text === code, 5000)
    .catch(async () => fail(`after Paste the code field shows ${JSON.stringify((await dump()).codeField.text)}`));
  await press("Close Code Button");
}

// A phone: the code field gives the page's text field the focus, for which the phone shows its
// keyboard; what its keys type lands in the game, and the field lets go when it closes.
async function phoneKeyboard() {
  await open(PHONE);
  await openCodeField(true);
  const state = await page.evaluate(() => ({ id: document.activeElement?.id, type: document.activeElement?.type }));
  if (state.id !== "typing" || state.type !== "text") fail(`on a phone the code field focuses ${JSON.stringify(state)}, no text field`);
  await page.keyboard.type("4411 c6");
  await waitFor("the phone's typing", async () => (await dump()).codeField.text === "4411 C6", 5000)
    .catch(async () => fail(`on a phone the code field shows ${JSON.stringify((await dump()).codeField.text)}`));
  await press("Close Code Button", true);
  await waitFor("the field to close", async () => !(await dump()).codeField.open, 5000);
  const after = await page.evaluate(() => document.activeElement?.id);
  if (after === "typing") fail("the page's text field keeps the focus (and a phone its keyboard) after the field closed");
}

// The Sunday puzzle made a slice a frame on the page: the longest frame while it is made, printed to
// read, never a limit (it depends on the machine).
async function slicedSunday() {
  const tab = await watch(await browser.newPage());
  // The page's clock on a Sunday at noon, its own time zone's.
  await tab.evaluateOnNewDocument(() => {
    const shift = new Date(2027, 0, 3, 12, 0, 0).getTime() - Date.now();
    const now = Date.now;
    Date.now = () => now() + shift;
  });
  await inTab(tab, async () => {
    await open(PHONE);
    await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
    await press("Daily Button", true);
    await waitFor("the Daily screen", async () => (await dump()).menu.menu === "Daily", 5000);
    // Each frame's length, and whether the puzzle was being made before and after it (read after the
    // game's own step, which runs first in each animation callback).
    await page.evaluate(() => {
      window.sundayFrames = [];
      const making = () => JSON.parse(Module.ccall("lumkin_dump", "string", [], [])).daily.making;
      // Frame to frame by the callbacks' own timestamps (a stamp minus a later performance.now() can
      // come out below zero).
      let last = null;
      let before = making();
      const tick = (t) => {
        const now = making();
        if (last !== null) window.sundayFrames.push({ ms: t - last, during: before && now, delivered: before && !now });
        last = t;
        before = now;
        if (window.sundayFrames.length < 2000) requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await press("Play Today Button", true);
    await waitFor("the Sunday puzzle", async () => (await dump()).daily.code.length > 60);
    const frames = await page.evaluate(() => window.sundayFrames);
    const code = (await dump()).daily.code;
    if (code !== "4B3R5239MTZ8HANVMM2J66K9ME22NCJBN43J82JM2AR438RCTRB38GSC14D84") fail(`the page's Sunday 2027-01-03 is ${code}`);
    const during = frames.filter((f) => f.during).map((f) => f.ms).sort((a, b) => a - b);
    const laid = frames.find((f) => f.delivered);
    if (during.length === 0) {
      console.log("sliced Sunday: made within one frame");
    } else {
      console.log(`sliced Sunday: made over ${during.length} frames, worst ${Math.round(during.at(-1))} ms, median ${Math.round(during[during.length >> 1])} ms; the frame that laid it ${Math.round(laid?.ms ?? 0)} ms`);
    }
  });
  await tab.close();
}

// Done when: a puzzle made on the page that the editor proves unique, shared (the phone's share sheet),
// opens from its code in the native game; a native puzzle's code opens on the page.
async function ownPuzzleBothWays() {
  const tab = await watch(await browser.newPage());
  await tab.evaluateOnNewDocument(() => {
    window.sharedTexts = [];
    navigator.share = (data) => { window.sharedTexts.push(data.text); return Promise.resolve(); };
  });
  await inTab(tab, async () => {
    await open(PHONE);
    await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
    await press("Select World Button", true);
    await press("World Make Puzzle Button", true);
    await waitFor("the puzzle maker", async () => (await dump()).editor?.open, 5000);
    await press("Smaller Button", true);
    await press("Smaller Button", true);
    for (const [x, y, taps] of [[0, 0, 2], [2, 0, 2], [0, 2, 2], [2, 2, 2]]) {
      for (let i = 0; i < taps; ++i) await press(`Cell ${x} ${y}`, true);
    }
    await waitFor("the editor's proof", async () => (await dump()).editor.verdict === "unique")
      .catch(async () => fail(`the page's editor says ${(await dump()).editor.verdict}`));
    const made = (await dump()).editor;
    await press("Share Puzzle Button", true);
    const shared = await waitFor("the share sheet", () => page.evaluate(() => window.sharedTexts[0]), 5000).catch(() => null);
    if (shared !== made.code) fail(`the page shared ${shared}, not the editor's code ${made.code}`);
    const native = nativeDump([`code ${shared ?? made.code}`, "frames 2"]);
    if (islands(native.board.numbers) !== islands(made.numbers)) {
      fail(`the native game opens the page's code as ${islands(native.board.numbers)}, not ${islands(made.numbers)}`);
    }
    await press("Alert OK", true);

    const shipped = nativeDump(['play "The Bayou" 7', "frames 2"]);
    await press("Editor Back Button", true);
    await press("World Back Button", true);
    await openCodeField(true);
    await page.keyboard.type(shipped.daily.code);
    await page.keyboard.press("Enter");
    await waitFor("the native code's puzzle", async () => (await dump()).daily.code === shipped.daily.code)
      .catch(() => fail(`the page did not open the native code ${shipped.daily.code}`));
    const board = (await dump()).board;
    if (islands(board.numbers) !== islands(shipped.board.numbers)) fail("the page opens the native code as another puzzle");
    await sleep(1500);  // the menus fade out
    await page.screenshot({ path: join(shotsDir, "phone-native-code.png") });
  });
  await tab.close();
}

// A phone on its side: its devicePixelRatio reaches the game, and the help's text stays readable.
async function readableOnItsSide() {
  const turned = { ...PHONE, width: PHONE.height, height: PHONE.width };
  await page.setViewport(turned);
  const screen = await waitFor("the game to see the turned page", async () => {
    const s = (await dump()).screen;
    return s.width === turned.width * 2 && s.height === turned.height * 2 ? s : null;
  }).catch(() => null);
  if (!screen) fail("the game did not see the phone turned on its side");
  else if (screen.pixelRatio !== turned.deviceScaleFactor) fail(`the game's pixel ratio is ${screen.pixelRatio}, not 2`);
  await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
  await press("Help Button", true);
  await sleep(800);
  await page.screenshot({ path: join(shotsDir, "phone-landscape-help.png") });
  await press("Help Back Button", true);
  await sleep(600);
  await page.setViewport(PHONE);
  await waitFor("the game to see the phone upright", async () => (await dump()).screen.height === PHONE.height * 2);
}

// `body` in a tab of a browser of its own (storage of its own), opened at `viewport`.
async function inFreshBrowser(viewport, body) {
  const context = await browser.createBrowserContext();
  try {
    await inTab(await watch(await context.newPage()), async () => {
      await open(viewport);
      visits.pop();
      await body();
    });
  } finally {
    await context.close();
  }
}

// The board once every number has flown in.
const settledBoard = async () => (await waitFor("the numbers to settle", async () => {
  const d = await dump();
  return d.board.numbers.length > 0 && d.board.numbers.every((n) => n.stage === "idle") ? d : null;
})).board;

// A key as the page's keyboard gives it ("shift+NAME" with Shift held), then a frame for the game.
async function key(name) {
  const shift = name.startsWith("shift+");
  if (shift) await page.keyboard.down("Shift");
  await page.keyboard.press(shift ? name.slice(6) : name);
  if (shift) await page.keyboard.up("Shift");
  await nextFrame();
}

// Tab (or another key) until the ring is on `name`; a dozen keys reach anything on one screen.
async function focusByKeys(name, keyName = "Tab") {
  for (let i = 0; i < 12; ++i) {
    if ((await dump()).focus === name) return;
    await key(keyName);
  }
  const at = (await dump()).focus;
  if (at !== name) throw new Error(`the keys never put the ring on ${name} (it is on ${at})`);
}

// Where an arrow takes the board's cursor: the nearest island ahead, the sideways distance counting
// double and the islands within 45 degrees first. The walk plans its keys by it and the dump checks
// where each walk ends.
const ARROWS = { ArrowUp: [0, 1], ArrowRight: [1, 0], ArrowDown: [0, -1], ArrowLeft: [-1, 0] };
function nextIsland(points, from, [dx, dy]) {
  const before = (a, b) => { const i = a.findIndex((v, j) => v !== b[j]); return i >= 0 && a[i] < b[i]; };
  let best = null;
  for (const p of points) {
    const ahead = (p.x - from.x) * dx + (p.y - from.y) * dy;
    const side = Math.abs((p.x - from.x) * dy - (p.y - from.y) * dx);
    const rank = [side > ahead ? 1 : 0, ahead + 2 * side, side, p.x, p.y];
    if (ahead > 0 && (!best || before(rank, best.rank))) best = { p, rank };
  }
  return best?.p;
}
function arrowsTo(points, from, to) {
  const id = (p) => `${p.x},${p.y}`;
  const came = new Map([[id(from), null]]);
  for (const open = [from]; open.length > 0 && !came.has(id(to));) {
    const at = open.shift();
    for (const [arrow, d] of Object.entries(ARROWS)) {
      const next = nextIsland(points, at, d);
      if (next && !came.has(id(next))) {
        came.set(id(next), { at, arrow });
        open.push(next);
      }
    }
  }
  const keys = [];
  for (let p = to; came.get(id(p)); p = came.get(id(p)).at) keys.unshift(came.get(id(p)).arrow);
  return keys;
}

// The menu path and a whole puzzle of a world with the keyboard alone, in a browser of its own:
// the world menu, the puzzle by the board's cursor, the options' toggle and a slider, the help's link,
// and erasing the progress after its question.
async function playByKeys() {
  await inFreshBrowser(DESKTOP, async () => {
    const mainMenu = () => waitFor("the main menu", async () => (await dump()).menu.mainInteractable);
    await mainMenu();
    await focusByKeys("Select World Button");
    await key("Enter");
    await focusByKeys("The Moorland Button");
    await key("Enter");
    await waitFor("The Moorland chosen by keys", async () => (await dump()).progress.selectedWorld === "The Moorland", 5000);
    await mainMenu();
    await focusByKeys("Continue Button");
    await key("Enter");
    const board = await settledBoard();
    const points = board.numbers.map(({ x, y }) => ({ x, y }));
    const file = join(shotsDir, "puzzle.json");
    writeFileSync(file, JSON.stringify({ width: board.width, height: board.height, points: board.numbers.map(({ x, y, n }) => ({ x, y, n })) }));
    const solution = JSON.parse(execFileSync(solver, [file], { encoding: "utf8" })).solution;
    // The first key shows the cursor on the top row's leftmost island.
    await key("ArrowDown");
    let cursor = points.reduce((a, p) => (p.y > a.y || (p.y === a.y && p.x < a.x) ? p : a));
    let strands = 0;
    for (const line of solution) {
      const from = { x: line.x1, y: line.y1 };
      for (const arrow of arrowsTo(points, cursor, from)) await key(arrow);
      cursor = from;
      const at = (await dump()).board.cursor;
      if (JSON.stringify(at) !== JSON.stringify([from.x, from.y])) throw new Error(`the arrows took the cursor to ${JSON.stringify(at)}, not [${from.x},${from.y}]`);
      const arrow = line.x2 > line.x1 ? "ArrowRight" : line.x2 < line.x1 ? "ArrowLeft" : line.y2 > line.y1 ? "ArrowUp" : "ArrowDown";
      for (let i = 0; i < line.count; ++i) {
        // Shift with an arrow, and every other strand Space, then the arrow.
        if (++strands % 2 === 0) {
          await key("Space");
          await key(arrow);
        } else {
          await key(`shift+${arrow}`);
        }
      }
      if (strands <= 2) await page.screenshot({ path: join(shotsDir, "keys-puzzle.png") });
    }
    await waitFor("the keyed puzzle to count as solved", async () => (await dump()).dialog.levelComplete.shown);
    await sleep(300);
    await focusByKeys("Level Complete OK");
    await key("Enter");
    await waitFor("the keyed solve to be kept", async () => (await solvedIn("The Moorland")).length === 1);
    await mainMenu();

    // The options: the toggle lets the sliders take input, and Left moves one by a tenth.
    await focusByKeys("Options Button");
    await key("Enter");
    await focusByKeys("Custom Audio Toggle", "ArrowDown");
    await key("Space");
    await focusByKeys("Birds Slider", "ArrowDown");
    const birds = (await dump()).options.sliders.Birds;
    await key("ArrowLeft");
    await key("ArrowLeft");
    const options = (await dump()).options;
    if (!options.custom || Math.abs(options.sliders.Birds - (birds - 0.2)) > 1e-3) fail(`the keys left the options at ${JSON.stringify(options)}`);
    await page.screenshot({ path: join(shotsDir, "keys-options.png") });

    // Erasing the progress asks first: Escape answers no, Right and Enter yes.
    await focusByKeys("Reset Progress Button", "ArrowUp");
    await key("Enter");
    await waitFor("the erase question", async () => (await dump()).focus === "Confirmation No", 5000);
    await key("Escape");
    await waitFor("the question to go", async () => !(await dump()).dialog.confirmation.shown, 5000);
    if ((await solvedIn("The Moorland")).length !== 1) fail("Escape on the erase question erased the progress");
    if ((await dump()).focus !== "Reset Progress Button") fail(`after the question the ring is on ${(await dump()).focus}`);
    await key("Enter");
    await waitFor("the erase question", async () => (await dump()).focus === "Confirmation No", 5000);
    await key("ArrowRight");
    await key("Enter");
    await waitFor("the progress to be erased", async () => (await solvedIn("The Moorland")).length === 0, 5000);
    await key("Escape");
    await mainMenu();

    // The help's credits: the ring on their text, Enter opens its first link in a tab of its own.
    await focusByKeys("Help Button");
    await key("Enter");
    await focusByKeys("Credits Button");
    await key("Enter");
    await focusByKeys("Text");
    const tabOpened = browser.waitForTarget((t) => t.url().includes("libsdl.org"), { timeout: 20000 }).catch(() => null);
    // The help fades in and its links open only once it is all there: a key it let pass is given
    // again. (No frame is waited for after it: the link's tab takes the front, and a tab behind
    // draws no frames.)
    const links = await waitFor("the credits' link to open", async () => {
      await page.keyboard.press("Enter");
      const opened = async () => { const l = (await dump()).openedLinks; return l.length > 0 ? l : null; };
      return waitFor("the link", opened, 1000).catch(() => null);
    }, 10000).catch(() => []);
    if (JSON.stringify(links) !== '["https://www.libsdl.org"]') fail(`Enter on the credits opened ${JSON.stringify(links)}`);
    const link = await tabOpened;
    if (!link) fail("the credits' link opened no tab");
    await (await link?.page())?.close();
    await page.bringToFront();
    await key("Escape");
    await mainMenu();
  });
}

// Two fingers on the page's touch emulation, as a phone's screen gives them: `paths` holds each
// finger's points, one per step, in the page's pixels.
async function twoFingers(session, paths) {
  const at = (step) => paths.map((path, id) => ({ x: path[step][0], y: path[step][1], id }));
  await session.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
  for (let step = 1; step < paths[0].length; ++step) {
    await nextFrame();
    await session.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(step) });
  }
  await nextFrame();
  await session.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await nextFrame();
}

// A large board on a phone: two fingers spread zoom it, two fingers moved together pan it, and
// neither lays a line; the page itself neither zooms nor scrolls.
async function pinchOnPhone() {
  await inFreshBrowser(PHONE, async () => {
    await waitFor("the main menu", async () => (await dump()).menu.mainAlpha >= 1);
    await press("Select World Button", true);
    await press("Dark Forest Button", true);
    await waitFor("Dark Forest chosen", async () => (await dump()).progress.selectedWorld === "Dark Forest", 5000);
    await continueToPuzzle(true, "a large board");
    const board = await settledBoard();
    if (board.width * board.height < 11 * 16) fail(`Dark Forest's first board is ${board.width}x${board.height}`);
    const session = await page.createCDPSession();
    const steps = (from, to, n = 8) => Array.from({ length: n + 1 }, (_, i) => [from[0] + ((to[0] - from[0]) * i) / n, from[1] + ((to[1] - from[1]) * i) / n]);
    // Spread around the middle of the board, from 80 to 200 pixels apart.
    const [cx, cy] = [PHONE.width / 2, PHONE.height / 2];
    await twoFingers(session, [steps([cx - 40, cy - 10], [cx - 100, cy - 25]), steps([cx + 40, cy + 10], [cx + 100, cy + 25])]);
    const zoomed = await dump();
    console.log(`pinch: board zoom ${zoomed.board.zoom.toFixed(2)}`);
    if (!(zoomed.board.zoom > 1.2)) fail(`two fingers spread left the board at zoom ${zoomed.board.zoom}`);
    await page.screenshot({ path: join(shotsDir, "pinch-zoomed.png") });
    // Both fingers 60 pixels to the right and 40 down: the board follows them (or stops at its edge).
    const island = `grid ${board.numbers[0].x} ${board.numbers[0].y}`;
    const before = await locate(island);
    await twoFingers(session, [steps([cx - 60, cy - 60], [cx, cy - 20]), steps([cx + 60, cy + 60], [cx + 120, cy + 100])]);
    const after = await locate(island);
    const panned = await dump();
    console.log(`pan: an island moved by ${(after[0] - before[0]).toFixed(0)}, ${(after[1] - before[1]).toFixed(0)} pixels`);
    if (Math.hypot(after[0] - before[0], after[1] - before[1]) < 20) fail(`two fingers moved together moved the board from ${before} to ${after}`);
    if (Math.abs(panned.board.zoom - zoomed.board.zoom) > 0.05) fail(`the pan changed the zoom from ${zoomed.board.zoom} to ${panned.board.zoom}`);
    if (panned.board.lines.length > 0) fail(`the pinch and the pan laid lines: ${JSON.stringify(panned.board.lines)}`);
    // The browser left the gesture to the game.
    const view = await page.evaluate(() => ({ scale: window.visualViewport.scale, x: window.scrollX, y: window.scrollY }));
    if (view.scale !== 1 || view.x !== 0 || view.y !== 0) fail(`the pinch zoomed or scrolled the page itself: ${JSON.stringify(view)}`);
    await page.screenshot({ path: join(shotsDir, "pinch-panned.png") });
    // One finger on the zoomed board still lays a line, between two islands it shows.
    const shown = [];
    for (const n of board.numbers) {
      const [x, y] = await locate(`grid ${n.x} ${n.y}`);
      if (x > 30 && x < PHONE.width - 30 && y > 150 && y < PHONE.height - 30) shown.push(n);
    }
    const pair = shown.flatMap((a) => shown.filter((b) => b.y === a.y && b.x > a.x).map((b) => [a, b]))
      .find(([a, b]) => !board.numbers.some((n) => n.y === a.y && n.x > a.x && n.x < b.x));
    if (!pair) throw new Error("the zoomed board shows no two neighbouring islands");
    await drag(await locate(`grid ${pair[0].x} ${pair[0].y}`), await locate(`grid ${pair[1].x} ${pair[1].y}`), true);
    const laid = (await dump()).board.lines;
    if (laid.length !== 1) fail(`one finger on the zoomed board laid ${JSON.stringify(laid)}`);
  });
}

// A German reader's page: the page's language and the code field's label follow the game's.
async function germanLabels() {
  const tab = await watch(await browser.newPage());
  await tab.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, "languages", { get: () => ["de-DE", "de"] });
    Object.defineProperty(navigator, "language", { get: () => "de-DE" });
  });
  await inTab(tab, async () => {
    await open(PHONE);
    const labels = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      field: document.getElementById("typing").getAttribute("aria-label"),
    }));
    if (labels.lang !== "de" || labels.field !== "Rätselcode") fail(`a German page's labels are ${JSON.stringify(labels)}`);
    await germanPageNames();
  });
  await tab.close();
}

// A German page names the game and its title picture in German, and says without JavaScript in both
// languages why nothing plays (a script cannot change that text).
async function germanPageNames() {
  const names = await page.evaluate(() => ({
    canvas: document.getElementById("canvas").getAttribute("aria-label"),
    title: document.querySelector("#cover img").getAttribute("alt"),
    noscript: [...new DOMParser().parseFromString(document.querySelector("noscript").textContent, "text/html")
      .querySelectorAll("[lang]")].map((span) => span.lang),
  }));
  if (names.canvas !== "Lumkin Isles, das Inselrätselspiel" || names.title !== "Titel von Lumkin Isles" ||
      names.noscript.join() !== "en,de") fail(`a German page's names are ${JSON.stringify(names)}`);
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
  await readableOnItsSide();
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
  await playByKeys();
  await pinchOnPhone();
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
  await typeACode();
  await phoneKeyboard();
  await slicedSunday();
  await ownPuzzleBothWays();
  await germanLabels();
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
