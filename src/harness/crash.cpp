// SPDX-License-Identifier: GPL-3.0-or-later
// The crash handler. Everything it does once a signal has come is async-signal-safe:
// the folder was opened when it was armed, the report is made with openat(2) beside
// it (never through a symlink, never over an existing file), written with write(2)
// from text formatted on the stack, and the backtrace goes straight to the file with
// backtrace_symbols_fd. No allocation and no stream is used after the signal.
#include "harness/crash.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define MV_BACKTRACE 1
#endif
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "marovant_version.h"
#include "runtime/files.h"

namespace mv::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
[[maybe_unused]] constexpr int kMostFrames = 64;

int dir_fd = -1;
char dir_path[1024];  // for the line on stderr
std::atomic<std::uint64_t> seed_now{0}, frame_now{0};
std::atomic<const char*> room_now{nullptr};
std::atomic<bool> crashing{false};
// A stack of its own, so a stack overflow can still be reported.
alignas(16) char alt_stack[64 * 1024];

// A line built on the stack, without allocation.
struct Line {
  char buf[512];
  size_t n = 0;
  Line& add(const char* s) {
    while (s && *s && n < sizeof buf - 1) buf[n++] = *s++;
    return *this;
  }
  Line& add(std::uint64_t v) {
    char digits[24];
    int k = 0;
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && k < 24);
    while (k > 0 && n < sizeof buf - 1) buf[n++] = digits[--k];
    return *this;
  }
  // True when every byte went.
  bool write_to(int fd) const {
    size_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(fd, buf + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
    }
    return true;
  }
};

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV (a bad memory access)";
    case SIGBUS:
      return "SIGBUS (a bad memory access)";
    case SIGFPE:
      return "SIGFPE (an arithmetic fault)";
    case SIGILL:
      return "SIGILL (an illegal instruction)";
    case SIGABRT:
      return "SIGABRT (the program stopped itself)";
    default:
      return "a fatal signal";
  }
}

void on_fatal_signal(int sig) {
  const int saved_errno = errno;
  if (!crashing.exchange(true)) {
    const std::uint64_t now = static_cast<std::uint64_t>(time(nullptr));
    Line name;
    name.add("crash-").add(now).add("-").add(static_cast<std::uint64_t>(getpid())).add(".txt");
    name.buf[name.n] = '\0';
    int fd = openat(dir_fd, name.buf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      Line head;
      head.add("Marovant crashed on signal ").add(static_cast<std::uint64_t>(sig)).add(", ");
      head.add(signal_name(sig)).add("\n");
      head.add("version: ").add(MAROVANT_VERSION).add("\n");
      head.add("seed: ").add(seed_now.load()).add("\n");
      head.add("frame: ").add(frame_now.load()).add("\n");
      const char* room = room_now.load();
      head.add("room: ").add(room ? room : "(none yet)").add("\n");
      head.add("time: ").add(now).add(" (seconds since 1970)\n");
      head.add("backtrace:\n");
      bool whole = head.write_to(fd);
#ifdef MV_BACKTRACE
      void* frames[kMostFrames];
      const int n = backtrace(frames, kMostFrames);
      backtrace_symbols_fd(frames, n, fd);
#endif
      // A report that did not reach the disk whole (a full disk) is not left as if it had.
      whole = fsync(fd) == 0 && whole;
      whole = close(fd) == 0 && whole;
      if (!whole) {
        unlinkat(dir_fd, name.buf, 0);
        fd = -1;
      }
    }
    Line say;
    say.add("marovant: crashed on signal ").add(static_cast<std::uint64_t>(sig));
    if (fd >= 0) {
      say.add("; a report is in ").add(dir_path).add("/").add(name.buf).add("\n");
    } else {
      say.add("; no report could be written in ").add(dir_path).add("\n");
    }
    say.write_to(STDERR_FILENO);
  }
  // The handler was reset to the default on entry: the same signal now ends the game,
  // whose exit status is then that of the signal.
  errno = saved_errno;
  raise(sig);
}

}  // namespace

std::string report_dir() { return user_dir(UserDir::State); }

bool arm(const std::string& dir, std::string& error) {
  if (dir.empty()) {
    error = "no home folder";
    return false;
  }
  if (dir.size() >= sizeof dir_path) {
    error = "the folder's name is too long";
    return false;
  }
  // The folders above it as the user's umask makes them, the game's own private.
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(dir).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = std::strerror(errno);
    return false;
  }
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    error = errno == ELOOP || errno == ENOTDIR ? "it is a symlink or not a folder" : std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_uid != geteuid()) {
    close(fd);
    error = "the folder is not the player's own";
    return false;
  }
  if (dir_fd >= 0) close(dir_fd);
  dir_fd = fd;
  std::memcpy(dir_path, dir.c_str(), dir.size() + 1);
  // The first backtrace loads what it needs (which may allocate): done now, not then.
#ifdef MV_BACKTRACE
  void* warm[4];
  backtrace(warm, 4);
#endif
  stack_t ss{};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof alt_stack;
  sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  return true;
}

void note(std::uint64_t seed, std::uint64_t frame, const char* room) {
  seed_now.store(seed, std::memory_order_relaxed);
  frame_now.store(frame, std::memory_order_relaxed);
  room_now.store(room, std::memory_order_relaxed);
}

}  // namespace mv::crash
