// A helper SDL2's browser code calls that this emscripten's own libraries do not provide.
mergeInto(LibraryManager.library, {
  // Browsers start audio suspended until the person touches the page: resume it on the first touch,
  // click or key.
  $autoResumeAudioContext: function (context, elements) {
    if (!elements) elements = [document, document.getElementById('canvas')];
    ['touchend', 'mousedown', 'keydown'].forEach(function (type) {
      elements.forEach(function (element) {
        if (!element) return;
        element.addEventListener(type, function () {
          if (context.state === 'suspended') context.resume();
        }, { once: true });
      });
    });
  },
});
