'use strict';

const { assert, eventually, fs, os, path, scenarios, temporaryDirectory, test } = require('./support');

const number = os.constants.signals;

const plain = scenarios();
const application = scenarios({
  host: true,
  fixture({ flushLog, host, nextTurn }) {
    host.setKeepAlive(true);
    const posted = { TsSentryEventNotification: [], TsSentryBreadcrumbNotification: [] };
    host.on('notification', ({ name, userInfo }) => posted[name]?.push(userInfo));
    return {
      events: posted.TsSentryEventNotification,
      breadcrumbs: posted.TsSentryBreadcrumbNotification,
      /** Waits until what was logged before is posted as breadcrumbs. */
      settle: async () => {
        flushLog();
        for (let i = 0; i < 10; ++i) await nextTurn();
      },
    };
  },
});

// Sanitizers have signal handlers of their own, which run after the record is written.
const unhandled = ['segv', 'sigbus', 'sigill', 'sigfpe'].map((name) => `handle_${name}=0`);
const ordinaryEnd = { ASAN_OPTIONS: [process.env.ASAN_OPTIONS ?? '', ...unhandled].join(':') };

// They also keep freed memory for a while.
const mostMemory = process.env.TESSARO_NODE ? 600e6 : 100e6;

const records = (home) => {
  const directory = path.join(home, 'state', 'TessaroHost', 'crashes');
  return fs.existsSync(directory) ? fs.readdirSync(directory).map((name) => path.join(directory, name)) : [];
};

const inHome = (home) => application.with({ home, env: ordinaryEnd });

const crash = (t, home, scenario, ...args) => inHome(home).ends(t, scenario, ...args);

/** The crashes that the next process of the application reports. */
const nextStart = (t, home) =>
  inHome(home)(t, async ({ events, native, settle }) => {
    native.setupCrashReporter();
    await settle();
    return events.map(({ event }) => event);
  });

test('the next start reports a crash once, with its details', async (t) => {
  const home = temporaryDirectory(t);
  const before = Date.now() / 1000;
  const crashed = await crash(t, home, ({ native, print }) => {
    native.setupCrashReporter();
    print(process.pid);
    native.testCrash();
    print('alive');
  });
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
  const signal = { meta: { signal: { name: 'SIGSEGV', number: 11, code: 1 } }, data: { address: '0x0', process: pid } };
  const mechanism = { type: 'signalhandler', handled: false, ...signal };
  assert.deepStrictEqual(reason, { type: 'SIGSEGV', value: 'SIGSEGV at 0x0', thread_id: pid, mechanism });
  // The innermost frame comes last, and is in the module; the engine has called it.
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

test('every kind of crash is recorded; the process ends by its signal, or as an earlier handler says', async (t) => {
  const kinds = {
    SIGSEGV: ['fault in a thread', 'overflow', 'everywhere', 'handled fault'],
    SIGABRT: ['abort', 'abort in a thread', 'engine', 'contract', 'handled abort'],
    ...{ SIGILL: ['trap'], SIGTRAP: ['break', 'handled break'], SIGBUS: ['SIGBUS'], SIGSYS: ['SIGSYS'] },
  };
  const threadOf = (how) => (how.endsWith('in a thread') ? 'unlucky' : 'node');
  const table = Object.entries(kinds).flatMap(([signal, all]) => all.map((how) => [how, signal, threadOf(how)]));
  const home = temporaryDirectory(t);
  const crashBy = ({ native, updates }, how) => {
    if (how.startsWith('handled')) updates.handleCrashes();
    native.setupCrashReporter();
    if (how.startsWith('SIG')) process.kill(process.pid, how);
    else if (how === 'everywhere') updates.crashEverywhere();
    else if (how === 'engine') process.abort();
    else if (how === 'contract') native.checkForUpdates();
    else updates.crash(how);
  };
  for (const [how, signal] of table) {
    const { code, signal: ended, stderr } = await crash(t, home, crashBy, how);
    assert.deepStrictEqual([code, ended], how.startsWith('handled') ? [42, null] : [null, signal], `${how}: ${stderr}`);
  }
  const events = await nextStart(t, home);
  assert.strictEqual(events.length, table.length);
  table.forEach(([how, signal, thread], i) => {
    const { type, mechanism, stacktrace } = events[i].exception.values[0];
    assert.deepStrictEqual([type, events[i].threads.values[0].name], [signal, thread], how);
    assert.strictEqual(mechanism.meta.signal.number, number[signal]);
    assert.ok(stacktrace.frames.length > 1 && events[i].debug_meta.images.length > 10, how);
  });
});

test("the engine's own faults and those of forked processes are not recorded", async (t) => {
  const home = temporaryDirectory(t);
  // (module (memory 1) (func (export "load") (param i32) (result i32) (i32.load (local.get 0))))
  const wasm = '0061736d0100000001060160017f017f030201000503010001070801046c6f616400000a0901070020002802000b';
  const scenario = async ({ native, updates }, bytes) => {
    native.setupCrashReporter();
    const { load } = new WebAssembly.Instance(new WebAssembly.Module(Buffer.from(bytes, 'hex'))).exports;
    const overflow = () => overflow() + 1;
    const errors = [load, load, overflow].map((act) => {
      try {
        return act(-4);
      } catch ({ name }) {
        return name;
      }
    });
    return [...errors, updates.crashInFork()];
  };
  assert.deepStrictEqual(await inHome(home)(t, scenario, wasm), ['RuntimeError', 'RuntimeError', 'RangeError', 11]);
  assert.deepStrictEqual(records(home), []);
});

test('exactly one process reports a crash, after the crashed one has exited; a killed one leaves none', async (t) => {
  const home = temporaryDirectory(t);
  const start = async () => {
    const living = await inHome(home).resident(t);
    await living.tell(({ native }) => native.setupCrashReporter());
    assert.deepStrictEqual([await nextStart(t, home), records(home).length], [[], 1]);
    return living;
  };
  await (await start()).kill();
  assert.deepStrictEqual([await nextStart(t, home), records(home)], [[], []]);
  const crashed = await start();
  crashed.tell(({ native }) => native.testCrash()).catch(() => {});
  await crashed.ended;
  assert.strictEqual((await Promise.all(Array.from({ length: 4 }, () => nextStart(t, home)))).flat().length, 1);
  await eventually(() => records(home).length === 0, 'no record is left');
});

test('a record gives an event of what can be read in it', async (t) => {
  const read = ({ updates }, text) => {
    const event = updates.readCrashRecord(Buffer.from(text, 'latin1'));
    if (!event) return null;
    const { debug_meta: debug, exception, threads, timestamp } = event;
    const [{ type, stacktrace, thread_id: thread, mechanism }] = exception.values;
    const addresses = stacktrace.frames.map((frame) => frame.instruction_addr);
    const { code } = mechanism.meta.signal;
    return [type, code, mechanism.data, timestamp, thread, threads.values[0].name, addresses, debug.images];
  };
  const maps = [
    '400000-401000 r--p 00000000 08:01 1   /usr/bin/a program',
    '401000-402000 r-xp 00001000 08:01 1   /usr/bin/a program',
    '500000-501000 r--p 00000000 08:01 2   /usr/share/data',
    '600000-601000 rwxp 00000000 00:00 0 ',
    '700000-701000 r-xp 00000000 00:00 0   [vdso]',
    '7f0000000000-7f0000001000 r-xp 0 0 3 /usr/lib/b.so (deleted)',
    'rubbish',
  ].join('\n');
  const head = 'signal 11\ncode -6\naddress 0xffffffffffffffff\ntime 1500\nprocess 7\nthread 8\n';
  const images = [
    { type: 'elf', code_file: '/usr/bin/a program', image_addr: '0x400000', image_size: 0x2000 },
    { type: 'elf', code_file: '/usr/lib/b.so (deleted)', image_addr: '0x7f0000000000', image_size: 0x1000 },
  ];
  const data = { address: '0xffffffffffffffff', process: 7 };
  const noData = { address: '0x0', process: 0 };
  const rows = [
    ['maps\nsignal 11', null],
    ['signal 999', ['signal 999', 0, noData, 0, 0, '', [], []]],
    [`signal 6\n${'frame 0x1\n'.repeat(100000)}`, ['SIGABRT', 0, noData, 0, 0, '', Array(512).fill('0x1'), []]],
    [`signal 6\nname ${'\xff'.repeat(9)}`, ['SIGABRT', 0, noData, 0, 0, '\ufffd'.repeat(9), [], []]],
    ['signal 6\ntime 99999999999999999', ['SIGABRT', 0, noData, 9223372036.854, 0, '', [], []]],
    [`${head}name a b\nframe 0x401010\nframe 0xf\nmaps\n${maps}`, ['SIGSEGV', -6, data, 1.5, 8, 'a b', ['0xf', '0x401010'], images]], // prettier-ignore
  ];
  await plain.table(t, rows, read);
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
  const events = (await nextStart(t, home)).map((event) => event.event_id);
  assert.deepStrictEqual(events, ['good']);
  assert.ok(fs.existsSync('/etc/passwd') && fs.existsSync(path.join(directory, 'other.txt')));
  assert.ok(!fs.existsSync(path.join(directory, 'rubbish.crash')));
});

application.test('without a writable directory the failure is logged, and breadcrumbs are posted', async (fixture) => {
  const { assert, breadcrumbs, captureLog, capturedLog, equal, fs, home, native, settle } = fixture;
  fs.mkdirSync(`${home}/state/TessaroHost`, { recursive: true });
  fs.writeFileSync(`${home}/state/TessaroHost/crashes`, '');
  captureLog();
  native.setupCrashReporter();
  await settle();
  const [failure, ...others] = capturedLog().map(({ flag, text }) => `${flag} ${text}`);
  assert.match(failure, /^1 Unable to start crash handler! no record can be made in .*crashes: Not a directory$/);
  equal(others, ['4 Crash handler installed.']);
  const levels = breadcrumbs.map(({ level }) => level);
  equal(levels, ['error', 'info']);
});

test('a project address needs two keys, a host and a project', async (t) => {
  const [one, two] = ['0123456789abcdef', 'ABCDEF0123456789'].map((half) => half + half);
  const bad = [
    ...['', 'https://', `http://${one}:${two}@example.org/1`, `https://${one}@example.org/1`],
    ...['', '/'].map((place) => `https://${one}:${two}@example.org${place}`),
    ...[`:${two}@/1`, `:${two}0@example.org/1`].map((rest) => `https://${one}${rest}`),
    ...[one.slice(1), `${one.slice(1)}g`].map((key) => `https://${key}:${two}@example.org/1`),
  ];
  const rows = [
    ...['example.org/1', 'h:1/path/2'].map((place) => [`https://${one}:${two}@${place}`, '']),
    ...bad.map((address) => [address, `malformed project address: ${address}`]),
  ];
  await plain.table(t, rows, ({ updates }, address) => updates.whyNoProject(address));
});

application.test('log messages become breadcrumbs in order, with their place and thread', async (fixture) => {
  const { assert, breadcrumbs, equal, eventually, logText, native, settle, updates } = fixture;
  logText(4, 'before');
  native.setupCrashReporter();
  native.setupCrashReporter();
  [[1, 'error'], [2, 'Grüße 😀'], [4, ''], [8, 'debug']].forEach((line) => logText(...line)); // prettier-ignore
  updates.logFromThread('worker', 'from elsewhere');
  equal(breadcrumbs, []);
  const expected = [
    /^info TsSentryLogger\.mm:\d+ \[main\] Crash handler installed\.$/,
    /^error log\.test\.js:1 \[main\] error$/,
    /^warning log\.test\.js:1 \[main\] Grüße 😀$/,
    /^info log\.test\.js:1 \[main\] $/,
    /^debug log\.test\.js:1 \[main\] debug$/,
    /^warning UpdateProbe\.mm:\d+ \[worker\] from elsewhere$/,
  ];
  await eventually(() => breadcrumbs.length >= expected.length, 'the breadcrumbs');
  await settle();
  equal(breadcrumbs.length, expected.length);
  breadcrumbs.forEach(({ level, message }, i) => assert.match(`${level} ${message}`, expected[i]));
});

test('many breadcrumbs do not pile up, and none is posted after the end', async (t) => {
  const scenario = async ({ breadcrumbs, eventually, host, logText, native, nextTurn, print }) => {
    native.setupCrashReporter();
    const before = process.memoryUsage().rss;
    let last = '';
    host.on('notification', ({ userInfo }) => (last = userInfo.message));
    for (let round = 0; round < 200; ++round) {
      for (let i = 0; i < 250; ++i) logText(8, `message ${round} ${i}`);
      await nextTurn();
      breadcrumbs.length = 0;
    }
    await eventually(() => last.endsWith('message 199 249'), 'the last one');
    const grown = process.memoryUsage().rss - before;
    for (let i = 0; i < 100; ++i) logText(8, 'too late');
    process.on('exit', () => print(grown));
    process.exit();
  };
  const { stdout } = await application.ends(t, scenario);
  const grown = Number(stdout.trim());
  assert.ok(grown > 0 && grown < mostMemory, `${grown} bytes`);
});
