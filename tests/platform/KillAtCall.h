#pragma once
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>

// Runs `work` in a child process that this one traces, and kills the child (SIGKILL) just before
// its n-th system call (from 1) that changes a file: a write, sync, truncation, allocation, rename,
// link or removal. So every state that a kill can leave on disk is reached by some n.
struct KillAtCall {
  enum Outcome { Killed, Finished, Failed, Unsupported } outcome;
  int calls = 0;  // the file-changing calls seen before the kill or the end
};

namespace killat {

inline bool changesFiles(unsigned long long nr) {
  for (long n : {
#ifdef SYS_write
           SYS_write,
#endif
#ifdef SYS_pwrite64
           SYS_pwrite64,
#endif
#ifdef SYS_writev
           SYS_writev,
#endif
#ifdef SYS_pwritev
           SYS_pwritev,
#endif
#ifdef SYS_pwritev2
           SYS_pwritev2,
#endif
#ifdef SYS_fsync
           SYS_fsync,
#endif
#ifdef SYS_fdatasync
           SYS_fdatasync,
#endif
#ifdef SYS_sync_file_range
           SYS_sync_file_range,
#endif
#ifdef SYS_ftruncate
           SYS_ftruncate,
#endif
#ifdef SYS_truncate
           SYS_truncate,
#endif
#ifdef SYS_fallocate
           SYS_fallocate,
#endif
#ifdef SYS_rename
           SYS_rename,
#endif
#ifdef SYS_renameat
           SYS_renameat,
#endif
#ifdef SYS_renameat2
           SYS_renameat2,
#endif
#ifdef SYS_link
           SYS_link,
#endif
#ifdef SYS_linkat
           SYS_linkat,
#endif
#ifdef SYS_unlink
           SYS_unlink,
#endif
#ifdef SYS_unlinkat
           SYS_unlinkat,
#endif
       })
    if (static_cast<unsigned long long>(n) == nr) return true;
  return false;
}

}  // namespace killat

// `work` returns the child's exit status (0: it did all it should); n of 0 never kills.
inline KillAtCall runKilledAtCall(int n, const std::function<int()>& work) {
  pid_t pid = ::fork();
  if (pid < 0) return {KillAtCall::Failed, 0};
  if (pid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(99);
    ::raise(SIGSTOP);
    ::_exit(work());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFSTOPPED(status)) return {WIFEXITED(status) && WEXITSTATUS(status) == 99 ? KillAtCall::Unsupported
                                                                                   : KillAtCall::Failed,
                                   0};
  ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int calls = 0, pass = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0) break;
    pass = 0;
    if (::waitpid(pid, &status, 0) != pid) break;
    if (WIFEXITED(status)) return {WEXITSTATUS(status) == 0 ? KillAtCall::Finished : KillAtCall::Failed, calls};
    if (WIFSIGNALED(status)) return {KillAtCall::Failed, calls};
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      pass = WSTOPSIG(status);  // the child's own signal goes through
      continue;
    }
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) break;
    if (info.op == PTRACE_SYSCALL_INFO_ENTRY && killat::changesFiles(info.entry.nr) && ++calls == n) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return {KillAtCall::Killed, calls};
    }
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return {KillAtCall::Failed, calls};
}
