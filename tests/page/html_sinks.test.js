// Product fields never reach a call that parses HTML, whichever jQuery the page runs: the
// page is run with a jQuery stand-in that records every call, fed products whose every
// field carries markup, and driven through its product paths.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const {fakeIntersectionObserver} = require('../support/fake_intersection_observer.js');

const html = fs.readFileSync(path.join(__dirname, '..', '..', 'page', 'lumo.html'), 'utf8');
const inlineScripts = [...html.matchAll(/<script type="text\/javascript">([\s\S]*?)<\/script>/g)];
const pageScript = new vm.Script(inlineScripts[0][1], {filename: 'lumo.html'});

const MARK = 'x9q';
const markup = (name) => `<img src=x onerror=${MARK}_${name}>`;
const FIELDS = ['itemId', 'shortTitle', 'title', 'price', 'lastPrice', 'saleNum', 'amount',
                'picUrl', 'shopType', 'couponUrl', 'itemUrl'];

// Calls whose string arguments jQuery (any version) may parse as HTML.
const HTML_SINKS = new Set(['$', 'html', 'append', 'prepend', 'after', 'before', 'replaceWith',
                            'wrap', 'wrapAll', 'wrapInner', 'appendTo', 'prependTo', 'insertAfter',
                            'insertBefore', 'replaceAll', 'parseHTML', 'load', 'has']);

function recordingPage() {
  const calls = [];
  const selection = new Proxy(function () {}, {
    get: (target, key) => {
      if (key === 'length') return 0;
      if (typeof key === 'symbol') return undefined;
      return (...args) => (calls.push([key, args]), selection);
    },
    apply: () => selection,
  });
  const $ = new Proxy(function () {}, {
    apply: (target, self, args) => (calls.push(['$', args]), selection),
    get: (target, key) => {
      if (key === 'isArray') return Array.isArray;
      if (typeof key === 'symbol') return undefined;
      return (...args) => (calls.push([key, args]), selection);
    },
  });
  const page = {scrollTo() {}, JSON, Image: function () {}};
  page.window = page;
  page.IntersectionObserver = fakeIntersectionObserver().IntersectionObserver;
  page.jQuery = page.$ = $;
  page.external = new Proxy({}, {get: () => () => markup('answer')});
  vm.createContext(page);
  pageScript.runInContext(page);
  return {page, calls};
}

// Whether `value` holds marked text anywhere a parser could reach.
function carriesMark(value, seen = new Set()) {
  if (typeof value === 'string') return value.includes(MARK);
  if (value === null || typeof value !== 'object' || seen.has(value)) return false;
  seen.add(value);
  return Object.values(value).some((member) => carriesMark(member, seen));
}

test('no product field or host answer reaches a call that parses HTML', () => {
  const product = {};
  for (const field of FIELDS) product[field] = markup(field);
  const {page, calls} = recordingPage();
  page.ShowProduct(JSON.stringify([product, product]));
  for (const action of ['RunCardAction', 'ToggleSelected']) {
    if (typeof page[action] !== 'function') continue;
    page[action]('HaoDanFuZhi', 0);
    page[action](1);
  }
  if (typeof page.CopySelected === 'function') page.CopySelected();
  if (typeof page.ShowShareResult === 'function') {
    page.ShowShareResult(markup('key'), 'card', 0, 1);
  }
  assert.ok(calls.some(([name, args]) => name === 'text' && carriesMark(args)),
            'the fields were shown as text');
  const reached = calls.filter(([name, args]) => HTML_SINKS.has(name) && carriesMark(args));
  assert.deepEqual(reached, []);
  const deepMerges = calls.filter(([name, args]) => name === 'extend' && args[0] === true);
  assert.deepEqual(deepMerges, [], 'no deep merge of outside data');
});
