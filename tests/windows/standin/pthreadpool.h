/* Stand-in for the thread pool's header in the Windows smoke build, which
 * compiles the device tables but not the CPU device: only the handle type
 * the CPU device record names. */
#ifndef SX_STANDIN_PTHREADPOOL_H
#define SX_STANDIN_PTHREADPOOL_H
typedef struct pthreadpool* pthreadpool_t;
#endif
