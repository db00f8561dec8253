/* Product cards: the share bar ("copy product information", "make a poster") over a card's
 * picture shows while the mouse is over the picture. Delegated, so cards added later need
 * nothing. */
jQuery(function ($) {
  var list = $('#productList');
  list.on('mouseenter', '.card-picture', function () {
    $(this).find('.card-share').show();
  });
  list.on('mouseleave', '.card-picture', function () {
    $(this).find('.card-share').hide();
  });
});
