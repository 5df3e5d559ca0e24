/*
 * Lets a second process ask a running one to come forward over a named local socket. Listen opens
 * the socket and an eventfd, then starts Serve on its own thread. Serve accepts one peer at a
 * time, expects "raise\n", calls onRaise and answers "1\n" or "0\n". Close signals the eventfd,
 * joins the thread, then closes the socket and removes its path. RequestRaise is the client side:
 * it returns true only on a "1" answer.
 */
#include "platform/system/instance_channel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/system/local_socket.h"
#include "platform/system/named_lock.h"

namespace platform {
namespace {

constexpr char kRequest[] = "raise\n";
constexpr std::chrono::milliseconds kAnswerTimeout(3000);

void SetTimeouts(int fd) { SetSocketTimeouts(fd, kAnswerTimeout); }

bool SendAll(int fd, std::string_view text) { return SendAllBytes(fd, text.data(), text.size()); }

// Reads until a line end, the peer's close or the limit.
std::string ReceiveLine(int fd) {
  std::string line;
  char c;
  // The 16-byte cap bounds what a peer can send; a line also ends when the peer closes.
  while (line.size() < 16) {
    ssize_t n = ::recv(fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n') break;
    line += c;
  }
  return line;
}

}  // namespace

bool InstanceChannel::Listen(std::string_view name, std::function<bool()> onRaise) {
  Close();
  m_listen = ListenLocal(name, m_path);
  // The eventfd exists only to wake Serve's poll when Close runs.
  m_wake = ::eventfd(0, EFD_CLOEXEC);
  if (m_listen < 0 || m_wake < 0) {
    Close();
    return false;
  }
  m_onRaise = std::move(onRaise);
  // The thread starts last, after m_onRaise is set, because Serve reads it.
  m_thread = std::thread([this] { Serve(); });
  return true;
}

void InstanceChannel::Close() {
  if (m_thread.joinable()) {
    const uint64_t one = 1;
    // One write makes m_wake readable, and Serve returns on any event on it.
    [[maybe_unused]] ssize_t n = ::write(m_wake, &one, sizeof(one));
    m_thread.join();
  }
  if (m_listen >= 0) {
    ::close(m_listen);
    ::unlink(m_path.c_str());
  }
  if (m_wake >= 0) ::close(m_wake);
  m_listen = m_wake = -1;
  m_path.clear();
  m_onRaise = nullptr;
}

void InstanceChannel::Serve() {
  for (;;) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The wake is checked before the socket, so a pending connection does not delay shutdown.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int peer = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0) continue;
    // A silent peer can hold the serving thread for at most the three-second timeout on each
    // receive.
    SetTimeouts(peer);
    // Any other text gets no answer and the connection is just closed.
    if (ReceiveLine(peer) + "\n" == kRequest) {
      const bool raised = m_onRaise && m_onRaise();
      SendAll(peer, raised ? "1\n" : "0\n");
    }
    ::close(peer);
  }
}

bool RequestRaise(std::string_view name) {
  const int fd = ConnectLocal(name, kAnswerTimeout);
  if (fd < 0) return false;
  SetTimeouts(fd);
  bool raised = false;
  // A failed connect or send, a timeout or a "0" answer all give false.
  if (SendAll(fd, kRequest)) raised = ReceiveLine(fd) == "1";
  ::close(fd);
  return raised;
}

}  // namespace platform
