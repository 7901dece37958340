// Networking end to end: instances of the real program host, join and exchange cues on loopback;
// the test itself plays hostile peers. Every port comes from the kernel, so parallel runs do not
// meet; what must not leave the machine (broadcasts, names that do not resolve) runs in a private
// network namespace.
#include "tests/e2e/GameRun.h"
#include "tests/e2e/NetPeer.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Lines are written as they are printed, so the test can wait for them.
const char* const kPrelude = R"(
io.stdout:setvbuf("line")
port = tonumber(os.getenv("PROSCENIUM_TEST_PORT"))
function show(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = tostring((select(i, ...))) end
  print(table.concat(parts, " "))
end
-- Prints each cue with its values when it reaches the game object.
function Report(...)
  for _, cue in ipairs({...}) do
    ListenForCue(1, cue)
    _G["Play_" .. cue] = function(id, ...) show(cue, ...) end
  end
end
function On(cue, handler) ListenForCue(1, cue); _G["Play_" .. cue] = handler end
-- `count` strings of `length` letters: the longest values a cue holds are Texts(255, 255, "x").
function Texts(count, length, letter)
  local texts = {}
  for i = 1, count do texts[i] = string.rep(letter, length) end
  return texts
end
-- A global process that calls `update(dt)` every frame.
function Every(name, update)
  _G[name .. "_Init"] = function(id) end
  _G[name .. "_Update"] = function(id, dt) update(dt) end
  return NewGlobalProcess(name, "")
end
scene = NewScene("Stage")
MakeActiveScene(scene)
-- A run that lost its way ends by itself.
deadline = os.time() + 60
Every("Watchdog", function() if os.time() > deadline then print("timed out"); CloseGame() end end)
)";

class Net : public testing::Test {
protected:
    void SetUp() override { port_ = FreePort(); }

    // A game of the prelude and `main`, with the overlay image so that nothing shows a box.
    fs::path Game(const std::string& main) {
        const fs::path folder = MakeGame({{"Resources/main.lua", std::string(kPrelude) + main}});
        EXPECT_TRUE(SaveSolidPng(folder / "Resources/Sprites/Overlay/default.png", 8, 8, test_colors::kWhite));
        EXPECT_TRUE(SaveAudioSettings(folder));  // start-up ends without them
        folders_.push_back(folder);
        return folder;
    }

    GameOptions Options(int port) const {
        GameOptions options;
        options.frames = 0;  // the scripts close the game
        options.timeoutSeconds = 90;
        options.env["PROSCENIUM_TEST_PORT"] = std::to_string(port);
        return options;
    }

    StartedGame Start(const fs::path& folder, const GameOptions& options) {
        const StartedGame game = StartGame(folder, options);
        folders_.push_back(game.folder);
        return game;
    }

    // A hosting game, once it listens on the test's port.
    StartedGame StartHosting(const std::string& main) {
        const StartedGame host = Start(Game(main), Options(port_));
        EXPECT_TRUE(WaitForOutput(host, "NetListening\n")) << OutputSoFar(host);
        return host;
    }

    // The game in a network namespace of its own, with the test-only functions; nothing where this
    // machine allows no such namespace.
    std::optional<GameRun> RunInPrivateNetwork(const std::string& main) {
        const auto wrapper = PrivateNetwork();
        if (!wrapper) return std::nullopt;
        GameOptions options = Options(7000);
        options.wrapper = *wrapper;
        options.testHost = true;
        return WaitForGame(Start(Game(main), options));
    }

    void TearDown() override {
        if (HasFailure()) return;  // kept for a look
        for (const fs::path& folder : folders_) fs::remove_all(folder);
    }

    int port_ = 0;
    std::vector<fs::path> folders_;
};

// The acceptance run: one instance hosts, one joins by the empty host name (this machine), a cue
// with a number, a boolean and a string goes each way, and a third process writing random bytes
// to the host is refused while the first client stays connected.
const char* const kHost = R"(
NetInit()
Report("NetListening", "Reply", "Bye")
On("NetConnect", function(id, address)
  show("NetConnect", address, NetConnectionCount())
  if NetConnectionCount() == 1 then NetWhisperCue(address, "Hello", 2.5, true, "ok") end
end)
On("NetError", function(id, ...) show("NetError", ...); NetShoutCue("AfterNoise", NetConnectionCount()) end)
On("NetDisconnect", function(id, address)
  show("NetDisconnect", address, NetConnectionCount())
  if NetConnectionCount() == 0 then CloseGame() end
end)
show("NetStartHost", NetStartHost(port))
)";

const char* const kClient = R"(
NetInit()
Report("NetConnect", "NetConnectFailed", "NetDisconnect", "NetError")
On("Hello", function(id, ...) show("Hello", ...); NetShoutCue("Reply", 7, false, "back") end)
On("AfterNoise", function(id, ...)
  show("AfterNoise", ...)
  NetShoutCue("Bye", "from client")
  NetDisconnect()
  show("count", NetConnectionCount())
  CloseGame()
end)
show("connecting", NetConnect("", port))
)";

TEST_F(Net, TwoInstancesExchangeCuesBothWaysAndOutliveARandomPeer) {
    const StartedGame host = Start(Game(kHost), Options(port_));
    ASSERT_TRUE(WaitForOutput(host, "NetStartHost true\n")) << OutputSoFar(host);
    const StartedGame client = Start(Game(kClient), Options(port_));
    ASSERT_TRUE(WaitForOutput(host, "Reply 7 false back\n")) << OutputSoFar(host);

    Bytes noise(4096);
    std::mt19937 random(18);
    for (unsigned char& byte : noise) byte = static_cast<unsigned char>(random());
    noise[3] = 0xFF;  // a length far beyond any message
    TestPeer stranger;
    ASSERT_TRUE(stranger.Connect(port_));
    stranger.Write(noise);
    EXPECT_TRUE(stranger.WaitClosed());

    const GameRun clientRun = WaitForGame(client);
    const GameRun hostRun = WaitForGame(host);
    EXPECT_EQ(clientRun.exitCode, 0);
    EXPECT_EQ(clientRun.out, "connecting true\nNetConnect 127.0.0.1\nHello 2.5 true ok\nAfterNoise 1\ncount 0\n");
    EXPECT_EQ(clientRun.err, "");
    EXPECT_EQ(hostRun.exitCode, 0);
    EXPECT_EQ(hostRun.out,
              "NetListening\nNetStartHost true\nNetConnect 127.0.0.1 1\nReply 7 false back\n"
              "NetConnect 127.0.0.1 2\nNetError 127.0.0.1 10040\nBye from client\nNetDisconnect 127.0.0.1 0\n");
    EXPECT_EQ(hostRun.err, "");
}

// Two hosts, reached from one hub at two loopback addresses, so that the hub's connections differ
// by address: a shout reaches both, an excluded address neither of its own, a whisper one. What
// was queued goes out before the disconnect closes, and the hub connects again afterwards.
const char* const kAddressedHost = R"(
name = os.getenv("PROSCENIUM_TEST_NAME")
NetInit()
Report("All", "NotOne", "OnlyOne", "OnlyTwo", "Nobody")
On("NetConnect", function(id, address) show("NetConnect", address, NetConnectionCount()) end)
disconnects = 0
On("NetDisconnect", function(id, address)
  show("NetDisconnect", address, NetConnectionCount())
  disconnects = disconnects + 1
  if disconnects == (name == "one" and 2 or 1) then CloseGame() end
end)
On("Again", function(id, ...) show("Again", ...); NetWhisperCue("127.0.0.1", "Ack", name) end)
show("NetStartHost", NetStartHost(port))
)";

const char* const kHub = R"(
portOne = tonumber(os.getenv("PROSCENIUM_TEST_PORT_ONE"))
portTwo = tonumber(os.getenv("PROSCENIUM_TEST_PORT_TWO"))
NetInit()
addresses = {}
On("NetConnect", function(id, address)
  if reconnecting then show("NetConnect", address); NetWhisperCue("127.0.0.1", "Again", 5); return end
  addresses[#addresses + 1] = address
  if #addresses == 2 then
    table.sort(addresses)
    show("connected", addresses[1], addresses[2], NetConnectionCount())
    wait = 10  -- frames, so both connections have their send queues
  end
end)
Every("Hub", function()
  if not wait then return end
  wait = wait - 1
  if wait > 0 then return end
  wait = nil
  NetShoutCue("All", 1)
  NetExcludeCue("127.0.0.1", "NotOne", 2)
  NetWhisperCue("127.0.0.1", "OnlyOne", 3)
  NetWhisperCue("127.0.0.2", "OnlyTwo", 4)
  NetWhisperCue("127.0.0.9", "Nobody", 9)
  NetDisconnect()
  show("after NetDisconnect", NetConnectionCount())
  reconnecting = true
end)
-- Connects again once the test has seen the first host take in the disconnect.
Every("Reconnect", function()
  if not reconnecting or reconnected or not io.open("reconnect") then return end
  reconnected = true
  NetConnect("127.0.0.1", portOne)
end)
On("Ack", function(id, ...) show("Ack", ...); NetDisconnect(); CloseGame() end)
NetConnect("127.0.0.1", portOne)
NetConnect("127.0.0.2", portTwo)
)";

TEST_F(Net, AHubReachesAllOneOrAllButOneAddressThenDisconnectsAndReconnects) {
    const int portTwo = FreePort();
    GameOptions one = Options(port_);
    one.env["PROSCENIUM_TEST_NAME"] = "one";
    GameOptions two = Options(portTwo);
    two.env["PROSCENIUM_TEST_NAME"] = "two";
    const fs::path hostFolder = Game(kAddressedHost);
    const StartedGame hostOne = Start(hostFolder, one);
    const StartedGame hostTwo = Start(hostFolder, two);
    ASSERT_TRUE(WaitForOutput(hostOne, "NetStartHost true\n")) << OutputSoFar(hostOne);
    ASSERT_TRUE(WaitForOutput(hostTwo, "NetStartHost true\n")) << OutputSoFar(hostTwo);
    GameOptions hub = Options(0);
    hub.env["PROSCENIUM_TEST_PORT_ONE"] = std::to_string(port_);
    hub.env["PROSCENIUM_TEST_PORT_TWO"] = std::to_string(portTwo);
    const StartedGame hubGame = Start(Game(kHub), hub);
    ASSERT_TRUE(WaitForOutput(hostOne, "NetDisconnect 127.0.0.1 0\n")) << OutputSoFar(hostOne);
    std::ofstream(hubGame.folder / "reconnect") << "";
    const GameRun hubRun = WaitForGame(hubGame);
    const GameRun oneRun = WaitForGame(hostOne);
    const GameRun twoRun = WaitForGame(hostTwo);

    EXPECT_EQ(hubRun.out, "connected 127.0.0.1 127.0.0.2 2\nafter NetDisconnect 0\nNetConnect 127.0.0.1\nAck one\n");
    EXPECT_EQ(oneRun.out,
              "NetStartHost true\nNetConnect 127.0.0.1 1\nAll 1\nOnlyOne 3\nNetDisconnect 127.0.0.1 0\n"
              "NetConnect 127.0.0.1 1\nAgain 5\nNetDisconnect 127.0.0.1 0\n");
    EXPECT_EQ(twoRun.out,
              "NetStartHost true\nNetConnect 127.0.0.1 1\nAll 1\nNotOne 2\nOnlyTwo 4\nNetDisconnect 127.0.0.1 0\n");
    for (const GameRun* run : {&hubRun, &oneRun, &twoRun}) {
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_EQ(run->err, "");
    }
}

// The test's peers against one host: a well-behaved one connected throughout, then peers sending
// what no encoder makes. Each of those loses its connection with the message-size error; the
// host keeps serving. Peers on one address share its text: a whisper reaches the first of them,
// an exclusion none.
const char* const kPeerHost = R"(
NetInit()
Report("NetListening", "NetError", "Drip", "First", "Second")
spam = 0
On("Spam", function(id, n) spam = spam + 1 end)
On("NetConnect", function(id, address) show("NetConnect", address, NetConnectionCount()) end)
On("NetDisconnect", function(id, address) show("NetDisconnect", address, NetConnectionCount()) end)
On("Ping", function(id, label)
  NetExcludeCue("127.0.0.1", "Excluded")
  NetWhisperCue("127.0.0.1", "Pong", label, NetConnectionCount(), spam)
end)
On("Quit", function(id) CloseGame() end)
On("Wide", function(id, ...) show("Wide", select("#", ...), (select(255, ...))) end)
-- Hosting again on a port whose closed connections wait out TIME_WAIT.
On("Rehost", function(id) NetEndHost(); show("rehost", NetStartHost(port)) end)
show("NetStartHost", NetStartHost(port))
)";

struct HostileCase {
    const char* label;
    Bytes bytes;
};

std::vector<HostileCase> HostileCases() {
    Bytes stringPastTheEnd = Encoded("Cut", {std::string("hello")});
    stringPastTheEnd[4 + 1 + 3 + 1 + 1] = 200;  // the string's length byte
    Bytes garbage(1 << 20, 0xFF);
    return {
        {"a zero length", {0, 0, 0, 0}},
        {"a length below the shortest message", {6, 0, 0, 0, 0, 0}},
        {"a length above the longest message", {0x46, 0x00, 0x01, 0x00}},  // 65606
        {"the largest length", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a name that runs past the end", {7, 0, 0, 0, 200, 0, 0}},
        {"a string that runs past the end", stringPastTheEnd},
        {"endless garbage", garbage},
    };
}

TEST_F(Net, HostilePeersLoseTheirConnectionAndTheHostServesOn) {
    const StartedGame host = Start(Game(kPeerHost), Options(port_));
    std::string expected = "NetListening\nNetStartHost true\n";
    ASSERT_TRUE(WaitForOutput(host, expected)) << OutputSoFar(host);
    const auto seen = [&](const std::string& lines) {
        expected += lines;
        return WaitForOutput(host, expected);
    };

    TestPeer first;
    TestPeer second;
    ASSERT_TRUE(first.Connect(port_));
    ASSERT_TRUE(seen("NetConnect 127.0.0.1 1\n"));
    ASSERT_TRUE(second.Connect(port_));
    ASSERT_TRUE(seen("NetConnect 127.0.0.1 2\n"));
    second.SendCue("Ping", {std::string("from the second")});
    EXPECT_EQ(first.ReadCue(), "Pong from the second 2 0");

    for (const HostileCase& hostile : HostileCases()) {
        TestPeer peer;
        ASSERT_TRUE(peer.Connect(port_)) << hostile.label;
        ASSERT_TRUE(seen("NetConnect 127.0.0.1 3\n")) << hostile.label;
        peer.Write(hostile.bytes);
        EXPECT_TRUE(seen("NetError 127.0.0.1 10040\n")) << hostile.label << "\n" << OutputSoFar(host);
        EXPECT_TRUE(peer.WaitClosed()) << hostile.label;
    }

    // Well-formed but awkward: a message a byte at a time, two in one write, the most values a cue
    // holds, many messages at once.
    TestPeer awkward;
    ASSERT_TRUE(awkward.Connect(port_));
    ASSERT_TRUE(seen("NetConnect 127.0.0.1 3\n"));
    for (const unsigned char byte : Encoded("Drip", {1.0, true, std::string("x")})) {
        awkward.Write({byte});
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(seen("Drip 1 true x\n"));
    Bytes pair = Encoded("First");
    const Bytes secondMessage = Encoded("Second", {2});
    pair.insert(pair.end(), secondMessage.begin(), secondMessage.end());
    awkward.Write(pair);
    EXPECT_TRUE(seen("First\nSecond 2\n"));
    ScriptArgs wide;
    for (int i = 1; i <= 255; ++i) wide.push_back(i);
    awkward.SendCue("Wide", wide);
    EXPECT_TRUE(seen("Wide 255 255\n"));
    Bytes spam;
    for (int i = 0; i < 20000; ++i) {
        const Bytes one = Encoded("Spam", {i});
        spam.insert(spam.end(), one.begin(), one.end());
    }
    const Bytes ping = Encoded("Ping", {std::string("after the spam")});
    spam.insert(spam.end(), ping.begin(), ping.end());
    awkward.Write(spam);
    EXPECT_EQ(first.ReadCue(), "Pong after the spam 3 20000");
    awkward.Close();
    EXPECT_TRUE(seen("NetDisconnect 127.0.0.1 2\n"));

    // A peer that resets its connection, and one that leaves half a message behind.
    const Bytes half = Encoded("Half", {std::string("never whole")});
    TestPeer resetting;
    ASSERT_TRUE(resetting.Connect(port_));
    ASSERT_TRUE(seen("NetConnect 127.0.0.1 3\n"));
    resetting.Write(Bytes(half.begin(), half.begin() + 9));
    resetting.Reset();
    EXPECT_TRUE(seen("NetDisconnect 127.0.0.1 2\n"));
    TestPeer leaving;
    ASSERT_TRUE(leaving.Connect(port_));
    ASSERT_TRUE(seen("NetConnect 127.0.0.1 3\n"));
    leaving.Write(Bytes(half.begin(), half.begin() + 3));
    leaving.Close();
    EXPECT_TRUE(seen("NetDisconnect 127.0.0.1 2\n"));

    first.SendCue("Ping", {std::string("last")});
    EXPECT_EQ(first.ReadCue(), "Pong last 2 20000");
    // The second peer shares the first one's address, so it heard neither pong nor exclusion.
    EXPECT_EQ(second.ReadCue(0.2), std::nullopt);
    first.SendCue("Rehost");
    EXPECT_TRUE(seen("NetListening\nrehost true\n"));
    first.SendCue("Quit");
    const GameRun run = WaitForGame(host);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
}

// A peer that never reads: the host's queue for it stops at its bound and the connection goes.
const char* const kFloodingHost = R"(
NetInit()
Report("NetListening")
On("NetConnect", function(id, address) show("NetConnect", address, NetConnectionCount()); flooding = true end)
On("NetError", function(id, ...) show("NetError", ...); show("count", NetConnectionCount()); CloseGame() end)
big = Texts(255, 255, "x")
Every("Flood", function()
  if not flooding then return end
  for i = 1, 16 do NetShoutCue("Big", unpack(big)) end
end)
NetStartHost(port)
)";

TEST_F(Net, APeerThatNeverReadsLosesItsConnectionAtTheQueueBound) {
    const StartedGame host = StartHosting(kFloodingHost);
    TestPeer sleeper;
    ASSERT_TRUE(sleeper.Connect(port_));
    const GameRun run = WaitForGame(host);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "NetListening\nNetConnect 127.0.0.1 1\nNetError 127.0.0.1 10055\ncount 0\n");
    EXPECT_EQ(run.err, "");
}

// More than the queue bound (330 messages of 65,105 bytes, over 20 MiB) from one handler to a peer
// that reads as it can: what the kernel takes goes out as each cue is sent, so the connection
// stays; the sends that would block and the partial ones resume, so every message arrives whole
// and in order.
const char* const kBurstingHost = R"(
NetInit()
Report("NetListening", "NetError")
local wide = Texts(254, 255, "y")
On("NetConnect", function(id, address)
  for i = 1, 330 do NetWhisperCue(address, "Big", i, unpack(wide)) end
  show("sent", NetConnectionCount())
end)
On("NetDisconnect", function(id, ...) show("NetDisconnect", ...); CloseGame() end)
NetStartHost(port)
)";

TEST_F(Net, ALargeBurstArrivesWholeAndInOrder) {
    const StartedGame host = StartHosting(kBurstingHost);
    TestPeer reader;
    ASSERT_TRUE(reader.Connect(port_));
    const std::string wide = " " + std::string(255, 'y');
    std::string tail;
    for (int i = 0; i < 254; ++i) tail += wide;
    for (int i = 1; i <= 330; ++i) {
        const std::optional<std::string> cue = reader.ReadCue();
        ASSERT_TRUE(cue == "Big " + std::to_string(i) + tail)
            << "message " << i << ": " << (cue ? cue->substr(0, 16) : "nothing") << "\n"
            << OutputSoFar(host);
    }
    reader.Close();
    const GameRun run = WaitForGame(host);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "NetListening\nsent 1\nNetDisconnect 127.0.0.1\n");
    EXPECT_EQ(run.err, "");
}

// A peer that resets while the host keeps sending to it: the sends fail quietly, with no signal,
// and the host sees the disconnect.
TEST_F(Net, APeerGoneWhileTheHostSendsIsADisconnect) {
    const std::string main = std::string(kFloodingHost) + R"(
On("NetDisconnect", function(id, ...) show("NetDisconnect", ...); CloseGame() end)
)";
    const StartedGame host = StartHosting(main);
    TestPeer leaving;
    ASSERT_TRUE(leaving.Connect(port_));
    EXPECT_NE(leaving.ReadCue(), std::nullopt);
    leaving.Reset();
    const GameRun run = WaitForGame(host);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "NetListening\nNetConnect 127.0.0.1 1\nNetDisconnect 127.0.0.1\n");
    EXPECT_EQ(run.err, "");
}

// Datagrams: sent to a name, to an address and to the empty name (this machine), shouted with the
// sender first (also to a listener of a scene that is not active), one too long for the buffer
// reported, short and malformed ones dropped, and nothing heard once the port stops listening. UDP
// ports are not shared.
const char* const kDatagrams = R"(
busyPort = tonumber(os.getenv("PROSCENIUM_TEST_BUSY_PORT"))
NetInit()
Report("UDPListening", "UDPListenFailed", "UDPReceiveError", "UDPInvalidHost", "Datagram", "ThisMachine",
       "AfterStop")
show("UDPStartListen", UDPStartListen(port), UDPStartListen(port))
show("busy", UDPStartListen(busyPort))
elsewhere = NewScene("Elsewhere")
function Probe_Init(id) end
function Probe_Update(id, dt) end
probe = NewSceneProcess("Probe", "", elsewhere)
function Probe_Datagram(id, ...) show("elsewhere", ...) end
ListenForCue(probe, "Datagram")
On("Named", function(id, ...) show("Named", ...); print("ready") end)
On("FromTest", function(id, ...)
  show("FromTest", ...)
  UDPStopListen(port)
  UDPStopListen(port + 1)
  UDPSendTo("127.0.0.1", port, "AfterStop")
  frames = 30
end)
Every("Counter", function()
  if not frames then return end
  frames = frames - 1
  if frames == 0 then print("done"); CloseGame() end
end)
UDPSendTo("127.0.0.1", port, "Datagram", 1.5, true, "text")
UDPSendTo("", port, "ThisMachine", 3)
UDPSendTo("localhost", port, "Named", 2)
)";

TEST_F(Net, DatagramsAreShoutedWithTheirSenderAndOverlongOnesReported) {
    const int busyPort = FreePort();
    // Held open to share, so the game's socket is what refuses to share it.
    const int busy = socket(AF_INET, SOCK_DGRAM, 0);
    const int share = 1;
    setsockopt(busy, SOL_SOCKET, SO_REUSEADDR, &share, sizeof share);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(busyPort));
    ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    GameOptions options = Options(port_);
    options.env["PROSCENIUM_TEST_BUSY_PORT"] = std::to_string(busyPort);
    const StartedGame game = Start(Game(kDatagrams), options);
    ASSERT_TRUE(WaitForOutput(game, "ready\n")) << OutputSoFar(game);
    ASSERT_TRUE(SendDatagram(port_, Bytes(1025, 0)));
    ASSERT_TRUE(WaitForOutput(game, "UDPReceiveError 10040\n")) << OutputSoFar(game);
    ASSERT_TRUE(SendDatagram(port_, {1, 2, 3}));
    ASSERT_TRUE(SendDatagram(port_, {0, 0, 0, 0, 200, 0, 0}));
    ASSERT_TRUE(SendDatagram(port_, Encoded("FromTest", {3})));
    const GameRun run = WaitForGame(game);
    close(busy);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "UDPListening\nUDPStartListen true true\nUDPListenFailed 10048\nbusy false\n"
              "Datagram 127.0.0.1 1.5 true text\nelsewhere 127.0.0.1 1.5 true text\nThisMachine 127.0.0.1 3\n"
              "Named 127.0.0.1 2\nready\n"
              "UDPReceiveError 10040\nFromTest 127.0.0.1 3\ndone\n");
    EXPECT_EQ(run.err, "");
}

// In a network of its own: nothing works before NetInit, bad ports and unknown names fail, a
// refused connection reports it, hosting twice hosts once, a broadcast comes back to its own
// port, an error of a socket that is no connection carries only its code, an instance connected
// to itself hears its shout on both ends, a disconnect raises nothing, and networking starts
// again after NetShutdown, on the port its last connection left in TIME_WAIT.
const char* const kPrivate = R"(
Report("NetListenFailed", "NetInvalidHost", "UDPListenFailed", "UDPInvalidHost", "NetDisconnect", "NetError")
-- Asked again from their own cue, hosting and listening are already done.
On("NetListening", function(id) show("NetListening", NetStartHost(7000)) end)
On("UDPListening", function(id) show("UDPListening", UDPStartListen(7000)) end)
show("before NetInit", NetStartHost(7000), UDPStartListen(7000), NetConnect("127.0.0.1", 7000))
show("NetInit", NetInit())
show("bad ports", NetStartHost(70000), UDPStartListen(-1))
show("unknown host", NetConnect("no-such-host.invalid", 7000))
UDPSendTo("no-such-host.invalid", 7000, "Lost")
show("refused", NetConnect("127.0.0.1", 7001))
On("NetConnectFailed", function(id, ...)
  show("NetConnectFailed", ...)
  show("host", NetStartHost(7000), NetStartHost(7000))
  NetShoutCue("Nobody")
  show("count", NetConnectionCount())
  show("UDPStartListen", UDPStartListen(7000))
  UDPBroadcast(7000, "Broadcast", 1, false, "b")
end)
On("Broadcast", function(id, ...)
  show("Broadcast", ...)
  -- An error for the listening socket, the second socket of the run: it is no connection, so
  -- "NetError" carries the code alone.
  TestPostMessage(0x405, 2, 8 + 10022 * 65536)
  NetConnect("localhost", 7000)
end)
connects = 0
On("NetConnect", function(id, address)
  connects = connects + 1
  if connects == 2 then show("NetConnect twice", address, NetConnectionCount()); wait = 10 end
end)
loops = 0
On("Loop", function(id, ...)
  show("Loop", ...)
  loops = loops + 1
  if loops < 2 then return end
  NetDisconnect()
  show("after NetDisconnect", NetConnectionCount())
  NetShutdown()
  show("again", NetInit(), NetStartHost(7000))
  wait = -10
end)
Every("Stepper", function()
  if not wait then return end
  if wait > 0 then wait = wait - 1; if wait == 0 then wait = nil; NetShoutCue("Loop", "x") end return end
  wait = wait + 1
  if wait == 0 then print("done"); CloseGame() end
end)
)";

TEST_F(Net, InAPrivateNetworkStatusCuesBroadcastsAndSelfConnection) {
    const std::optional<GameRun> ran = RunInPrivateNetwork(kPrivate);
    if (!ran) GTEST_SKIP() << "no private network namespace here: broadcast and name failures untested";
    const GameRun& run = *ran;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "NetListenFailed 10093\nUDPListenFailed 10093\nNetInvalidHost\nbefore NetInit false false false\n"
              "NetInit true\nNetListenFailed 10022\nUDPListenFailed 10022\nbad ports false false\n"
              "NetInvalidHost\nunknown host false\nUDPInvalidHost\nrefused true\nNetConnectFailed\n"
              "NetListening true\nhost true true\ncount 0\nUDPListening true\nUDPStartListen true\n"
              "Broadcast 127.0.0.1 1 false b\nNetError 10022\nNetConnect twice 127.0.0.1 2\nLoop x\nLoop x\n"
              "after NetDisconnect 0\nNetListening true\nagain true true\ndone\n");
    EXPECT_EQ(run.err, "");
}

// Every network function, started and connected to itself, called with arguments no game should
// pass, and socket messages for sockets that are no longer, or never were: the program lives.
const char* const kHostileNetwork = R"(
local nan = 0 / 0
local long = string.rep("n", 300)
local many = {}
for i = 1, 300 do many[i] = i end
local widest = Texts(255, 255, "w")
local sets = {
  {}, {nil}, {nan}, {1e308}, {-1e308}, {math.huge}, {2^31}, {-2^31 - 1}, {-1}, {0}, {65536}, {"x"}, {true},
  {"127.0.0.1"}, {"127.0.0.1", 7000}, {"127.0.0.1", nan}, {"", ""}, {"\0abc", "a\0b", "\0"},
  {"127.0.0.1", "Cue", long}, {"127.0.0.1", long, 1}, {"Cue", nan, math.huge, true, {}, print, nil, "x"},
  {7000, "Cue", unpack(many)}, {"127.0.0.1", 7000, "Cue", unpack(widest)}, {7000, "Cue", unpack(widest)},
  {"localhost", 7000, "Cue", 1, true, "s"}, {{}, function() end, coroutine.create(function() end)},
}
local names = {
  "NetConnectionCount", "NetShoutCue", "NetExcludeCue", "NetWhisperCue", "UDPSendTo", "UDPBroadcast",
  "UDPStartListen", "UDPStopListen", "NetConnect", "NetStartHost", "NetEndHost", "NetDisconnect", "NetInit",
  "NetShutdown",
}
failures = 0
function Attack()
  for _, name in ipairs(names) do
    for _, args in ipairs(sets) do
      local ok, message = pcall(_G[name], unpack(args, 1, table.maxn(args)))
      if not ok then failures = failures + 1; print("raised: " .. name .. ": " .. tostring(message)) end
    end
  end
  for socket = 0, 40 do
    for _, word in ipairs({1, 2, 8, 16, 32, 0x7FFF0020, 10053 * 65536 + 32, 10054 * 65536 + 1, 10040 * 65536 + 1,
                           10061 * 65536 + 16, -1, 2^40}) do
      TestPostMessage(0x405, socket, word)
    end
  end
end
NetInit()
NetStartHost(7000)
UDPStartListen(7000)
On("NetConnect", function(id) connects = (connects or 0) + 1; if connects == 2 then wait = 5 end end)
Every("Attacker", function()
  frame = (frame or 0) + 1
  if wait then wait = wait - 1; if wait == 0 then Attack(); ended = frame end end
  if ended and frame == ended + 20 then print("failures " .. failures); CloseGame() end
end)
NetConnect("127.0.0.1", 7000)
)";

TEST_F(Net, EveryNetworkFunctionSurvivesBadArgumentsInAPrivateNetwork) {
    const std::optional<GameRun> ran = RunInPrivateNetwork(kHostileNetwork);
    if (!ran) GTEST_SKIP() << "no private network namespace here: the started network functions are untested";
    const GameRun& run = *ran;
    EXPECT_EQ(run.exitCode, 0) << run.err.substr(0, 4000);
    EXPECT_EQ(run.out, "failures 0\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
