/*
 * Talks to the games under test over plain POSIX sockets. A cue goes out through Encoded and
 * Write; one comes in through ReadExactly, first its length and then its body, which
 * DecodeCueMessage and CueText turn into text. A peer's calls share one descriptor, -1 while
 * closed, so Connect has to come first. Failures come back as false, empty values or port 0, for
 * the test to judge.
 */
#include "tests/e2e/NetPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// The address stays zero, meaning every interface, so a port taken on just one of them fails too.
// Closing the socket frees the port again: this probes, it does not reserve.
bool BindsFree(int type, int port) {
    const int fd = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return bound;
}

}  // namespace

bool TestPeer::Connect(int port) {
    Close();
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    return fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool TestPeer::Write(const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end
        // the test process. A partial send resumes at `done`.
        const ssize_t sent = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<size_t>(sent);
    }
    return true;
}

bool TestPeer::SendCue(const std::string& cue, const ScriptArgs& values) { return Write(Encoded(cue, values)); }

bool TestPeer::ReadExactly(unsigned char* bytes, size_t count, double seconds) {
    // One deadline covers all `count` bytes, so a slow trickle cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t done = 0;
    while (done < count) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t received = recv(fd_, bytes + done, count - done, 0);
        if (received <= 0) return false;
        done += static_cast<size_t>(received);
    }
    return true;
}

std::optional<std::string> TestPeer::ReadCue(double seconds) {
    unsigned char length[4];
    if (!ReadExactly(length, 4, seconds)) return std::nullopt;
    // Little-endian, and the length counts its own four bytes: 10, 0, 0, 0 means 10, leaving a
    // body of 6.
    const uint32_t total = length[0] | length[1] << 8 | length[2] << 16 | uint32_t{length[3]} << 24;
    if (total < kMinCueMessageLength || total > kMaxCueMessageLength) return std::nullopt;
    Bytes body(total - 4);
    if (!ReadExactly(body.data(), body.size(), seconds)) return std::nullopt;
    const std::optional<DecodedCue> cue = DecodeCueMessage(body);
    if (!cue) return std::nullopt;
    return CueText(*cue);
}

bool TestPeer::WaitClosed(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    unsigned char discard[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd_, POLLIN, 0};
        // Short polls let the deadline be checked again. Pending data is discarded because the
        // close shows only after it.
        if (poll(&ready, 1, 100) <= 0) continue;
        if (recv(fd_, discard, sizeof discard, 0) <= 0) return true;
    }
    return false;
}

void TestPeer::Reset() {
    if (fd_ < 0) return;
    // Lingering for zero seconds makes close() drop unsent data and send a reset.
    const linger abort{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    Close();
}

void TestPeer::Close() {
    if (fd_ >= 0) close(fd_);
    // Makes a second Close, such as the destructor's, do nothing.
    fd_ = -1;
}

Bytes Encoded(const std::string& cue, const ScriptArgs& values) {
    const std::optional<OutMessage> message = EncodeCueMessage(cue, values);
    if (!message) return {};
    return Bytes(message->buffer.get(), message->buffer.get() + message->length);
}

std::string CueText(const DecodedCue& cue) {
    std::string text = cue.cue;
    for (const boost::any& value : cue.values) {
        text += " ";
        if (const double* number = boost::any_cast<double>(&value)) {
            char digits[32];
            // Fourteen significant digits match Lua's default number format, so 2.0 becomes "2".
            std::snprintf(digits, sizeof digits, "%.14g", *number);
            text += digits;
        } else if (const bool* truth = boost::any_cast<bool>(&value)) {
            text += *truth ? "true" : "false";
        } else if (const std::string* string = boost::any_cast<std::string>(&value)) {
            text += *string;
        }
    }
    return text;
}

bool SendDatagram(int port, const Bytes& bytes) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool sent = fd >= 0 && sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address),
                                        sizeof address) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) close(fd);
    return sent;
}

int FreePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        socklen_t size = sizeof address;
        int port = 0;
        // Binding port 0 lets the kernel choose a TCP port, which getsockname reads back; if UDP
        // has it taken, another attempt follows.
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0) close(fd);
        if (port != 0 && BindsFree(SOCK_DGRAM, port)) return port;
    }
    return 0;
}

std::optional<std::vector<std::string>> PrivateNetwork() {
    // Static, so the trial namespace is made once per process.
    static const bool allowed = std::system("unshare -n true >/dev/null 2>&1") == 0;
    if (!allowed) return std::nullopt;
    // The last "sh" becomes $0, so a command appended after it arrives as "$@", and exec puts it
    // in the shell's place. A new namespace starts with loopback down, hence the link step first.
    return std::vector<std::string>{
        "unshare",
        "-n",
        "sh",
        "-c",
        "ip link set lo up && ip route add 255.255.255.255/32 dev lo src 127.0.0.1 && exec \"$@\"",
        "sh"};
}
