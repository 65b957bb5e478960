// Serves the built site (and, for the browser tests, the shipped scenarios) on localhost.
//   node web/serve.mjs [SITE_DIR] [PORT]      PORT 0 picks a free one; prints the address
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
const root = resolve(process.argv[2] || join(here, '..', 'build-web', 'site'));
const port = Number(process.argv[3] ?? process.env.PORT ?? 8080);

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.scn': 'text/plain; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.svg': 'image/svg+xml',
};

// Only files under the site's folder are served; a path that climbs out of it is not found.
export function resolveInSite(siteRoot, urlPath) {
  let path;
  try { path = decodeURIComponent(urlPath.split('?')[0]); } catch { return null; }
  if (path.includes('\0')) return null;
  const file = normalize(join(siteRoot, path));
  if (file !== siteRoot && !file.startsWith(siteRoot + sep)) return null;
  return file;
}

export function startServer(siteRoot, listenPort, host = '127.0.0.1') {
  const server = createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405).end(); return; }
    let file = resolveInSite(siteRoot, req.url);
    let info = null;
    try {
      info = file && statSync(file);
      if (info && info.isDirectory()) { file = join(file, 'index.html'); info = statSync(file); }
    } catch { info = null; }
    if (!info || !info.isFile()) { res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n'); return; }
    res.writeHead(200, {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': info.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') { res.end(); return; }
    createReadStream(file).pipe(res);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(listenPort, host, () => ok(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const server = await startServer(root, port).catch((e) => {
    console.error(`cannot serve on port ${port}: ${e.message}`);
    process.exit(1);
  });
  console.log(`Quillenmoor is served at http://localhost:${server.address().port}/ (Ctrl-C stops)`);
}
