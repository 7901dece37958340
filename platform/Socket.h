#pragma once
// IPv4 sockets in the shape the network manager was written against: every socket is
// non-blocking, and what it is ready for arrives as a posted socket message (msg::Socket: wParam
// the socket, lParam the event in its low word and an error code in its high word), polled once
// per round of the main loop. Error codes carry their Windows Sockets numbers, which is what
// scripts see. Main thread only.
//
// Notifications follow the rules the manager relies on: Read is posted once and again only after
// a Receive; Accept once and again only after an Accept; Connect exactly once per connect, with
// the error when it failed; Write when a connection is made and again only after a Send that
// would have blocked; Close once, after every byte the peer sent has been read, with the error
// of a reset connection.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::net {

// A handle, never reused within a run: a notification still queued for a closed socket can never
// be taken for a newer one. Closing a handle twice, or using a closed one, does nothing harmful.
using Socket = uint64_t;
constexpr Socket kNoSocket = 0;
constexpr int kSocketError = -1;

// The events of a socket message, and the ones SelectEvents asks for.
namespace event {
constexpr int Read = 0x01;
constexpr int Write = 0x02;
constexpr int Accept = 0x08;
constexpr int Connect = 0x10;
constexpr int Close = 0x20;
}  // namespace event

// Error codes, numbered as Windows Sockets numbers them.
namespace error {
constexpr int Interrupted = 10004;
constexpr int BadHandle = 10009;
constexpr int Access = 10013;
constexpr int Fault = 10014;
constexpr int Invalid = 10022;
constexpr int TooManyOpen = 10024;
constexpr int WouldBlock = 10035;
constexpr int InProgress = 10036;
constexpr int Already = 10037;
constexpr int NotSocket = 10038;
constexpr int DestinationRequired = 10039;
constexpr int MessageSize = 10040;
constexpr int ProtocolType = 10041;
constexpr int NoProtocolOption = 10042;
constexpr int ProtocolNotSupported = 10043;
constexpr int SocketTypeNotSupported = 10044;
constexpr int OperationNotSupported = 10045;
constexpr int FamilyNotSupported = 10047;
constexpr int AddressInUse = 10048;
constexpr int AddressNotAvailable = 10049;
constexpr int NetworkDown = 10050;
constexpr int NetworkUnreachable = 10051;
constexpr int NetworkReset = 10052;
constexpr int ConnectionAborted = 10053;
constexpr int ConnectionReset = 10054;
constexpr int NoBufferSpace = 10055;
constexpr int IsConnected = 10056;
constexpr int NotConnected = 10057;
constexpr int Shutdown = 10058;
constexpr int TimedOut = 10060;
constexpr int ConnectionRefused = 10061;
constexpr int NameTooLong = 10063;
constexpr int HostDown = 10064;
constexpr int HostUnreachable = 10065;
constexpr int NotInitialised = 10093;
}  // namespace error

// The Windows Sockets code of a POSIX errno value; Invalid for one without a counterpart.
int ErrorFromErrno(int errnoValue);
// The code of the last call here that failed.
int LastError();

// An IPv4 address in host byte order, and a port.
struct Address {
    uint32_t ip = 0;
    uint16_t port = 0;
};
constexpr uint32_t kAnyAddress = 0;
constexpr uint32_t kBroadcastAddress = 0xFFFFFFFF;

// kNoSocket when no socket could be made.
Socket OpenTcpSocket();
Socket OpenUdpSocket();
// Which events are posted for the socket from now on; a socket accepted from it asks for the same.
bool SelectEvents(Socket socket, int events);
bool SetNoDelay(Socket socket);
bool SetBroadcast(Socket socket);
// A TCP socket may bind a port whose earlier connections still wait out TIME_WAIT; a UDP socket
// never shares its port.
bool Bind(Socket socket, Address address);
bool Listen(Socket socket);
// True when connected at once; false with LastError() WouldBlock while the attempt goes on. Either
// way the outcome arrives as one Connect event.
bool Connect(Socket socket, Address address);
// kNoSocket when there is nothing to accept or the accept failed.
Socket Accept(Socket listener, Address* peer);
// The byte count, or kSocketError. Sending never raises SIGPIPE.
int Send(Socket socket, const void* bytes, size_t count);
int Receive(Socket socket, void* bytes, size_t count);
int SendTo(Socket socket, const void* bytes, size_t count, Address to);
// One datagram; one larger than `count` is lost and fails with MessageSize.
int ReceiveFrom(Socket socket, void* bytes, size_t count, Address* from);
// What the peer has already sent is read and dropped first, so the peer sees an orderly close,
// and what was sent still goes out.
void Close(Socket socket);

// The first IPv4 address of a host name or dotted address; the empty name is this machine
// (127.0.0.1). Blocks while a name is looked up.
std::optional<uint32_t> ResolveHost(const std::string& host);
// Dotted text: "127.0.0.1".
std::string AddressText(uint32_t ip);

}  // namespace platform::net
