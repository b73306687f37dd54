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

// Where a file of the show's data folder lies in a site: beside the page or under data/.
export function siteFile(site, name) {
  for (const candidate of [path.join(site, name), path.join(site, 'data', name)]) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`${name} is not in the site ${site}`);
}

// A copy of the site in a folder of its own, with the named file damaged as tests/support/
// damages.py damages it ("missing", "truncated", "garbage"). Returns {dir, file, remove}.
export function damagedSite(name, damage) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vellmora-site-'));
  fs.cpSync(SITE, dir, {recursive: true});
  const file = siteFile(dir, name);
  execFileSync('python3', ['-c', 'import sys, damages; damages.damage_file(sys.argv[1], sys.argv[2])',
    file, damage]);
  return {dir, file, remove: () => fs.rmSync(dir, {recursive: true, force: true})};
}
