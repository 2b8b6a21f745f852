// The addon without a model: module shape, argument conversion, handle checks,
// parameters and the library-wide functions.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const vesk = require(process.env.SX_VESK_ADDON);

const NAMES = [
  'init', 'delete', 'valid_characters', 'sample_rate', 'max_character_limit',
  'synthesize_params_init', 'synthesize_params_delete',
  'synthesize_params_set_speech_rate', 'synthesize_params_get_speech_rate',
  'synthesize_params_set_random_state', 'synthesize_params_get_random_state',
  'synthesize', 'synthesize_to_file', 'stream_open', 'stream_synthesize',
  'stream_flush', 'stream_close', 'version', 'get_error_stack', 'list_hardware_devices',
];

const ENGINE = 'Unable to get the address of the instance of Vesk properly';
const PARAMS = 'Unable to get the address of the instance of Synthesize Params properly';
const STREAM = 'Unable to get the address of the instance of VeskStream properly';

function throwsWith(fn, code, message) {
  assert.throws(fn, (e) => {
    assert.equal(e.message, message);
    assert.equal(e.code, code);
    return true;
  });
}

test('twenty read-only, hidden, fixed functions', () => {
  assert.deepEqual(Object.getOwnPropertyNames(vesk).sort(), [...NAMES].sort());
  assert.deepEqual(Object.keys(vesk), []);
  for (const name of NAMES) {
    const d = Object.getOwnPropertyDescriptor(vesk, name);
    assert.equal(typeof d.value, 'function', name);
    assert.equal(d.writable, false, name);
    assert.equal(d.enumerable, false, name);
    assert.equal(d.configurable, false, name);
  }
});

test('version', () => {
  assert.equal(vesk.version(), '2.0.0');
});

test('bad handles throw the kind message; 0n reaches C as NULL', () => {
  const p = vesk.synthesize_params_init().synthesize_params;
  const bad = [5, -1n, 2n ** 64n, 2n ** 128n, p & (2n ** 64n - 1n), 'x', undefined, 12345n];
  for (const h of bad) {
    throwsWith(() => vesk.sample_rate(h), 'INVALID_ARGUMENT', ENGINE);
    throwsWith(() => vesk.synthesize_params_get_speech_rate(h), 'INVALID_ARGUMENT', PARAMS);
    throwsWith(() => vesk.stream_flush(h), 'INVALID_ARGUMENT', STREAM);
  }
  // A live handle of another kind is refused too.
  throwsWith(() => vesk.sample_rate(p), 'INVALID_ARGUMENT', ENGINE);
  throwsWith(() => vesk.stream_synthesize(p, 'a'), 'INVALID_ARGUMENT', STREAM);

  assert.deepEqual(vesk.sample_rate(0n), { status: 3, sample_rate: 0 });
  assert.deepEqual(vesk.max_character_limit(0n), { status: 3, max_character_limit: 0 });
  assert.deepEqual(vesk.valid_characters(0n), { status: 3, valid_characters: [] });
  assert.equal(vesk.delete(0n), undefined);
  assert.equal(vesk.synthesize_params_delete(0n), undefined);
  assert.equal(vesk.stream_close(0n), undefined);
  // Unknown handles given to delete and close are ignored, not freed.
  assert.equal(vesk.delete(12345n), undefined);
  assert.equal(vesk.stream_close(12345n), undefined);

  vesk.synthesize_params_delete(p);
  // A deleted handle is stale.
  throwsWith(() => vesk.synthesize_params_get_random_state(p), 'INVALID_ARGUMENT', PARAMS);
  assert.equal(vesk.synthesize_params_delete(p), undefined);
});

test('a deleted handle stays refused when a new object takes its address', () => {
  // In a process of its own whose allocator hands freed memory out again at
  // once (the sanitizer's would hold it back).
  const code = `
    const assert = require('node:assert/strict');
    const vesk = require(process.env.SX_VESK_ADDON);
    const ADDRESS = 2n ** 64n - 1n;
    const deleted = [];
    let live = vesk.synthesize_params_init().synthesize_params;
    let reused;
    while (deleted.length < 64 && reused === undefined) {
      deleted.push(live);
      vesk.synthesize_params_delete(live);
      live = vesk.synthesize_params_init().synthesize_params;
      reused = deleted.find((old) => (old & ADDRESS) === (live & ADDRESS));
    }
    assert.notEqual(reused, undefined, 'no address was reused');
    assert.notEqual(reused, live);
    assert.throws(() => vesk.synthesize_params_get_speech_rate(reused), { code: 'INVALID_ARGUMENT' });
    vesk.synthesize_params_delete(reused);  // ignored: the live object stays
    assert.deepEqual(vesk.synthesize_params_get_speech_rate(live), { status: 0, speech_rate: 1 });
    vesk.synthesize_params_delete(live);
    assert.throws(() => vesk.synthesize_params_get_speech_rate(live), { code: 'INVALID_ARGUMENT' });
  `;
  const asan = process.env.ASAN_OPTIONS ? `${process.env.ASAN_OPTIONS}:` : '';
  execFileSync(process.execPath, ['-e', code],
               { env: { ...process.env, ASAN_OPTIONS: `${asan}quarantine_size_mb=0:thread_local_quarantine_size_kb=0` }, stdio: 'inherit' });
});

test('string arguments', () => {
  throwsWith(() => vesk.init(1, 'cpu'), 'INVALID_ARGUMENT', 'Unable to get the path to the model file');
  throwsWith(() => vesk.init('/nonexistent.sx'), 'INVALID_ARGUMENT', 'Unable to get the device');
  throwsWith(() => vesk.init('model.sx\u0000.txt', 'cpu'), 'INVALID_ARGUMENT',
             'Unable to get the path to the model file');
  throwsWith(() => vesk.synthesize(0n, 7, 0n), 'INVALID_ARGUMENT', 'Unable to get the text');
  // Arguments convert in order: the text fails before the output path is read.
  throwsWith(() => vesk.synthesize_to_file(0n, 7, 0n, 8), 'INVALID_ARGUMENT', 'Unable to get the text');
  throwsWith(() => vesk.synthesize_to_file(0n, 'a', 0n, 8), 'INVALID_ARGUMENT', 'Unable to get the output path');
});

test('init failures come back as a status', () => {
  const missing = vesk.init('/nonexistent/model.sx', 'cpu');
  assert.deepEqual(Object.keys(missing), ['status', 'handle']);
  assert.equal(missing.status, 2);
  assert.equal(missing.handle, 0n);
  const stack = vesk.get_error_stack();
  assert.equal(stack.status, 0);
  assert.ok(stack.message_stack.length >= 1);
  for (const m of stack.message_stack) assert.match(m, /^4075eca [0-9A-F]{8}: /);
  // Handed out once: the second call finds nothing.
  assert.deepEqual(vesk.get_error_stack(), { status: 6 });
});

test('synthesis parameters', () => {
  const made = vesk.synthesize_params_init();
  assert.deepEqual(Object.keys(made), ['status', 'synthesize_params']);
  assert.equal(made.status, 0);
  assert.equal(typeof made.synthesize_params, 'bigint');
  const p = made.synthesize_params;
  assert.deepEqual(vesk.synthesize_params_get_speech_rate(p), { status: 0, speech_rate: 1 });
  assert.deepEqual(vesk.synthesize_params_get_random_state(p), { status: 0, random_state: -1 });

  const rates = [[1.3, 0, Math.fround(1.3)], [1.31, 3, Math.fround(1.3)], [0.5, 3, Math.fround(1.3)],
                 [0.7, 0, Math.fround(0.7)], [NaN, 3, Math.fround(0.7)]];
  for (const [rate, status, after] of rates) {
    assert.equal(vesk.synthesize_params_set_speech_rate(p, rate), status, String(rate));
    assert.equal(vesk.synthesize_params_get_speech_rate(p).speech_rate, after, String(rate));
  }
  throwsWith(() => vesk.synthesize_params_set_speech_rate(p, '1.0'), 'INVALID_ARGUMENT', "Unable to get 'speech_rate'");

  assert.equal(vesk.synthesize_params_set_random_state(p, 42), 0);
  assert.equal(vesk.synthesize_params_get_random_state(p).random_state, 42);
  assert.equal(vesk.synthesize_params_set_random_state(p, -5), 3);
  assert.equal(vesk.synthesize_params_get_random_state(p).random_state, 42);
  for (const v of [NaN, Infinity, -Infinity, 1.5, -0.5, 1e30, '3']) {
    throwsWith(() => vesk.synthesize_params_set_random_state(p, v), 'INVALID_ARGUMENT', "Unable to get 'random_state'");
  }
  assert.equal(vesk.synthesize_params_get_random_state(p).random_state, 42);
  // Extra arguments are ignored.
  assert.equal(vesk.synthesize_params_set_random_state(p, 7, 'extra'), 0);
  vesk.synthesize_params_delete(p);
});

test('hardware devices', () => {
  const listed = vesk.list_hardware_devices();
  assert.deepEqual(Object.keys(listed), ['hardware_devices', 'status']);
  assert.equal(listed.status, 0);
  assert.ok(Array.isArray(listed.hardware_devices));
  for (const line of listed.hardware_devices) assert.equal(typeof line, 'string');
});
