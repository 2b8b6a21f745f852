// The addon with a generated English model: engine information, one-shot
// synthesis, WAV output, the stream sequence and a worker thread.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { Worker } = require('node:worker_threads');
const vesk = require(process.env.SX_VESK_ADDON);

const tmp = fs.mkdtempSync(path.join(process.env.SX_VESK_TEST_TMP || require('node:os').tmpdir(), 'node-'));
const model = path.join(tmp, 'en-tiny.sx');
execFileSync(process.env.SX_VESK_MAKE_MODEL,
             ['--language', 'en', '--size', 'tiny', '--seed', '7', '--output', model]);

function open() {
  const made = vesk.init(model, 'cpu:1');
  assert.equal(made.status, 0, JSON.stringify(vesk.get_error_stack()));
  return made.handle;
}

function params(seed) {
  const p = vesk.synthesize_params_init().synthesize_params;
  assert.equal(vesk.synthesize_params_set_random_state(p, seed), 0);
  return p;
}

test('engine information', () => {
  const engine = open();
  assert.equal(typeof engine, 'bigint');
  assert.notEqual(engine, 0n);
  const rate = vesk.sample_rate(engine);
  assert.deepEqual(Object.keys(rate), ['status', 'sample_rate']);
  assert.equal(rate.status, 0);
  assert.ok(rate.sample_rate > 0);
  const limit = vesk.max_character_limit(engine);
  assert.equal(limit.status, 0);
  assert.ok(limit.max_character_limit >= 1);
  const chars = vesk.valid_characters(engine);
  assert.equal(chars.status, 0);
  assert.ok(chars.valid_characters.includes('a'));
  for (const c of chars.valid_characters) assert.equal(typeof c, 'string');
  assert.deepEqual(vesk.init(model, 'quantum'), { status: 3, handle: 0n });
  vesk.get_error_stack();
  vesk.delete(engine);
  // The handle is stale once deleted.
  assert.throws(() => vesk.sample_rate(engine), { code: 'INVALID_ARGUMENT' });
});

test('synthesize', () => {
  const engine = open();
  const p = params(3);
  const out = vesk.synthesize(engine, 'Hello world, this is a test.', p);
  assert.deepEqual(Object.keys(out), ['status', 'pcm', 'alignments']);
  assert.equal(out.status, 0, JSON.stringify(vesk.get_error_stack()));
  assert.ok(out.pcm instanceof Int16Array);
  assert.ok(out.pcm.length > 0);
  assert.equal(out.pcm.byteOffset, 0);
  assert.equal(out.pcm.buffer.byteLength, out.pcm.length * 2);
  assert.ok(out.alignments.length >= 1);
  for (const word of out.alignments) {
    assert.deepEqual(Object.keys(word), ['word', 'startSec', 'endSec', 'phonemes']);
    assert.equal(typeof word.word, 'string');
    assert.ok(word.endSec >= word.startSec);
    for (const ph of word.phonemes) {
      assert.deepEqual(Object.keys(ph), ['phoneme', 'startSec', 'endSec']);
      assert.equal(Math.fround(ph.startSec), ph.startSec);  // widened from single precision
    }
  }
  // The same seed gives the same samples.
  assert.deepEqual(vesk.synthesize(engine, 'Hello world, this is a test.', p).pcm, out.pcm);

  // Failures are statuses with empty outputs.
  assert.deepEqual(vesk.synthesize(engine, '', p), { status: 3, pcm: new Int16Array(0), alignments: [] });
  const limit = vesk.max_character_limit(engine).max_character_limit;
  assert.equal(vesk.synthesize(engine, 'a'.repeat(limit + 1), p).status, 3);
  vesk.get_error_stack();
  vesk.synthesize_params_delete(p);
  vesk.delete(engine);
});

test('synthesize_to_file', () => {
  const engine = open();
  const p = params(1);
  const wav = path.join(tmp, 'hello.wav');
  const out = vesk.synthesize_to_file(engine, 'Hello world.', p, wav);
  assert.deepEqual(Object.keys(out), ['status', 'alignments']);
  assert.equal(out.status, 0, JSON.stringify(vesk.get_error_stack()));
  const bytes = fs.readFileSync(wav);
  assert.equal(bytes.toString('latin1', 0, 4), 'RIFF');
  assert.equal(bytes.toString('latin1', 8, 12), 'WAVE');
  assert.ok(bytes.length > 44);
  assert.deepEqual(vesk.synthesize_to_file(engine, 'Hello.', p, ''), { status: 3, alignments: [] });
  assert.throws(() => vesk.synthesize_to_file(engine, 'Hello.', p, 5),
                { code: 'INVALID_ARGUMENT', message: 'Unable to get the output path' });
  vesk.get_error_stack();
  vesk.synthesize_params_delete(p);
  vesk.delete(engine);
});

test('stream sequence', () => {
  const engine = open();
  const p = params(5);
  const opened = vesk.stream_open(engine, p);
  assert.deepEqual(Object.keys(opened), ['status', 'stream']);
  assert.equal(opened.status, 0, JSON.stringify(vesk.get_error_stack()));
  const stream = opened.stream;
  // The params may go: the stream keeps its own copy.
  vesk.synthesize_params_delete(p);
  const q = params(5);
  assert.deepEqual(vesk.stream_open(engine, q), { status: 6, stream: 0n });
  assert.equal(vesk.synthesize(engine, 'Hello.', q).status, 6);
  vesk.get_error_stack();

  const partial = vesk.stream_synthesize(stream, 'Hello');
  assert.equal(partial.status, 0);
  assert.equal(partial.pcm.length, 0);
  const rest = vesk.stream_flush(stream);
  assert.equal(rest.status, 0, JSON.stringify(vesk.get_error_stack()));
  assert.ok(rest.pcm.length > 0);
  assert.equal(vesk.stream_close(stream), undefined);
  assert.equal(vesk.stream_close(0n), undefined);
  assert.throws(() => vesk.stream_flush(stream), { code: 'INVALID_ARGUMENT' });

  // Deleting an engine closes its open stream first.
  const again = vesk.stream_open(engine, q).stream;
  vesk.delete(engine);
  assert.throws(() => vesk.stream_flush(again), { code: 'INVALID_ARGUMENT' });
  vesk.synthesize_params_delete(q);
});

test('a worker thread uses its own engine', async () => {
  const code = `
    const { parentPort, workerData } = require('node:worker_threads');
    const vesk = require(workerData.addon);
    const engine = vesk.init(workerData.model, 'cpu:1').handle;
    const p = vesk.synthesize_params_init().synthesize_params;
    vesk.synthesize_params_set_random_state(p, 3);
    const out = vesk.synthesize(engine, 'Hello world.', p);
    vesk.synthesize_params_delete(p);
    vesk.delete(engine);
    parentPort.postMessage({ status: out.status, samples: out.pcm.length });
  `;
  const result = await new Promise((resolve, reject) => {
    const w = new Worker(code, { eval: true, workerData: { addon: process.env.SX_VESK_ADDON, model } });
    w.on('message', resolve);
    w.on('error', reject);
  });
  assert.equal(result.status, 0);
  assert.ok(result.samples > 0);
});

test('a handle posted to a worker is refused there; the main thread keeps its engine', async () => {
  const engine = open();
  const p = params(3);
  const before = vesk.synthesize(engine, 'Hello world.', p);
  assert.equal(before.status, 0);
  const code = `
    const { parentPort, workerData } = require('node:worker_threads');
    const vesk = require(workerData.addon);
    const codes = [];
    for (const call of [() => vesk.synthesize(workerData.engine, 'Hello world.', workerData.params),
                        () => vesk.sample_rate(workerData.engine),
                        () => vesk.synthesize_params_get_speech_rate(workerData.params)]) {
      try { call(); codes.push('none'); } catch (e) { codes.push(e.code); }
    }
    vesk.delete(workerData.engine);  // not this worker's: nothing happens
    parentPort.postMessage(codes);
  `;
  const codes = await new Promise((resolve, reject) => {
    const w = new Worker(code, { eval: true,
                                 workerData: { addon: process.env.SX_VESK_ADDON, engine, params: p } });
    w.on('message', resolve);
    w.on('error', reject);
  });
  assert.deepEqual(codes, ['INVALID_ARGUMENT', 'INVALID_ARGUMENT', 'INVALID_ARGUMENT']);
  const after = vesk.synthesize(engine, 'Hello world.', p);
  assert.equal(after.status, 0);
  assert.deepEqual(after.pcm, before.pcm);
  vesk.synthesize_params_delete(p);
  vesk.delete(engine);
});
