/* The CPU device's worker pool: threads - 1 worker threads that run the
 * tasks of one operator call together with the calling thread.
 *
 * Creating a pool starts its workers and fails, with every started worker
 * stopped again, when any of them cannot be started (a process or thread
 * limit, no room for a stack): the pool never waits for a worker that does
 * not exist. A run ends when its tasks are done: the calling thread takes
 * tasks as they are free and never waits for a worker that took none, and a
 * worker that comes late touches nothing of a run that has ended. Between
 * runs the workers check briefly for the next one, then sleep until it
 * comes. Where sharing does not pay for a kind of run (the runs of one task
 * function with work of one power of two), the pool tells the operators to
 * run that kind on the calling thread alone for a while
 * (sx_dru_cpu_pool_shares). */
#ifndef SX_DRU_CPU_WORKER_POOL_H
#define SX_DRU_CPU_WORKER_POOL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct sx_dru_cpu_pool_t sx_dru_cpu_pool_t;

/* One task of a run: (the run's record, task index). */
typedef void (*sx_dru_cpu_task_fn)(void* task_record, size_t task);

/* A clock in nanoseconds that any thread may read, steady within one
 * thread: the pool weighs its runs by it. */
typedef int64_t (*sx_dru_cpu_pool_clock_fn)(void* clock_context);

/* A pool of `threads` threads (2 or more): starts threads - 1 workers.
 * NULL when memory runs out or a worker cannot be started; nothing is then
 * left running or allocated. Records no message. */
sx_dru_cpu_pool_t* sx_dru_cpu_pool_create(int32_t threads);
/* The same, weighing its runs by `clock` (the system's steady clock where
 * NULL) and the calling thread's processor time by `thread_clock` (the
 * system's clock of the thread's processor time where both are NULL; where
 * only `clock` is given, a thread is taken to run throughout): a test gives
 * the times its tasks are to have taken. Both read `clock_context`. */
sx_dru_cpu_pool_t* sx_dru_cpu_pool_create_clocked(int32_t threads, sx_dru_cpu_pool_clock_fn clock,
                                                  sx_dru_cpu_pool_clock_fn thread_clock, void* clock_context);
/* Runs tasks 0 to tasks-1, each once, spread over the calling thread and
 * the workers that are free to help, and returns when all are done; what
 * the tasks wrote is then visible to the caller. `work`: the operator's
 * count of the run's steps, as given to sx_dru_cpu_pool_shares; the run is
 * weighed with the others of its kind. Runs of one pool from several
 * threads take turns. */
void sx_dru_cpu_pool_run(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, void* task_record, size_t tasks,
                         int64_t work);
/* Runs tasks 0 to tasks-1 one after the other on the calling thread, as an
 * operator does where sx_dru_cpu_pool_shares said no, and times them when
 * that answer was for this kind of run: the shared runs of the kind are
 * weighed against the pace of such runs. */
void sx_dru_cpu_pool_run_alone(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, void* task_record, size_t tasks,
                               int64_t work);
/* Whether the next operator call whose runs are of `task` with `work`
 * steps is to split its work over the pool's threads: false while that
 * kind of run is in a stretch of calls that run on the calling thread
 * alone, which the pool takes where sharing such runs with the workers has
 * lately cost more time than it saved (the runs ended no sooner than the
 * calling thread runs their work alone: workers that come late, tasks too
 * small to be worth a wake, threads that other programs pause where one
 * would not be). Now and then a call that could share is told to run alone,
 * to time that. Each
 * false answer counts one call of the kind's stretch, and every call one of
 * the pool's, which end every stretch within 65536 of its start; a stretch
 * that ends with a look at sharing goes on while the pool has spent what
 * it may on looks that lose (a sixty-fourth of what its calls take alone),
 * and so do the first calls of a kind. Splitting or not, an operator
 * computes the same values. */
bool sx_dru_cpu_pool_shares(sx_dru_cpu_pool_t* pool, sx_dru_cpu_task_fn task, int64_t work);
/* Stops and joins the workers and frees the pool; NULL is ignored. */
void sx_dru_cpu_pool_destroy(sx_dru_cpu_pool_t* pool);

#ifdef __cplusplus
}
#endif

#endif /* SX_DRU_CPU_WORKER_POOL_H */
