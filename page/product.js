/* Product cards: the "copy product information" bar over a card's picture shows while the
 * mouse is over the picture. Delegated, so cards added later need nothing. */
jQuery(function ($) {
  var list = $('#productList');
  list.on('mouseenter', '.card-picture', function () {
    $(this).find('.card-copy').show();
  });
  list.on('mouseleave', '.card-picture', function () {
    $(this).find('.card-copy').hide();
  });
});
