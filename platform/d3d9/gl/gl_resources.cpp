// Resource storage: processor-side bytes as the truth for everything the game fills, GL as the truth
// for what the device draws into, each copied to the other when the other side asks.
#include "platform/d3d9/gl/gl_resources.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/d3d9/test_hooks.h"

namespace {

// Keeps textures, surfaces and buffers as bytes in memory beside their GL objects, and moves data
// between the two only on demand. A lock hands out the bytes, and unlocking marks the locked rows
// as newer; the next GlName uploads them, while ReadBack fetches what GL holds when a level is
// marked gpuNewer. Surfaces of one texture share a single ImageStorage, guarded by its mutex.
// Destructors only queue GL names, which DeleteQueuedGlObjects frees once a context is current.
// Listeners are told before an image's bytes are handed out for writing or replaced.
std::mutex deletionMutex;
std::vector<GLuint> textureDeletions;
std::vector<GLuint> bufferDeletions;
std::vector<GLuint> programDeletions;

// Asks about the calling thread, since EGL keeps a current context per thread.
bool ContextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

std::mutex listenerMutex;
std::vector<ImageWriteListener*> listeners;

}  // namespace

void AddImageWriteListener(ImageWriteListener* listener) {
  std::lock_guard<std::mutex> lock(listenerMutex);
  listeners.push_back(listener);
}

void RemoveImageWriteListener(ImageWriteListener* listener) {
  std::lock_guard<std::mutex> lock(listenerMutex);
  listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

// Calls the listeners on a copy of the list, with the lock released, so that a listener may add or
// remove listeners without blocking on a mutex this thread already holds.
void NotifyImageWrite(const ImageStorage& storage, uint32_t level, const RECT* area) {
  std::vector<ImageWriteListener*> current;
  {
    std::lock_guard<std::mutex> lock(listenerMutex);
    current = listeners;
  }
  for (ImageWriteListener* listener : current) listener->BeforeImageWrite(storage, level, area);
}

// Name 0 means that no GL object was ever made, so there is nothing to queue. The call needs no
// current context, which lets a last Release happen on a thread without one.
void QueueGlTextureDeletion(uint32_t name) {
  if (name == 0) return;
  std::lock_guard<std::mutex> lock(deletionMutex);
  textureDeletions.push_back(name);
}

void QueueGlBufferDeletion(uint32_t name) {
  if (name == 0) return;
  std::lock_guard<std::mutex> lock(deletionMutex);
  bufferDeletions.push_back(name);
}

void QueueGlProgramDeletion(uint32_t name) {
  if (name == 0) return;
  std::lock_guard<std::mutex> lock(deletionMutex);
  programDeletions.push_back(name);
}

// Needs the context that owns the names to be current; Present calls it right after MakeCurrent
// and FlushBatch. The lists are emptied under the same lock, so a name is not deleted twice.
void DeleteQueuedGlObjects() {
  std::lock_guard<std::mutex> lock(deletionMutex);
  if (!textureDeletions.empty())
    glDeleteTextures(static_cast<GLsizei>(textureDeletions.size()), textureDeletions.data());
  if (!bufferDeletions.empty())
    glDeleteBuffers(static_cast<GLsizei>(bufferDeletions.size()), bufferDeletions.data());
  for (GLuint program : programDeletions) glDeleteProgram(program);
  textureDeletions.clear();
  bufferDeletions.clear();
  programDeletions.clear();
}

ImageStorage::ImageStorage(const FormatInfo& formatInfo, uint32_t width, uint32_t height,
                           uint32_t levelCount, uint32_t usageBits, D3DPOOL poolKind,
                           D3DRESOURCETYPE resourceType)
    : format(&formatInfo), usage(usageBits), pool(poolKind), type(resourceType) {
  levels.resize(levelCount);
  madeLevels = levelCount;
  for (uint32_t i = 0; i < levelCount; ++i) {
    Level& level = levels[i];
    // Each level halves the one above and stops at 1: level 7 of a 256 by 64 image is 2 by 1.
    level.width = std::max(1u, width >> i);
    level.height = std::max(1u, height >> i);
    // Targets live in GL; their bytes appear when someone reads them. The others' bytes are made
    // when first needed (most are filled at once, or taken whole from a decoded picture), but
    // count as newer from the start: GL is given zeros rather than undefined texels.
    level.cpuNewer = !IsTarget();
  }
}

// The name is 0 if the image was never used by GL, and the queue ignores it.
ImageStorage::~ImageStorage() { QueueGlTextureDeletion(glTexture); }

// Makes the level's bytes on first use, filled with zeros. Callers hold the storage's mutex or are
// inside one of its methods that does.
std::vector<uint8_t>& ImageStorage::Bytes(uint32_t level) {
  std::vector<uint8_t>& bytes = levels[level].bytes;
  if (bytes.empty()) bytes.assign(LevelSize(level), 0);
  return bytes;
}

D3DSURFACE_DESC ImageStorage::Desc(uint32_t level) const {
  D3DSURFACE_DESC desc =
      SurfaceDesc(levels[level].width, levels[level].height, format->format, usage, pool);
  if (type != D3DRTYPE_TEXTURE) desc.Type = type;
  return desc;
}

// Joins the new rows to those still waiting for upload as one range: rows 10 to 20 and then 40 to
// 50 leave 10 to 50, so the rows between are sent as well. If nothing was waiting, the old range
// is stale and is replaced.
void ImageStorage::MarkCpuNewer(uint32_t level, uint32_t top, uint32_t bottom) {
  Level& l = levels[level];
  if (!l.cpuNewer) {
    l.newerTop = top;
    l.newerBottom = bottom;
  } else {
    l.newerTop = std::min(l.newerTop, top);
    l.newerBottom = std::max(l.newerBottom, bottom);
  }
  l.cpuNewer = true;
}

// Returns the texture with its changed levels uploaded and leaves it bound to GL_TEXTURE_2D on the
// active unit. A context must be current.
uint32_t ImageStorage::GlName() {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (glTexture == 0) {
    glGenTextures(1, &glTexture);
    glBindTexture(GL_TEXTURE_2D, glTexture);
    // Without this limit GL expects a full chain down to 1 by 1 and treats a shorter one as
    // incomplete under a mip filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size() - 1));
    // A zero first entry stands for a format that needs no swizzle.
    if (format->swizzle[0] != 0)
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format->swizzle);
  } else {
    glBindTexture(GL_TEXTURE_2D, glTexture);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Levels still waiting to be made are left undefined: a texture sampled without a mip filter
  // needs its first level only, and one sampled with it has them made before it is bound.
  for (size_t i = 0; i < madeLevels; ++i) {
    Level& level = levels[i];
    // A target is left out here: without bytes it gets storage but no data, and its contents come
    // from drawing.
    if (level.cpuNewer && !IsTarget()) Bytes(static_cast<uint32_t>(i));
    const bool upload = level.cpuNewer && !level.bytes.empty();
    if (level.glDefined && !upload) continue;
    const GLint index = static_cast<GLint>(i);
    const void* data = upload ? level.bytes.data() : nullptr;
    const auto width = static_cast<GLsizei>(level.width);
    const auto height = static_cast<GLsizei>(level.height);
    if (format->compressed) {
      // Passed over without being marked as defined, so a later call looks at the level again.
      if (data == nullptr) continue;
      glCompressedTexImage2D(GL_TEXTURE_2D, index, format->glInternal, width, height, 0,
                             static_cast<GLsizei>(level.bytes.size()), data);
    } else if (level.glDefined) {
      // Only the rows that changed: a glyph cell or a line of text rewrites a small part.
      const uint32_t top = std::min(level.newerTop, level.height);
      // A bottom of ~0u means down to the last row, so both ends are cut to the level's height
      // before the row count is taken.
      const uint32_t bottom = std::min(level.newerBottom, level.height);
      if (bottom > top) {
        glTexSubImage2D(GL_TEXTURE_2D, index, 0, static_cast<GLint>(top), width,
                        static_cast<GLsizei>(bottom - top), format->glFormat, format->glType,
                        level.bytes.data() + static_cast<size_t>(top) * Pitch(i));
      }
    } else {
      glTexImage2D(GL_TEXTURE_2D, index, static_cast<GLint>(format->glInternal), width, height, 0,
                   format->glFormat, format->glType, data);
    }
    level.glDefined = true;
    level.cpuNewer = false;
    level.newerTop = 0;
    // Back to the whole level. The next MarkCpuNewer sets its own range, as cpuNewer is now false.
    level.newerBottom = ~0u;
  }
  return glTexture;
}

// Makes the waiting levels from the top down, each from the bytes of the one above, so the order
// matters: with four levels, 1 comes from 0, then 2 from 1, then 3 from 2. Does nothing but drop
// the maker when none are waiting.
void ImageStorage::MakeLevels() {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  for (; madeLevels < levels.size(); ++madeLevels) {
    const auto index = static_cast<uint32_t>(madeLevels);
    const Level& above = levels[index - 1];
    const Level& level = levels[index];
    maker(Bytes(index - 1).data(), above.width, above.height, Bytes(index).data(), level.width,
          level.height);
    MarkCpuNewer(index);
  }
  // Releases whatever the maker holds on to, such as a captured picture.
  maker = nullptr;
}

// Brings a level drawn by GL into its bytes. If no context is current, the bytes and the gpuNewer
// mark stay as they are, so a later call can still fetch the pixels.
void ImageStorage::ReadBack(uint32_t level) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  Level& l = levels[level];
  if (!l.gpuNewer || glTexture == 0 || format->compressed || !ContextCurrent()) return;
  l.bytes.resize(static_cast<size_t>(FormatPitch(*format, l.width)) * l.height);
  GLint previous = 0;
  // The caller's read framebuffer is remembered and bound again below, since locks can come
  // between GL calls that rely on it.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  GLenum attachment = GL_COLOR_ATTACHMENT0;
  if (format->depth)
    attachment = format->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, attachment, GL_TEXTURE_2D, glTexture,
                         static_cast<GLint>(level));
  // This setting is not restored; CopyThroughProcessor sets the alignment it wants before its own
  // read.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, static_cast<GLsizei>(l.width), static_cast<GLsizei>(l.height),
               format->glFormat, format->glType, l.bytes.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &framebuffer);
  l.gpuNewer = false;
}

HRESULT GlSurface::GetDesc(D3DSURFACE_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = storage_->Desc(level_);
  // A texture's level is described as a surface here, while GlTexture::GetLevelDesc passes on the
  // storage's description unchanged.
  if (storage_->type == D3DRTYPE_TEXTURE) desc->Type = D3DRTYPE_SURFACE;
  // The hook changes only the format reported, not the one the storage uses.
  if ((desc->Usage & D3DUSAGE_DEPTHSTENCIL) != 0 && DepthStencilFormatForTest() != D3DFMT_UNKNOWN)
    desc->Format = DepthStencilFormatForTest();
  return D3D_OK;
}

HRESULT GlSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) {
  if (locked == nullptr) return D3DERR_INVALIDCALL;
  ImageStorage& s = *storage_;
  const bool writes = (flags & D3DLOCK_READONLY) == 0;
  // Told before the mutex is taken, so listeners run without it. At this point the rectangle is
  // unchecked and the lock may still be refused. A target notifies even for reading.
  if (writes || s.IsTarget()) NotifyImageWrite(s, level_, rect);
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // One lock at a time for the whole storage, not one per level: while level 0 is locked, level 1
  // is refused too.
  if (s.lockedLevel >= 0) return D3DERR_INVALIDCALL;
  // A lower level must exist before it can be read, and a write to the top level would change the
  // source the lower ones are made from.
  if (level_ > 0 || writes) s.MakeLevels();
  ImageStorage::Level& level = s.levels[level_];
  // Empty and reversed rectangles are refused; right and bottom are exclusive and may equal the
  // level's size.
  if (rect != nullptr &&
      (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
       static_cast<uint32_t>(rect->right) > level.width ||
       static_cast<uint32_t>(rect->bottom) > level.height)) {
    return D3DERR_INVALIDCALL;
  }
  s.ReadBack(level_);
  // Called for its effect: after ReadBack found nothing to fetch, the bytes may still be empty,
  // and the pointer below needs them.
  s.Bytes(level_);
  const uint32_t pitch = s.Pitch(level_);
  size_t offset = 0;
  if (rect != nullptr) {
    // Compressed formats are addressed in blocks of 4 by 4 texels. With 16-byte blocks, left 8 and
    // top 4 give one pitch plus 32 bytes; an uncompressed format would step four pitches down.
    const uint32_t block = s.format->compressed ? 4 : 1;
    offset = static_cast<size_t>(rect->top / block) * pitch +
             static_cast<size_t>(rect->left / block) * s.format->blockBytes;
  }
  locked->Pitch = static_cast<int32_t>(pitch);
  locked->pBits = level.bytes.data() + offset;
  s.lockedLevel = static_cast<int>(level_);
  s.lockedTop = rect != nullptr ? static_cast<uint32_t>(rect->top) : 0;
  s.lockedBottom = rect != nullptr ? static_cast<uint32_t>(rect->bottom) : ~0u;
  return D3D_OK;
}

HRESULT GlSurface::UnlockRect() {
  ImageStorage& s = *storage_;
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Also refuses an unlock without a lock, as lockedLevel is then -1.
  if (s.lockedLevel != static_cast<int>(level_)) return D3DERR_INVALIDCALL;
  s.lockedLevel = -1;
  s.MarkCpuNewer(level_, s.lockedTop, s.lockedBottom);
  // The bytes are now the truth; with the mark left set, the next ReadBack would overwrite them
  // with GL's pixels.
  s.levels[level_].gpuNewer = false;
  return D3D_OK;
}

// Makes one surface per level, all sharing the storage, so a surface that outlives the texture
// still has its bytes. The texture holds one reference to each until its destructor.
GlTexture::GlTexture(std::shared_ptr<ImageStorage> storage) : storage_(std::move(storage)) {
  for (uint32_t i = 0; i < storage_->levels.size(); ++i)
    surfaces_.push_back(new GlSurface(storage_, i));
}

GlTexture::~GlTexture() {
  for (GlSurface* surface : surfaces_) surface->Release();
}

void GlTexture::PreLoad() {
  // Without a context the upload simply waits for the next GlName.
  if (ContextCurrent()) storage_->GlName();
}

HRESULT GlTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) {
  if (desc == nullptr || level >= surfaces_.size()) return D3DERR_INVALIDCALL;
  *desc = storage_->Desc(level);
  return D3D_OK;
}

HRESULT GlTexture::GetSurfaceLevel(uint32_t level, IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= surfaces_.size()) return D3DERR_INVALIDCALL;
  // The caller gets a reference of its own, apart from the texture's.
  surfaces_[level]->AddRef();
  *surface = surfaces_[level];
  return D3D_OK;
}

HRESULT GlTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                            uint32_t flags) {
  if (level >= surfaces_.size()) return D3DERR_INVALIDCALL;
  return surfaces_[level]->LockRect(locked, rect, flags);
}

HRESULT GlTexture::UnlockRect(uint32_t level) {
  if (level >= surfaces_.size()) return D3DERR_INVALIDCALL;
  return surfaces_[level]->UnlockRect();
}

// Puts off making the levels below the top until MakeLevels is called. False means that nothing
// changed and the lower levels are still the caller's to fill.
bool GlTexture::DeferLowerLevels(LevelMaker make) {
  ImageStorage& s = *storage_;
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (!make || s.levels.size() < 2 || s.IsTarget() || s.format->compressed || s.lockedLevel >= 0 ||
      s.LevelsWaiting()) {
    return false;
  }
  s.maker = std::move(make);
  // Only the top level counts as made, so GlName uploads no further than that for now.
  s.madeLevels = 1;
  return true;
}

// Takes over the caller's buffer instead of copying it. The size must match the level exactly; on
// success the caller's vector is left empty, on refusal it is untouched.
bool GlTexture::TakeLevelBytes(uint32_t level, std::vector<uint8_t>* bytes) {
  ImageStorage& s = *storage_;
  if (bytes == nullptr || level >= s.levels.size() || s.IsTarget() || s.format->compressed ||
      bytes->size() != s.LevelSize(level)) {
    return false;
  }
  NotifyImageWrite(s, level, nullptr);
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Levels waiting to be made read the bytes of the level above them as they were.
  if (s.lockedLevel >= 0 || s.LevelsWaiting()) return false;
  s.levels[level].bytes = std::exchange(*bytes, {});
  s.MarkCpuNewer(level);
  s.levels[level].gpuNewer = false;
  return true;
}

BufferStorage::~BufferStorage() { QueueGlBufferDeletion(glBuffer); }

// Binds the buffer to the target whether or not it changed, and after a lock sends its whole
// contents again, not just the locked part.
uint32_t BufferStorage::GlName(uint32_t target) {
  std::lock_guard<std::mutex> lock(mutex);
  if (glBuffer == 0) glGenBuffers(1, &glBuffer);
  glBindBuffer(target, glBuffer);
  if (dirty) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_DYNAMIC_DRAW);
    dirty = false;
  }
  return glBuffer;
}

namespace {

HRESULT LockBuffer(BufferStorage& storage, uint32_t offset, uint32_t size, void** data) {
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  std::lock_guard<std::mutex> lock(storage.mutex);
  const size_t total = storage.bytes.size();
  // Compared by subtraction because offset plus size could wrap in 32 bits. With 100 bytes and
  // offset 80, a size of 20 passes and 30 is refused; size 0 sets no limit.
  if (offset > total || (size != 0 && size > total - offset)) return D3DERR_INVALIDCALL;
  *data = storage.bytes.data() + offset;
  // Marked here because Unlock does nothing. Writing must be finished before the next GlName,
  // which uploads and clears the mark.
  storage.dirty = true;
  return D3D_OK;
}

}  // namespace

HRESULT GlVertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t) {
  return LockBuffer(*storage_, offset, size, data);
}

HRESULT GlVertexBuffer::Unlock() { return D3D_OK; }

HRESULT GlVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = {D3DFMT_VERTEXDATA,
           D3DRTYPE_VERTEXBUFFER,
           usage_,
           pool_,
           static_cast<uint32_t>(storage_->bytes.size()),
           fvf_};
  return D3D_OK;
}

HRESULT GlIndexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t) {
  return LockBuffer(*storage_, offset, size, data);
}

HRESULT GlIndexBuffer::Unlock() { return D3D_OK; }

HRESULT GlIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, pool_,
           static_cast<uint32_t>(storage_->bytes.size())};
  return D3D_OK;
}

// With null elements only the count is reported, so a caller can ask for the size first. Otherwise
// count gives the room on entry, and too little leaves both outputs unchanged.
HRESULT GlVertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) {
  if (count == nullptr) return D3DERR_INVALIDCALL;
  const auto needed = static_cast<uint32_t>(elements_.size());
  if (elements != nullptr) {
    if (*count < needed) return D3DERR_INVALIDCALL;
    std::copy(elements_.begin(), elements_.end(), elements);
  }
  *count = needed;
  return D3D_OK;
}
