/* Pager plug-in: $(element).createPage({pageCount: 15, current: 1, backFn: function (page) {}})
 * fills the element with previous/next, page links and gaps, and re-draws itself when a
 * page is chosen before calling backFn with that page. */
(function (global) {
  'use strict';

  var PREVIOUS = '\u4e0a\u4e00\u9875';  // 上一页
  var NEXT = '\u4e0b\u4e00\u9875';      // 下一页
  var GAP = '...';

  // The items of a pager, in display order. Each is {kind, text, page}: kind 'link'
  // (chooses page), 'current' (the highlighted page), 'disabled' or 'gap'.
  function pagerItems(pageCount, current) {
    var items = [];
    function link(text, page) {
      items.push({kind: 'link', text: String(text), page: page});
    }

    if (current > 1) {
      link(PREVIOUS, current - 1);
    } else {
      items.push({kind: 'disabled', text: PREVIOUS, page: 0});
    }
    if (current !== 1 && current >= 4 && pageCount !== 4) link(1, 1);
    if (current - 2 > 2 && current <= pageCount && pageCount > 5) {
      items.push({kind: 'gap', text: GAP, page: 0});
    }

    var start = current - 2;
    var end = current + 2;
    if ((start > 1 && current < 4) || current === 1) end++;
    if (current > pageCount - 4 && current >= pageCount) start--;
    for (var page = start; page <= end; page++) {
      if (page < 1 || page > pageCount) continue;
      if (page === current) {
        items.push({kind: 'current', text: String(page), page: page});
      } else {
        link(page, page);
      }
    }

    if (current + 2 < pageCount - 1 && current >= 1 && pageCount > 5) {
      items.push({kind: 'gap', text: GAP, page: 0});
    }
    if (current !== pageCount && current < pageCount - 2 && pageCount !== 4) {
      link(pageCount, pageCount);
    }
    if (current < pageCount) {
      link(NEXT, current + 1);
    } else {
      items.push({kind: 'disabled', text: NEXT, page: 0});
    }
    return items;
  }

  function install($) {
    var CLASSES = {link: 'pager-link', current: 'pager-current', disabled: 'pager-disabled',
                   gap: 'pager-gap'};

    function draw(element, options) {
      element.empty();
      var items = pagerItems(options.pageCount, options.current);
      for (var i = 0; i < items.length; i++) {
        var item = items[i];
        var node = item.kind === 'link' ? $('<a href="javascript:;"></a>') : $('<span></span>');
        node.addClass(CLASSES[item.kind]).text(item.text);
        if (item.kind === 'link') node.attr('data-page', item.page);
        element.append(node);
      }
    }

    $.fn.createPage = function (options) {
      var settings = $.extend({pageCount: 15, current: 1, backFn: function () {}}, options);
      return this.each(function () {
        var element = $(this);
        draw(element, settings);
        element.off('click.pager').on('click.pager', 'a.pager-link', function () {
          var page = parseInt($(this).attr('data-page'), 10);
          settings.current = page;
          draw(element, settings);
          settings.backFn(page);
        });
      });
    };
  }

  if (typeof module === 'object' && module.exports) module.exports = {pagerItems: pagerItems};
  if (global && global.jQuery) install(global.jQuery);
})(typeof window !== 'undefined' ? window : null);
