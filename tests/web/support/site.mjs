// The site on 127.0.0.1, served by a static server of the case's own on a port the system picks,
// stopped by its process id; and copies of the site with a file taken away or damaged.
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const SITE = process.env.VELLMORA_WEB_SITE;

// Python's static server, which dies with this process even when it is killed outright, so that
// no server outlives its case. Resolves to {url, close} once it listens.
export function serve(dir) {
  const server = spawn('setpriv', ['--pdeathsig', 'KILL', '--', 'python3', '-u', '-m', 'http.server',
    '--bind', '127.0.0.1', '--directory', dir, '0'], {stdio: ['ignore', 'pipe', 'pipe']});
  let log = '';
  const close = () => new Promise((resolve) => {
    if (server.exitCode !== null || server.signalCode !== null) return resolve();
    server.once('exit', resolve);
    process.kill(server.pid, 'SIGTERM');
  });
  return new Promise((resolve, reject) => {
    const listen = (chunk) => {
      log += chunk;
      const port = /Serving HTTP on \S+ port (\d+)/.exec(log);
      if (port) {
        server.stdout.off('data', listen);
        server.stdout.resume();
        resolve({url: `http://127.0.0.1:${port[1]}/`, close});
      }
    };
    server.stdout.setEncoding('utf8').on('data', listen);
    server.stderr.resume();
    server.once('exit', (code) => reject(new Error(`the static server ended (${code}): ${log}`)));
  });
}

// The site's data package, as emscripten's file packager makes it: vellmora.data holds the files
// one after another, and vellmora.js their table, which names each by its path under /data.
const PACKAGE_TABLE = /loadPackage\((\{"files":\[[^\]]*\][^}]*\})\)/;

function readPackage(site) {
  const script = fs.readFileSync(path.join(site, 'vellmora.js'), 'utf8');
  const table = PACKAGE_TABLE.exec(script);
  if (!table) throw new Error(`no data package table in ${site}/vellmora.js`);
  const metadata = JSON.parse(table[1]);
  const bytes = fs.readFileSync(path.join(site, 'vellmora.data'));
  const files = new Map(metadata.files.map(({filename, start, end}) =>
    [path.basename(filename), bytes.subarray(start, end)]));
  return {script, table, metadata, files};
}

// Writes the package anew with files (name to bytes, in the order given).
function writePackage(site, {script, table, metadata}, files) {
  let at = 0;
  metadata.files = [...files].map(([name, bytes]) => {
    const entry = {filename: `/data/${name}`, start: at, end: at + bytes.length};
    at += bytes.length;
    return entry;
  });
  metadata.remote_package_size = at;
  fs.writeFileSync(path.join(site, 'vellmora.data'), Buffer.concat([...files.values()]));
  fs.writeFileSync(path.join(site, 'vellmora.js'), script.slice(0, table.index) +
    `loadPackage(${JSON.stringify(metadata)})` + script.slice(table.index + table[0].length));
}

// The bytes of a file of the show's data folder as the site serves it: beside the page, or in
// its data package.
export function siteData(site, name) {
  const plain = path.join(site, name);
  if (fs.existsSync(plain)) return fs.readFileSync(plain);
  const bytes = readPackage(site).files.get(name);
  if (!bytes) throw new Error(`${name} is not in the site ${site}`);
  return bytes;
}

// Damages the file at file as tests/support/damages.py does ("missing", "truncated",
// "garbage").
export function damageFile(file, damage) {
  execFileSync('python3', ['-c', 'import sys, damages; damages.damage_file(*sys.argv[1:])',
    file, damage]);
}

// A copy of the site in a folder of its own, with the named data file damaged, beside the page
// or in its data package. Returns {dir, remove}.
export function damagedSite(name, damage) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellmora-site-'));
  fs.cpSync(SITE, dir, {recursive: true});
  const plain = path.join(dir, name);
  if (fs.existsSync(plain)) {
    damageFile(plain, damage);
  } else {
    const data = readPackage(dir);
    if (!data.files.has(name)) throw new Error(`${name} is not in the site ${SITE}`);
    const loose = path.join(dir, name);
    fs.writeFileSync(loose, data.files.get(name));
    damageFile(loose, damage);
    if (fs.existsSync(loose)) {
      data.files.set(name, fs.readFileSync(loose));
      fs.rmSync(loose);
    } else {
      data.files.delete(name);
    }
    writePackage(dir, data, data.files);
  }
  return {dir, remove: () => fs.rmSync(dir, {recursive: true, force: true})};
}
