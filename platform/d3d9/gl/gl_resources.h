// The device's resources: image storage with a processor-side copy (textures, surfaces, the back
// buffer), vertex and index buffers and declarations. GL objects are made and filled on the main
// thread at first use; any thread may create, lock and release.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/formats.h"
#include "platform/d3d9/gl/vertex_layout.h"

// GL names released off the main thread wait here until the device's next frame deletes them.
void QueueGlTextureDeletion(uint32_t name);
void QueueGlBufferDeletion(uint32_t name);
void QueueGlProgramDeletion(uint32_t name);
void DeleteQueuedGlObjects();

struct ImageStorage;

// Told before the processor copy of an image level is written (a lock that may write, a copy into
// it), so that draws still waiting in a device's batch are sent while they see the texels they were
// issued with; and before a render target is locked at all, so that the draws into it are there to
// be read. `area` is the rectangle written, null for the whole level.
class ImageWriteListener {
 public:
  virtual void BeforeImageWrite(const ImageStorage& storage, uint32_t level, const RECT* area) = 0;

 protected:
  ~ImageWriteListener() = default;
};
void AddImageWriteListener(ImageWriteListener* listener);
void RemoveImageWriteListener(ImageWriteListener* listener);
void NotifyImageWrite(const ImageStorage& storage, uint32_t level, const RECT* area);

// The pixels of a texture or surface: one or more levels, each with its bytes, and the GL texture.
struct ImageStorage {
  struct Level {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> bytes;  // empty until something first reads or writes them
    bool cpuNewer = false;       // bytes changed since the last upload
    uint32_t newerTop = 0;       // the rows that changed, when cpuNewer: all of them unless a lock
    uint32_t newerBottom = ~0u;  // of fewer rows said otherwise
    bool gpuNewer = false;       // GL drew into it since the last read-back
    bool glDefined = false;      // the GL texture has this level's storage
  };

  ImageStorage(const FormatInfo& format, uint32_t width, uint32_t height, uint32_t levels,
               uint32_t usage, D3DPOOL pool, D3DRESOURCETYPE type);
  ~ImageStorage();

  bool IsTarget() const { return (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0; }
  D3DSURFACE_DESC Desc(uint32_t level) const;
  uint32_t Pitch(uint32_t level) const { return FormatPitch(*format, levels[level].width); }
  size_t LevelSize(uint32_t level) const {
    return static_cast<size_t>(Pitch(level)) * FormatRows(*format, levels[level].height);
  }
  // The level's bytes, made as zeros when nothing has made them yet: a level never written reads
  // and draws as zeros.
  std::vector<uint8_t>& Bytes(uint32_t level);

  // The processor copy of rows [top, bottom) of the level changed.
  void MarkCpuNewer(uint32_t level, uint32_t top = 0, uint32_t bottom = ~0u);
  // Main thread: makes the GL texture and uploads levels whose bytes are newer.
  uint32_t GlName();
  // Main thread: copies GL's pixels of the level into its bytes when GL is newer.
  void ReadBack(uint32_t level);
  // Levels from `madeLevels` on wait to be made from the one above them by `maker`; this makes
  // them (any thread). Whatever reads a lower level, or writes level 0, calls it first.
  void MakeLevels();
  bool LevelsWaiting() const { return madeLevels < levels.size(); }

  std::recursive_mutex mutex;
  const FormatInfo* format;
  uint32_t usage;
  D3DPOOL pool;
  D3DRESOURCETYPE type;
  std::vector<Level> levels;
  size_t madeLevels = 0;
  IDirect3DTexture9::LevelMaker maker;
  uint32_t glTexture = 0;
  int lockedLevel = -1;
  uint32_t lockedTop = 0, lockedBottom = ~0u;  // rows of the current lock
};

class GlSurface final : public IDirect3DSurface9 {
 public:
  GlSurface(std::shared_ptr<ImageStorage> storage, uint32_t level)
      : storage_(std::move(storage)), level_(level) {}
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
  HRESULT UnlockRect() override;

  const std::shared_ptr<ImageStorage>& Storage() const { return storage_; }
  uint32_t Level() const { return level_; }

 private:
  std::shared_ptr<ImageStorage> storage_;
  uint32_t level_;
};

class GlTexture final : public IDirect3DTexture9 {
 public:
  explicit GlTexture(std::shared_ptr<ImageStorage> storage);
  ~GlTexture() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  uint32_t GetLevelCount() override { return static_cast<uint32_t>(storage_->levels.size()); }
  // Makes and fills the GL texture when called where a GL context is current.
  void PreLoad() override;
  HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                   uint32_t flags) override;
  HRESULT UnlockRect(uint32_t level) override;
  bool DeferLowerLevels(LevelMaker make) override;
  bool TakeLevelBytes(uint32_t level, std::vector<uint8_t>* bytes) override;

  const std::shared_ptr<ImageStorage>& Storage() const { return storage_; }

 private:
  std::shared_ptr<ImageStorage> storage_;
  std::vector<GlSurface*> surfaces_;
};

// Bytes of a vertex or index buffer and their GL buffer.
struct BufferStorage {
  explicit BufferStorage(uint32_t size) : bytes(size) {}
  ~BufferStorage();
  // Main thread: the GL buffer with the current bytes.
  uint32_t GlName(uint32_t target);

  std::mutex mutex;
  std::vector<uint8_t> bytes;
  bool dirty = true;
  uint32_t glBuffer = 0;
};

class GlVertexBuffer final : public IDirect3DVertexBuffer9 {
 public:
  GlVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, D3DPOOL pool)
      : storage_(std::make_shared<BufferStorage>(size)), usage_(usage), fvf_(fvf), pool_(pool) {}
  HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
  BufferStorage& Storage() { return *storage_; }

 private:
  std::shared_ptr<BufferStorage> storage_;
  uint32_t usage_;
  uint32_t fvf_;
  D3DPOOL pool_;
};

class GlIndexBuffer final : public IDirect3DIndexBuffer9 {
 public:
  GlIndexBuffer(uint32_t size, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
      : storage_(std::make_shared<BufferStorage>(size)),
        usage_(usage),
        format_(format),
        pool_(pool) {}
  HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
  BufferStorage& Storage() { return *storage_; }
  D3DFORMAT Format() const { return format_; }

 private:
  std::shared_ptr<BufferStorage> storage_;
  uint32_t usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
};

class GlVertexDeclaration final : public IDirect3DVertexDeclaration9 {
 public:
  GlVertexDeclaration(std::vector<D3DVERTEXELEMENT9> elements, VertexLayout layout)
      : elements_(std::move(elements)), layout_(std::move(layout)) {}
  HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) override;
  const VertexLayout& Layout() const { return layout_; }

 private:
  std::vector<D3DVERTEXELEMENT9> elements_;
  VertexLayout layout_;
};
