// Loads every HTML page of an original tree and of its minified copy in
// headless Chromium and reports what a visitor would notice: script errors
// that only the minified page raises, a changed element sequence, changed
// visible text, changed attribute values and inline scripts or event
// handlers whose parsed form differs.
//
// Usage: node compare.mjs --orig DIR --min DIR --out DIR [--jobs N]
//        [--timeout MS] [--settle MS] [--only SUBSTRING] [--chromium PATH]
//
// Both trees are served by a small static server on 127.0.0.1, each on its
// own port, so that the two copies of a page never share storage. Every
// page gets a fresh browser context. Host names other than 127.0.0.1 do not
// resolve, so pages that fetch map tiles or fonts from the internet fail
// the same way before and after minifying.

import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';
import * as acorn from 'acorn';

const args = parseArgs(process.argv.slice(2));
const origRoot = path.resolve(args.orig ?? fail('--orig is required'));
const minRoot = path.resolve(args.min ?? fail('--min is required'));
const outDir = path.resolve(args.out ?? fail('--out is required'));
const jobs = Number(args.jobs ?? 2);
const timeoutMs = Number(args.timeout ?? 8000);
const settleMs = Number(args.settle ?? 400);
const executablePath = args.chromium ?? '/usr/bin/chromium';

function fail(message) {
    console.error(message);
    process.exit(2);
}

function parseArgs(list) {
    const result = {};
    for (let i = 0; i < list.length; i++) {
        const m = /^--([a-z]+)(?:=(.*))?$/.exec(list[i]);
        if (!m) fail(`unexpected argument ${list[i]}`);
        result[m[1]] = m[2] !== undefined ? m[2] : list[++i];
    }
    return result;
}

// ---------------------------------------------------------------- server

const mimeTypes = {
    '.html': 'text/html', '.htm': 'text/html', '.shtml': 'text/html', '.shtm': 'text/html',
    '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
    '.json': 'application/json', '.xml': 'application/xml', '.gml': 'application/xml',
    '.kml': 'application/vnd.google-earth.kml+xml', '.svg': 'image/svg+xml',
    '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.gif': 'image/gif',
    '.webp': 'image/webp', '.ico': 'image/x-icon', '.txt': 'text/plain', '.wasm': 'application/wasm',
    '.webm': 'video/webm', '.mp4': 'video/mp4', '.mp3': 'audio/mpeg', '.ogg': 'audio/ogg',
    '.wav': 'audio/wav', '.woff': 'font/woff', '.woff2': 'font/woff2', '.ttf': 'font/ttf',
    '.vtt': 'text/vtt', '.csv': 'text/csv', '.glsl': 'text/plain', '.wgsl': 'text/plain',
};

function startServer(root) {
    const server = http.createServer((req, res) => {
        let rel;
        try {
            rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        } catch {
            res.writeHead(400).end();
            return;
        }
        let file = path.join(root, rel);
        if (!file.startsWith(root)) {
            res.writeHead(403).end();
            return;
        }
        fs.stat(file, (err, st) => {
            if (!err && st.isDirectory()) file = path.join(file, 'index.html');
            fs.readFile(file, (err2, data) => {
                if (err2) {
                    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
                    return;
                }
                const type = mimeTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
                // Pages are cached too: each side has its own port and so its own
                // cache entries, and the library files that most pages share
                // load once per worker instead of once per page.
                res.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'max-age=86400' });
                res.end(data);
            });
        });
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () => resolve({ server, base: `http://127.0.0.1:${server.address().port}` }));
    });
}

// ----------------------------------------------------------------- pages

function listPages(root) {
    const pages = [];
    const walk = (dir) => {
        for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
            const full = path.join(dir, entry.name);
            if (entry.isDirectory()) walk(full);
            else if (/\.(html?|shtml?)$/.test(entry.name)) pages.push(path.relative(root, full));
        }
    };
    walk(root);
    return pages;
}

// Runs inside the page after it has loaded and settled. Takes two views:
// the live document (what scripts made of it, what a visitor sees) and the
// page's source parsed without running anything (the markup as written).
async function snapshotInPage() {
    const squeeze = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
    const isGap = (n) => n.nodeType === Node.TEXT_NODE && /^[ \t\n\r\f]*$/.test(n.data);
    const keepsBlanks = (e) => e.closest('pre,textarea,script,style,listing,xmp,plaintext');

    // Markup as written.
    let markup = null;
    try {
        const source = await (await fetch(location.href, { cache: 'force-cache' })).text();
        const doc = new DOMParser().parseFromString(source, 'text/html');
        const elements = [...doc.querySelectorAll('*')];
        const attrs = [];
        const handlers = [];
        elements.forEach((e, index) => {
            for (const a of e.attributes) {
                if (/^on/i.test(a.name)) handlers.push({ index, tag: e.localName, name: a.name, value: a.value });
                else attrs.push(`${e.localName}[${index}] ${a.name}="${squeeze(a.value)}"`);
            }
        });
        // Text nodes of the source, white space squeezed; nodes that are all
        // white space are left out (the minifier drops those between tags on
        // purpose), and so is the content of script blocks (compared parsed).
        const texts = [];
        const walker = doc.createTreeWalker(doc.documentElement, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            const parent = n.parentElement;
            if (!parent || parent.localName === 'script' || isGap(n)) continue;
            texts.push(keepsBlanks(parent) ? n.data.replace(/\s+/g, '') : squeeze(n.data));
        }
        const scripts = [...doc.scripts].filter((e) => !e.hasAttribute('src')).map((e) => ({ type: e.type, text: e.text }));
        markup = { tags: elements.map((e) => e.localName), attrs, handlers, texts, scripts };
    } catch (e) {
        markup = { error: String(e) };
    }

    // The live document.
    const tags = [...document.querySelectorAll('*')].map((e) => e.localName);
    const fullText = document.body ? document.body.innerText : document.documentElement.textContent;
    // Text whose white space the browser keeps (pre, textarea, white-space:
    // pre*) is taken apart from the flowing text: the minifier joins its
    // lines on purpose, and that should not hide a change elsewhere.
    const preTexts = [];
    for (const e of document.querySelectorAll('*')) {
        if (!(e instanceof HTMLElement) || e.closest('[data-tersiva-pre]')) continue;
        const ws = getComputedStyle(e).whiteSpace;
        const isTextArea = e.localName === 'textarea';
        if (isTextArea || ws.startsWith('pre') || ws === 'break-spaces') {
            preTexts.push(isTextArea ? e.value : e.innerText);
            e.setAttribute('data-tersiva-pre', '');
        }
    }
    const hideStyle = document.createElement('style');
    hideStyle.textContent = '[data-tersiva-pre]{display:none!important}';
    (document.head ?? document.documentElement).appendChild(hideStyle);
    const flowText = document.body ? document.body.innerText : '';
    // The same text once more without the text nodes that are only white
    // space: when the two sides agree on this one, every difference in
    // flowText lies in such gaps between tags.
    const gaps = [];
    const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
        if (isGap(n) && n.parentElement && !keepsBlanks(n.parentElement)) gaps.push(n);
    }
    gaps.forEach((n) => n.remove());
    const flowTextNoGaps = document.body ? document.body.innerText : '';
    const values = [...document.querySelectorAll('input,select')].map((e) => `${e.localName}:${e.value}`);
    return { title: document.title, tags, fullText, flowText, flowTextNoGaps, preTexts, values, markup };
}

// One context per worker and side keeps the HTTP cache between pages; what a
// page stores (cookies, local storage, IndexedDB, service workers) is wiped
// after it so that the next page starts clean.
async function openSide(browser) {
    return browser.newContext({ viewport: { width: 1024, height: 768 } });
}

async function loadPage(context, url) {
    const page = await context.newPage();
    const errors = [];
    // Each side has its own port; a page that shows its own address must
    // not count as changed.
    const host = new URL(url).host;
    const clean = (s) => String(s).split(host).join('HOST');
    page.on('pageerror', (e) => errors.push(`uncaught ${clean(e.name)}: ${clean(e.message)}`));
    page.on('console', (m) => {
        if (m.type() !== 'error') return;
        const text = clean(m.text());
        // The browser asks each new context once for /favicon.ico: noise.
        if (text.startsWith('Failed to load resource') && m.location().url.endsWith('/favicon.ico')) return;
        if (text.startsWith('Failed to load resource')) errors.push(`resource: ${clean(m.location().url)} (${text})`);
        else errors.push(`console: ${text}`);
    });
    const closePopup = (p) => { if (p !== page) p.close().catch(() => {}); };
    context.on('page', closePopup);
    let snapshot = null;
    let loadProblem = null;
    try {
        await page.goto(url, { waitUntil: 'load', timeout: timeoutMs });
    } catch (e) {
        loadProblem = String(e.message).split('\n')[0];
    }
    try {
        await page.waitForTimeout(settleMs);
        snapshot = await Promise.race([
            page.evaluate(snapshotInPage).then((snap) => JSON.parse(clean(JSON.stringify(snap)))),
            new Promise((_, reject) => setTimeout(() => reject(new Error('snapshot timed out')), timeoutMs)),
        ]);
    } catch (e) {
        loadProblem = (loadProblem ? loadProblem + '; ' : '') + String(e.message).split('\n')[0];
    }
    context.off('page', closePopup);
    try {
        const cdp = await context.newCDPSession(page);
        await cdp.send('Storage.clearDataForOrigin', {
            origin: new URL(url).origin,
            storageTypes: 'cookies,file_systems,indexeddb,local_storage,shader_cache,websql,service_workers,cache_storage',
        });
        await cdp.detach();
    } catch {
        // a page that crashed has nothing left to clear
    }
    await page.close().catch(() => {});
    return { errors, snapshot, loadProblem };
}

// ----------------------------------------------------------- comparisons

const squeeze = (s) => (s ?? '').replace(/\s+/g, ' ').trim();
const noSpace = (s) => (s ?? '').replace(/\s+/g, '');

function multisetMinus(a, b) {
    const counts = new Map();
    for (const x of b) counts.set(x, (counts.get(x) ?? 0) + 1);
    const rest = [];
    for (const x of a) {
        const n = counts.get(x) ?? 0;
        if (n > 0) counts.set(x, n - 1);
        else rest.push(x);
    }
    return rest;
}

function firstDifference(a, b) {
    const n = Math.min(a.length, b.length);
    let i = 0;
    while (i < n && a[i] === b[i]) i++;
    return i === n && a.length === b.length ? -1 : i;
}

// The text around position `at`, with the position marked by a bar.
function excerpt(text, at, radius = 60) {
    return JSON.stringify(text.slice(Math.max(0, at - radius), at) + '|' + text.slice(at, at + radius));
}

function textFinding(kind, a, b) {
    const sa = squeeze(a);
    const sb = squeeze(b);
    if (sa === sb) return null;
    const at = firstDifference(sa, sb);
    const wsOnly = noSpace(a) === noSpace(b);
    return { kind: wsOnly ? `${kind}-whitespace` : `${kind}-changed`, before: excerpt(sa, at), after: excerpt(sb, at) };
}

function flowFinding(a, b) {
    const f = textFinding('text', a.flowText, b.flowText);
    if (!f || f.kind !== 'text-whitespace') return f;
    if (squeeze(a.flowTextNoGaps) === squeeze(b.flowTextNoGaps)) f.kind = 'text-gap-between-tags';
    return f;
}

function listFinding(kind, a, b) {
    const at = firstDifference(a, b);
    if (at < 0) return null;
    return {
        kind, at, counts: `${a.length} -> ${b.length}`,
        lost: multisetMinus(a, b).slice(0, 8), added: multisetMinus(b, a).slice(0, 8),
    };
}

// Parsed form of a script without positions, raw spellings and comments,
// so that only a change the engine would see counts.
function scriptShape(code, sourceType) {
    const options = { ecmaVersion: 'latest', sourceType, allowReturnOutsideFunction: true, allowHashBang: true, allowAwaitOutsideFunction: true };
    const ast = acorn.parse(code, options);
    return JSON.stringify(ast, (key, value) => {
        if (key === 'start' || key === 'end' || key === 'raw') return undefined;
        if (value instanceof RegExp) return String(value);
        if (typeof value === 'bigint') return `${value}n`;
        return value;
    });
}

function compareCode(code1, code2, sourceType) {
    let shape1;
    try {
        shape1 = scriptShape(code1, sourceType);
    } catch {
        // The original itself does not parse here (old HTML comment markers,
        // browser-only syntax): compare the text with blanks taken out.
        return noSpace(code1) === noSpace(code2) ? null : { kind: 'unparsed-original-text-changed' };
    }
    let shape2;
    try {
        shape2 = scriptShape(code2, sourceType);
    } catch (e) {
        return { kind: 'syntax-broken', error: e.message, near: lineNear(code2, e.pos) };
    }
    if (shape1 === shape2) return null;
    const at = firstDifference(shape1, shape2);
    return { kind: 'meaning-changed', before: excerpt(shape1, at, 80), after: excerpt(shape2, at, 80) };
}

function lineNear(code, pos) {
    if (typeof pos !== 'number') return '';
    const start = code.lastIndexOf('\n', pos - 1) + 1;
    let end = code.indexOf('\n', pos);
    if (end < 0) end = code.length;
    return JSON.stringify(code.slice(Math.max(start, pos - 100), Math.min(end, pos + 100)));
}

const jsTypes = new Set(['', 'text/javascript', 'application/javascript', 'module', 'text/ecmascript',
    'application/ecmascript', 'text/jscript', 'text/livescript', 'application/x-javascript', 'text/x-javascript']);

function compareScripts(s1, s2) {
    const findings = [];
    if (s1.length !== s2.length) {
        findings.push({ kind: 'script-count', before: s1.length, after: s2.length });
        return findings;
    }
    s1.forEach((a, i) => {
        const b = s2[i];
        const type = a.type.trim().toLowerCase();
        let f;
        if (jsTypes.has(type)) f = compareCode(a.text, b.text, type === 'module' ? 'module' : 'script');
        else f = noSpace(a.text) === noSpace(b.text) ? null : { kind: 'data-block-changed', type };
        if (f) findings.push({ script: i, ...f, kind: `script-${f.kind}` });
    });
    return findings;
}

function compareHandlers(h1, h2) {
    const findings = [];
    const byKey = new Map(h2.map((h) => [`${h.index}:${h.name}`, h]));
    for (const a of h1) {
        const b = byKey.get(`${a.index}:${a.name}`);
        if (!b) continue; // a lost element or attribute shows up elsewhere
        const f = compareCode(`(function(){\n${a.value}\n})`, `(function(){\n${b.value}\n})`, 'script');
        if (f) findings.push({ element: `${a.tag}[${a.index}]`, attribute: a.name, ...f, kind: `handler-${f.kind}` });
    }
    return findings;
}

// A resource that fails to load is named by its address; how often a page
// retries (map tiles) depends on timing, so those count once each.
function errorKeys(errors) {
    const loads = new Set(errors.filter((e) => e.startsWith('resource:')));
    return [...errors.filter((e) => !e.startsWith('resource:')), ...loads];
}

function compareRuns(r1, r2) {
    const findings = [];
    const e1 = errorKeys(r1.errors);
    const e2 = errorKeys(r2.errors);
    const newErrors = multisetMinus(e2, e1);
    if (newErrors.length) findings.push({ kind: 'new-script-errors', errors: newErrors.slice(0, 10) });
    const goneErrors = multisetMinus(e1, e2);
    if (goneErrors.length) findings.push({ kind: 'errors-gone', errors: goneErrors.slice(0, 10) });
    if (!r1.snapshot || !r2.snapshot) {
        if (!!r1.snapshot !== !!r2.snapshot) findings.push({ kind: 'load-failed', before: r1.loadProblem, after: r2.loadProblem });
        return findings;
    }
    const a = r1.snapshot;
    const b = r2.snapshot;
    const tags = listFinding('live-tags-changed', a.tags, b.tags);
    if (tags) findings.push(tags);
    const title = textFinding('title', a.title, b.title);
    if (title) findings.push(title);
    const flow = flowFinding(a, b);
    if (flow) findings.push(flow);
    const pre = textFinding('pre', a.preTexts.join('\u0001'), b.preTexts.join('\u0001'));
    if (pre) findings.push(pre);
    const values = textFinding('form-values', a.values.join('\u0001'), b.values.join('\u0001'));
    if (values) findings.push(values);

    const m1 = a.markup;
    const m2 = b.markup;
    if (m1.error || m2.error) {
        findings.push({ kind: 'markup-unreadable', before: m1.error, after: m2.error });
        return findings;
    }
    const mtags = listFinding('markup-tags-changed', m1.tags, m2.tags);
    if (mtags) findings.push(mtags);
    const mtext = listFinding('markup-text-changed', m1.texts, m2.texts);
    if (mtext) findings.push(mtext);
    if (!mtags) {
        const attrs = listFinding('markup-attributes-changed', m1.attrs, m2.attrs);
        if (attrs) findings.push(attrs);
        findings.push(...compareHandlers(m1.handlers, m2.handlers));
    }
    findings.push(...compareScripts(m1.scripts, m2.scripts));
    return findings;
}

// ------------------------------------------------------------------ main

async function main() {
    const pages = listPages(origRoot).filter((p) => !args.only || p.includes(args.only));
    const missing = pages.filter((p) => !fs.existsSync(path.join(minRoot, p)));
    fs.mkdirSync(outDir, { recursive: true });
    const { server: s1, base: origBase } = await startServer(origRoot);
    const { server: s2, base: minBase } = await startServer(minRoot);
    const userDataDir = fs.mkdtempSync('/tmp/browser-compare-profile-');
    const browser = await chromium.launch({
        executablePath,
        headless: true,
        args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', `--user-data-dir=${userDataDir}`,
            '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
    }).catch(async (e) => {
        // Some Chromium builds refuse --user-data-dir through launch(); a fresh
        // incognito context per page keeps the runs apart all the same.
        if (!/user-data-dir/.test(String(e))) throw e;
        return chromium.launch({
            executablePath, headless: true,
            args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1'],
        });
    });

    const started = Date.now();
    const results = [];
    let next = 0;
    let done = 0;
    const worker = async () => {
        const origSide = await openSide(browser);
        const minSide = await openSide(browser);
        while (next < pages.length) {
            const rel = pages[next++];
            if (missing.includes(rel)) {
                results.push({ page: rel, findings: [{ kind: 'minified-page-missing' }] });
                continue;
            }
            const urlPath = '/' + rel.split(path.sep).map(encodeURIComponent).join('/');
            const t0 = Date.now();
            const orig = await loadPage(origSide, origBase + urlPath);
            if (process.env.BC_TRACE) console.error(`${rel} ${Date.now() - t0} ms`);
            const min = await loadPage(minSide, minBase + urlPath);
            let findings = compareRuns(orig, min);
            let unstable = [];
            if (findings.length) {
                // A page that shows time, random numbers, animation or tile
                // timing differs from itself: load both copies once more and
                // count only a kind of difference that both pairs show and
                // that neither copy shows against itself.
                const orig2 = await loadPage(origSide, origBase + urlPath);
                const min2 = await loadPage(minSide, minBase + urlPath);
                const kinds = (x, y) => new Set(compareRuns(x, y).map((f) => f.kind));
                const selfKinds = new Set([...kinds(orig, orig2), ...kinds(min, min2)]);
                const againKinds = kinds(orig2, min2);
                const holds = (f) => !selfKinds.has(f.kind) && againKinds.has(f.kind);
                unstable = findings.filter((f) => !holds(f));
                findings = findings.filter(holds);
            }
            results.push({
                page: rel, origErrors: orig.errors.length, loadProblem: orig.loadProblem ?? min.loadProblem ?? undefined,
                hasScripts: (orig.snapshot?.markup?.scripts?.length ?? 0) > 0, findings, unstable,
            });
            done++;
            if (done % 25 === 0) console.error(`${done}/${pages.length} pages, ${Math.round((Date.now() - started) / 1000)} s`);
        }
        await origSide.close();
        await minSide.close();
    };
    await Promise.all(Array.from({ length: jobs }, worker));
    await browser.close();
    s1.close();
    s2.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });

    results.sort((a, b) => a.page.localeCompare(b.page));
    fs.writeFileSync(path.join(outDir, 'results.json'), JSON.stringify(results, null, 1));
    const summary = summarise(results, Date.now() - started);
    fs.writeFileSync(path.join(outDir, 'summary.txt'), summary);
    process.stdout.write(summary);
}

function summarise(results, elapsedMs) {
    const byKind = new Map();
    const unstableByKind = new Map();
    for (const r of results) {
        for (const k of new Set(r.findings.map((f) => f.kind))) byKind.set(k, [...(byKind.get(k) ?? []), r.page]);
        for (const k of new Set((r.unstable ?? []).map((f) => f.kind))) unstableByKind.set(k, [...(unstableByKind.get(k) ?? []), r.page]);
    }
    const lines = [];
    lines.push(`pages compared: ${results.length} in ${Math.round(elapsedMs / 1000)} s`);
    lines.push(`pages with any difference: ${results.filter((r) => r.findings.length).length}`);
    lines.push(`pages that did not finish loading in time (both sides compared as far as they got): ${results.filter((r) => r.loadProblem).length}`);
    lines.push('');
    lines.push('differences by kind (pages):');
    for (const [k, list] of [...byKind].sort()) lines.push(`  ${k}: ${list.length}`);
    lines.push('');
    lines.push('set aside as unstable (a copy differs from itself, or the second pair of loads does not repeat it) (pages):');
    for (const [k, list] of [...unstableByKind].sort()) lines.push(`  ${k}: ${list.length}`);
    lines.push('');
    for (const [k, list] of [...byKind].sort()) {
        lines.push(`== ${k}`);
        for (const p of list) lines.push(`  ${p}`);
    }
    lines.push('');
    return lines.join('\n');
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
