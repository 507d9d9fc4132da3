// JPEG files through libjpeg-turbo: the header facts and level 0 as BGRA. The library reports errors
// by a long jump, which never leaves the one function below that holds only plain locals.
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <csetjmp>

#include "platform/d3dx/d3dx_image_codecs.h"

namespace {

// More scans than this is no picture but a way to spend time: a progressive file needs about ten.
constexpr int kMaxScans = 256;
constexpr long kMaxWorkingMemory = 512L * 1024 * 1024;

struct JpegFailure {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

struct JpegJob {
  std::span<const uint8_t> bytes;
  ImageFileInfo info;
  bool wantPixels = false;
  std::vector<uint8_t>* pixels = nullptr;
};

void D3dxImageJpegOnError(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<JpegFailure*>(cinfo->err)->jump, 1);
}
void OnMessage(j_common_ptr, int) {}

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) D3dxImageJpegOnError(cinfo);
}

void ReadPixels(jpeg_decompress_struct* cinfo, std::vector<uint8_t>* pixels) {
  const size_t rowBytes = size_t{cinfo->output_width} * 4;
  pixels->resize(rowBytes * cinfo->output_height);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = pixels->data() + rowBytes * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
}

// Only plain locals here: a long jump back into this frame skips no destructor.
bool RunJpeg(JpegJob* job) {
  jpeg_decompress_struct cinfo;
  JpegFailure failure;
  jpeg_progress_mgr progress;
  cinfo.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = D3dxImageJpegOnError;
  failure.manager.emit_message = OnMessage;
  progress.progress_monitor = OnProgress;
  jpeg_create_decompress(&cinfo);
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxWorkingMemory;
  jpeg_mem_src(&cinfo, job->bytes.data(), static_cast<unsigned long>(job->bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!ImageSizeAllowed(cinfo.image_width, cinfo.image_height))
    D3dxImageJpegOnError(reinterpret_cast<j_common_ptr>(&cinfo));
  const bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  const bool colour = cinfo.jpeg_color_space == JCS_YCbCr || cinfo.jpeg_color_space == JCS_RGB;
  // Four-channel (CMYK) pictures are not read.
  if (!gray && !colour) D3dxImageJpegOnError(reinterpret_cast<j_common_ptr>(&cinfo));
  job->info = {cinfo.image_width, cinfo.image_height, 1, gray ? D3DFMT_L8 : D3DFMT_X8R8G8B8,
               D3DXIFF_JPG};
  if (job->wantPixels) {
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    ReadPixels(&cinfo, job->pixels);
    jpeg_finish_decompress(&cinfo);
  }
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool ReadJpegInfo(std::span<const uint8_t> bytes, ImageFileInfo* info) {
  JpegJob job;
  job.bytes = bytes;
  if (!RunJpeg(&job)) return false;
  *info = job.info;
  return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, DecodedImage* image) {
  JpegJob job;
  job.bytes = bytes;
  job.wantPixels = true;
  job.pixels = &image->pixels;
  if (!RunJpeg(&job)) {
    image->pixels.clear();
    return false;
  }
  image->info = job.info;
  return true;
}
