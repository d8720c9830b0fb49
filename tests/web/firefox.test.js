// A setup link in headless Firefox (Debian's, driven over WebDriver BiDi): node firefox.test.js WWW_DIR.
// What the program was given is read through the page's description and
// Module.describe (the program's own state), never from the address.
'use strict';
const assert = require('assert');
const { execSync } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { start } = require('./server');

const { WWW } = require('./build');
const STEP_MS = 20000;

// The browser: FIREFOX if set, else firefox-esr or firefox on PATH.
function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  return execSync('command -v firefox-esr || command -v firefox', { shell: '/bin/sh' }).toString().trim();
}

// Kept off the network: no updates, no telemetry, no background connections of its own.
const QUIET = {
  'app.update.auto': false,
  'app.update.enabled': false,
  'app.update.checkInstallTime': false,
  'app.normandy.enabled': false,
  'app.shield.optoutstudies.enabled': false,
  'browser.discovery.enabled': false,
  'browser.newtabpage.enabled': false,
  'browser.ping-centre.telemetry': false,
  'browser.region.update.enabled': false,
  'browser.region.network.url': 'data:,',
  'browser.safebrowsing.downloads.enabled': false,
  'browser.safebrowsing.downloads.remote.enabled': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.provider.mozilla.updateURL': 'data:,',
  'browser.search.geoip.url': 'data:,',
  'browser.search.update': false,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.startup.page': 0,
  'captivedetect.canonicalURL': 'data:,',
  'datareporting.healthreport.uploadEnabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'extensions.getAddons.cache.enabled': false,
  'extensions.update.enabled': false,
  'extensions.systemAddon.update.enabled': false,
  'geo.provider.network.url': 'data:,',
  'media.gmp-manager.updateEnabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.http.speculative-parallel-limit': 0,
  'network.prefetch-next': false,
  'network.trr.mode': 5,
  // And what would still ask for a host goes to a proxy that is not there, with no falling back to a
  // direct connection (the page is on 127.0.0.1, which is never proxied).
  'network.proxy.type': 1,
  'network.proxy.http': '127.0.0.1',
  'network.proxy.http_port': 9,
  'network.proxy.ssl': '127.0.0.1',
  'network.proxy.ssl_port': 9,
  'network.proxy.share_proxy_settings': true,
  'network.proxy.socks_remote_dns': true,
  'network.proxy.failover_direct': false,
  'services.settings.server': 'data:,#remote-settings-dummy/v1',
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.server': 'data:,',
  'toolkit.telemetry.unified': false,
  // The page in French, as the Chromium tests open it.
  'intl.accept_languages': 'fr-FR, fr',
};

async function main() {
  const server = await start(WWW, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // Headless on no display: the display's variables are not passed on.
  const env = Object.assign({}, process.env);
  delete env.DISPLAY;
  delete env.WAYLAND_DISPLAY;
  // Without this the browser keeps its own server for remote settings whatever the preference says.
  env.MOZ_REMOTE_SETTINGS_DEVTOOLS = '1';
  // A new empty profile, thrown away afterwards (puppeteer makes it under the temporary folder).
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: firefoxPath(), headless: true, timeout: 60000,
    extraPrefsFirefox: QUIET, env, args: ['--no-remote'],
  });
  console.log(`in ${await browser.version()}`);
  const watchdog = setTimeout(() => { console.error('firefox test: over time'); process.exit(1); }, 120000);
  let failed = 0;
  const name = 'a setup link gives the program its values in Firefox; a bad field is said once and left out';
  try {
    const t0 = Date.now();
    const page = await browser.newPage();
    const errors = [];
    const said = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (/^setup: /.test(m.text())) said.push(m.text()); });
    page.setDefaultTimeout(STEP_MS);
    await page.goto(`${url}#A1=20&T2=37&P3=90&view=phasor&A2=31`);
    // Settled: the program's own screen, no entry under way, and the link's values taken.
    await page.waitForFunction(() => {
      const d = window.Module && Module.describe && Module.describe();
      return d && d[0] === 2 && d[13] === -1 && d[3] === 20;
    });
    const d = await page.evaluate(() => Module.describe());
    assert.strictEqual(d[1], 1, `view ${d[1]}, not the phasors`);
    assert.deepStrictEqual(d.slice(3, 12), [20, 30, 30, 100, 37, 100, 0, 0, 90]);
    const summary = await page.$eval('#resume', (e) => e.textContent);
    assert(/20/.test(summary) && /37/.test(summary) && /90/.test(summary), summary);
    assert(/phaseurs/.test(await page.$eval('#etat', (e) => e.textContent)));
    // The bad field: one line saying which, on the page and on the error output, and nothing else.
    await page.waitForFunction(() => /A2=31/.test(document.getElementById('aide').textContent));
    const help = await page.$eval('#aide', (e) => e.textContent);
    assert(!/A1|T2|P3|view/.test(help), help);
    assert.strictEqual(said.length, 1, said.join('\n'));
    assert(/A2=31/.test(said[0]), said[0]);
    assert.deepStrictEqual(errors, []);
    await page.close();
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    failed++;
    console.log(`FAIL ${name}\n     ${e.stack || e}`);
  } finally {
    clearTimeout(watchdog);
    await browser.close();
    server.close();
  }
  console.log(`${1 - failed} of 1 Firefox tests passed`);
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => { console.error(e.stack || e); process.exitCode = 1; });
