// A case that hangs inside malloc, for the watchdog's test: one thread holds
// the lock of the main thread's heap arena (malloc_stats writes its figures
// under that lock, here to a stream whose pipe is full and never read), and
// the main thread waits for that lock inside malloc when the watchdog's
// alarm arrives. The alarm is sent by a third thread once the main thread
// sleeps in the lock, so it lands there every time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The number of the system call in which thread aTid sleeps, -1 while it
// runs; read without allocating, as the heap's lock may be taken.
long SleepsIn(pid_t aTid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", int(aTid));
  const int file = open(path, O_RDONLY);
  if (file < 0) return -1;
  char text[32] = {};
  const ssize_t length = read(file, text, sizeof text - 1);
  close(file);
  if (length <= 0 || text[0] < '0' || text[0] > '9') return -1;
  return std::strtol(text, nullptr, 10);
}

bool IsFutex(long aNumber) {
#ifdef SYS_futex_time64
  if (aNumber == SYS_futex_time64) return true;
#endif
  return aNumber == SYS_futex;
}

void WaitUntil(pid_t aTid, bool (*aIn)(long)) {
  while (!aIn(SleepsIn(aTid))) usleep(1000);
}

TEST(WatchdogHang, AlarmInsideMalloc) {
  // malloc_stats writes to stderr: here a full pipe that nobody reads.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const char block[4096] = {};
  while (write(ends[1], block, sizeof block) > 0) {
  }
  while (write(ends[1], block, 1) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);
  stderr = fdopen(ends[1], "w");
  ASSERT_NE(stderr, nullptr);
  setvbuf(stderr, nullptr, _IONBF, 0);

  // Only this thread takes the alarm.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
  const pid_t self = pid_t(syscall(SYS_gettid));
  std::atomic<pid_t> holder{0};
  std::thread([&holder] {
    holder = pid_t(syscall(SYS_gettid));
    malloc_stats();
  }).detach();
  std::thread([self] {
    WaitUntil(self, IsFutex);
    syscall(SYS_tgkill, getpid(), self, SIGALRM);
  }).detach();
  pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr);

  while (!holder) usleep(1000);
  WaitUntil(holder, [](long aNumber) { return aNumber == SYS_write; });
  // Larger than any block the thread's cache holds: malloc takes the
  // arena's lock.
  void* volatile large = std::malloc(64 * 1024);
  std::free(large);
  ADD_FAILURE() << "malloc returned while another thread held its lock";
}

}  // namespace
