// Clears and copies between surfaces: Clear within the viewport, StretchRect and ColorFill through
// framebuffer blits and clears, UpdateSurface and GetRenderTargetData through the processor-side copy.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d9/gl/gl_device.h"

namespace {

// Clears surfaces and copies between them along two routes. Clear, StretchRect and ColorFill work
// in GL: they flush the pending batch, bind a framebuffer and mark the written level gpuNewer, so
// that the texture counts as ahead of the processor's bytes. UpdateSurface and GetRenderTargetData
// work on those bytes under both storages' locks, reading GL's pixels back first, and mark the
// result cpuNewer. Arguments are checked before the flush. The copies and fills that borrow a blit
// framebuffer bind drawFramebuffer_ again before they return.
bool GlDeviceCopyRectInside(const RECT& rect, uint32_t width, uint32_t height) {
  // Left and top are tested for negative values first, and right > left then makes right positive,
  // so the casts to unsigned cannot turn a negative edge into a huge one. Empty and inverted
  // rectangles fail: {5, 5, 5, 9} has left equal to right.
  return rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
         static_cast<uint32_t>(rect.right) <= width && static_cast<uint32_t>(rect.bottom) <= height;
}

// The area used when the caller gives no rectangle. Right and bottom are exclusive, so a 64 by 32
// level gives {0, 0, 64, 32}.
RECT WholeRect(const ImageStorage::Level& level) {
  return {0, 0, static_cast<LONG>(level.width), static_cast<LONG>(level.height)};
}

// Unpacks 0xAARRGGBB: 0x80FF0000 becomes red 1, green 0, blue 0 and alpha 128/255, about 0.502. It
// only sets GL's clear colour; a glClear must follow.
void ClearColour(D3DCOLOR colour) {
  glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f,
               static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
               static_cast<float>(colour & 0xFF) / 255.0f,
               static_cast<float>(colour >> 24) / 255.0f);
}

}  // namespace

// Read and draw have a framebuffer each, so StretchRect can keep both bound at once. The chosen
// one stays bound on return, and the caller must put drawFramebuffer_ back.
void GlDevice::AttachForBlit(uint32_t target, GlSurface* surface) {
  const auto& storage = surface->Storage();
  const GLuint framebuffer =
      target == GL_READ_FRAMEBUFFER ? blitFramebuffers_[0] : blitFramebuffers_[1];
  glBindFramebuffer(target, framebuffer);
  // Only colour is blitted or filled here, so no depth-stencil image may take part in deciding
  // whether the framebuffer is complete.
  glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
  glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, storage->GlName(),
                         static_cast<GLint>(surface->Level()));
}

// Clears the viewport (and the rectangles given, and the scissor rectangle when it is on).
HRESULT GlDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color,
                        float z, uint32_t stencil) {
  // A count of zero means the whole area, and then the array is not read.
  if (count != 0 && rects == nullptr) return D3DERR_INVALIDCALL;
  const bool hasDepth = depthStencil_ != nullptr;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0 && !hasDepth) return D3DERR_INVALIDCALL;
  // The test above has already refused stencil flags without a depth surface, so depthStencil_ is
  // not null when it is read here.
  if ((flags & D3DCLEAR_STENCIL) != 0 && !depthStencil_->Storage()->format->stencil)
    return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  // The batched draws were issued before this clear. Sent later, they would appear on top of the
  // cleared pixels.
  FlushBatch();
  context_->MakeCurrent();
  BindTargets();
  GLbitfield mask = 0;
  if ((flags & D3DCLEAR_TARGET) != 0) {
    mask |= GL_COLOR_BUFFER_BIT;
    // glClear obeys the write masks, so each buffer's mask is opened before it is cleared.
    // ApplyBlendAndDepth sets the masks again for the draws that depend on them.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ClearColour(color);
  }
  if ((flags & D3DCLEAR_ZBUFFER) != 0) {
    mask |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
  }
  if ((flags & D3DCLEAR_STENCIL) != 0) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glStencilMask(0xFF);
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
  }
  if (mask == 0) return D3D_OK;
  // The cleared area is the intersection of the viewport, the scissor rectangle if enabled, and
  // each given rectangle. A viewport of {0, 0, 100, 100} with a scissor of {20, 20, 200, 50}
  // leaves {20, 20, 100, 50}.
  RECT area = {static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
               static_cast<LONG>(viewport_.X + viewport_.Width),
               static_cast<LONG>(viewport_.Y + viewport_.Height)};
  if (states_.Render(D3DRS_SCISSORTESTENABLE) != 0) {
    area.left = std::max(area.left, scissor_.left);
    area.top = std::max(area.top, scissor_.top);
    area.right = std::min(area.right, scissor_.right);
    area.bottom = std::min(area.bottom, scissor_.bottom);
  }
  // glClear ignores the GL viewport but honours the scissor box, so the box is what limits the
  // clear, even when the device's own scissor test is off.
  glEnable(GL_SCISSOR_TEST);
  const uint32_t pieces = count == 0 ? 1 : count;
  for (uint32_t i = 0; i < pieces; ++i) {
    RECT piece = area;
    if (count != 0) {
      piece.left = std::max(piece.left, rects[i].x1);
      piece.top = std::max(piece.top, rects[i].y1);
      piece.right = std::min(piece.right, rects[i].x2);
      piece.bottom = std::min(piece.bottom, rects[i].y2);
    }
    // glScissor rejects a negative size and keeps the previous box, so without this skip an empty
    // intersection could clear the piece before it a second time.
    if (piece.right <= piece.left || piece.bottom <= piece.top) continue;
    glScissor(piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top);
    glClear(mask);
  }
  glDisable(GL_SCISSOR_TEST);
  MarkTargetsDrawn();
  return D3D_OK;
}

// Scales with glBlitFramebuffer when the rectangles differ in size. A null rectangle means the
// whole level; one that reaches outside its level is refused, not clipped.
HRESULT GlDevice::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* destination, const RECT* destinationRect,
                              D3DTEXTUREFILTERTYPE filter) {
  auto* from = static_cast<GlSurface*>(source);
  auto* to = static_cast<GlSurface*>(destination);
  if (from == nullptr || to == nullptr || from == to) return D3DERR_INVALIDCALL;
  if (from->Storage()->format->depth || to->Storage()->format->depth ||
      from->Storage()->format->compressed) {
    return D3DERR_INVALIDCALL;
  }
  // The destination is drawn by the device: a render target or a default-pool plain surface.
  if (to->Storage()->pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  const auto& fromLevel = from->Storage()->levels[from->Level()];
  const auto& toLevel = to->Storage()->levels[to->Level()];
  const RECT src = sourceRect != nullptr ? *sourceRect : WholeRect(fromLevel);
  const RECT dst = destinationRect != nullptr ? *destinationRect : WholeRect(toLevel);
  if (!GlDeviceCopyRectInside(src, fromLevel.width, fromLevel.height) ||
      !GlDeviceCopyRectInside(dst, toLevel.width, toLevel.height)) {
    return D3DERR_INVALIDCALL;
  }
  if (Lost()) return D3D_OK;
  FlushBatch();
  from->Storage()->MakeLevels();
  to->Storage()->MakeLevels();
  context_->MakeCurrent();
  // A blit is cut by the scissor test, so one left on by an earlier draw would drop part of the
  // copy.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  AttachForBlit(GL_READ_FRAMEBUFFER, from);
  AttachForBlit(GL_DRAW_FRAMEBUFFER, to);
  // No filter counts as point sampling; the remaining filter values, anisotropic among them, blit
  // linearly.
  glBlitFramebuffer(src.left, src.top, src.right, src.bottom, dst.left, dst.top, dst.right,
                    dst.bottom, GL_COLOR_BUFFER_BIT,
                    filter == D3DTEXF_POINT || filter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
  to->Storage()->levels[to->Level()].gpuNewer = true;
  // GL_FRAMEBUFFER sets the read and the draw binding together, which undoes both AttachForBlit
  // calls.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  return D3D_OK;
}

// Fills with a scissored glClear on the blit framebuffer. Unlike Clear it disregards the viewport
// and the device's scissor rectangle: only the given rectangle, or the whole level, limits it.
HRESULT GlDevice::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
  auto* target = static_cast<GlSurface*>(surface);
  if (target == nullptr || target->Storage()->format->depth ||
      target->Storage()->format->compressed) {
    return D3DERR_INVALIDCALL;
  }
  const auto& level = target->Storage()->levels[target->Level()];
  const RECT area = rect != nullptr ? *rect : WholeRect(level);
  if (!GlDeviceCopyRectInside(area, level.width, level.height)) return D3DERR_INVALIDCALL;
  if (Lost()) return D3D_OK;
  FlushBatch();
  target->Storage()->MakeLevels();
  context_->MakeCurrent();
  AttachForBlit(GL_DRAW_FRAMEBUFFER, target);
  glEnable(GL_SCISSOR_TEST);
  glScissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ClearColour(color);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  target->Storage()->levels[target->Level()].gpuNewer = true;
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  return D3D_OK;
}

// A system-memory surface's pixels into a default-pool surface of the same format, no scaling.
HRESULT GlDevice::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* destination, const POINT* destinationPoint) {
  auto* from = static_cast<GlSurface*>(source);
  auto* to = static_cast<GlSurface*>(destination);
  if (from == nullptr || to == nullptr || from == to) return D3DERR_INVALIDCALL;
  ImageStorage& src = *from->Storage();
  ImageStorage& dst = *to->Storage();
  // Rows are moved as raw bytes with no conversion, so both formats must be the same.
  if (src.format != dst.format || src.format->depth || src.IsTarget()) return D3DERR_INVALIDCALL;
  const auto& fromLevel = src.levels[from->Level()];
  auto& toLevel = dst.levels[to->Level()];
  const RECT area = sourceRect != nullptr ? *sourceRect : WholeRect(fromLevel);
  const POINT at = destinationPoint != nullptr ? *destinationPoint : POINT{0, 0};
  if (!GlDeviceCopyRectInside(area, fromLevel.width, fromLevel.height)) return D3DERR_INVALIDCALL;
  // The source area moved to the destination point: {8, 0, 24, 8} placed at (4, 4) covers {4, 4,
  // 20, 12}. It has to fit as a whole.
  const RECT placed = {at.x, at.y, at.x + (area.right - area.left),
                       at.y + (area.bottom - area.top)};
  if (!GlDeviceCopyRectInside(placed, toLevel.width, toLevel.height)) return D3DERR_INVALIDCALL;
  if (src.format->compressed) {
    // The OR has a low bit set if any of the four values has it, so one remainder tests them all:
    // 4 | 8 | 0 | 2 is 14, and 14 % 4 is 2, which is refused. Compressed pixels can only be moved
    // in whole 4 by 4 blocks.
    if ((area.left | area.top | at.x | at.y) % 4 != 0) return D3DERR_INVALIDCALL;
  }
  // Pending draws may sample the destination or draw into it, and they must see its old contents.
  FlushBatch();
  std::scoped_lock lock(src.mutex, dst.mutex);
  src.MakeLevels();
  dst.MakeLevels();
  // The destination's bytes are brought up to date first, then the rows copied into them.
  dst.ReadBack(to->Level());
  uint8_t* const toBytes = dst.Bytes(to->Level()).data();
  const uint8_t* const fromBytes = src.Bytes(from->Level()).data();
  // Sizes and offsets are counted in blocks, rounded up so that a partial block at the edge is
  // copied whole: 10 compressed pixels make (10 + 3) / 4 = 3 blocks. A pitch spans one row of
  // blocks, so pixel row 8 is block row 2.
  const uint32_t block = src.format->compressed ? 4 : 1;
  const size_t rowBytes =
      static_cast<size_t>((area.right - area.left + block - 1) / block) * src.format->blockBytes;
  const uint32_t rows = static_cast<uint32_t>(area.bottom - area.top + block - 1) / block;
  const uint32_t srcPitch = src.Pitch(from->Level());
  const uint32_t dstPitch = dst.Pitch(to->Level());
  for (uint32_t row = 0; row < rows; ++row) {
    const size_t srcOffset = (static_cast<size_t>(area.top / block) + row) * srcPitch +
                             static_cast<size_t>(area.left / block) * src.format->blockBytes;
    const size_t dstOffset = (static_cast<size_t>(at.y / block) + row) * dstPitch +
                             static_cast<size_t>(at.x / block) * src.format->blockBytes;
    std::memcpy(toBytes + dstOffset, fromBytes + srcOffset, rowBytes);
  }
  // The newer range starts at row 0 and ends at the largest value, so it covers the level.
  // gpuNewer can be dropped because the read-back above brought in the pixels outside the copied
  // area too.
  toLevel.cpuNewer = true;
  toLevel.newerTop = 0;
  toLevel.newerBottom = ~0u;
  toLevel.gpuNewer = false;
  // The name returned is not used; the call is made for its effect on a texture GL already holds,
  // and it needs the context current.
  if (dst.glTexture != 0 && !dst.format->compressed) {
    context_->MakeCurrent();
    dst.GlName();
  }
  return D3D_OK;
}

HRESULT GlDevice::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destination) {
  auto* from = static_cast<GlSurface*>(renderTarget);
  auto* to = static_cast<GlSurface*>(destination);
  if (from == nullptr || to == nullptr || from == to) return D3DERR_INVALIDCALL;
  ImageStorage& src = *from->Storage();
  ImageStorage& dst = *to->Storage();
  const auto& fromLevel = src.levels[from->Level()];
  auto& toLevel = dst.levels[to->Level()];
  if (src.format != dst.format || fromLevel.width != toLevel.width ||
      fromLevel.height != toLevel.height || dst.pool != D3DPOOL_SYSTEMMEM) {
    return D3DERR_INVALIDCALL;
  }
  // Draws still in the batch may belong to this target, and the copy would miss them.
  FlushBatch();
  context_->MakeCurrent();
  std::scoped_lock lock(src.mutex, dst.mutex);
  src.MakeLevels();
  dst.MakeLevels();
  src.ReadBack(from->Level());
  // A target GL has never held is refused; any other level never written reads as zeros.
  if (!src.IsTarget()) src.Bytes(from->Level());
  if (fromLevel.bytes.empty()) return D3DERR_INVALIDCALL;
  toLevel.bytes = fromLevel.bytes;
  toLevel.cpuNewer = true;
  toLevel.newerTop = 0;
  toLevel.newerBottom = ~0u;
  toLevel.gpuNewer = false;
  return D3D_OK;
}
