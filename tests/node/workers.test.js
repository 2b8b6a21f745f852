// The addon loaded only by workers, one after another: the main thread of
// this file never loads it, so each load after the first finds the library
// already mapped (thread-local destructors keep it so) and must register
// the module all the same.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { Worker } = require('node:worker_threads');

// Loads the addon and makes one call that records messages on the worker's
// error stack (which gives the thread its thread-local slot).
const code = `
  const { parentPort, workerData } = require('node:worker_threads');
  const vesk = require(workerData.addon);
  const made = vesk.init('/nonexistent/model.sx', 'cpu:1');
  parentPort.postMessage({ status: made.status, messages: vesk.get_error_stack().message_stack.length });
`;

function runWorker() {
  return new Promise((resolve, reject) => {
    let message = null;
    const w = new Worker(code, { eval: true, workerData: { addon: process.env.SX_VESK_ADDON } });
    w.on('message', (m) => { message = m; });
    w.on('error', reject);
    w.on('exit', () => resolve(message));
  });
}

test('four workers in turn each load the addon', async () => {
  for (let i = 1; i <= 4; ++i) {
    const result = await runWorker();
    assert.equal(result?.status, 2, `worker ${i}`);
    assert.ok(result.messages >= 1, `worker ${i}`);
  }
});
