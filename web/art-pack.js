// The page's baked art: one pack a density (art-750.pack for 0.75 of the reference 720x1280
// screen, tools/artpack) holds each art cache entry's header and its pixels as a WebP image
// (lossy colour with exact alpha, or lossless), the header's checksum made for the pixels
// the image decodes to. The page takes the set of its screen's pixel density (the smallest
// at least as dense, the densest at most); the canvas has as many pixels as that set was
// baked for. The browser decodes the images; WebGL reads the pixels back exactly as decoded
// (no premultiplied alpha, no colour conversion; the browser's other decoders, its
// ImageDecoder too, lose the colour under transparent and faint pixels, which the entries'
// checksums cover). Every entry's header is where the game looks for baked art before it
// starts, and each entry's pixels join it once decoded: the art the game waits for first,
// the rest in the background after (the engine's textures wait for pixels still on their
// way). The images are decoded and read back on a worker of their own, where the browser
// has WebGL there (OffscreenCanvas): the page's main thread meanwhile starts the game; the
// readbacks still queue in the one GPU process, so the rest waits for the first frame.
(function () {
  // The page's sound workers load this script too: only the page itself unpacks.
  if (typeof importScripts === "function") return;
  var sets = Module["mbArtScales"] || [0.75];
  var wanted = 0.75 * (window.devicePixelRatio || 1);
  var scale = sets.filter(function (s) { return s >= wanted - 0.01; })[0] || sets[sets.length - 1];
  Module["mbArtScale"] = scale;
  var pack = "art-" + Math.round(scale * 1000) + ".pack";
  // The page's service worker keeps this set from now on (a first load fetched it itself).
  if (navigator.serviceWorker) navigator.serviceWorker.ready.then(function (reg) {
    if (reg.active) reg.active.postMessage({ keep: pack });
  });
  // Asked for at once: the download runs beside the module's.
  var download = fetch(pack).then(function (r) {
    if (!r.ok) throw new Error(pack + ": " + r.status);
    return r.arrayBuffer();
  });

  function entries(buffer) {
    var bytes = new Uint8Array(buffer), view = new DataView(buffer), list = [];
    if (new TextDecoder().decode(bytes.subarray(0, 8)) !== "MBARTPK1") throw new Error(pack + " is not an art pack");
    for (var at = 8; at < bytes.length;) {
      var n = view.getUint32(at, true);
      var name = new TextDecoder().decode(bytes.subarray(at + 4, at + 4 + n));
      at += 4 + n;
      var header = bytes.subarray(at, at + 48);
      at += 48;
      var size = view.getUint32(at, true);
      var image = bytes.subarray(at + 4, at + 4 + size);
      at += 4 + size;
      // Only a file name: the pack never writes outside the art folder.
      if (!/^[0-9a-f]{16}-[0-9]+\.mbsvg$/.test(name) || at > bytes.length) throw new Error(pack + " is damaged");
      list.push({ name: name, header: header, image: image,
                  width: new DataView(header.buffer, header.byteOffset).getUint32(28, true),
                  height: new DataView(header.buffer, header.byteOffset).getUint32(32, true) });
    }
    return list;
  }

  // The engine's checksum of an entry's pixels (SvgArtCache::Hash), in 64-bit integers.
  function pixelHash(px) {
    var u = function (v) { return BigInt.asUintN(64, v); };
    var k1 = BigInt("0x9E3779B97F4A7C15"), k2 = BigInt("0xC2B2AE3D27D4EB4F"), k3 = BigInt("0xFF51AFD7ED558CCD");
    var b31 = BigInt(31), b33 = BigInt(33);
    var step = function (h, w) {
      var x = u(h ^ u(w * k2));
      return u(u((x << b31) | (x >> b33)) * k1);
    };
    var view = new DataView(px.buffer, px.byteOffset, px.byteLength), n = px.length, i = 0;
    var h = u(BigInt("0x27D4EB2F165667C5") ^ u(BigInt(n) * k1));
    for (; i + 8 <= n; i += 8) h = step(h, view.getBigUint64(i, true));
    var tail = BigInt(0);
    for (var j = 0; i + j < n; ++j) tail |= BigInt(px[i + j]) << BigInt(8 * j);
    h = step(h, tail);
    h ^= h >> b33;
    h = u(h * k3);
    return h ^ (h >> b33);
  }

  // Whether an entry's image stores its colour lossy (a "VP8 " chunk in its RIFF file).
  function isLossy(image) {
    var view = new DataView(image.buffer, image.byteOffset, image.byteLength);
    for (var at = 12; at + 8 <= image.length; at += 8 + view.getUint32(at + 4, true) + (view.getUint32(at + 4, true) & 1))
      if (String.fromCharCode(image[at], image[at + 1], image[at + 2], image[at + 3]) === "VP8 ") return true;
    return false;
  }

  // A lossy entry's checksum is made for the pixels libwebp decodes (the browsers' WebP
  // decoder). One entry of some size is checked here; a browser whose decoder gives other
  // pixels gets every lossy entry's checksum made again for its own (slowly, but it draws).
  // The lossy entry checked: the one nearest 64x64 pixels (-1: none is lossy).
  function checkedEntry(list) {
    var best = -1;
    list.forEach(function (e, i) {
      if (!isLossy(e.image)) return;
      var off = Math.abs(e.width * e.height - 4096);
      if (best < 0 || off < Math.abs(list[best].width * list[best].height - 4096)) best = i;
    });
    return best;
  }
  function headerOf(bytes) { return new DataView(bytes.buffer, bytes.byteOffset, 48); }

  // The entries are decoded one after another (a few images in the browser's decoder at
  // once), those the game waits for first: the page starts with every entry's header in
  // place and the pixels of each written when decoded, and the game's first frame waits
  // only for the art it draws (Module.mbArtWanted, told by the engine).
  var list = null, dir = null, queue = [], byName = {}, inFlight = 0, left = 0;
  var exact = null, checkIndex = -1, t0 = 0;
  var files = [];  // decoded before the file system was there: written at its start
  // A driver script runs before any frame, synchronously: it starts with all the art.
  var allDone, all = new Promise(function (resolve) { allDone = resolve; });
  // Decodes one entry's image into its header followed by its pixels, on a WebGL 2 context
  // of an OffscreenCanvas (`gl`, made by makeGl). Its source also runs on the decoding
  // worker, by itself: it uses nothing from around it.
  function decodeEntry(gl, e) {
    return createImageBitmap(new Blob([e.image], { type: "image/webp" }),
                             { premultiplyAlpha: "none", colorSpaceConversion: "none" })
      .then(function (bitmap) {
        if (bitmap.width !== e.width || bitmap.height !== e.height) throw new Error(e.name + ": wrong size");
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, e.width, e.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
        bitmap.close();
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.mbTexture, 0);
        var bytes = new Uint8Array(48 + e.width * e.height * 4);
        bytes.set(e.header, 0);
        gl.readPixels(0, 0, e.width, e.height, gl.RGBA, gl.UNSIGNED_BYTE, bytes.subarray(48));
        return bytes;
      });
  }
  function makeGl() {
    var gl = new OffscreenCanvas(1, 1).getContext("webgl2");
    if (!gl) return null;
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.mbTexture = gl.createTexture();
    gl.mbFrame = gl.createFramebuffer();
    gl.bindTexture(gl.TEXTURE_2D, gl.mbTexture);
    gl.bindFramebuffer(gl.FRAMEBUFFER, gl.mbFrame);
    return gl;
  }
  function dropGl(gl) {
    gl.deleteTexture(gl.mbTexture);
    gl.deleteFramebuffer(gl.mbFrame);
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
  }
  // The decoding worker: the three functions above and a message loop, from a script made
  // here (no file of its own). It answers each entry by its index, its bytes moved, not
  // copied; a worker without WebGL says so first, and the page decodes by itself.
  var worker = null, gl = null, pending = {};
  function startDecoder() {
    // (By the functions' own names, whatever a minifier made of them.)
    var source = [decodeEntry, makeGl, dropGl].map(String).join("\n") +
      "\nvar gl = typeof OffscreenCanvas === 'function' ? " + makeGl.name + "() : null;" +
      "\npostMessage({ ready: !!gl });" +
      "\nonmessage = function (m) {" +
      "\n  if (m.data.close) { if (gl) " + dropGl.name + "(gl); close(); return; }" +
      "\n  " + decodeEntry.name + "(gl, m.data.entry).then(function (bytes) { postMessage({ i: m.data.i, bytes: bytes }, [bytes.buffer]); }," +
      "\n    function (err) { postMessage({ i: m.data.i, error: String(err) }); });" +
      "\n};";
    var url = URL.createObjectURL(new Blob([source], { type: "text/javascript" }));
    var ready = new Promise(function (resolve) {
      try {
        worker = new Worker(url);
      } catch (err) {
        resolve(false);
        return;
      }
      worker.onmessage = function (m) {
        if ("ready" in m.data) { started = m.data.ready; resolve(m.data.ready); return; }
        var p = pending[m.data.i];
        delete pending[m.data.i];
        if (m.data.error) p.reject(new Error(m.data.error)); else p.resolve(m.data.bytes);
      };
      // A worker that fails after its start fails what it was decoding (drawn transparent),
      // and the page decodes the rest by itself.
      var started = false;
      worker.onerror = function (err) {
        if (!started) { resolve(false); return; }
        console.warn("art: the decoding worker failed: " + (err.message || err));
        Module["mbArtDecodedOn"] = "page";
        worker.terminate();
        worker = null;
        gl = makeGl();
        Object.keys(pending).forEach(function (i) { pending[i].reject(new Error(list[i].name + ": not decoded")); });
        pending = {};
      };
    });
    return ready.then(function (ok) {
      URL.revokeObjectURL(url);
      // Where the art is decoded, for the page's test.
      Module["mbArtDecodedOn"] = ok ? "worker" : "page";
      if (ok) return;
      if (worker) worker.terminate();
      worker = null;
      gl = makeGl();
      if (!gl) throw new Error("no WebGL 2 to decode the art with");
    });
  }
  function decodeAt(i) {
    if (!worker) return decodeEntry(gl, list[i]);
    return new Promise(function (resolve, reject) {
      pending[i] = { resolve: resolve, reject: reject };
      // Copies of the entry's own bytes, moved: a view would send the whole pack along.
      var e = list[i], header = e.header.slice(), image = e.image.slice();
      worker.postMessage({ i: i, entry: { name: e.name, header: header, image: image, width: e.width, height: e.height } },
                         [header.buffer, image.buffer]);
    });
  }
  function stopDecoder() {
    if (worker) worker.postMessage({ close: true });
    if (gl) dropGl(gl);
    worker = null;
    gl = null;
    if (!list) return;
    // For the page's benchmark.
    Module["mbArtDecodeMs"] = performance.now() - t0;
    performance.mark("mb-art-decoded");
  }
  var failed = [];
  function forget(name) {
    try { Module.FS.unlink(dir + "/" + name); } catch (err) { /* never written */ }
  }
  function write(name, bytes) {
    if (!dir) { files.push({ name: name, bytes: bytes }); return; }
    // The decoded bytes become the file itself (no copy), in place of its header alone.
    Module.FS.writeFile(dir + "/" + name, bytes, { canOwn: true });
  }
  // The decoded entry i, written once the checked entry has told how: a lossy entry decoded
  // before it waits for it.
  var unchecked = [];
  function done(i, bytes) {
    var e = list[i];
    if (i === checkIndex) {
      checked(pixelHash(bytes.subarray(48)) === headerOf(bytes).getBigUint64(40, true));
    } else if (exact === null && checkIndex >= 0 && isLossy(e.image)) {
      unchecked.push([i, bytes]);
      return;
    }
    if (exact === false && isLossy(e.image)) headerOf(bytes).setBigUint64(40, pixelHash(bytes.subarray(48)), true);
    write(e.name, bytes);
  }
  // The checked entry's answer (false too when it could not be decoded: every lossy entry's
  // checksum is then made for the pixels it decodes to), and the entries that waited for it.
  function checked(value) {
    exact = value;
    Module["mbArtDecoderExact"] = exact;
    if (!exact) console.info("art: this browser decodes WebP otherwise; the lossy art's checksums are made again");
    unchecked.splice(0).forEach(function (d) { done(d[0], d[1]); });
  }
  function decodeOne(i) {
    var e = list[i];
    ++inFlight;
    decoder.then(function () { return decodeAt(i); })
      .then(function (bytes) { done(i, bytes); })
      .catch(function (err) {
        // Its header goes too, so the game stops waiting for it and draws it transparent:
        // it still plays.
        console.warn("art: " + err);
        failed.push(e.name);
        if (dir) forget(e.name);
        if (i === checkIndex) checked(false);
      })
      .then(function () {
        --inFlight;
        if (--left === 0) { stopDecoder(); allDone(); } else pump();
      });
  }
  // Until the game's first frame only what it draws first is decoded (the checked entry,
  // the last start's first art, what the game waits for): the rest would take the page's
  // main thread from the game's start. A driver script's run waits for all of it at once;
  // a page whose first frame never comes gets the rest a little later all the same.
  var urgent = {}, holdBack = typeof Module["mbDriverScript"] !== "string";
  function pump() {
    while (inFlight < 4 && queue.length && (!holdBack || urgent[queue[0]])) decodeOne(queue.shift());
  }
  function release() {
    if (!holdBack) return;
    holdBack = false;
    if (list) pump();
  }
  setTimeout(release, 3000);
  // The engine waits for this entry's pixels: it is decoded next.
  var wantedFirst = [], firstDrawn = false;
  Module["mbArtWanted"] = function (path) {
    var name = String(path).split("/").pop(), i = byName[name];
    if (i === undefined) return;
    if (!firstDrawn) wantedFirst.push(name);
    urgent[i] = true;
    var at = queue.indexOf(i);
    if (at > 0) { queue.splice(at, 1); queue.unshift(i); }
    pump();
  };
  // The art the last start's first frame waited for is decoded first at the next start,
  // while the module compiles (only names of this pack's entries: the list is only a hint).
  var hintKey = "melonbowl-first-art-" + pack;
  Module["mbArtFirstFrameDrawn"] = function () {
    if (firstDrawn) return;
    firstDrawn = true;
    // After this frame has been shown: the rest of the art, in the background.
    requestAnimationFrame(release);
    // The hinted entries stay hinted (decoded in time, they were not waited for this time).
    var names = hinted();
    wantedFirst.forEach(function (n) { if (names.indexOf(n) < 0) names.push(n); });
    try {
      if (names.length) localStorage.setItem(hintKey, JSON.stringify(names));
    } catch (e) { /* storage refused: no hint next time */ }
  };
  function hinted() {
    try {
      var names = JSON.parse(localStorage.getItem(hintKey) || "[]");
      return Array.isArray(names) ? names.filter(function (n) { return byName[n] !== undefined; }) : [];
    } catch (e) { return []; }
  }
  // The decoder starts beside the pack's download (a worker and its WebGL take a while).
  var decoder = startDecoder();
  var parsed = download.then(function (buffer) {
    t0 = performance.now();
    list = entries(buffer);
    list.forEach(function (e, i) { byName[e.name] = i; queue.push(i); });
    checkIndex = checkedEntry(list);
    var first = hinted().map(function (n) { return byName[n]; });
    if (checkIndex >= 0) first.unshift(checkIndex);
    first.forEach(function (i) { urgent[i] = true; });
    for (var k = first.length - 1; k >= 0; --k) {
      var at = queue.indexOf(first[k]);
      if (at > 0) { queue.splice(at, 1); queue.unshift(first[k]); }
    }
    left = list.length;
    if (left) {
      pump();
    } else {
      decoder.then(stopDecoder, function () {});
      allDone();
    }
    return list;
  });
  // Unhandled until the game waits on it: the failure is reported there. The decoder has
  // nothing to do then.
  parsed.catch(function () { decoder.then(stopDecoder, function () {}); });

  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    Module.addRunDependency("art");
    parsed.then(function (list) {
      var FS = Module.FS, at = Module["mbArtDir"];
      FS.mkdirTree(at);
      // Each entry's header: the game knows every art's size at once, its pixels to come.
      list.forEach(function (e) { FS.writeFile(at + "/" + e.name, e.header.slice()); });
      dir = at;
      files.forEach(function (f) { write(f.name, f.bytes); });
      files = [];
      failed.forEach(forget);
      performance.mark("mb-art-headers");
      if (typeof Module["mbDriverScript"] === "string") return all;
    }).catch(function (err) {
      // The game draws a placeholder for art it has not got: it still plays.
      console.warn("art: " + err);
    }).then(function () {
      Module.removeRunDependency("art");
    });
  });
})();
