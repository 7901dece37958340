// The socket notifications the network manager is written against, on loopback.
#include "platform/FrameworkInternal.h"
#include "platform/Socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace net = platform::net;

namespace {

// The loopback address as a number, with its first octet in the highest byte.
constexpr uint32_t kLoopback = 0x7F000001;

// "<socket>:<event>" or "<socket>:<event>/<error>" for every socket message posted while polling
// for a while.
std::vector<std::string> Notifications() {
    std::vector<std::string> seen;
    // Polls for the full 40 rounds, at least 200 ms, instead of stopping at the first message, so
    // that repeated or unwanted notifications are caught too.
    for (int round = 0; round < 40; ++round) {
        platform::internal::PollSockets();
        while (platform::internal::PendingMessageCount() > 0) {
            const platform::Message message = platform::internal::TakeMessage();
            // Messages of other kinds are taken off the queue and dropped.
            if (message.msg != platform::msg::Socket) continue;
            // The low 16 bits of lParam hold the event and the bits above them the error, which is
            // added only when it is not zero.
            std::string text = std::to_string(message.wParam) + ":" + std::to_string(message.lParam & 0xFFFF);
            if (message.lParam >> 16) text += "/" + std::to_string(message.lParam >> 16);
            seen.push_back(text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return seen;
}

// Builds the same text as Notifications, so that expected and seen lists can be compared directly.
std::string Note(net::Socket socket, int event, int error = 0) {
    std::string text = std::to_string(socket) + ":" + std::to_string(event);
    return error ? text + "/" + std::to_string(error) : text;
}

// A listener on some free loopback port.
struct Listener {
    net::Socket socket = net::OpenTcpSocket();
    uint16_t port = 0;
    Listener() {
        // Accepted sockets take over this selection, which is why it names Read, Write and Close
        // as well as Accept.
        net::SelectEvents(socket, net::event::Read | net::event::Write | net::event::Accept | net::event::Close);
        // Takes the first port from 41000 to 41999 that can be bound. If none can, port stays 0,
        // which the user of the listener has to check.
        for (uint16_t candidate = 41000; candidate < 42000 && port == 0; ++candidate)
            if (net::Bind(socket, {kLoopback, candidate})) port = candidate;
        net::Listen(socket);
    }
    ~Listener() { net::Close(socket); }
};

net::Socket ConnectTo(uint16_t port) {
    const net::Socket client = net::OpenTcpSocket();
    // Selected before connecting, so that the outcome of the connection is reported as well. The
    // caller has to close the returned socket.
    net::SelectEvents(client, net::event::Read | net::event::Write | net::event::Connect | net::event::Close);
    net::Connect(client, {kLoopback, port});
    return client;
}

TEST(Socket, EachNotificationComesOnceUntilItsCallRearmsIt) {
    Notifications();  // whatever earlier tests left
    const Listener listener;
    ASSERT_NE(listener.port, 0);
    const net::Socket client = ConnectTo(listener.port);
    using namespace net::event;
    // The order counts too: the listener's Accept, then the client's Connect without an error,
    // then its Write.
    EXPECT_EQ(Notifications(),
              (std::vector<std::string>{Note(listener.socket, Accept), Note(client, Connect, 0), Note(client, Write)}));
    net::Address peer;
    const net::Socket accepted = net::Accept(listener.socket, &peer);
    ASSERT_NE(accepted, net::kNoSocket);
    EXPECT_EQ(peer.ip, kLoopback);
    // No events were selected for the accepted socket itself; its Write shows that it has the
    // listener's selection.
    EXPECT_EQ(Notifications(), std::vector<std::string>{Note(accepted, Write)});

    ASSERT_EQ(net::Send(client, "abc", 3), 3);
    EXPECT_EQ(Notifications(), std::vector<std::string>{Note(accepted, Read)});
    char byte = 0;
    // Reads one byte of three. The call arms Read again, and since data is still waiting it is
    // reported once more.
    ASSERT_EQ(net::Receive(accepted, &byte, 1), 1);
    EXPECT_EQ(Notifications(), std::vector<std::string>{Note(accepted, Read)});  // two bytes wait
    char rest[8];
    // Takes the last two bytes, so nothing is left to report although Read is armed again.
    ASSERT_EQ(net::Receive(accepted, rest, sizeof rest), 2);
    EXPECT_EQ(Notifications(), std::vector<std::string>{});

    // The close waits until what came before it has been read.
    ASSERT_EQ(net::Send(client, "xyz", 3), 3);
    // Closed with "xyz" still unread at the other end: first only Read is reported, and Close
    // follows once the three bytes are taken.
    net::Close(client);
    EXPECT_EQ(Notifications(), std::vector<std::string>{Note(accepted, Read)});
    ASSERT_EQ(net::Receive(accepted, rest, sizeof rest), 3);
    EXPECT_EQ(Notifications(), std::vector<std::string>{Note(accepted, Close)});
    // Zero bytes mean the end of the stream, not an error.
    EXPECT_EQ(net::Receive(accepted, rest, sizeof rest), 0);
    net::Close(accepted);
}

TEST(Socket, ARefusedConnectionIsReportedOnceWithItsError) {
    Notifications();
    uint16_t port = 0;
    {
        // Closed at the end of this block, which leaves a port number that nobody listens on.
        const Listener closed;  // a port that was free, and is again
        port = closed.port;
    }
    const net::Socket client = ConnectTo(port);
    // A failed connection gives Connect with the error and no Write.
    EXPECT_EQ(Notifications(),
              std::vector<std::string>{Note(client, net::event::Connect, net::error::ConnectionRefused)});
    net::Close(client);
}

TEST(Socket, AClosedHandleStaysClosedAndIsNotGivenAgain) {
    const net::Socket first = net::OpenUdpSocket();
    net::Close(first);
    // Closing twice must not disturb the socket opened next.
    net::Close(first);
    const net::Socket second = net::OpenUdpSocket();
    // With a new number, a stale handle cannot reach a later socket by mistake; using it fails
    // with NotSocket.
    EXPECT_NE(second, first);
    EXPECT_EQ(net::Send(first, "x", 1), net::kSocketError);
    EXPECT_EQ(net::LastError(), net::error::NotSocket);
    net::Close(second);
}

TEST(Socket, ADatagramLongerThanTheBufferFailsInsteadOfBeingCut) {
    const net::Socket receiver = net::OpenUdpSocket();
    uint16_t port = 0;
    for (uint16_t candidate = 42000; candidate < 43000 && port == 0; ++candidate)
        if (net::Bind(receiver, {kLoopback, candidate})) port = candidate;
    ASSERT_NE(port, 0);
    const net::Socket sender = net::OpenUdpSocket();
    // One byte more than the 1024 byte buffer below. Sending it succeeds in full, so the failure
    // belongs to the receiving side.
    const std::string longer(1025, 'l');
    ASSERT_EQ(net::SendTo(sender, longer.data(), longer.size(), {kLoopback, port}), 1025);
    ASSERT_EQ(net::SendTo(sender, "short", 5, {kLoopback, port}), 5);
    // Gives both datagrams time to arrive, since the test receives directly without waiting for a
    // notification.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    char buffer[1024];
    net::Address from;
    EXPECT_EQ(net::ReceiveFrom(receiver, buffer, sizeof buffer, &from), net::kSocketError);
    EXPECT_EQ(net::LastError(), net::error::MessageSize);
    // The failed call has used up the long datagram: the next one returns the 5 bytes of "short",
    // not the remaining byte.
    EXPECT_EQ(net::ReceiveFrom(receiver, buffer, sizeof buffer, &from), 5);
    EXPECT_EQ(from.ip, kLoopback);
    net::Close(sender);
    net::Close(receiver);
}

}  // namespace
