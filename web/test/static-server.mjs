// A static server on 127.0.0.1 for the site, as the browser test and the browser benchmark use
// it: "/" is the page, and extra routes (prefix -> handler) come first. A file's pre-compressed
// copy (.br, else .gz) is sent where the browser accepts it, as static hosts do.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain' };

// Serves the file below root that the URL's path (less prefix) names; nothing outside root.
export function serveFile(root, prefix, req, res) {
  const file = path.join(root, decodeURIComponent(req.url.split('?')[0].slice(prefix.length)));
  const inside = path.relative(root, file);
  if (inside.startsWith('..') || path.isAbsolute(inside) || !fs.existsSync(file) ||
      fs.statSync(file).isDirectory()) {
    res.writeHead(404).end('not found');
    return;
  }
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', Vary: 'Accept-Encoding' };
  const accepted = (req.headers['accept-encoding'] || '').split(',').map((e) => e.trim().split(';')[0]);
  let send = file;
  for (const [encoding, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepted.includes(encoding) && fs.existsSync(file + ext)) {
      headers['Content-Encoding'] = encoding;
      send = file + ext;
      break;
    }
  }
  headers['Content-Length'] = fs.statSync(send).size;
  res.writeHead(200, headers);
  fs.createReadStream(send).pipe(res);
}

// Starts the server; resolves to { server, origin }.
export async function startServer(site, routes = {}) {
  const server = http.createServer((req, res) => {
    const [url, query] = req.url.split('?');
    if (url === '/') req.url = '/index.html' + (query !== undefined ? '?' + query : '');
    const prefix = Object.keys(routes).find((p) => req.url.startsWith(p));
    if (prefix) routes[prefix](req, res);
    else serveFile(site, '/', req, res);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}
