// The socket library: the ring's growth, wrapping and holds, and sockets on 127.0.0.1 through the
// completion port: listen, connect, send, receive in chunks, disconnect, shutdown.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

#include "online/queue_buf.h"
#include "online/socket_library.h"
#include "online/wsocket.h"

namespace {

// The values wrap after 255, so a long run repeats every 256 bytes. A shift by a multiple of 256
// would go unnoticed.
std::vector<uint8_t> Counting(int32_t count, uint8_t first = 0) {
  std::vector<uint8_t> bytes(static_cast<size_t>(count));
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// 2000 bytes fit in 2048, but 100 more make 2100, so the ring doubles to 4096. The bytes already
// held must come out ahead of the new ones.
TEST(QueueBuf, GrowsByDoublingAndKeepsItsBytesInOrder) {
  CQueueBuf ring(2048);
  const std::vector<uint8_t> first = Counting(2000), more = Counting(100, 7);
  ASSERT_EQ(ring.Write(first.data(), 2000), 2000);
  ASSERT_EQ(ring.Write(more.data(), 100), 100);
  EXPECT_EQ(ring.capacity(), 4096);
  std::vector<uint8_t> back(2100);
  ASSERT_EQ(ring.Read(back.data(), 2100), 2100);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), back.begin()));
  EXPECT_TRUE(std::equal(more.begin(), more.end(), back.begin() + 2000));
  EXPECT_EQ(ring.Read(back.data(), 1), 0) << "empty";

  CQueueBuf unsized;  // a capacity of 0 grows to what is written
  EXPECT_EQ(unsized.Write(first.data(), 10), 10);
  EXPECT_EQ(unsized.GetSize(), 10);
}

TEST(QueueBuf, AWriteAcrossTheEndReadsBackInOrderAndHoldsShowTwoAreas) {
  CQueueBuf ring(16);
  const std::vector<uint8_t> filler = Counting(12), wrapped = Counting(10, 100);
  ASSERT_EQ(ring.Write(filler.data(), 12), 12);
  // A null target drops the bytes and only moves the read position. Both positions now stand at
  // 12, so the next 10 bytes take 12 to 15 and then 0 to 5 without growing the ring.
  ASSERT_EQ(ring.Read(nullptr, 12), 12);
  ASSERT_EQ(ring.Write(wrapped.data(), 10), 10) << "4 bytes at the end, 6 at the start";
  EXPECT_EQ(ring.capacity(), 16);

  uint8_t *first = nullptr, *second = nullptr;
  int32_t firstSize = 0, secondSize = 0;
  ring.LockData(&first, &firstSize, &second, &secondSize);
  EXPECT_EQ(std::vector<uint8_t>(first, first + firstSize), Counting(4, 100));
  EXPECT_EQ(std::vector<uint8_t>(second, second + secondSize), Counting(6, 104));
  // The holding thread gets -1 at once instead of waiting, as waiting for its own hold would never
  // end. Reading an empty ring gives 0, so the two results stay distinct.
  EXPECT_EQ(ring.Write(filler.data(), 1), -1) << "held";
  EXPECT_EQ(ring.Read(nullptr, 1), -1) << "held";
  ring.Unlock();

  // The write position is 6 and the read position 12, so the 16 - 10 = 6 free bytes lie in one
  // piece and the second area is empty.
  ring.LockSpace(&first, &firstSize, &second, &secondSize);
  EXPECT_EQ(firstSize, 6) << "from the write position up to the read position";
  EXPECT_EQ(secondSize, 0);
  ring.Unlock();

  std::vector<uint8_t> back(10);
  ASSERT_EQ(ring.Read(back.data(), 10), 10);
  EXPECT_EQ(back, wrapped);
}

TEST(QueueBuf, AHoldIsEndedFromAnotherThreadAndThenTheRingMovesOn) {
  CQueueBuf ring(8);
  ring.Resize(8, true);
  uint8_t *first = nullptr, *second = nullptr;
  int32_t firstSize = 0, secondSize = 0;
  ring.LockSpace(&first, &firstSize, &second, &secondSize);
  ASSERT_EQ(firstSize, 8);
  std::memset(first, 0x5A, 3);  // as a receive would place its bytes

  // Write gives -1 when refused and a count otherwise, so -2 can only mean that the call has not
  // returned.
  std::atomic<int32_t> written = -2;
  std::thread writer([&] { written = ring.Write(nullptr, 0); });
  // If the writer is slow to start, the check below passes without proving anything; it can't fail
  // because of the delay.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(written, -2) << "another thread waits for the hold to end";
  // The hold is ended by a thread that didn't take it, as happens when a receive completes
  // elsewhere. The write of 3 with a null source then counts the bytes already placed in the held
  // space. The waiting write has length 0, so it changes nothing whichever of the two runs first.
  std::thread([&] {
    ring.Unlock();
    ring.Write(nullptr, 3);  // only the positions move
  }).join();
  writer.join();
  EXPECT_EQ(ring.GetSize(), 3);
  uint8_t back[3] = {};
  EXPECT_EQ(ring.Read(back, 3), 3);
  EXPECT_EQ(back[2], 0x5A);
}

// Shutdown must be harmless without a startup. Create then leaves the handle at 0, not at
// INVALID_SOCKET.
TEST(SocketLibrary, ShutdownWithoutAStartFindsNothing) {
  SocketShutdown();
  EXPECT_EQ(socket_library::RegisteredCount(), 0u);
  EXPECT_EQ(socket_library::Port(), nullptr);
  CWSocket unstarted(SOCK_STREAM);
  unstarted.Create();
  EXPECT_EQ(unstarted.GetHandle(), SOCKET{0}) << "no completion port, no socket";
}

// Accepts and receives complete in the background, so tests poll every 2 ms. After about 10
// seconds the result is false, which fails the test instead of hanging it.
bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The callbacks are plain functions and can't capture the fixture, so they report through these
// globals. They are atomic because a callback may run on another thread than the test, and SetUp
// resets them for each test.
std::atomic<CWSocket*> accepted{nullptr};
std::atomic<int> conditions{0};

int TakeAccepted(int32_t event, CWSocket* socket, int32_t) {
  if (event == 1) accepted = socket;
  return 1;
}

// Refuses the first caller only.
int RefuseFirstCaller(WSABUF* callerId, WSABUF*, void*, void*, WSABUF*, WSABUF*, UINT*, ULONG_PTR) {
  EXPECT_EQ(callerId->len, sizeof(sockaddr_in));
  // The increment yields the old value: the first call sees 0 and rejects, later ones accept. The
  // counter also tells the test how many callers were judged.
  return conditions++ == 0 ? CF_REJECT : CF_ACCEPT;
}

// The listener is opened on port 0, which lets the system pick a free port, so the number has to
// be read back from the socket.
uint16_t PortOf(const CWSocket& socket) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  getsockname(static_cast<int>(socket.GetHandle()), reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// Startup must come before Create, since without a completion port no socket is made. Shutdown
// destroys the accepted sockets, so the pointer in "accepted" must not be used after TearDown.
class LoopbackSockets : public testing::Test {
 protected:
  void SetUp() override {
    accepted = nullptr;
    conditions = 0;
    ASSERT_TRUE(SocketStartup(htonl(INADDR_LOOPBACK), 2));
    listener_.Create();
    ASSERT_TRUE(listener_.Listen(0, TakeAccepted, 0, RefuseFirstCaller, 0));
  }
  void TearDown() override {
    SocketShutdown();
    EXPECT_EQ(socket_library::RegisteredCount(), 0u) << "the accepted sockets are destroyed";
  }

  std::unique_ptr<CWSocket> Connected() {
    auto client = std::make_unique<CWSocket>(SOCK_STREAM);
    client->Create();
    // Connect gives 0 even for the caller that the listener then rejects, so a test can't tell
    // from this result whether it was accepted.
    EXPECT_EQ(client->Connect(htonl(INADDR_LOOPBACK), PortOf(listener_), nullptr, nullptr), 0);
    return client;
  }

  CWSocket listener_{SOCK_STREAM};
};

TEST_F(LoopbackSockets, ARefusedCallerLeavesTheListenerWaitingForTheNext) {
  const auto refused = Connected();
  const auto client = Connected();
  ASSERT_TRUE(WaitFor([] { return accepted != nullptr; }));
  EXPECT_EQ(conditions, 2);
  EXPECT_TRUE(accepted.load()->IsConnected());
  EXPECT_EQ(accepted.load()->GetPeerAddress(), htonl(INADDR_LOOPBACK));
  // Only the accepted socket is counted; the listener and the two clients are not.
  EXPECT_EQ(socket_library::RegisteredCount(), 1u);
}

TEST_F(LoopbackSockets, SentBytesArriveAsAChunkThatIsReadInParts) {
  Connected().reset();  // the refused one
  const auto client = Connected();
  ASSERT_TRUE(WaitFor([] { return accepted != nullptr; }));
  CWSocket& server = *accepted.load();
  // Each posted receive brings in one chunk, so it has to be posted again before more bytes can
  // arrive.
  ASSERT_EQ(server.PostReceive(2048), 0);
  EXPECT_EQ(server.PostReceive(2048), -1) << "one receive at a time";

  const std::vector<uint8_t> sent = Counting(100, 1);
  EXPECT_EQ(client->Send(sent.data(), 100, 5000), 100);
  ASSERT_TRUE(WaitFor([&] { return server.GetPendingSize(true) == 100; }));

  std::vector<uint8_t> back(100);
  // Reading 40 of the 100 bytes leaves 60 in the chunk. The next call asks for 100 and gets those
  // 60.
  EXPECT_EQ(server.ReadReceived(back.data(), 40), 40);
  EXPECT_EQ(server.GetPendingSize(false), 60) << "the chunk shrinks";
  EXPECT_EQ(server.ReadReceived(back.data() + 40, 100), 60) << "at most the oldest chunk";
  EXPECT_EQ(server.GetPendingSize(true), 0) << "the chunk read whole is gone";
  EXPECT_EQ(back, sent);

  // An unwaited send, then the client's disconnect: the server's next receive ends with 0 bytes.
  EXPECT_GE(client->SendAsync(sent.data(), 10, 7), 0);
  // The chunk of 10 bytes is never read, and the later receive can still be posted: unread data
  // doesn't block it, only a receive under way does.
  ASSERT_EQ(server.PostReceive(2048), 0);
  ASSERT_TRUE(WaitFor([&] { return server.GetPendingSize(true) == 10; }));
  client->Disconnect(nullptr);
  ASSERT_EQ(server.PostReceive(2048), 0);
  EXPECT_TRUE(WaitFor([&] { return !server.IsConnected(); }));
}

TEST_F(LoopbackSockets, ReceiveWaitTimesOutThenTakesWhatArrived) {
  // Uses up the one refusal, so that the next client is accepted.
  Connected().reset();
  const auto client = Connected();
  ASSERT_TRUE(WaitFor([] { return accepted != nullptr; }));
  char buffer[16] = {};
  // A wait of 0 returns at once. Running out of time gives 0, while a socket that can't receive,
  // such as the listener below, gives -1.
  EXPECT_EQ(client->ReceiveWait(buffer, sizeof(buffer), 0), 0);
  EXPECT_EQ(client->ReceiveWait(buffer, sizeof(buffer), 20), 0) << "nothing came";
  const char word[] = "ping";
  EXPECT_EQ(accepted.load()->Send(word, 4, 5000), 4);
  EXPECT_EQ(client->ReceiveWait(buffer, sizeof(buffer), 5000), 4);
  // Only four bytes are sent, without a terminator; the zeroed buffer supplies it.
  EXPECT_STREQ(buffer, "ping");
  EXPECT_EQ(listener_.ReceiveWait(buffer, sizeof(buffer), 10), -1) << "a listener receives nothing";
}

}  // namespace
