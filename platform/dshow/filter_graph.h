// The filter graph: the movie's source and renderers, its clock and the stream thread that decodes
// ahead, shows each picture when it is due, feeds the sound and posts the completion event.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/dshow/audio_renderer.h"
#include "platform/dshow/dshow.h"
#include "platform/dshow/movie_source.h"
#include "platform/dshow/video_renderer.h"

// A file opened as the graph's source.
class SourceFilter final : public IBaseFilter {
 public:
  explicit SourceFilter(std::unique_ptr<MovieSource> source) : source_(std::move(source)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  MovieSource& Source() { return *source_; }

 private:
  std::atomic<ULONG> references_{1};
  std::unique_ptr<MovieSource> source_;
};

class FilterGraph final : public IGraphBuilder,
                          public IMediaControl,
                          public IMediaEventEx,
                          public IMediaSeeking,
                          public IBasicVideo,
                          public IBasicAudio {
 public:
  FilterGraph() = default;

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;

  HRESULT AddFilter(IBaseFilter* filter, const char* name) override;
  HRESULT AddSourceFilter(const char* fileName, const char* filterName,
                          IBaseFilter** filter) override;

  HRESULT Run() override;
  HRESULT Pause() override;
  HRESULT Stop() override;

  HRESULT SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) override;
  HRESULT GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout) override;
  HRESULT FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) override;

  HRESULT SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                       DWORD stopFlags) override;

  HRESULT GetVideoSize(LONG* width, LONG* height) override;

  HRESULT put_Volume(LONG volume) override;
  HRESULT get_Volume(LONG* volume) override;

  // For the capture graph builder: both filters must be in this graph.
  HRESULT ConnectVideo(IBaseFilter* source, IBaseFilter* renderer);
  HRESULT ConnectAudio(IBaseFilter* source);

 private:
  enum class State { kStopped, kPaused, kRunning };
  using Clock = std::chrono::steady_clock;

  ~FilterGraph();
  bool Holds(IBaseFilter* filter) const;
  // Whether the sound is connected to an audio renderer: only then does the graph offer its volume.
  bool HasAudio();
  SourceFilter* AsSource(IBaseFilter* filter) const;
  double MediaTime() const;
  void Restart();
  void StreamThread();
  bool StreamStep(std::unique_lock<std::mutex>& lock);
  void DecodeOne(std::unique_lock<std::mutex>& lock);
  void QueueEvent(std::unique_lock<std::mutex>& lock, LONG code);

  std::atomic<ULONG> references_{1};
  mutable std::mutex lock_;
  std::condition_variable wake_;    // the stream thread: state changed
  std::condition_variable events_;  // GetEvent: an event was queued
  std::mutex sourceLock_;           // decoding and seeking never overlap
  std::vector<IBaseFilter*> filters_;
  SourceFilter* source_ = nullptr;     // held through filters_
  VideoRenderer* renderer_ = nullptr;  // held through filters_
  std::unique_ptr<MovieAudioOut> audio_;
  LONG volume_ = 0;

  State state_ = State::kStopped;
  double startMedia_ = 0.0;  // media time at runStart_ (or where a pause holds it)
  Clock::time_point runStart_;
  std::thread thread_;
  bool quit_ = false;
  uint64_t generation_ = 0;  // bumped by every seek, so a packet decoded across it is dropped
  bool ended_ = false;
  bool completed_ = false;
  bool freshAudio_ = true;
  double decodedUntil_ = 0.0;
  double mediaEnd_ = 0.0;
  std::deque<VideoFrame> pictures_;
  std::deque<AudioChunk> sound_;

  std::deque<LONG> eventQueue_;
  HWND notifyWindow_ = nullptr;
  UINT notifyMessage_ = 0;
  LONG_PTR notifyInstance_ = 0;
};

// The stream-connecting builder: renders a source's video or audio stream into a renderer.
class CaptureGraphBuilder final : public ICaptureGraphBuilder2 {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT SetFiltergraph(IGraphBuilder* graph) override;
  HRESULT RenderStream(const GUID* category, const GUID* type, IUnknown* source,
                       IBaseFilter* compressor, IBaseFilter* renderer) override;

 private:
  ~CaptureGraphBuilder();
  std::atomic<ULONG> references_{1};
  FilterGraph* graph_ = nullptr;  // held
};
