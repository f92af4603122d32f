// Runs Lighthouse (its default mobile settings) on the site served from the loopback interface in
// Debian's Chromium, several times, and prints the median of each category's score and of the
// Largest Contentful Paint and Total Blocking Time, and the audits that failed in any run.
// The server compresses what it sends with gzip where the browser accepts it, as a web server
// set up for a site does; ZELLBILD_NO_COMPRESSION=1 serves the files as they are.
// Usage: node bench/web/lighthouse.mjs SITE_FOLDER [runs]
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import {existsSync, readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';

import {median} from '../figures.mjs';

const folder = resolve(process.argv[2] || 'build/web/site');
const runs = Number(process.argv[3] || 5);
const compress = process.env.ZELLBILD_NO_COMPRESSION !== '1';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8'
};
const compressible = new Set(['.html', '.js', '.wasm', '.webmanifest', '.txt']);

const server = createServer((request, response) => {
  const name =
      decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
  const path = join(folder, name);
  if (name.includes('..') || !existsSync(path)) {
    response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    return;
  }
  let body = readFileSync(path);
  const headers = { 'Content-Type': contentTypes[extname(path)] || 'application/octet-stream' };
  if (compress && compressible.has(extname(path)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    body = gzipSync(body, { level: 9 });
    headers['Content-Encoding'] = 'gzip';
    headers.Vary = 'Accept-Encoding';
  }
  response.writeHead(200, headers).end(body);
});
await new Promise((done) => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/`;

const chrome = await chromeLauncher.launch({
  chromePath: process.env.ZELLBILD_CHROMIUM || '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
});
const scores = {};
const metrics = {
  'largest-contentful-paint': [],
  'total-blocking-time': []
};
// Lighthouse's measure of the machine's speed: its simulated phone is this machine four times
// slower, so on a slow or busy machine the times grow with it (a typical desktop scores 1000 and
// more).
const benchmarkIndex = [];
const failed = new Map();  // audit id -> { title, runs, shown }
try {
  for (let run = 0; run < runs; ++run) {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' });
    const report = result.lhr;
    if (report.runtimeError) throw new Error(`Lighthouse: ${report.runtimeError.message}`);
    for (const [id, category] of Object.entries(report.categories)) {
      (scores[id] ||= []).push(Math.round(category.score * 100));
    }
    for (const id of Object.keys(metrics)) metrics[id].push(report.audits[id].numericValue);
    benchmarkIndex.push(report.environment.benchmarkIndex);
    for (const audit of Object.values(report.audits)) {
      const counted = ['binary', 'numeric', 'metricSavings'].includes(audit.scoreDisplayMode);
      if (counted && audit.score !== null && audit.score < 0.9) {
        const entry = failed.get(audit.id) || { title: audit.title, runs: 0, shown: audit.displayValue || '' };
        entry.runs += 1;
        failed.set(audit.id, entry);
      }
    }
  }
} finally {
  await chrome.kill();
  server.close();
}

const { version } = JSON.parse(readFileSync(new URL('./node_modules/lighthouse/package.json', import.meta.url)));
console.log(`Lighthouse ${version} on ${url} (${compress ? 'gzip' : 'uncompressed'}), mobile defaults, median of ${
    runs} runs:`);
for (const [id, values] of Object.entries(scores)) {
  console.log(`  ${id.padEnd(16)} ${median(values)}   (runs: ${values.join(' ')})`);
}
console.log(`  LCP              ${(median(metrics['largest-contentful-paint']) / 1000).toFixed(2)} s (goal <= 1.5 s)`);
console.log(`  TBT              ${median(metrics['total-blocking-time']).toFixed(0)} ms (goal <= 100 ms)`);
console.log(`  benchmarkIndex   ${median(benchmarkIndex).toFixed(0)} (this machine's speed as Lighthouse measures it)`);
console.log(failed.size ? 'Audits below 90 in some run:' : 'No audit below 90.');
for (const [id, { title, runs: count, shown }] of failed) {
  console.log(`  ${id}: ${title}${shown ? ` (${shown})` : ''}, ${count} of ${runs} runs`);
}
