// Runs Lighthouse (its default mobile settings) in Debian's Chromium on two variants of the site
// served from the loopback interface, in turns (page, frame, page, frame, ...) so that both see
// the same machine: "page", the site as built, and "frame", its index.html without the scripts
// that load the program, the floor of this machine for the page's static frame. Prints for each
// the median and range of the Performance score, LCP, TBT and CLS (and of the other categories),
// TBT(page) / TBT(frame), the machine's load before and after, and the audits that failed.
// The server compresses what it sends with gzip where the browser accepts it, as a web server
// set up for a site does; ZELLBILD_NO_COMPRESSION=1 serves the files as they are.
// Usage: node bench/web/lighthouse.mjs SITE_FOLDER [runs]
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import {existsSync, readFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {extname, join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';

import {median, spread} from '../figures.mjs';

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

// The site's index.html without the elements that load the program: those marked
// data-zb-program, or where none is marked, the script element of the program's own
// zellbild.HASH.js. A script element ends at the first "</script>" whatever it holds, so a
// pattern finds it whole.
function staticFrame(index) {
  const marked = /<script\b[^>]*\sdata-zb-program\b[^>]*>[\s\S]*?<\/script>[ \t]*\n?/gi;
  const found = index.match(marked) || [];
  if (found.length > 0) {
    return { html: index.replace(marked, ''), how: `${found.length} script elements with data-zb-program removed` };
  }
  const program = /<script\b[^>]*\ssrc=["']?zellbild\.[^"'\s>]*\.js\b[^>]*>\s*<\/script>[ \t]*\n?/gi;
  const sources = (index.match(program) || []).map((element) => element.match(/\ssrc=["']?([^"'\s>]+)/)[1]);
  if (sources.length === 0) throw new Error('index.html has neither data-zb-program nor a zellbild.*.js script');
  return {
    html: index.replace(program, ''),
    how: `no script carries data-zb-program: removed <script src="${sources.join('", "')}">`,
  };
}

// Serves the site's folder on a port of its own, with index.html's text as given.
async function serve(indexHtml) {
  const server = createServer((request, response) => {
    const name =
        decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '') || 'index.html';
    const path = join(folder, name);
    if (name.includes('..') || !existsSync(path)) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    let body = name === 'index.html' ? Buffer.from(indexHtml) : readFileSync(path);
    const headers = { 'Content-Type': contentTypes[extname(path)] || 'application/octet-stream' };
    if (compress && compressible.has(extname(path)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    response.writeHead(200, headers).end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

function load() { return readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' '); }

const index = readFileSync(join(folder, 'index.html'), 'utf8');
const frame = staticFrame(index);
// Each variant on an origin of its own, so neither finds the other's cache or service worker.
const variants = [
  { name: 'page', ...(await serve(index)) },
  { name: 'frame', ...(await serve(frame.html)) },
];
for (const variant of variants) {
  variant.scores = {};  // category id -> scores
  variant.metrics = { 'largest-contentful-paint': [], 'total-blocking-time': [], 'cumulative-layout-shift': [] };
  variant.failed = new Map();  // audit id -> { title, runs, shown }
}
// Lighthouse's measure of the machine's speed: its simulated phone is this machine four times
// slower, so on a slow or busy machine the times grow with it (a typical desktop scores 1000 and
// more).
const benchmarkIndex = [];

const loadBefore = load();
const chrome = await chromeLauncher.launch({
  chromePath: process.env.ZELLBILD_CHROMIUM || '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
});
try {
  for (let run = 0; run < runs; ++run) {
    for (const variant of variants) {
      const result = await lighthouse(variant.url, { port: chrome.port, output: 'json', logLevel: 'error' });
      const report = result.lhr;
      if (report.runtimeError) throw new Error(`Lighthouse on ${variant.name}: ${report.runtimeError.message}`);
      for (const [id, category] of Object.entries(report.categories)) {
        (variant.scores[id] ||= []).push(Math.round(category.score * 100));
      }
      for (const id of Object.keys(variant.metrics)) variant.metrics[id].push(report.audits[id].numericValue);
      benchmarkIndex.push(report.environment.benchmarkIndex);
      for (const audit of Object.values(report.audits)) {
        const counted = ['binary', 'numeric', 'metricSavings'].includes(audit.scoreDisplayMode);
        if (counted && audit.score !== null && audit.score < 0.9) {
          const entry =
              variant.failed.get(audit.id) || { title: audit.title, runs: 0, shown: audit.displayValue || '' };
          entry.runs += 1;
          variant.failed.set(audit.id, entry);
        }
      }
    }
  }
} finally {
  await chrome.kill();
  for (const variant of variants) variant.server.close();
}
const loadAfter = load();

const seconds = (ms) => (ms / 1000).toFixed(2);

const { version } = JSON.parse(readFileSync(new URL('./node_modules/lighthouse/package.json', import.meta.url)));
console.log(`Lighthouse ${version}, mobile defaults (slow 4G, 4x CPU slowdown), ${
    compress ? 'gzip' : 'uncompressed'}, ${runs} runs of each variant in turns; median (min-max):`);
console.log(`  load average before: ${loadBefore}`);
console.log(`  frame: ${frame.how}`);
for (const variant of variants) {
  const { scores, metrics } = variant;
  console.log(`  ${variant.name} (${variant.url})`);
  console.log(`    Performance      ${spread(scores.performance)}`);
  console.log(`    LCP              ${spread(metrics['largest-contentful-paint'], seconds)} s (goal <= 1.5 s)`);
  console.log(`    TBT              ${spread(metrics['total-blocking-time'])} ms (goal <= 100 ms)`);
  console.log(`    CLS              ${spread(metrics['cumulative-layout-shift'], (value) => value.toFixed(3))}`);
  for (const [id, values] of Object.entries(scores)) {
    if (id !== 'performance') console.log(`    ${id.padEnd(16)} ${spread(values)}`);
  }
}
const [pageTbt, frameTbt] = variants.map((variant) => median(variant.metrics['total-blocking-time']));
console.log(`  TBT(page) / TBT(frame): ${
    frameTbt > 0 ? (pageTbt / frameTbt).toFixed(1) :
                   `none (the frame's median TBT is 0 ms, the page's ${pageTbt.toFixed(0)} ms)`}`);
console.log(`  benchmarkIndex   ${spread(benchmarkIndex)} (this machine's speed as Lighthouse measures it)`);
console.log(`  load average after: ${loadAfter}`);
for (const variant of variants) {
  const { failed } = variant;
  console.log(
      failed.size ? `Audits of ${variant.name} below 90 in some run:` : `No audit of ${variant.name} below 90.`);
  for (const [id, { title, runs: count, shown }] of failed) {
    console.log(`  ${id}: ${title}${shown ? ` (${shown})` : ''}, ${count} of ${runs} runs`);
  }
}
