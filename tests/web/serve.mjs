// Serves a folder on the loopback address with the types a page with WebAssembly needs: each file as
// the build pre-compressed it (.br, then .gz) when the browser takes that, with an ETag so that a
// browser which has the file already is told so in a few bytes.
//   node tests/web/serve.mjs DIR [PORT]
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { pathToFileURL } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json",
};

// The tag of a file's bytes, computed once per change of the file.
const tags = new Map();
async function tagOf(file) {
  const info = await stat(file);
  const known = tags.get(file);
  if (known && known.mtimeMs === info.mtimeMs && known.size === info.size) return known.tag;
  const tag = `"${createHash("sha256").update(await readFile(file)).digest("base64url").slice(0, 22)}"`;
  tags.set(file, { mtimeMs: info.mtimeMs, size: info.size, tag });
  return tag;
}

async function exists(file) {
  try {
    return (await stat(file)).isFile();
  } catch {
    return false;
  }
}

// `offline` set: every request is refused, as a network that went away.
export function serve(root, port = 0) {
  const base = normalize(root) + sep;
  const handle = { offline: false };
  const server = createServer(async (request, response) => {
    if (handle.offline) {
      request.socket.destroy();
      return;
    }
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(base, path.endsWith("/") ? path + "index.html" : path));
    // Only files inside the folder: a "../" in the address gets nothing.
    if (!file.startsWith(base)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const tag = await tagOf(file);
      // The browser asks again every time (the page and its worker name no versions in their
      // addresses), and an unchanged file costs a few bytes.
      const headers = { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream", "Cache-Control": "no-cache",
                        ETag: tag, Vary: "Accept-Encoding" };
      if (request.headers["if-none-match"] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      const accepts = String(request.headers["accept-encoding"] ?? "");
      let body = null;
      for (const [encoding, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
        if (new RegExp(`\\b${encoding}\\b`).test(accepts) && (await exists(file + suffix))) {
          body = await readFile(file + suffix);
          headers["Content-Encoding"] = encoding;
          break;
        }
      }
      body ??= await readFile(file);
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(port, "127.0.0.1", () => {
      handle.url = `http://127.0.0.1:${server.address().port}/`;
      handle.close = () => {
        server.closeAllConnections?.();
        server.close();
      };
      resolve(handle);
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error("usage: node serve.mjs DIR [PORT]");
    process.exit(2);
  }
  const { url } = await serve(root, Number(port ?? 8080));
  console.log(`Lumkin Isles is at ${url} (Ctrl+C stops it)`);
}
