#pragma once
// The real binary as a child process, driven line by line through its standard input, its standard
// output read back; its standard error goes to /dev/null.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

class PipedBinary {
 public:
  // Runs `binary ARGS`.
  PipedBinary(const std::string& binary, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (::pipe(in) != 0) return;
    if (::pipe(out) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[1]);
      ::close(out[0]);
      if (!std::freopen("/dev/null", "w", stderr)) ::_exit(126);
      std::vector<char*> argv = {const_cast<char*>(binary.c_str())};
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
  }
  PipedBinary(const PipedBinary&) = delete;
  PipedBinary& operator=(const PipedBinary&) = delete;
  // Reaps the child if it has exited, else kills it first.
  ~PipedBinary() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  bool ok() const { return pid_ > 0 && to_ && from_; }
  pid_t pid() const { return pid_; }

  void send(const std::string& line) {
    std::fputs((line + "\n").c_str(), to_);
    std::fflush(to_);
  }

  // The next line of standard output, without its newline; false at its end.
  bool readLine(std::string& line) {
    line.clear();
    char buf[1 << 16];
    while (std::fgets(buf, sizeof buf, from_)) {
      line += buf;
      if (line.back() == '\n') {
        line.pop_back();
        return true;
      }
    }
    return !line.empty();
  }

  // Sends "quit", closes standard input, reads the rest of the output and waits for the exit;
  // returns the exit code (-1 if it did not exit normally).
  int finish() {
    send("quit");
    std::fclose(to_);
    to_ = nullptr;
    std::string line;
    while (readLine(line)) {
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

}  // namespace e2e
