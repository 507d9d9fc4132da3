// The filter graph and its stream thread. The thread decodes a little ahead of the clock, hands each
// picture to the renderer when it falls due, writes the sound into the audio renderer and, once the
// file is over and the last picture has had its time, queues EC_COMPLETE and posts the notify message.
#include "platform/dshow/filter_graph.h"

#include <algorithm>
#include <filesystem>

#include "platform/fs/paths.h"
#include "platform/win32/messages.h"

namespace {

// Kept below the one second the sound buffer holds, because Write drops samples that lie further
// ahead than that.
constexpr double kDecodeLead = 0.3;  // seconds decoded ahead of the clock
// Once this many wait, decoding stops even if the lead is not reached: at 30 pictures a second, 8
// of them cover only about 0.27 s.
constexpr size_t kMaxPictures = 8;   // pictures waiting for their time
// Also bounds the time between two ClearAhead calls while the movie runs.
constexpr double kIdleWait = 0.01;   // longest sleep of the stream thread while running

}  // namespace

HRESULT SourceFilter::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // The out pointer is already null here, so a refused interface never leaves a stale pointer with
  // the caller.
  if (!(iid == IID_IUnknown || iid == IID_IBaseFilter)) return E_NOINTERFACE;
  *out = static_cast<IBaseFilter*>(this);
  AddRef();
  return S_OK;
}

ULONG SourceFilter::Release() {
  // The count is copied first, since the member is gone once the object deletes itself.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT FilterGraph::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  // Each interface is a separate base with its own address, so the cast must name the base that
  // was asked for. The volume interface is refused until ConnectAudio has succeeded. HasAudio
  // takes the lock itself, so this must not be called with the lock held.
  if (iid == IID_IUnknown || iid == IID_IGraphBuilder) {
    *out = static_cast<IGraphBuilder*>(this);
  } else if (iid == IID_IMediaControl) {
    *out = static_cast<IMediaControl*>(this);
  } else if (iid == IID_IMediaEventEx) {
    *out = static_cast<IMediaEventEx*>(this);
  } else if (iid == IID_IMediaSeeking) {
    *out = static_cast<IMediaSeeking*>(this);
  } else if (iid == IID_IBasicVideo) {
    *out = static_cast<IBasicVideo*>(this);
  } else if (iid == IID_IBasicAudio && HasAudio()) {
    *out = static_cast<IBasicAudio*>(this);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG FilterGraph::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

FilterGraph::~FilterGraph() {
  {
    // Set under the lock so that the stream thread cannot test the flag, miss the wake-up and then
    // sleep for good.
    std::lock_guard<std::mutex> guard(lock_);
    quit_ = true;
  }
  wake_.notify_all();
  // The thread uses the source and renderer through plain pointers, so it has to be finished
  // before the sound and the filters are let go.
  if (thread_.joinable()) thread_.join();
  audio_.reset();
  for (IBaseFilter* filter : filters_) filter->Release();
}

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, const char* name) {
  (void)name;
  if (filter == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  // A filter added twice is listed and referenced once, which matches the single Release in the
  // destructor.
  if (Holds(filter)) return S_OK;
  filter->AddRef();
  filters_.push_back(filter);
  return S_OK;
}

HRESULT FilterGraph::AddSourceFilter(const char* fileName, const char* filterName,
                                     IBaseFilter** filter) {
  if (fileName == nullptr || filter == nullptr) return E_POINTER;
  *filter = nullptr;
  const std::string diskPath = platform::ToDiskPath(fileName);
  std::error_code failure;
  // The error-code overload reports a failure as false instead of throwing; a directory is refused
  // here too.
  if (!std::filesystem::is_regular_file(diskPath, failure)) return VFW_E_NOT_FOUND;
  std::string error;
  std::unique_ptr<MovieSource> source = MovieSource::OpenFile(diskPath, &error);
  if (!source) return VFW_E_INVALID_FILE_FORMAT;
  // Nothing is decoded until a stream of it is rendered.
  source->EnableVideo(false);
  source->EnableAudio(false);
  // Two references result: the creation one goes to the caller, and AddFilter takes another for
  // the graph.
  auto* created = new SourceFilter(std::move(source));
  const HRESULT hr = AddFilter(created, filterName);
  if (FAILED(hr)) {
    created->Release();
    return hr;
  }
  *filter = created;
  return S_OK;
}

bool FilterGraph::HasAudio() {
  std::lock_guard<std::mutex> guard(lock_);
  return audio_ != nullptr;
}

// The caller holds the lock; the mutex is not recursive, so locking here would hang.
bool FilterGraph::Holds(IBaseFilter* filter) const {
  return std::find(filters_.begin(), filters_.end(), filter) != filters_.end();
}

SourceFilter* FilterGraph::AsSource(IBaseFilter* filter) const {
  // Membership is tested first, so a pointer the graph does not hold is never looked into.
  return Holds(filter) ? dynamic_cast<SourceFilter*>(filter) : nullptr;
}

HRESULT FilterGraph::ConnectVideo(IBaseFilter* source, IBaseFilter* renderer) {
  std::lock_guard<std::mutex> guard(lock_);
  SourceFilter* input = AsSource(source);
  auto* output = Holds(renderer) ? dynamic_cast<VideoRenderer*>(renderer) : nullptr;
  if (input == nullptr || output == nullptr) return VFW_E_CANNOT_RENDER;
  // Picture and sound have to come from one source, because a single clock and a single DecodeNext
  // serve both. All refusals come before the first change.
  if (source_ != nullptr && source_ != input) return VFW_E_CANNOT_RENDER;
  MovieSource& movie = input->Source();
  if (!movie.HasVideo()) return VFW_E_NOT_FOUND;
  movie.EnableVideo(true);
  output->Connect(movie.Width(), movie.Height(), movie.AspectWidth(), movie.AspectHeight());
  source_ = input;
  renderer_ = output;
  return S_OK;
}

HRESULT FilterGraph::ConnectAudio(IBaseFilter* source) {
  std::lock_guard<std::mutex> guard(lock_);
  SourceFilter* input = AsSource(source);
  if (input == nullptr) return VFW_E_CANNOT_RENDER;
  if (source_ != nullptr && source_ != input) return VFW_E_CANNOT_RENDER;
  MovieSource& movie = input->Source();
  if (!movie.HasAudio()) return VFW_E_NOT_FOUND;
  // The output is made before the stream is enabled: if that fails, the sound is not decoded and
  // the pictures can still play.
  audio_ = MovieAudioOut::Create();
  if (!audio_) return VFW_E_CANNOT_RENDER;
  audio_->SetVolume(volume_);
  movie.EnableAudio(true);
  source_ = input;
  return S_OK;
}

double FilterGraph::MediaTime() const {
  // Call with the lock held. After a pause at 2.5 s and a new Run, 0.4 s of real time gives 2.9 s;
  // while paused or stopped the value stands still.
  if (state_ != State::kRunning) return startMedia_;
  return startMedia_ + std::chrono::duration<double>(Clock::now() - runStart_).count();
}

HRESULT FilterGraph::Run() {
  std::unique_lock<std::mutex> lock(lock_);
  if (source_ == nullptr) return VFW_E_NOT_CONNECTED;
  // A second Run must not set runStart_ again, or the clock would jump back to startMedia_.
  if (state_ == State::kRunning) return S_OK;
  runStart_ = Clock::now();
  if (audio_) audio_->Start(startMedia_, freshAudio_);
  freshAudio_ = false;
  state_ = State::kRunning;
  // One thread serves the graph's whole life, sleeping through pauses and stops. A new one blocks
  // on the lock until it is released below.
  if (!thread_.joinable()) thread_ = std::thread(&FilterGraph::StreamThread, this);
  lock.unlock();
  wake_.notify_all();
  return S_OK;
}

HRESULT FilterGraph::Pause() {
  std::lock_guard<std::mutex> guard(lock_);
  if (source_ == nullptr) return VFW_E_NOT_CONNECTED;
  // Read before the state changes, since MediaTime adds the elapsed time only while running.
  startMedia_ = MediaTime();
  if (audio_) audio_->Stop();
  state_ = State::kPaused;
  return S_OK;
}

HRESULT FilterGraph::Stop() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Set before Restart, which would otherwise start the sound again. The inner scope ends first
    // because Restart takes both locks itself.
    state_ = State::kStopped;
    if (audio_) audio_->Stop();
  }
  Restart();
  return S_OK;
}

// Back to the start of the file: the queues, the end flags and the clock with it.
void FilterGraph::Restart() {
  // This lock comes before lock_, and DecodeOne lets go of lock_ before asking for it, so the two
  // cannot deadlock. A packet being decoded is finished before the rewind.
  std::lock_guard<std::mutex> decoding(sourceLock_);
  std::lock_guard<std::mutex> guard(lock_);
  if (source_ != nullptr) source_->Source().Rewind();
  // DecodeOne may hold a finished packet and be waiting for lock_; the changed number tells it to
  // drop that packet.
  ++generation_;
  pictures_.clear();
  sound_.clear();
  ended_ = false;
  completed_ = false;
  decodedUntil_ = 0.0;
  mediaEnd_ = 0.0;
  startMedia_ = 0.0;
  runStart_ = Clock::now();
  freshAudio_ = true;
  // A seek during playback goes on from zero at once; otherwise freshAudio_ stays set for the next
  // Run.
  if (state_ == State::kRunning && audio_) {
    audio_->Start(0.0, true);
    freshAudio_ = false;
  }
}

HRESULT FilterGraph::SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                  DWORD stopFlags) {
  (void)stop;
  if (stopFlags != AM_SEEKING_NoPositioning) return E_NOTIMPL;
  if (current == nullptr || currentFlags == AM_SEEKING_NoPositioning) return S_OK;
  if (currentFlags != AM_SEEKING_AbsolutePositioning || *current != 0) return E_NOTIMPL;
  Restart();
  // After the end of the movie the thread sleeps without a time limit, so a replay needs this
  // wake-up.
  wake_.notify_all();
  return S_OK;
}

HRESULT FilterGraph::SetNotifyWindow(OAHWND window, LONG message, LONG_PTR instance) {
  std::lock_guard<std::mutex> guard(lock_);
  notifyWindow_ = reinterpret_cast<HWND>(window);
  notifyMessage_ = static_cast<UINT>(message);
  notifyInstance_ = instance;
  return S_OK;
}

HRESULT FilterGraph::GetEvent(LONG* code, LONG_PTR* param1, LONG_PTR* param2, LONG timeout) {
  if (code == nullptr || param1 == nullptr || param2 == nullptr) return E_POINTER;
  std::unique_lock<std::mutex> lock(lock_);
  const auto ready = [this] { return !eventQueue_.empty(); };
  // A negative time-out waits without limit; zero only looks at the queue.
  if (timeout < 0) {
    events_.wait(lock, ready);
  } else if (!events_.wait_for(lock, std::chrono::milliseconds(timeout), ready)) {
    return E_ABORT;
  }
  *code = eventQueue_.front();
  eventQueue_.pop_front();
  *param1 = 0;
  *param2 = 0;
  return S_OK;
}

HRESULT FilterGraph::FreeEventParams(LONG code, LONG_PTR param1, LONG_PTR param2) {
  (void)code, (void)param1, (void)param2;
  // GetEvent hands out zero for both parameters, so there is nothing to free.
  return S_OK;
}

HRESULT FilterGraph::GetVideoSize(LONG* width, LONG* height) {
  if (width == nullptr || height == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  if (renderer_ == nullptr) return VFW_E_NOT_CONNECTED;
  return renderer_->GetNativeVideoSize(width, height, nullptr, nullptr);
}

HRESULT FilterGraph::put_Volume(LONG volume) {
  // The range is checked first, so a bad value gives E_INVALIDARG even without sound.
  if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return E_INVALIDARG;
  std::lock_guard<std::mutex> guard(lock_);
  if (!audio_) return VFW_E_NOT_CONNECTED;
  volume_ = volume;
  return audio_->SetVolume(volume);
}

HRESULT FilterGraph::get_Volume(LONG* volume) {
  if (volume == nullptr) return E_POINTER;
  std::lock_guard<std::mutex> guard(lock_);
  if (!audio_) return VFW_E_NOT_CONNECTED;
  *volume = volume_;
  return S_OK;
}

// Called with the lock held; the post happens outside it, as the window may answer at once.
void FilterGraph::QueueEvent(std::unique_lock<std::mutex>& lock, LONG code) {
  eventQueue_.push_back(code);
  events_.notify_all();
  // Copied while locked, as SetNotifyWindow may change them during the post. Without a window the
  // event still waits for GetEvent.
  const HWND window = notifyWindow_;
  const UINT message = notifyMessage_;
  const LONG_PTR instance = notifyInstance_;
  if (window == nullptr) return;
  lock.unlock();
  PostMessageA(window, message, 0, instance);
  // The callers go on to use shared state and expect the lock back.
  lock.lock();
}

void FilterGraph::StreamThread() {
  std::unique_lock<std::mutex> lock(lock_);
  while (!quit_) {
    // Run and SetPositions wake this untimed sleep. Pause and Stop send no signal; a running
    // thread notices them after its short timed sleep.
    if (state_ != State::kRunning || completed_) {
      wake_.wait(lock);
      continue;
    }
    if (StreamStep(lock)) continue;
    double wait = kIdleWait;
    if (!pictures_.empty()) wait = std::min(wait, pictures_.front().time - MediaTime());
    // A picture due in 4 ms gives a 4 ms sleep, one due in 25 ms gives 10 ms, and one already due
    // still gives 1 ms.
    wake_.wait_for(lock, std::chrono::duration<double>(std::max(wait, 0.001)));
  }
}

// One round of the stream thread; true when it should go again without sleeping.
bool FilterGraph::StreamStep(std::unique_lock<std::mutex>& lock) {
  const double now = MediaTime();
  bool due = false;
  VideoFrame latest;
  // Only the newest due picture is shown. With pictures at 0.92, 0.96 and 1.04 and the clock at
  // 1.00, 0.92 is skipped, 0.96 is shown and 1.04 stays queued.
  while (!pictures_.empty() && pictures_.front().time <= now) {
    latest = std::move(pictures_.front());
    pictures_.pop_front();
    due = true;
  }
  if (due && renderer_ != nullptr) renderer_->ShowFrame(std::move(latest.image));
  if (audio_) {
    // Old slots are silenced first, then the new sound is laid over the silence.
    audio_->ClearAhead(now);
    for (const AudioChunk& chunk : sound_) audio_->Write(chunk, now);
  }
  sound_.clear();

  // Sound may run ahead of the pictures in the file: with the clock at 5.0 and sound decoded to
  // 5.4 the lead is met, yet decoding goes on if no picture waits.
  const bool wantPicture = renderer_ != nullptr && pictures_.empty();
  if (!ended_ && pictures_.size() < kMaxPictures &&
      (decodedUntil_ < now + kDecodeLead || wantPicture)) {
    DecodeOne(lock);
    return true;
  }
  // The last picture keeps its full time: at 9.96 s with a duration of 0.04 s, completion comes at
  // 10.00 s even if the sound ended earlier.
  if (ended_ && pictures_.empty() && now >= mediaEnd_) {
    // Set before QueueEvent, which releases the lock while posting: a restart in that gap clears
    // the flag, and setting it afterwards would stop the replay.
    completed_ = true;
    QueueEvent(lock, EC_COMPLETE);
    return true;
  }
  return false;
}

// Decodes one packet outside the graph's lock, so that the main thread's calls never wait for a codec.
void FilterGraph::DecodeOne(std::unique_lock<std::mutex>& lock) {
  const uint64_t generation = generation_;
  MovieSource& movie = source_->Source();
  const double frameDuration = movie.FrameDuration();
  // Filled without lock_, so the shared queues are touched only after it is taken again.
  std::deque<VideoFrame> pictures;
  std::deque<AudioChunk> sound;
  lock.unlock();
  bool more = true;
  {
    std::lock_guard<std::mutex> decoding(sourceLock_);
    more = movie.DecodeNext(&pictures, &sound);
  }
  lock.lock();
  // The end-of-file result is dropped too, so a rewind during the last packet does not end the new
  // run.
  if (generation != generation_) return;
  for (VideoFrame& picture : pictures) {
    decodedUntil_ = std::max(decodedUntil_, picture.time);
    mediaEnd_ = std::max(mediaEnd_, picture.time + frameDuration);
    pictures_.push_back(std::move(picture));
  }
  for (AudioChunk& chunk : sound) {
    // Samples are interleaved in pairs, so half the count is the number of frames: at a rate of
    // 44100, 8820 values last 0.1 s.
    const double end =
        chunk.time + static_cast<double>(chunk.samples.size() / 2) / kMovieSampleRate;
    decodedUntil_ = std::max(decodedUntil_, end);
    mediaEnd_ = std::max(mediaEnd_, end);
    sound_.push_back(std::move(chunk));
  }
  if (!more) ended_ = true;
}

CaptureGraphBuilder::~CaptureGraphBuilder() {
  if (graph_ != nullptr) graph_->Release();
}

HRESULT CaptureGraphBuilder::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (!(iid == IID_IUnknown || iid == IID_ICaptureGraphBuilder2)) return E_NOINTERFACE;
  *out = static_cast<ICaptureGraphBuilder2*>(this);
  AddRef();
  return S_OK;
}

ULONG CaptureGraphBuilder::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT CaptureGraphBuilder::SetFiltergraph(IGraphBuilder* graph) {
  // The connecting calls exist only on this class, not on the interface; null fails the cast as
  // well.
  auto* ours = dynamic_cast<FilterGraph*>(graph);
  if (ours == nullptr) return E_INVALIDARG;
  // Referenced before the old graph is released, so setting the same graph again cannot destroy
  // it.
  ours->AddRef();
  if (graph_ != nullptr) graph_->Release();
  graph_ = ours;
  return S_OK;
}

HRESULT CaptureGraphBuilder::RenderStream(const GUID* category, const GUID* type, IUnknown* source,
                                          IBaseFilter* compressor, IBaseFilter* renderer) {
  (void)category;
  if (graph_ == nullptr) return E_UNEXPECTED;
  if (type == nullptr || source == nullptr || compressor != nullptr) return E_INVALIDARG;
  IBaseFilter* sourceFilter = nullptr;
  // This takes a reference of its own, given back below whether or not the connection works.
  if (FAILED(source->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&sourceFilter))))
    return E_INVALIDARG;
  // Stays the answer for video without a renderer, audio with an explicit one, and other stream
  // types.
  HRESULT hr = VFW_E_CANNOT_RENDER;
  if (*type == MEDIATYPE_Video && renderer != nullptr)
    hr = graph_->ConnectVideo(sourceFilter, renderer);
  if (*type == MEDIATYPE_Audio && renderer == nullptr) hr = graph_->ConnectAudio(sourceFilter);
  sourceFilter->Release();
  return hr;
}
