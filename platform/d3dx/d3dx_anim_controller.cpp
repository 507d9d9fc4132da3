// The animation controller: tracks playing sets, events keyed in global time, the weighted blend of
// the tracks into the registered outputs, and the callback keys each track passes.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/d3dx/d3dx_anim.h"

namespace {

// A named target of the blend. The pointers belong to the caller and are written during
// AdvanceTime, so they must stay valid until the name is registered again; a null one is skipped.
struct Output {
  std::string name;
  D3DXMATRIX* matrix;
  D3DXVECTOR3* scale;
  D3DXQUATERNION* rotation;
  D3DXVECTOR3* translation;
};

// One playing slot. The position in desc runs on past the period: WriteOutputs maps it into the
// period only to sample, and PassedKeys needs the unmapped value to find keys in later cycles. A
// new track is disabled, so its set does not play until Enable is set.
struct Track {
  ID3DXAnimationSet* set = nullptr;  // one reference held
  D3DXTRACK_DESC desc{D3DXPRIORITY_HIGH, 1.0f, 1.0f, 0.0, FALSE};
};

enum class EventKind { kSpeed, kWeight, kPosition, kEnable };

// A keyed change that waits in events_ until time_ reaches start. The value is a double so that
// one field carries a speed, a weight, a position or the 0 or 1 of an enable.
struct Event {
  D3DXEVENTHANDLE handle;
  uint32_t track;
  EventKind kind;
  double start;
  double duration;
  D3DXTRANSITION_TYPE transition;
  double value;
  bool running = false;  // a transition that has begun, with its value at the start
  // Taken from the track when the transition first runs, not when it is keyed, so changes made in
  // between become the starting point.
  double from = 0;
};

// Callback keys a track passes moving from p0 to p1 (forward), each at most once: [p0, p1).
template <class Fire>
void PassedKeys(ID3DXAnimationSet* set, double p0, double p1, Fire fire) {
  // Negated so that a NaN position ends here too; a track that stands still or runs backwards
  // passes no key.
  if (!(p1 > p0)) return;
  // Bounded however far a track jumps: no step fires more than this many keys.
  constexpr int kMostKeysPerStep = 4096;
  // The first search includes p0 and the later ones exclude the key just found, or the loop would
  // find it again. A key exactly at p1 is left for the next step: moving 0 to 1 and then 1 to 2
  // fires a key at 1 in the second step.
  double at = p0;
  uint32_t flags = 0;
  for (int n = 0; n < kMostKeysPerStep; ++n) {
    double position = 0;
    void* data = nullptr;
    if (set->GetCallback(at, flags, &position, &data) != D3D_OK || position >= p1) return;
    fire(data);
    at = position;
    flags = D3DXCALLBACK_SEARCH_EXCLUDING_INITIAL_POSITION;
  }
}

// Holds one reference for each entry of sets_ and one more for each track that has a set. tracks_
// gets its size in the constructor and keeps it, so a track number checked when an event is keyed
// stays valid.
class CD3DXAnimationController final : public ID3DXAnimationController {
 public:
  CD3DXAnimationController(uint32_t outputs, uint32_t sets, uint32_t tracks, uint32_t events)
      : maxOutputs_(outputs), maxSets_(sets), maxEvents_(events), tracks_(tracks) {}
  ~CD3DXAnimationController() override {
    for (Track& t : tracks_)
      if (t.set) t.set->Release();
    for (ID3DXAnimationSet* s : sets_) s->Release();
  }

  uint32_t GetMaxNumAnimationOutputs() override { return maxOutputs_; }
  uint32_t GetMaxNumAnimationSets() override { return maxSets_; }
  uint32_t GetMaxNumTracks() override { return static_cast<uint32_t>(tracks_.size()); }
  uint32_t GetMaxNumEvents() override { return maxEvents_; }

  HRESULT RegisterAnimationOutput(const char* name, D3DXMATRIX* matrix, D3DXVECTOR3* scale,
                                  D3DXQUATERNION* rotation, D3DXVECTOR3* translation) override {
    if (!name) return D3DERR_INVALIDCALL;
    // Looks for the name before checking the limit, so a known output can be replaced even when
    // the table is full.
    for (Output& o : outputs_)
      if (o.name == name) {
        o = {name, matrix, scale, rotation, translation};
        return D3D_OK;
      }
    if (outputs_.size() >= maxOutputs_) return D3DERR_INVALIDCALL;
    outputs_.push_back({name, matrix, scale, rotation, translation});
    return D3D_OK;
  }

  HRESULT RegisterAnimationSet(ID3DXAnimationSet* set) override {
    if (!set || sets_.size() >= maxSets_) return D3DERR_INVALIDCALL;
    if (std::find(sets_.begin(), sets_.end(), set) != sets_.end()) return D3DERR_INVALIDCALL;
    set->AddRef();
    sets_.push_back(set);
    return D3D_OK;
  }
  HRESULT UnregisterAnimationSet(ID3DXAnimationSet* set) override {
    const auto it = std::find(sets_.begin(), sets_.end(), set);
    if (it == sets_.end()) return D3DERR_INVALIDCALL;
    // sets_ still holds its reference during this loop, so releasing the tracks' references cannot
    // destroy the set while it is in use here.
    for (Track& t : tracks_)
      if (t.set == set) {
        t.set->Release();
        t.set = nullptr;
      }
    sets_.erase(it);
    set->Release();
    return D3D_OK;
  }
  uint32_t GetNumAnimationSets() override { return static_cast<uint32_t>(sets_.size()); }
  HRESULT GetAnimationSet(uint32_t index, ID3DXAnimationSet** set) override {
    if (index >= sets_.size() || !set) return D3DERR_INVALIDCALL;
    sets_[index]->AddRef();
    *set = sets_[index];
    return D3D_OK;
  }
  HRESULT GetAnimationSetByName(const char* name, ID3DXAnimationSet** set) override {
    if (!name || !set) return D3DERR_INVALIDCALL;
    for (ID3DXAnimationSet* s : sets_)
      if (std::string(s->GetName()) == name) {
        s->AddRef();
        *set = s;
        return D3D_OK;
      }
    return D3DERR_NOTFOUND;
  }

  HRESULT AdvanceTime(double dt, ID3DXAnimationCallbackHandler* handler) override;
  HRESULT ResetTime() override {
    // Moving each start by the same amount keeps the progress of running transitions. With time_
    // at 5, an event keyed for 7 moves to 2, and one begun at 3 moves to -2, still 2 seconds in.
    for (Event& e : events_) e.start -= time_;
    time_ = 0;
    return D3D_OK;
  }
  double GetTime() override { return time_; }

  HRESULT SetTrackAnimationSet(uint32_t track, ID3DXAnimationSet* set) override {
    if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
    // AddRef comes before Release: if the track already plays this set and holds its last
    // reference, the other order would destroy it first. The set need not be registered, and null
    // empties the track.
    if (set) set->AddRef();
    if (tracks_[track].set) tracks_[track].set->Release();
    tracks_[track].set = set;
    return D3D_OK;
  }
  HRESULT GetTrackAnimationSet(uint32_t track, ID3DXAnimationSet** set) override {
    if (track >= tracks_.size() || !set) return D3DERR_INVALIDCALL;
    *set = tracks_[track].set;
    // A track without a set succeeds with null, so callers test the pointer as well as the result.
    if (*set) (*set)->AddRef();
    return D3D_OK;
  }
  HRESULT SetTrackPriority(uint32_t track, D3DXPRIORITY_TYPE priority) override {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Priority = priority; });
  }
  HRESULT SetTrackSpeed(uint32_t track, float speed) override {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Speed = speed; });
  }
  HRESULT SetTrackWeight(uint32_t track, float weight) override {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Weight = weight; });
  }
  HRESULT SetTrackPosition(uint32_t track, double position) override {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Position = position; });
  }
  HRESULT SetTrackEnable(uint32_t track, BOOL enable) override {
    return Change(track, [&](D3DXTRACK_DESC& d) { d.Enable = enable ? TRUE : FALSE; });
  }
  HRESULT SetTrackDesc(uint32_t track, const D3DXTRACK_DESC* desc) override {
    if (!desc) return D3DERR_INVALIDCALL;
    return Change(track, [&](D3DXTRACK_DESC& d) { d = *desc; });
  }
  HRESULT GetTrackDesc(uint32_t track, D3DXTRACK_DESC* desc) override {
    if (track >= tracks_.size() || !desc) return D3DERR_INVALIDCALL;
    *desc = tracks_[track].desc;
    return D3D_OK;
  }

  D3DXEVENTHANDLE KeyTrackSpeed(uint32_t track, float newSpeed, double startTime, double duration,
                                D3DXTRANSITION_TYPE transition) override {
    return Key(track, EventKind::kSpeed, startTime, duration, transition, newSpeed);
  }
  D3DXEVENTHANDLE KeyTrackWeight(uint32_t track, float newWeight, double startTime, double duration,
                                 D3DXTRANSITION_TYPE transition) override {
    return Key(track, EventKind::kWeight, startTime, duration, transition, newWeight);
  }
  D3DXEVENTHANDLE KeyTrackPosition(uint32_t track, double newPosition, double startTime) override {
    return Key(track, EventKind::kPosition, startTime, 0, D3DXTRANSITION_LINEAR, newPosition);
  }
  D3DXEVENTHANDLE KeyTrackEnable(uint32_t track, BOOL newEnable, double startTime) override {
    return Key(track, EventKind::kEnable, startTime, 0, D3DXTRANSITION_LINEAR, newEnable ? 1 : 0);
  }
  HRESULT UnkeyEvent(D3DXEVENTHANDLE event) override {
    const auto it = std::find_if(events_.begin(), events_.end(),
                                 [&](const Event& e) { return e.handle == event; });
    if (it == events_.end()) return D3DERR_INVALIDCALL;
    events_.erase(it);
    return D3D_OK;
  }
  HRESULT UnkeyAllTrackEvents(uint32_t track) override {
    if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
    events_.erase(std::remove_if(events_.begin(), events_.end(),
                                 [&](const Event& e) { return e.track == track; }),
                  events_.end());
    return D3D_OK;
  }
  HRESULT ValidateEvent(D3DXEVENTHANDLE event) override {
    const bool pending = std::any_of(events_.begin(), events_.end(),
                                     [&](const Event& e) { return e.handle == event; });
    return pending ? D3D_OK : D3DERR_INVALIDCALL;
  }

  HRESULT CloneAnimationController(uint32_t maxOutputs, uint32_t maxSets, uint32_t maxTracks,
                                   uint32_t maxEvents, ID3DXAnimationController** clone) override {
    if (!clone || maxSets < sets_.size()) return D3DERR_INVALIDCALL;
    // The clone takes references of its own through RegisterAnimationSet and SetTrackAnimationSet,
    // so either controller can be destroyed first.
    auto* copy = new CD3DXAnimationController(maxOutputs, maxSets, maxTracks, maxEvents);
    for (ID3DXAnimationSet* s : sets_) copy->RegisterAnimationSet(s);
    for (uint32_t t = 0; t < maxTracks && t < tracks_.size(); ++t) {
      copy->SetTrackAnimationSet(t, tracks_[t].set);
      copy->tracks_[t].desc = tracks_[t].desc;
    }
    copy->time_ = time_;
    *clone = copy;
    return D3D_OK;
  }

 private:
  template <class F>
  HRESULT Change(uint32_t track, F f) {
    if (track >= tracks_.size()) return D3DERR_INVALIDCALL;
    f(tracks_[track].desc);
    return D3D_OK;
  }

  D3DXEVENTHANDLE Key(uint32_t track, EventKind kind, double start, double duration,
                      D3DXTRANSITION_TYPE transition, double value) {
    // The limit counts events still pending or running, since RunEvents erases finished ones. The
    // negated test refuses a NaN duration as well as a negative one.
    if (track >= tracks_.size() || events_.size() >= maxEvents_ || !(duration >= 0)) return 0;
    // Handles count up and skip 0 when the counter wraps, as 0 tells the caller that the key was
    // refused.
    if (++lastHandle_ == 0) ++lastHandle_;
    events_.push_back({lastHandle_, track, kind, start, duration, transition, value});
    return lastHandle_;
  }

  void RunEvents();
  void WriteOutputs();

  uint32_t maxOutputs_;
  uint32_t maxSets_;
  uint32_t maxEvents_;
  std::vector<Track> tracks_;
  std::vector<Output> outputs_;
  std::vector<ID3DXAnimationSet*> sets_;  // one reference each
  std::vector<Event> events_;
  D3DXEVENTHANDLE lastHandle_ = 0;
  double time_ = 0;
};

// Events whose time has come, in the order they were keyed.
void CD3DXAnimationController::RunEvents() {
  // Walks in keyed order, so when two events set the same field in one step, the one keyed later
  // decides.
  for (auto it = events_.begin(); it != events_.end();) {
    Event& e = *it;
    if (e.start > time_) {
      ++it;
      continue;
    }
    D3DXTRACK_DESC& d = tracks_[e.track].desc;
    bool done = true;
    switch (e.kind) {
      case EventKind::kEnable: d.Enable = e.value != 0 ? TRUE : FALSE; break;
      case EventKind::kPosition: d.Position = e.value; break;
      case EventKind::kSpeed:
      case EventKind::kWeight: {
        float& field = e.kind == EventKind::kSpeed ? d.Speed : d.Weight;
        if (!e.running) {
          e.running = true;
          e.from = field;
        }
        // Progress from 0 to 1; a zero duration goes straight to 1 without a division. For a
        // weight going from 1 to 0, keyed at 2 over 4 seconds, time 3 gives s = 0.25 and a linear
        // weight of 0.75; eased, s becomes 0.0625 x 2.5 = 0.15625 and the weight 0.84375. The
        // curve gives exactly 1 at 1, so the done test works for both.
        double s = e.duration > 0 ? std::min(1.0, (time_ - e.start) / e.duration) : 1.0;
        if (e.transition == D3DXTRANSITION_EASEINEASEOUT) s = s * s * (3 - 2 * s);
        field = static_cast<float>(e.from + (e.value - e.from) * s);
        done = s >= 1.0;
        break;
      }
    }
    // Erasing makes e invalid, which is why done is worked out first; erase returns the event that
    // follows.
    it = done ? events_.erase(it) : it + 1;
  }
}

// Each output blends the enabled tracks that animate it: scale and translation by weight, rotation
// by successive slerps, all normalised by the total weight. Outputs no track animates keep their value.
void CD3DXAnimationController::WriteOutputs() {
  for (const Output& o : outputs_) {
    float total = 0;
    D3DXVECTOR3 scale(0, 0, 0), translation(0, 0, 0);
    D3DXQUATERNION rotation(0, 0, 0, 1);
    for (const Track& t : tracks_) {
      if (!t.desc.Enable || !t.set || !(t.desc.Weight > 0)) continue;
      uint32_t index = 0;
      if (t.set->GetAnimationIndexByName(o.name.c_str(), &index) != D3D_OK) continue;
      D3DXVECTOR3 s, tr;
      D3DXQUATERNION r;
      t.set->GetSRT(t.set->GetPeriodicPosition(t.desc.Position), index, &s, &r, &tr);
      const float w = t.desc.Weight;
      total += w;
      scale += s * w;
      translation += tr * w;
      // The first track sets the rotation and each later one pulls it by its share of the weight
      // so far. Weights 1, 1 and 2 give slerps of 0.5 and 0.5, which for turns about one axis
      // means shares of 1/4, 1/4 and 1/2.
      if (total == w) {
        rotation = r;
      } else {
        D3DXQuaternionSlerp(&rotation, &rotation, &r, w / total);
      }
    }
    // No track contributed: this keeps the old output and also avoids a division by zero.
    if (!(total > 0)) continue;
    // Weights need not add up to 1: translations 0 and 10 with weights 1 and 3 give 30 / 4 = 7.5.
    scale = scale / total;
    translation = translation / total;
    D3DXQuaternionNormalize(&rotation, &rotation);
    if (o.scale) *o.scale = scale;
    if (o.rotation) *o.rotation = rotation;
    if (o.translation) *o.translation = translation;
    if (o.matrix) {
      // D3DX matrices act on row vectors, so the leftmost factor, the scale, applies first.
      D3DXMATRIX s, r, t;
      D3DXMatrixScaling(&s, scale.x, scale.y, scale.z);
      D3DXMatrixRotationQuaternion(&r, &rotation);
      D3DXMatrixTranslation(&t, translation.x, translation.y, translation.z);
      *o.matrix = s * r * t;
    }
  }
}

HRESULT CD3DXAnimationController::AdvanceTime(double dt, ID3DXAnimationCallbackHandler* handler) {
  if (!std::isfinite(dt)) return D3DERR_INVALIDCALL;
  time_ += dt;
  // Events go first, so a change that falls due within this step acts on the whole dt: a speed of
  // 2 keyed without duration for mid-step moves the track by 2 x dt.
  RunEvents();
  struct Passed {
    uint32_t track;
    void* data;
  };
  // Track number and data are copied, so the handler calls below do not depend on what an earlier
  // call did to the tracks.
  std::vector<Passed> passed;
  for (uint32_t i = 0; i < tracks_.size(); ++i) {
    Track& t = tracks_[i];
    if (!t.desc.Enable) continue;
    const double from = t.desc.Position;
    t.desc.Position += dt * t.desc.Speed;
    if (t.set && handler)
      PassedKeys(t.set, from, t.desc.Position, [&](void* data) { passed.push_back({i, data}); });
  }
  WriteOutputs();
  // Called last, so that a handler may change the tracks for the next step.
  for (const Passed& p : passed) handler->HandleCallback(p.track, p.data);
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateAnimationController(uint32_t maxNumAnimationOutputs, uint32_t maxNumAnimationSets,
                                      uint32_t maxNumTracks, uint32_t maxNumEvents,
                                      ID3DXAnimationController** controller) {
  if (!controller || maxNumTracks == 0) return D3DERR_INVALIDCALL;
  *controller = new CD3DXAnimationController(maxNumAnimationOutputs, maxNumAnimationSets,
                                             maxNumTracks, maxNumEvents);
  return D3D_OK;
}
