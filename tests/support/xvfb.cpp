#include "support/xvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace halvex::test {
namespace {

XvfbServer* g_server = nullptr;

}  // namespace

bool XvfbServer::start(std::string* display, std::string* error) {
  if (pid_ > 0) return false;
  int fds[2];
  if (pipe(fds) != 0) {
    *error = "no pipe";
    return false;
  }
  pid_ = fork();
  if (pid_ < 0) {
    *error = "no fork";
    return false;
  }
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    if (int quiet = open("/dev/null", O_WRONLY); quiet >= 0) {
      dup2(quiet, 1);
      dup2(quiet, 2);
    }
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  // Xvfb writes its display number when it is ready for clients.
  std::string number;
  pollfd wait{fds[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(fds[0]);
  if (number.empty()) {
    *error = "Xvfb did not start (is the Debian package xvfb installed?)";
    stop();
    return false;
  }
  *display = ":" + number;
  return true;
}

void XvfbServer::stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = 0;
}

bool StartXvfb(std::string* error) {
  if (g_server != nullptr) return true;
  g_server = new XvfbServer;
  std::string display;
  if (!g_server->start(&display, error)) {
    StopXvfb();
    return false;
  }
  setenv("DISPLAY", display.c_str(), 1);
  return true;
}

void StopXvfb() {
  delete g_server;
  g_server = nullptr;
}

}  // namespace halvex::test
