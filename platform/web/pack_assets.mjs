// Packs the native build's assets for the site: a few packs, each the files
// one screen needs, in the order the page fetches them. Only "start" (the
// logo's frame and the start-up loads) comes before the first frame; the
// others follow in the background. Music is made smaller for the web.
//
// node pack_assets.mjs ASSETS_DIR SITE_DIR WORK_DIR
// Writes SITE_DIR/assets/<pack>.pack (+ .pack.gz) and WORK_DIR/packs.json,
// the list that site.cmake turns into the site's assets.json.
import {execFileSync} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [assetsDir, siteDir, workDir] = process.argv.slice(2);
if (!assetsDir || !siteDir || !workDir) {
  console.error('usage: node pack_assets.mjs ASSETS_DIR SITE_DIR WORK_DIR');
  process.exit(2);
}

// Music at 64 kbit/s joint stereo: a minute-long track is half a megabyte,
// and every browser decodes mp3.
const kMusicKbps = 64;

// The packs in the order they are fetched. A file goes to the first pack
// whose pattern it matches; what none names goes to "title", so a new asset
// is never missing from a screen, at worst fetched early. `wait` says who
// waits for the pack: "main" (before the game starts), "logo" (the logo
// holds after its first frame until it is here), "title" (every switch to
// another screen), "match" (a match's start), or nobody.
const kPacks = [
  {name: 'start', wait: 'main',
   // The stage files too: a match asked for on the address is checked
   // against its stage file before the game starts (and they are small).
   match: /^(fonts\/DejaVuSans\.ttf|logo\.png|born\.png|(joker|bombeffect|b_doctor|doctor|doctorbg|daily|pop0|loading)\.(png|ani)|[^/]*\.mot|map\/[^/]*\.stg)$/},
  // What the logo loads on its second frame for every screen after it.
  {name: 'shared', wait: 'logo',
   match: /^((pzicon|main_2|b_puyo|select|pvp|option|achieve|attack)\.(png|ani)|wind0\d\.png|eff\/.*|chara\d\.png)$/},
  {name: 'match', wait: 'match', match: /^(grid|backobj)\.(png|ani)$/},
  {name: 'rules-1', wait: 'match', match: /^b_tetris_0\d\.png$/},
  {name: 'rules-2', wait: 'match', match: /^b_puyo_0\d\.png$/},
  {name: 'rules-3', wait: 'match', match: /^b_hexa_0\d\.png$/},
  {name: 'rules-4', wait: 'match', match: /^(b_magic_0\d\.png|magic_arrow\.(png|ani))$/},
  {name: 'rules-5', wait: 'match', match: /^b_8x8_0\d\.png$/},
  {name: 'effects', wait: '', match: /^sound\/[1-9][0-9]*_[^/]*\.mp3$/},
  {name: 'music-title', wait: '', match: /^sound\/0_title\.mp3$/},
  ...[1, 2, 3, 4, 5, 6].map((n) => ({name: 'music-' + n, wait: '', match: new RegExp('^sound/0_ingamebg_' + n + '\\.mp3$')})),
  {name: 'extra', wait: '', match: /^fonts\//},  // the bold face, read by nothing yet
  {name: 'title', wait: 'title', match: /./},
];
// Fetched before the match and music packs, though listed last as the catch-all.
const kOrder = ['start', 'shared', 'title', 'match', 'rules-1', 'rules-2', 'rules-3', 'rules-4', 'rules-5',
                'effects', 'music-title', 'music-1', 'music-2', 'music-3', 'music-4', 'music-5',
                'music-6', 'extra'];

function walk(dir, rel = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, rel), {withFileTypes: true})) {
    const r = rel ? rel + '/' + e.name : e.name;
    if (e.isDirectory()) out.push(...walk(dir, r));
    else if (e.isFile()) out.push(r);
  }
  return out.sort();
}

// The web copy of a track, remade only when the track changed.
function webMusic(rel) {
  const src = path.join(assetsDir, rel);
  const dst = path.join(workDir, 'music', path.basename(rel));
  fs.mkdirSync(path.dirname(dst), {recursive: true});
  if (!fs.existsSync(dst) || fs.statSync(dst).mtimeMs < fs.statSync(src).mtimeMs) {
    try {
      execFileSync('sox', [src, '-C', String(kMusicKbps), dst + '.tmp.mp3'], {stdio: ['ignore', 'ignore', 'pipe']});
      fs.renameSync(dst + '.tmp.mp3', dst);
    } catch (e) {
      // Without sox (or its mp3 format) the track goes as it is.
      console.warn('pack_assets: ' + rel + ' kept at its own bitrate (' + String(e.message).split('\n')[0] + ')');
      return fs.readFileSync(src);
    }
  }
  return fs.readFileSync(dst);
}

const files = walk(assetsDir).filter((f) => !f.startsWith('icons/'));
const byPack = new Map(kPacks.map((p) => [p.name, []]));
for (const f of files) byPack.get(kPacks.find((p) => p.match.test(f)).name).push(f);

const outDir = path.join(siteDir, 'assets');
fs.mkdirSync(outDir, {recursive: true});
for (const old of fs.readdirSync(outDir)) fs.rmSync(path.join(outDir, old));
const manifest = {packs: []};
const hash = crypto.createHash('md5');
for (const name of kOrder) {
  const list = byPack.get(name);
  if (!list.length) continue;
  const parts = [], entries = [];
  let offset = 0;
  for (const f of list) {
    const body = /^sound\/0_/.test(f) ? webMusic(f) : fs.readFileSync(path.join(assetsDir, f));
    entries.push([f, offset, body.length]);
    parts.push(body);
    offset += body.length;
  }
  const body = Buffer.concat(parts);
  const gz = zlib.gzipSync(body, {level: 9});
  const file = name + '.pack';
  fs.writeFileSync(path.join(outDir, file), body);
  // Only where it saves something worth a second file: mp3 hardly shrinks.
  const packed = gz.length < body.length * 0.98;
  if (packed) fs.writeFileSync(path.join(outDir, file + '.gz'), gz);
  hash.update(body);
  manifest.packs.push({name, wait: kPacks.find((p) => p.name === name).wait, url: 'assets/' + file,
                       gz: packed ? 'assets/' + file + '.gz' : '', bytes: body.length,
                       fetchBytes: packed ? gz.length : body.length, files: entries});
}
manifest.version = hash.digest('hex').slice(0, 12);
fs.writeFileSync(path.join(workDir, 'packs.json'), JSON.stringify(manifest));
for (const p of manifest.packs)
  console.log(`pack_assets: ${p.name}: ${p.files.length} files, ${(p.fetchBytes / 1048576).toFixed(2)} MB to fetch`);
