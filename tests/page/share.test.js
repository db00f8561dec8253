// The product page's sharing, run without a browser: what the page says after a copy, a
// poster or a copy of several, and which products a copy of several sends, in which order.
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

// A jQuery stand-in that remembers, per selector it was called with, the last text set on
// anything reached from it and the classes toggled on, so that notes and counts can be read.
function recordingJQuery() {
  const shown = {};
  function selection(root) {
    const state = shown[root] || (shown[root] = {text: undefined, classes: {}});
    const self = new Proxy(function () {}, {
      get: (target, key) => {
        if (key === 'length') return 0;
        if (typeof key === 'symbol') return undefined;
        if (key === 'text') return (value) => { if (value !== undefined) state.text = value; return self; };
        if (key === 'toggleClass') return (name, on) => { state.classes[name] = on; return self; };
        return () => self;
      },
      apply: () => self,
    });
    return self;
  }
  const $ = (root) => selection(typeof root === 'string' ? root : '<element>');
  $.isArray = Array.isArray;
  return {$, shown};
}

function loadPage(answers = {}) {
  const calls = [];
  const external = new Proxy({}, {
    get: (target, method) => (argument) => {
      // The report of the cards shown is not a share; page_script.test.js tests it.
      if (method === 'HaoDanMessage' && JSON.parse(argument).type === 'shown') return undefined;
      calls.push([method, argument]);
      return answers[method];
    },
  });
  const {$, shown} = recordingJQuery();
  const page = {external, scrollTo() {}, JSON};
  page.window = page;
  page.IntersectionObserver = fakeIntersectionObserver().IntersectionObserver;
  page.jQuery = page.$ = $;
  vm.createContext(page);
  pageScript.runInContext(page);
  return {page, calls, shown};
}

const products = JSON.stringify([
  {itemId: '11', shortTitle: 'first'},
  {itemId: '22', shortTitle: 'second'},
  {itemId: '33', shortTitle: 'third'},
  {itemId: '44', shortTitle: 'fourth'},
]);

test('a share outcome becomes a sentence: done and what to do next, or what went wrong', () => {
  const next = '，打开QQ、微信或其他聊天窗口粘贴即可';
  const cases = [
    // kind, outcome flags, count, text
    ['copy', 0, 1, '已复制' + next],
    ['copy', 1, 1, '已复制（未取到淘口令，文案不含口令）' + next],
    ['copy', 2, 1, '已复制（图片下载失败，只复制了文字）' + next],
    ['copy', 3, 1, '已复制（未取到淘口令，文案不含口令；图片下载失败，只复制了文字）' + next],
    ['copy', 4, 1, '复制失败：剪贴板不可用，请稍后重试'],
    ['copy', 7, 1, '复制失败：剪贴板不可用，请稍后重试'],
    ['poster', 0, 1, '海报已复制' + next],
    ['poster', 2, 1, '海报已复制（图片下载失败，海报不含商品图）' + next],
    ['poster', 4, 1, '海报生成失败，请稍后重试'],
    ['selection', 0, 3, '已复制 3 件商品' + next],
    ['selection', 2, 12, '已复制 12 件商品（部分图片下载失败，只含文字）' + next],
    ['selection', 4, 2, '复制失败：剪贴板不可用，请稍后重试'],
  ];
  for (const [kind, outcome, count, text] of cases) {
    const {page} = loadPage();
    assert.equal(page.ShareResultText(kind, outcome, count), text, `${kind} ${outcome}`);
  }
});

test('a copy of several sends the checked products in page order and counts them', () => {
  const {page, calls, shown} = loadPage({HaoDanFuZhiYiXuan: '正在复制已选商品'});
  page.ShowProduct(products);
  page.ToggleSelected(0);
  assert.equal(shown['#selectedCount'].text, '0', 'nothing is checked outside selection mode');

  page.SetSelecting(true);
  for (const index of [3, 0, 2, 1, 2]) page.ToggleSelected(index);  // 2 on and off again
  page.ToggleSelected(9);  // no such card
  assert.equal(shown['#selectedCount'].text, '3');
  page.CopySelected();
  assert.equal(calls[0][0], 'HaoDanFuZhiYiXuan');
  assert.deepEqual(JSON.parse(calls[0][1]).list.map((p) => p.itemId), ['11', '22', '44']);
  assert.equal(shown['#selectionNote'].text, '正在复制 3 件商品…');
  assert.deepEqual(calls[1], ['HaoDanMessage', JSON.stringify({msg: '正在复制已选商品', type: 'success'})]);

  page.ShowShareResult('', 'selection', 0, 3);
  assert.equal(shown['#selectionNote'].text, page.ShareResultText('selection', 0, 3));
  assert.equal(shown['#selectionNote'].classes['note-failed'], false);
});

test('a new list, or leaving selection mode, clears the selection', () => {
  for (const clear of [(page) => page.ShowProduct(products), (page) => page.SetSelecting(false)]) {
    const {page, calls, shown} = loadPage();
    page.ShowProduct(products);
    page.SetSelecting(true);
    page.ToggleSelected(1);
    clear(page);
    assert.equal(shown['#selectedCount'].text, '0');
    page.CopySelected();
    assert.equal(calls.length, 0, 'nothing to copy');
    assert.equal(shown['#selectionNote'].text, '请先勾选要复制的商品');
    assert.equal(shown['#selectionNote'].classes['note-failed'], true);
  }
});

test('card actions show on the card that they started or why they could not', () => {
  const cases = [
    // method, answer, note (undefined: none), failed
    ['HaoDanFuZhi', '已复制到剪切板', '正在复制…', false],
    ['HaoDanHaiBao', '正在生成海报', '正在生成海报…', false],
    ['HaoDanFuZhi', '解析错误!', '商品信息有误，无法操作', true],
    ['HaoDanGouMai', '无法打开链接', '无法打开链接：没有可用的浏览器', true],
    ['HaoDanLingQuan', '无法打开链接', '无法打开链接：没有可用的浏览器', true],
    ['HaoDanLingQuan', '领券成功', undefined, undefined],
  ];
  for (const [method, answer, note, failed] of cases) {
    const {page, calls, shown} = loadPage({[method]: answer});
    page.ShowProduct(products);
    page.RunCardAction(method, 1);
    assert.equal(calls[0][0], method);
    assert.equal(JSON.parse(calls[0][1]).list.itemId, '22');
    const card = shown['#productList li.card'];
    assert.equal(card && card.text, note, `${method} ${answer}`);
    if (failed !== undefined) assert.equal(card.classes['note-failed'], failed);
  }
});
