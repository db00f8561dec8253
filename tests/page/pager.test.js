// The pager's items for a page count and a current page, as the page shows them.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const {pagerItems} = require(path.join(__dirname, '..', '..', 'page', 'jquery.page.js'));

// Items written compactly: "<" previous link, "(<)" previous disabled, ">" / "(>)" next,
// "[n]" current page, "n" page link, "..." gap.
function describe(pageCount, current) {
  return pagerItems(pageCount, current).map((item) => {
    const arrow = item.text === '上一页' ? '<' : item.text === '下一页' ? '>' : null;
    if (item.kind === 'disabled') return `(${arrow})`;
    if (item.kind === 'gap') return '...';
    if (item.kind === 'current') return `[${item.text}]`;
    return arrow || item.text;
  }).join(' ');
}

const cases = [
  // pageCount, current, items
  [10, 1, '(<) [1] 2 3 4 ... 10 >'],
  [4, 4, '< 1 2 3 [4] (>)'],
  [1, 1, '(<) [1] (>)'],
  [2, 1, '(<) [1] 2 >'],
  [2, 2, '< 1 [2] (>)'],
  [4, 1, '(<) [1] 2 3 4 >'],
  [5, 3, '< 1 2 [3] 4 5 >'],
  [10, 3, '< 1 2 [3] 4 5 ... 10 >'],
  [10, 4, '< 1 2 3 [4] 5 6 ... 10 >'],
  [10, 5, '< 1 ... 3 4 [5] 6 7 ... 10 >'],
  [10, 8, '< 1 ... 6 7 [8] 9 10 >'],
  [10, 10, '< 1 ... 7 8 9 [10] (>)'],
  [15, 15, '< 1 ... 12 13 14 [15] (>)'],
];

test('pager items follow the page count and the current page', () => {
  for (const [pageCount, current, expected] of cases) {
    assert.equal(describe(pageCount, current), expected, `pageCount ${pageCount}, current ${current}`);
  }
});

test('pager links choose their page; previous and next step by one', () => {
  const items = pagerItems(10, 5);
  assert.deepEqual(items.filter((item) => item.kind === 'link').map((item) => item.page),
                   [4, 1, 3, 4, 6, 7, 10, 6]);
});
