// The product page's own script, run without a browser: the queries it hands to
// window.external, and how it reads the page JSON and builds product messages.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const {fakeIntersectionObserver} = require('../support/fake_intersection_observer.js');

const html = fs.readFileSync(path.join(__dirname, '..', '..', 'page', 'lumo.html'), 'utf8');
const inlineScripts = [...html.matchAll(/<script type="text\/javascript">([\s\S]*?)<\/script>/g)];
assert.equal(inlineScripts.length, 1, 'the page has one inline script');
const pageScript = new vm.Script(inlineScripts[0][1], {filename: 'lumo.html'});

const KEY = '0123456789abcdef';

// A jQuery stand-in: every selection accepts every call and does nothing.
function fakeJQuery() {
  const selection = new Proxy(function () {}, {
    get: (target, key) => (key === 'length' ? 0 : typeof key === 'symbol' ? undefined : () => selection),
    apply: () => selection,
  });
  const $ = () => selection;
  $.isArray = Array.isArray;
  return $;
}

// Whether a call is the page's report of the cards it shows, which tests of other calls
// keep apart.
function isShownReport(method, argument) {
  return method === 'HaoDanMessage' && JSON.parse(argument).type === 'shown';
}

// A fresh page with the app key (null: none) set as the host's injected script sets it, and a
// window.external that records every call and answers `answer`; reports of shown cards go
// to `reports`.
function loadPage({appKey = KEY, answer = 'ok'} = {}) {
  const calls = [];
  const reports = [];
  const external = {};
  for (const method of ['HaoDanPageCount', 'HaoDanPageContent', 'HaoDanGouMai', 'HaoDanLingQuan',
                        'HaoDanFuZhi', 'HaoDanMessage']) {
    external[method] = (argument) => {
      if (isShownReport(method, argument)) {
        reports.push(JSON.parse(argument));
        return undefined;
      }
      calls.push([method, argument]);
      return method.startsWith('HaoDanPage') || method === 'HaoDanMessage' ? undefined : answer;
    };
  }
  const page = {external, scrollTo() {}, JSON, document: {}};
  page.window = page;
  page.IntersectionObserver = fakeIntersectionObserver().IntersectionObserver;
  page.jQuery = page.$ = fakeJQuery();
  if (appKey !== null) page.lumoAppKey = appKey;
  vm.createContext(page);
  pageScript.runInContext(page);
  return {page, calls, reports};
}

test('GetURL builds the catalogue query from the page state', () => {
  const cases = [
    // state, page, query
    [{}, 0, `search?app_key=${KEY}`],
    [{cid: 5, filterName: '&today=1&is_tmall=1', sortId: 'price_asc'}, 2,
     `search?app_key=${KEY}&today=1&is_tmall=1&cate_id=5&sort=price_asc&page=2`],
    [{searchName: '%E8%BF%9E%E8%A1%A3%E8%A3%99', cid: 1}, 0,
     `search?app_key=${KEY}&q=%E8%BF%9E%E8%A1%A3%E8%A3%99&cate_id=1`],
    [{headerId: 'top_day', searchName: 'x', cid: 5, filterName: '&haitao=1', sortId: 'new'}, 0,
     `top_day?app_key=${KEY}&q=x`],
    [{headerId: 'top_hour', cid: 3}, 7, `top_hour?app_key=${KEY}&page=7`],
    [{sortId: ''}, 0, `search?app_key=${KEY}`],
    [{sortId: 0, cid: 0}, 1, `search?app_key=${KEY}&page=1`],
  ];
  for (const [state, pageNumber, expected] of cases) {
    const {page} = loadPage();
    Object.assign(page, state);
    assert.equal(page.GetURL(pageNumber), expected, JSON.stringify(state));
  }
});

test('without an injected app key the query carries an empty one', () => {
  const {page} = loadPage({appKey: null});
  assert.equal(page.GetURL(0), 'search?app_key=');
});

test('the first request is the page count of the plain search list', () => {
  const {page, calls} = loadPage();
  assert.equal(calls.length, 0, 'nothing is asked before the document is ready');
  page.StartPage();
  assert.deepEqual(calls, [['HaoDanPageCount', `search?app_key=${KEY}`]]);
});

test('searches, retries and pager choices ask for the right query', () => {
  const {page, calls} = loadPage();
  page.headerId = 'top_day';
  page.Search(encodeURIComponent('it\'s "x" \\ </script>'));
  assert.deepEqual(calls.pop(),
                   ['HaoDanPageCount', `top_day?app_key=${KEY}&q=it's%20%22x%22%20%5C%20%3C%2Fscript%3E`]);

  page.LoadingError(3);
  assert.deepEqual(calls.pop(), ['HaoDanPageContent', `top_day?app_key=${KEY}&q=it's%20%22x%22%20%5C%20%3C%2Fscript%3E&page=3`]);
  assert.equal(page.curPage, 3);

  page.LoadingError(0);
  assert.equal(calls.length, 0, 'a failed count asks for nothing until the user clicks');
  page.RetryAfterError();
  assert.deepEqual(calls.pop(), ['HaoDanPageContent', `top_day?app_key=${KEY}&q=it's%20%22x%22%20%5C%20%3C%2Fscript%3E&page=2`]);

  page.curPage = 0;
  page.searchName = '';
  page.RetryAfterError();
  assert.deepEqual(calls.pop(), ['HaoDanPageCount', `top_day?app_key=${KEY}`]);
});

const trickyTitle = 'a\'b"c\\d </script><b>x</b>\u2028e\r\nf';
const trickyJson = JSON.stringify([
  {itemId: '1', shortTitle: trickyTitle, price: '25', lastPrice: '20', amount: 5, shopType: 2},
  {itemId: '2', shortTitle: 'plain', price: '9.9', lastPrice: '4.9', amount: 5, shopType: 1},
]) + '\n';

test('ShowProduct reads the page JSON with its texts intact', () => {
  const cases = [
    // page JSON, item ids, first short title
    [trickyJson, ['1', '2'], trickyTitle],
    ['[]', [], undefined],
    ['null\n', [], undefined],
    ['{"shortTitle":"x"}', [], undefined],
    ['[{"shortTitle": broken', [], undefined],
  ];
  for (const [json, ids, firstTitle] of cases) {
    const {page} = loadPage();
    page.ShowProduct(json);
    assert.deepEqual(Array.from(page.productVector, (product) => product.itemId), ids, json);
    assert.equal(page.productVector[0] && page.productVector[0].shortTitle, firstTitle, json);
  }
});

test('each list shown is reported to the host with its number of cards', () => {
  const cases = [
    // page JSON, cards reported
    [trickyJson, 2],
    ['[]', 0],
    ['[{"shortTitle": broken', 0],
  ];
  for (const [json, count] of cases) {
    const {page, calls, reports} = loadPage();
    page.ShowProduct(json);
    assert.deepEqual(reports, [{msg: 'products shown', type: 'shown', count}], json);
    assert.equal(calls.length, 0, json);
  }
  const {page, reports} = loadPage();
  delete page.external.HaoDanMessage;
  page.ShowProduct(trickyJson);
  assert.equal(reports.length, 0, 'a host without the method gets nothing, and the page goes on');
});

test('card actions send the product as it came and report the result', () => {
  const cases = [
    ['HaoDanFuZhi', 0], ['HaoDanGouMai', 1], ['HaoDanLingQuan', 0],
  ];
  for (const [method, index] of cases) {
    const {page, calls} = loadPage({answer: `done "${method}"`});
    page.ShowProduct(trickyJson);
    page.RunCardAction(method, index);
    assert.equal(calls.length, 2, method);
    assert.equal(calls[0][0], method);
    assert.equal(JSON.stringify(JSON.parse(calls[0][1])),
                 JSON.stringify({list: JSON.parse(trickyJson)[index]}), method);
    assert.deepEqual(calls[1], ['HaoDanMessage',
                                JSON.stringify({msg: `done "${method}"`, type: 'success'})]);
  }
});

test('a card action without a product or a host method does nothing harmful', () => {
  const {page, calls} = loadPage();
  page.ShowProduct('[]');
  page.RunCardAction('HaoDanFuZhi', 0);
  assert.equal(calls.length, 0);
  delete page.external.HaoDanGouMai;
  page.ShowProduct(trickyJson);
  page.RunCardAction('HaoDanGouMai', 0);
  assert.deepEqual(calls, [['HaoDanMessage', JSON.stringify({msg: '', type: 'success'})]]);
});
