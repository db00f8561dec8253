// The page's size check of product pictures, run without a browser: a card shows its
// picture only after a probe that is never drawn has read a safe size from the file, and
// only once the picture comes near the window.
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

// One element's attributes behind a jQuery-like selection; every other call is accepted.
function elementSelection(element) {
  const selection = new Proxy(function () {}, {
    get: (target, key) => {
      if (key === 'length') return 1;
      if (typeof key === 'symbol') return undefined;
      if (key === 'attr') {
        return (name, value) => {
          if (value === undefined) return element.attributes[name];
          element.attributes[name] = value;
          return selection;
        };
      }
      return () => selection;
    },
    apply: () => selection,
  });
  return selection;
}

// A page whose Image records every probe, whose IntersectionObserver records each observer,
// and whose jQuery gives `$(element)` a selection of that element; every list of elements
// it is asked to walk holds the one card picture `picture`.
function loadPage() {
  const probes = [];
  const picture = {attributes: {'data-original': 'http://127.0.0.1:1/p/1.jpg'}};
  const page = {scrollTo() {}, JSON, external: {}};
  page.window = page;
  page.Image = function () {
    probes.push(this);
  };
  const observers = fakeIntersectionObserver();
  page.IntersectionObserver = observers.IntersectionObserver;
  const any = new Proxy(function () {}, {
    get: (target, key) => {
      if (key === 'length') return 0;
      if (typeof key === 'symbol') return undefined;
      if (key === 'each') return (walk) => (walk.call(picture, 0, picture), any);
      return () => any;
    },
    apply: () => any,
  });
  const $ = (what) => (what && what.attributes ? elementSelection(what) : any);
  $.isArray = Array.isArray;
  page.jQuery = page.$ = $;
  vm.createContext(page);
  pageScript.runInContext(page);
  return {page, probes, picture, observers: observers.made};
}

test('a card picture is size-checked once it comes within 200 pixels of the window', () => {
  const {page, probes, picture, observers} = loadPage();
  page.ShowProduct(JSON.stringify([{itemId: '1', picUrl: picture.attributes['data-original']}]));
  assert.equal(observers.length, 1);
  const watch = observers[0];
  assert.equal(watch.options.rootMargin, '200px');
  assert.ok(watch.watched.has(picture));

  watch.callback([{isIntersecting: false, target: picture}], watch);
  assert.equal(probes.length, 0, 'a picture out of sight is not fetched');
  assert.ok(watch.watched.has(picture));

  watch.callback([{isIntersecting: true, target: picture}], watch);
  assert.equal(probes.length, 1);
  assert.equal(probes[0].src, 'http://127.0.0.1:1/p/1.jpg');
  assert.equal(picture.attributes['data-original'], 'blank.gif');
  assert.ok(!watch.watched.has(picture), 'a picture is checked once');

  page.ShowProduct('[]');
  assert.ok(watch.disconnected, "a new list leaves the old list's pictures");
  assert.equal(observers.length, 2);
});

test('a card shows its picture only when the probe read a safe size', () => {
  const original = 'http://127.0.0.1:1/p/1.jpg';
  const cases = [
    // natural width, height, whether the card shows the picture
    [800, 800, true],
    [1500, 1500, true],
    [1, 1, true],
    [6000, 6000, false],
    [1501, 1500, false],
    [100000, 10, false],
    [4096, 10, true],
    [4097, 10, false],
    [0, 0, false],  // a file that is no picture
  ];
  for (const [width, height, shown] of cases) {
    const {page, probes} = loadPage();
    const element = {attributes: {'data-original': original}};
    page.CheckPictureSize.call(element);
    // Until the probe has answered, the loader would fetch only the placeholder.
    assert.equal(element.attributes['data-original'], 'blank.gif');
    assert.equal(element.attributes.src, undefined);
    assert.equal(probes.length, 1);
    assert.equal(probes[0].src, original);
    probes[0].naturalWidth = width;
    probes[0].naturalHeight = height;
    probes[0].onload();
    assert.equal(element.attributes.src, shown ? original : undefined, `${width}x${height}`);
    assert.equal(element.attributes['data-original'], shown ? original : 'blank.gif');
  }
});

test('a picture that never loads leaves the placeholder', () => {
  const {page, probes} = loadPage();
  const element = {attributes: {'data-original': 'http://127.0.0.1:1/missing.jpg'}};
  page.CheckPictureSize.call(element);
  assert.equal(typeof probes[0].onerror, 'undefined');
  assert.equal(element.attributes.src, undefined);
  assert.equal(element.attributes['data-original'], 'blank.gif');
});
