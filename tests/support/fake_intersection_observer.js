// A stand-in for the engine's IntersectionObserver in page scripts run by node: it
// records each observer made (its callback, options and what it watches) so a test can
// play the engine's part and call back with entries.
'use strict';

function fakeIntersectionObserver() {
  const made = [];
  class IntersectionObserver {
    constructor(callback, options) {
      this.callback = callback;
      this.options = options;
      this.watched = new Set();
      this.disconnected = false;
      made.push(this);
    }
    observe(target) { this.watched.add(target); }
    unobserve(target) { this.watched.delete(target); }
    disconnect() {
      this.watched.clear();
      this.disconnected = true;
    }
  }
  return {IntersectionObserver, made};
}

module.exports = {fakeIntersectionObserver};
