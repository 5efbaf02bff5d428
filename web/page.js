// The page's side of the browser build, run before the program starts: the
// canvas, the files in the browser's storage (IndexedDB through emscripten's
// IDBFS, mounted as the working directory), the starter files on the first
// visit, uploads and downloads.
(function () {
  'use strict';
  var workDir = '/skorvin';
  var dataDir = '/skorvin-data';
  var dataFiles = ['arial14.bmp', 'arial28.bmp', 'arial62.bmp', 'arial139.bmp', 'skorvinlib.skl', 'skorvinlib.pins',
                   'testcircuit.sks'];
  var starterFiles = ['skorvinlib.skl', 'skorvinlib.pins', 'testcircuit.sks'];

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d');
  var statusLine = document.getElementById('status');
  var fileList = document.getElementById('files');
  var scale = 1;

  var page = {
    // For the test and the curious: what the page has done.
    syncs: 0,
    syncing: false,
    dirty: false,
    ended: false,
    exitStatus: null,
    errors: [],
    firstFrameMs: null,  // from the start of the page's navigation to its first frame
    downloads: 0,
    // Keyboard and mouse events the program was handed, and how many of them
    // it had read when it last waited with nothing unread: equal once the
    // program has acted on everything (the browser test waits for that).
    events: 0,
    settled: 0,
    // How often the program has waited for input: once it has, start-up has
    // drawn its first screen.
    waits: 0
  };
  window.skorvin = page;
  Module.skorvinPage = page;

  function say(text) { statusLine.textContent = text; }

  function fit() {
    var bar = document.getElementById('bar').offsetHeight + document.getElementById('note').offsetHeight;
    var w = canvas.width, h = canvas.height;
    var room = Math.min(Math.floor(window.innerWidth / w), Math.floor((window.innerHeight - bar) / h));
    scale = Math.max(1, room);
    canvas.style.width = (w * scale) + 'px';
    canvas.style.height = (h * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  // The right button is the program's Escape, not the browser's menu.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });

  function absolute(path) {
    return path.charAt(0) === '/' ? path : FS.cwd().replace(/\/$/, '') + '/' + path;
  }
  function inWorkDir(path) { return absolute(path).indexOf(workDir + '/') === 0; }
  function baseName(path) { return path.substring(path.lastIndexOf('/') + 1); }

  function offer(name, bytes, type) {
    var blob = new Blob([bytes], { type: type || 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
    page.downloads++;
  }

  function listFiles() {
    var names;
    try {
      names = FS.readdir(workDir).filter(function (n) {
        // The program's own housekeeping (locks, temporary files) is not
        // offered: it starts with a dot or ends in .tmp.
        return n.charAt(0) !== '.' && !/\.tmp$/.test(n) && FS.isFile(FS.stat(workDir + '/' + n).mode);
      }).sort();
    } catch (e) {
      return;
    }
    fileList.textContent = '';
    names.forEach(function (n) {
      var a = document.createElement('a');
      a.href = '#';
      a.textContent = n;
      a.addEventListener('click', function (e) {
        e.preventDefault();
        offer(n, FS.readFile(workDir + '/' + n));
        a.blur();
      });
      fileList.appendChild(a);
    });
  }

  // Writes what changed in the working directory to IndexedDB; one write at
  // a time, again when more changed meanwhile.
  function sync() {
    if (page.syncing || !page.dirty) return;
    page.dirty = false;
    page.syncing = true;
    FS.syncfs(false, function (err) {
      page.syncing = false;
      if (err) {
        page.errors.push('storage: ' + err);
        say('could not write to the browser storage: ' + err);
      } else {
        page.syncs++;
        say(endMessage || 'saved in this browser');
      }
      listFiles();
      if (page.dirty) sync();
    });
  }
  function changed() { page.dirty = true; }

  function watchFiles() {
    var close = FS.close;
    FS.close = function (stream) {
      var writing = (stream.flags & 3) !== 0;
      var path = stream.path;
      var result = close.apply(this, arguments);
      if (writing && path && inWorkDir(path)) {
        changed();
        // A PNG written in place (where no temporary file could be made).
        if (/\.png$/i.test(path)) offer(baseName(path), FS.readFile(absolute(path)), 'image/png');
      }
      return result;
    };
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      if (inWorkDir(to)) {
        changed();
        if (/\.png$/i.test(to)) offer(baseName(to), FS.readFile(absolute(to)), 'image/png');
      }
      return result;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      if (inWorkDir(path)) changed();
      return result;
    };
  }

  document.getElementById('upload').addEventListener('change', function (e) {
    var input = e.target;
    var files = Array.prototype.slice.call(input.files);
    Promise.all(files.map(function (f) {
      return f.arrayBuffer().then(function (buffer) {
        FS.writeFile(workDir + '/' + baseName(f.name), new Uint8Array(buffer));
      });
    })).then(function () {
      changed();
      sync();
      say('uploaded ' + files.map(function (f) { return f.name; }).join(', ') + ': open it with o');
      input.value = '';
      input.blur();
      canvas.focus();
    });
  });

  page.setSize = function (w, h) {
    canvas.width = w;
    canvas.height = h;
    fit();
  };
  page.put = function (pixels, width, height, x, y, w, h) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    context.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
    if (page.firstFrameMs === null) page.firstFrameMs = performance.now();
  };
  page.scale = function () { return scale; };
  page.idle = function (unread) {
    page.waits += 1;
    if (unread === 0) page.settled = page.events;
    sync();
  };
  var endMessage = null;
  page.finish = function (status) {
    page.ended = true;
    page.exitStatus = status;
    endMessage = 'SKORVIN has ended' + (status ? ' (not every file could be saved)' : '') +
      ': reload the page to start again';
    say(endMessage);
    sync();
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(workDir);
    FS.mount(IDBFS, {}, workDir);
    FS.mkdir(dataDir);
    addRunDependency('skorvin-files');
    var fetched = Promise.all(dataFiles.map(function (name) {
      return fetch(name).then(function (r) {
        if (!r.ok) throw new Error(name + ': ' + r.status);
        return r.arrayBuffer();
      }).then(function (buffer) { FS.writeFile(dataDir + '/' + name, new Uint8Array(buffer)); });
    }));
    FS.syncfs(true, function (err) {
      if (err) page.errors.push('storage: ' + err);
      fetched.then(function () {
        // The first visit: the starter library and the demo, as the desktop's
        // first run has them.
        var names = FS.readdir(workDir);
        if (names.indexOf('skorvin.cfg') < 0) {
          starterFiles.forEach(function (n) {
            if (names.indexOf(n) < 0) {
              FS.writeFile(workDir + '/' + n, FS.readFile(dataDir + '/' + n));
              changed();
            }
          });
        }
        FS.chdir(workDir);
        watchFiles();
        listFiles();
        say('ready');
        canvas.focus();
        removeRunDependency('skorvin-files');
      }, function (e) {
        page.errors.push(String(e));
        say('could not load the page: ' + e);
      });
    });
  });
  Module.canvas = canvas;
  Module.printErr = function (text) { console.warn(text); };
})();
