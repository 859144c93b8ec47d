'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test } = require('node:test');

const { evaluate, eventually, runScript, startScript, temporaryDirectory } = require('./support/child');

const number = os.constants.signals;

const prelude = `
  const host = require('./host');
  host.start();
  host.setKeepAlive(true);
  const { module: m, updates, log, captureLog, flushLog, capturedLog } = probe();
  const { eventually } = require('./tests/support/child');
  const posted = { TsSentryEventNotification: [], TsSentryBreadcrumbNotification: [] };
  host.on('notification', ({ name, userInfo }) => posted[name]?.push(userInfo));
  const { TsSentryEventNotification: events, TsSentryBreadcrumbNotification: breadcrumbs } = posted;
  const print = (value) => console.log(JSON.stringify(value));
  // What was logged before has become breadcrumbs then.
  const settle = async () => { flushLog(); for (let i = 0; i < 10; ++i) await new Promise(setImmediate); };
`;

// Sanitizers end a process that has crashed in their own way, as those do who handled crashes before.
const ordinaryEnd = {
  ASAN_OPTIONS: [process.env.ASAN_OPTIONS, ...['segv', 'sigbus', 'sigill', 'sigfpe'].map((name) => `handle_${name}=0`)]
    .filter(Boolean)
    .join(':'),
};

// They also keep freed memory for a while.
const mostMemory = process.env.TESSARO_NODE ? 600e6 : 100e6;

const records = (home) => {
  const directory = path.join(home, 'state', 'TessaroHost', 'crashes');
  return fs.existsSync(directory) ? fs.readdirSync(directory).map((name) => path.join(directory, name)) : [];
};

const crash = (t, home, source, options) =>
  runScript(t, `${prelude} m.setupCrashReporter(); ${source}`, { home, env: ordinaryEnd, ...options });

/** What the next process of the application tells. */
const nextStart = (t, home) =>
  evaluate(
    t,
    `${prelude} m.setupCrashReporter(); settle().then(() => { print(events.map(({ event }) => event)); process.exit(); });`,
    {
      home,
    },
  );

const exceptionOf = (event) => event.exception.values[0];

test('the next start reports a crash once, with its details', async (t) => {
  const home = temporaryDirectory(t);
  const before = Date.now() / 1000;
  const crashed = await crash(t, home, 'console.log(process.pid); m.testCrash(); console.log("alive");');
  assert.deepStrictEqual([crashed.code, crashed.signal], [null, 'SIGSEGV']);
  const pid = Number(crashed.stdout);
  assert.strictEqual(records(home).length, 1);

  const [event, ...others] = await nextStart(t, home);
  assert.deepStrictEqual(others, []);
  const { exception, threads, debug_meta: debug, timestamp, event_id: identifier, ...rest } = event;
  assert.deepStrictEqual(rest, { level: 'fatal', platform: 'native', release: '0.1.0 (1)' });
  assert.match(identifier, /^[0-9a-f]{32}$/);
  assert.ok(timestamp >= before - 1 && timestamp <= Date.now() / 1000, String(timestamp));
  assert.deepStrictEqual(threads.values, [{ id: pid, name: 'node', crashed: true, current: true }]);
  const [{ stacktrace, ...reason }] = exception.values;
  assert.deepStrictEqual(reason, {
    type: 'SIGSEGV',
    value: 'SIGSEGV at 0x0',
    thread_id: pid,
    mechanism: {
      type: 'signalhandler',
      handled: false,
      meta: { signal: { name: 'SIGSEGV', number: 11, code: 1 } },
      data: { address: '0x0', process: pid },
    },
  });
  // The innermost frame comes last, and is the module's; script's caller is the engine.
  const imageOf = (frame) =>
    debug.images.find(({ image_addr: start, image_size: size }) => {
      const offset = BigInt(frame.instruction_addr) - BigInt(start);
      return offset >= 0n && offset < BigInt(size);
    })?.code_file;
  const files = stacktrace.frames.map(imageOf).map((file) => file && path.basename(file));
  assert.strictEqual(files.at(-1), 'TessaroNativeProbe.node');
  assert.ok(files.includes('node'), JSON.stringify(files));

  assert.deepStrictEqual(await nextStart(t, home), []);
  assert.deepStrictEqual(records(home), []);
});

test('every kind of crash is recorded, and the process still ends by its signal', async (t) => {
  const table = [
    ["updates.crash('fault in a thread')", 'SIGSEGV', 'unlucky'],
    ["updates.crash('overflow')", 'SIGSEGV', 'node'],
    ["updates.crash('abort')", 'SIGABRT', 'node'],
    ["updates.crash('abort in a thread')", 'SIGABRT', 'unlucky'],
    ["updates.crash('trap')", 'SIGILL', 'node'],
    ["updates.crash('break')", 'SIGTRAP', 'node'],
    ['updates.crashEverywhere()', 'SIGSEGV', 'node'],
    ["process.kill(process.pid, 'SIGBUS')", 'SIGBUS', 'node'],
    ["process.kill(process.pid, 'SIGSYS')", 'SIGSYS', 'node'],
    ['process.abort()', 'SIGABRT', 'node'],
    ['m.checkForUpdates()', 'SIGABRT', 'node'],
  ];
  const home = temporaryDirectory(t);
  for (const [source, signal] of table) {
    const { code, signal: ended, stderr } = await crash(t, home, source);
    assert.deepStrictEqual([code, ended], [null, signal], `${source}: ${stderr}`);
  }
  const events = await nextStart(t, home);
  const told = events.map((event) => [exceptionOf(event).type, event.threads.values[0].name]);
  assert.deepStrictEqual(
    told,
    table.map(([, signal, thread]) => [signal, thread]),
  );
  for (const [i, event] of events.entries()) {
    const { mechanism, stacktrace } = exceptionOf(event);
    assert.strictEqual(mechanism.meta.signal.number, number[table[i][1]]);
    assert.ok(stacktrace.frames.length > 1 && event.debug_meta.images.length > 10, table[i][0]);
  }
});

test('handlers installed before run after the record is written', async (t) => {
  const home = temporaryDirectory(t);
  for (const how of ['fault', 'abort', 'break']) {
    const source = `${prelude} updates.handleCrashes(); m.setupCrashReporter(); updates.crash('${how}');`;
    const { code, signal } = await runScript(t, source, { home, env: ordinaryEnd });
    assert.deepStrictEqual([code, signal], [42, null], how);
  }
  const events = await nextStart(t, home);
  assert.deepStrictEqual(
    events.map((event) => exceptionOf(event).type),
    ['SIGSEGV', 'SIGABRT', 'SIGTRAP'],
  );
});

test("the engine's own faults are no crashes, and neither are those of forked processes", async (t) => {
  const home = temporaryDirectory(t);
  // (module (memory 1) (func (export "load") (param i32) (result i32) (i32.load (local.get 0))))
  const wasm = '0061736d0100000001060160017f017f030201000503010001070801046c6f616400000a0901070020002802000b';
  const { code, signal, stdout, stderr } = await crash(
    t,
    home,
    `const { load } = new WebAssembly.Instance(new WebAssembly.Module(Buffer.from('${wasm}', 'hex'))).exports;
     const names = [];
     for (let i = 0; i < 3; ++i) try { load(-4); } catch (error) { names.push(error.name); }
     const overflow = () => overflow() + 1;
     try { overflow(); } catch (error) { names.push(error.name); }
     names.push(updates.crashInFork());
     print(names);
     setImmediate(() => process.exit());`,
  );
  assert.deepStrictEqual([code, signal], [0, null], stderr);
  assert.deepStrictEqual(JSON.parse(stdout), ['RuntimeError', 'RuntimeError', 'RuntimeError', 'RangeError', 11]);
  assert.deepStrictEqual(records(home), []);
});

test('exactly one process reports a crash, after the crashed one has exited', async (t) => {
  const home = temporaryDirectory(t);
  const living = startScript(
    t,
    `${prelude} m.setupCrashReporter(); process.stdin.once('data', () => m.testCrash()); console.log('ready');`,
    { home },
  );
  await living.printed('ready\n');
  assert.deepStrictEqual(await nextStart(t, home), []);
  assert.strictEqual(records(home).length, 1);
  living.process.stdin.end('now');
  await living.ended;
  const told = await Promise.all(Array.from({ length: 4 }, () => nextStart(t, home)));
  assert.strictEqual(told.flat().length, 1);
  await eventually(() => records(home).length === 0, 'no record is left');
});

test('a killed process leaves no crash, and the next start removes its record', async (t) => {
  const home = temporaryDirectory(t);
  const killed = await crash(t, home, "process.kill(process.pid, 'SIGKILL');");
  assert.strictEqual(killed.signal, 'SIGKILL');
  assert.strictEqual(records(home).length, 1);
  assert.deepStrictEqual(await nextStart(t, home), []);
  assert.deepStrictEqual(records(home), []);
});

test('malformed records are read without harm', async (t) => {
  const maps = [
    '400000-401000 r--p 00000000 08:01 1   /usr/bin/a program',
    '401000-402000 r-xp 00001000 08:01 1   /usr/bin/a program',
    '500000-501000 r--p 00000000 08:01 2   /usr/share/data',
    '600000-601000 rwxp 00000000 00:00 0 ',
    '700000-701000 r-xp 00000000 00:00 0   [vdso]',
    '7f0000000000-7f0000001000 r-xp 0 0 3 /usr/lib/b.so (deleted)',
  ].join('\n');
  const whole = `signal 11\ncode -6\naddress 0xffffffffffffffff\ntime 1500\nprocess 7\nthread 8\nname a b\nframe 0x401010\nframe 0xf\nmaps\n${maps}`;
  const empty = { frames: 0, images: 0, thread: 0, name: '', time: 0, code: 0 };
  const table = [
    ['', null],
    ['\n\n\n', null],
    ['signal', null],
    ['signal zero', null],
    ['maps\nsignal 11', null],
    ['\0'.repeat(1000), null],
    ['signal 11', { ...empty, type: 'SIGSEGV' }],
    ['signal 999', { ...empty, type: 'signal 999' }],
    ['signal 6\nframe', { ...empty, type: 'SIGABRT', frames: 1 }],
    ['signal 6\nmaps\nrubbish\n-\n1-2 r-xp 0 0 0 /x', { ...empty, type: 'SIGABRT', images: 1 }],
    [`signal 6\n${'frame 0x1\n'.repeat(100000)}`, { ...empty, type: 'SIGABRT', frames: 512 }],
    [`signal 6\nname ${'\xff'.repeat(9)}`, { ...empty, type: 'SIGABRT', name: '\ufffd'.repeat(9) }],
    [whole, { type: 'SIGSEGV', frames: 2, images: 2, thread: 8, name: 'a b', time: 1.5, code: -6 }],
    [whole.slice(0, 20), { ...empty, type: 'SIGSEGV', code: -6 }],
  ];
  const answers = await evaluate(
    t,
    `const { updates } = probe();
     const texts = JSON.parse(require('fs').readFileSync(0));
     console.log(JSON.stringify(texts.map((text) => JSON.parse(updates.readCrashRecord(Buffer.from(text, 'latin1'))))));`,
    { input: JSON.stringify(table.map(([text]) => text)) },
  );
  const brief = (event) =>
    event && {
      type: exceptionOf(event).type,
      frames: exceptionOf(event).stacktrace.frames.length,
      images: event.debug_meta.images.length,
      thread: exceptionOf(event).thread_id,
      name: event.threads.values[0].name,
      time: event.timestamp,
      code: exceptionOf(event).mechanism.meta.signal.code,
    };
  table.forEach(([text, expected], i) => assert.deepStrictEqual(brief(answers[i]), expected, text.slice(0, 40)));
  const [last] = answers.slice(-2);
  assert.deepStrictEqual(exceptionOf(last).mechanism.data, { address: '0xffffffffffffffff', process: 7 });
  assert.deepStrictEqual(exceptionOf(last).stacktrace.frames, [
    { instruction_addr: '0xf' },
    { instruction_addr: '0x401010' },
  ]);
  assert.deepStrictEqual(last.debug_meta.images, [
    { type: 'elf', code_file: '/usr/bin/a program', image_addr: '0x400000', image_size: 0x2000 },
    { type: 'elf', code_file: '/usr/lib/b.so (deleted)', image_addr: '0x7f0000000000', image_size: 0x1000 },
  ]);
});

test('foreign files and forged records in the directory are harmless', async (t) => {
  const home = temporaryDirectory(t);
  const directory = path.join(home, 'state', 'TessaroHost', 'crashes');
  fs.mkdirSync(path.join(directory, 'folder.crash'), { recursive: true });
  const write = (name, text) => fs.writeFileSync(path.join(directory, name), text);
  write('rubbish.crash', Buffer.alloc(8 * 1024 * 1024, 'x'));
  write('other.txt', 'signal 11');
  fs.symlinkSync('/etc/passwd', path.join(directory, 'link.crash'));
  require('child_process').execFileSync('mkfifo', [path.join(directory, 'pipe.crash')]);
  write('good.crash', 'signal 11');
  const events = await nextStart(t, home);
  assert.deepStrictEqual(
    events.map((event) => event.event_id),
    ['good'],
  );
  assert.ok(fs.existsSync('/etc/passwd') && fs.existsSync(path.join(directory, 'other.txt')));
  assert.ok(!fs.existsSync(path.join(directory, 'rubbish.crash')));
});

test('without a writable directory the failure is logged, and earlier crashes are still reported', async (t) => {
  const home = temporaryDirectory(t);
  fs.mkdirSync(path.join(home, 'state', 'TessaroHost'), { recursive: true });
  fs.writeFileSync(path.join(home, 'state', 'TessaroHost', 'crashes'), '');
  const lines = await evaluate(
    t,
    `${prelude} captureLog(); m.setupCrashReporter(); flushLog();
     settle().then(() => { print([capturedLog().map(({ flag, text }) => [flag, text]), breadcrumbs.map(({ level }) => level)]); process.exit(); });`,
    { home },
  );
  const [[[flag, text], installed], levels] = lines;
  assert.strictEqual(flag, 1);
  assert.match(text, /^Unable to start crash handler! no record can be made in .*crashes: Not a directory$/);
  assert.deepStrictEqual(installed, [4, 'Crash handler installed.']);
  assert.deepStrictEqual(levels, ['error', 'info']);
});

test('testCrash() only warns before the reporter is set up', async (t) => {
  const lines = await evaluate(
    t,
    `const { module: m, captureLog, flushLog, capturedLog } = probe();
     captureLog(); const result = m.testCrash(); flushLog(); console.log(JSON.stringify([result ?? null, capturedLog().map(({ flag, text }) => [flag, text])]));`,
  );
  assert.deepStrictEqual(lines, [null, [[2, 'The crash reporter is not set up']]]);
});

test('a project address needs two keys, a host and a project', async (t) => {
  const [one, two] = ['0123456789abcdef', 'ABCDEF0123456789'].map((half) => half + half);
  const good = [`https://${one}:${two}@example.org/1`, `https://${one}:${two}@h:1/path/2`];
  const bad = [
    '',
    'https://',
    `http://${one}:${two}@example.org/1`,
    `https://${one}@example.org/1`,
    `https://${one}:${two}@example.org`,
    `https://${one}:${two}@example.org/`,
    `https://${one}:${two}@/1`,
    `https://${one}:${two}0@example.org/1`,
    `https://${one.slice(1)}:${two}@example.org/1`,
    `https://${one.slice(1)}g:${two}@example.org/1`,
  ];
  const all = [...good, ...bad];
  const reasons = await evaluate(
    t,
    `const { updates } = probe(); console.log(JSON.stringify(${JSON.stringify(all)}.map(updates.whyNoProject)));`,
  );
  all.forEach((address, i) =>
    assert.strictEqual(reasons[i], i < good.length ? '' : `malformed project address: ${address}`),
  );
});

test('log messages become breadcrumbs in order, with their place and thread', async (t) => {
  const seen = await evaluate(
    t,
    `${prelude}
     log(4, 'before');
     m.setupCrashReporter();
     m.setupCrashReporter();
     for (const [flag, text] of [[1, 'error'], [2, 'Grüße 😀'], [4, ''], [8, 'debug']]) log(flag, text);
     updates.logFromThread('worker', 'from elsewhere');
     const early = breadcrumbs.length;
     eventually(() => breadcrumbs.length >= 6, 'the breadcrumbs').then(settle).then(() => { print([early, breadcrumbs]); process.exit(); });`,
  );
  const [early, breadcrumbs] = seen;
  assert.strictEqual(early, 0);
  const texts = breadcrumbs.map(({ level, message }) => [level, message]);
  const [[level, installed], ...rest] = texts;
  assert.match(`${level} ${installed}`, /^info TsSentryLogger\.mm:\d+ \[main\] Crash handler installed\.$/);
  const [elsewhere] = rest.splice(4);
  assert.deepStrictEqual(rest, [
    ['error', 'log.test.js:1 [main] error'],
    ['warning', 'log.test.js:1 [main] Grüße 😀'],
    ['info', 'log.test.js:1 [main] '],
    ['debug', 'log.test.js:1 [main] debug'],
  ]);
  assert.match(elsewhere.join(' '), /^warning UpdateProbe\.mm:\d+ \[worker\] from elsewhere$/);
  assert.strictEqual(texts.length, 6);
});

test('many breadcrumbs do not pile up, and none is posted after the end', async (t) => {
  const result = await evaluate(
    t,
    `${prelude}
     m.setupCrashReporter();
     const before = process.memoryUsage().rss;
     let last = '';
     host.on('notification', ({ userInfo }) => (last = userInfo.message));
     (async () => {
       for (let round = 0; round < 200; ++round) {
         for (let i = 0; i < 250; ++i) log(8, 'message ' + round + ' ' + i);
         await new Promise(setImmediate);
         breadcrumbs.length = 0;
       }
       await eventually(() => last.endsWith('message 199 249'), 'the last one');
       const grown = process.memoryUsage().rss - before;
       for (let i = 0; i < 100; ++i) log(8, 'too late');
       process.on('exit', () => print(grown));
       process.exit();
     })();`,
  );
  assert.ok(result < mostMemory, `${result} bytes`);
});
