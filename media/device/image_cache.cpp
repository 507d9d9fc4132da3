// The image cache: pictures decoded and kept as BMP files in memory under `GraphicsLock`, keyed by
// the lower-cased path, within a budget of an eighth of the physical memory.
#include "media/device/image_cache.h"

#include <algorithm>
#include <mutex>

#include "core/utilities.h"
#include "core/whole_file.h"
#include "media/device/d3d_application.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/sysinfo/sysinfo.h"
#include "platform/text/cp932.h"

uint8_t ImageCacheEnabled = 0;

namespace {

constexpr uint32_t kMinBudget = 0x8000000;   // 128 MB
constexpr uint32_t kMaxBudget = 0x10000000;  // 256 MB

// Formats whose pixels carry alpha: their BMP keeps it (a standing picture is mostly alpha).
bool HasAlpha(D3DFORMAT format) {
  // A format not listed, such as D3DFMT_X8R8G8B8, falls to the default and its BMP is written
  // without alpha.
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return true;
    default: return false;
  }
}

// Wraps a file's own bytes. A null block gives an empty lease with size 0, whatever size was
// passed, so callers can test bytes alone.
ImageLease FileLease(FileBlock file, uint32_t size) {
  ImageLease lease;
  if (file == nullptr) return lease;
  lease.size = size;
  // The pointer is taken before the block is moved into the lease, because the parameter no longer
  // owns the bytes afterwards.
  lease.bytes = file.get();
  lease.file = std::move(file);
  return lease;
}

// Needs a non-null BMP. The lease takes a share of the vector, so bytes stays valid after the
// entry is evicted or cleared.
ImageLease CachedLease(std::shared_ptr<const std::vector<uint8_t>> bmp) {
  ImageLease lease;
  lease.size = static_cast<uint32_t>(bmp->size());
  lease.bytes = bmp->data();
  lease.cached = std::move(bmp);
  return lease;
}

}  // namespace

ImageCache::ImageCache() : budget_(ComputeBudget(GetPhysicalMemoryBytes())) {}

ImageCache::ImageCache(uint32_t budget) : budget_(budget) {}

// The clamp runs in 64 bits, so the cast cannot cut a large value: 512 MB of memory gives 64 and
// is raised to 128 MB, 1.5 GB gives 192 MB, and 8 GB gives 1 GB and is lowered to 256 MB.
uint32_t ImageCache::ComputeBudget(uint64_t physicalMemoryBytes) {
  const uint64_t eighth = physicalMemoryBytes / 8;
  return static_cast<uint32_t>(std::clamp<uint64_t>(eighth, kMinBudget, kMaxBudget));
}

std::string ImageCache::KeyOf(const char* path) { return LowerCp932(path != nullptr ? path : ""); }

bool ImageCache::Contains(const char* path) const { return entries_.count(KeyOf(path)) != 0; }

ImageLease ImageCache::Get(const char* path) {
  // While the switch is off the entries are neither read nor changed; those already cached stay
  // and serve again once it is on.
  if (ImageCacheEnabled == 0) {
    uint32_t size = 0;
    FileBlock file = ReadWholeFile(0, path, &size);
    return FileLease(std::move(file), size);
  }
  return Lookup(path);
}

// The lock is held from the search to the insertion, so two threads missing the same picture do
// not decode it twice. DecodeToBmp takes the same lock again, so it must be one that its owning
// thread can re-enter.
ImageLease ImageCache::Lookup(const char* path) {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  const std::string key = KeyOf(path);
  if (auto found = entries_.find(key); found != entries_.end()) {
    found->second.lastUse = GetSeconds();
    // A hit renews the order as well as the time, so of two entries used at the same time stamp
    // the one touched last is evicted last.
    found->second.order = nextOrder_++;
    return CachedLease(found->second.bmp);
  }
  uint32_t size = 0;
  FileBlock file = ReadWholeFile(0, path, &size);
  if (file == nullptr) return {};
  std::shared_ptr<const std::vector<uint8_t>> bmp = DecodeToBmp(file.get(), size);
  // A file that does not decode is handed out as it is and not remembered, so the next request
  // reads it and tries again.
  if (bmp == nullptr) return FileLease(std::move(file), size);

  const auto bmpSize = static_cast<uint32_t>(bmp->size());
  // One picture larger than the budget is still cached, after everything else went.
  while (static_cast<uint64_t>(used_) + bmpSize > budget_ && !entries_.empty()) EvictOldest();
  if (entries_.empty()) used_ = 0;
  // The key is known to be absent, as the lock has been held since the search, so no older size
  // has to be taken off used_.
  entries_[key] = Entry{bmp, GetSeconds(), nextOrder_++};
  used_ += bmpSize;
  return CachedLease(std::move(bmp));
}

// Scans all entries for the smallest time, then the smallest order. The map must not be empty,
// since the first entry is read unconditionally; Lookup checks this before each call.
void ImageCache::EvictOldest() {
  auto oldest = entries_.begin();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    const Entry& a = it->second;
    const Entry& b = oldest->second;
    if (a.lastUse < b.lastUse || (a.lastUse == b.lastUse && a.order < b.order)) oldest = it;
  }
  const auto size = static_cast<uint32_t>(oldest->second.bmp->size());
  // The total is unsigned, so it stops at 0 instead of wrapping round to a huge value that would
  // evict everything.
  used_ = size <= used_ ? used_ - size : 0;
  entries_.erase(oldest);
}

std::shared_ptr<const std::vector<uint8_t>> ImageCache::DecodeToBmp(const uint8_t* bytes,
                                                                    uint32_t size) {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // The state is made ready on first use, and again on the first decode after ReleaseFactory.
  if (factoryState_ == 0) CreateFactory();
  if (factoryState_ != 1) return nullptr;
  if (bytes == nullptr || size == 0) return nullptr;
  DecodedImage image;
  if (!DecodeImageFile({bytes, size}, &image)) return nullptr;
  auto bmp = std::make_shared<std::vector<uint8_t>>();
  const bool alpha = HasAlpha(image.info.format);
  // The row pitch is the width times 4, as the decoded pixels take four bytes each: a row of 100
  // pixels is 400 bytes.
  if (!EncodeImageFile(D3DXIFF_BMP, image.pixels.data(), image.width(), image.height(),
                       image.width() * 4, alpha, bmp.get())) {
    return nullptr;
  }
  return bmp;
}

bool ImageCache::CreateFactory() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // The decoder is part of the program: it is ready as soon as it is asked for.
  if (factoryState_ == 0) factoryState_ = 1;
  return factoryState_ == 1;
}

void ImageCache::ReleaseFactory() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  // Only the ready state goes back to 0; a state of -1 would be kept, so a failed decoder is not
  // tried again.
  if (factoryState_ == 1) factoryState_ = 0;
}

void ImageCache::Clear() {
  std::lock_guard<CriticalSection> hold(GraphicsLock());
  entries_.clear();
  used_ = 0;
}

ImageCache& TheImageCache() {
  static ImageCache cache;
  return cache;
}
