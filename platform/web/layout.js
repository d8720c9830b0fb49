// The page's layout: the largest 4:3 picture that fits beside (or above) the
// controls, made again when the window or the lines above the picture change.
// Zoomed in (or on a small screen) that picture would shrink to nothing: it
// keeps a usable width instead (USABLE_W, or the window's), the controls go
// under it and the page scrolls.
'use strict';
var fitPicture = (function () {
  var SIDE_W = 180 + 10 + 6, SIDE_H = 250 + 10 + 6, MARGIN = 8, USABLE_W = 480;
  var FRAME = 6, GAP = 4;        // the canvas's frame (#cadre's padding) and the gap above the caption
  var $ = function (id) { return document.getElementById(id); };
  var canvas = $('ecran'), scene = $('scene'), side = $('cote'), caption = $('legende'), figure = $('figure');
  var poster = $('affiche');     // the program's first picture, under the canvas until it shows its own
  // Every size is read first, then every one written: the browser lays the page out once.
  function fit() {
    var above = $('tete').offsetHeight + $('pertes').offsetHeight + $('lecture').offsetHeight;
    var under = caption.hidden ? 0 : caption.offsetHeight + GAP;
    var w = document.documentElement.clientWidth - 2 * MARGIN;
    var h = window.innerHeight - above - 2 * MARGIN - under;
    // The figure's panel, 2 by 3, beside the picture at its height: 2 units wide of the picture's 4.
    var across = figure.hidden ? 4 : 6;
    var beside = Math.min((w - SIDE_W) / across, h / 3);
    var below = Math.min(w / across, (h - SIDE_H) / 3);
    // Scrolling, the picture keeps its usable width; the figure goes under it if there is no room beside.
    var u = Math.max(beside, below), usable = Math.min(w, USABLE_W) / 4;
    var scrolls = u < usable;
    if (scrolls) u = usable;
    var under_it = scrolls ? across * u + SIDE_W > w : below > beside;
    scene.classList.toggle('dessous', under_it);
    scene.classList.toggle('defile', scrolls);
    var width = Math.floor(4 * u), height = Math.floor(width * 3 / 4);
    canvas.style.width = poster.style.width = width + 'px';
    canvas.style.height = poster.style.height = height + 'px';
    $('figure-image').style.height = height + 'px';
    $('figure-image').style.width = Math.floor(height * 2 / 3) + 'px';
    $('fin').style.height = height + 'px';
    // No taller than the picture and its caption.
    side.style.maxHeight = under_it ? '' : height + FRAME + under + 10 + 'px';
  }
  window.addEventListener('resize', fit);
  fit();
  return fit;
})();
