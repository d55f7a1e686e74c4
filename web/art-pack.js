// The page's baked art: one pack a density (art-750.pack for 0.75 of the reference 720x1280
// screen, tools/artpack) holds each art cache entry's header and its pixels as a WebP image
// (lossy colour with exact alpha, or lossless), the header's checksum made for the pixels
// the image decodes to. The page takes the set of its screen's pixel density (the smallest
// at least as dense, the densest at most); the canvas has as many pixels as that set was
// baked for. The browser decodes the images; WebGL reads the pixels back exactly as decoded
// (no premultiplied alpha, no colour conversion; the browser's other decoders, its
// ImageDecoder too, lose the colour under transparent and faint pixels, which the entries'
// checksums cover), and each entry is written whole where the game looks for baked art,
// before the game starts. (Decoding on workers gains nothing: their WebGL readbacks queue
// in the one GPU process as the page's do.)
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
  function checkDecoder(list, files) {
    var best = -1;
    list.forEach(function (e, i) {
      if (!isLossy(e.image)) return;
      var off = Math.abs(e.width * e.height - 4096);
      if (best < 0 || off < Math.abs(list[best].width * list[best].height - 4096)) best = i;
    });
    var header = function (f) { return new DataView(f.bytes.buffer, f.bytes.byteOffset, 48); };
    var exact = best < 0 || pixelHash(files[best].bytes.subarray(48)) === header(files[best]).getBigUint64(40, true);
    Module["mbArtDecoderExact"] = exact;
    if (exact) return;
    console.info("art: this browser decodes WebP otherwise; the lossy art's checksums are made again");
    list.forEach(function (e, i) {
      if (isLossy(e.image)) header(files[i]).setBigUint64(40, pixelHash(files[i].bytes.subarray(48)), true);
    });
  }

  // Decoded as soon as the pack is here, beside the module's compiling: the entries' bytes.
  function decode(buffer) {
    var t0 = performance.now();
    var list = entries(buffer);
    var gl = new OffscreenCanvas(1, 1).getContext("webgl2");
    if (!gl) throw new Error("no WebGL 2 to decode the art with");
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    var texture = gl.createTexture(), frame = gl.createFramebuffer();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    gl.bindFramebuffer(gl.FRAMEBUFFER, frame);
    return Promise.all(list.map(function (e) {
      return createImageBitmap(new Blob([e.image], { type: "image/webp" }),
                               { premultiplyAlpha: "none", colorSpaceConversion: "none" })
        .then(function (bitmap) {
          if (bitmap.width !== e.width || bitmap.height !== e.height) throw new Error(e.name + ": wrong size");
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, e.width, e.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
          bitmap.close();
          gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
          var file = new Uint8Array(48 + e.width * e.height * 4);
          file.set(e.header, 0);
          gl.readPixels(0, 0, e.width, e.height, gl.RGBA, gl.UNSIGNED_BYTE, file.subarray(48));
          return { name: e.name, bytes: file };
        });
    })).then(function (files) {
      checkDecoder(list, files);
      return files;
    }).finally(function () {
      gl.deleteTexture(texture);
      gl.deleteFramebuffer(frame);
      var lose = gl.getExtension("WEBGL_lose_context");
      if (lose) lose.loseContext();
      // For the page's benchmark.
      Module["mbArtDecodeMs"] = performance.now() - t0;
    });
  }
  var decoded = download.then(decode);
  // Unhandled until the game waits on it: the failure is reported there.
  decoded.catch(function () {});

  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    Module.addRunDependency("art");
    decoded.then(function (files) {
      var dir = Module["mbArtDir"];
      Module.FS.mkdirTree(dir);
      // The decoded bytes become the files themselves (no copy).
      files.forEach(function (f) { Module.FS.writeFile(dir + "/" + f.name, f.bytes, { canOwn: true }); });
    }).catch(function (err) {
      // The game draws a placeholder for art it has not got: it still plays.
      console.warn("art: " + err);
    }).then(function () {
      Module.removeRunDependency("art");
    });
  });
})();
