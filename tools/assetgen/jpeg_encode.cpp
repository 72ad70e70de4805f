#include "assetgen/jpeg_encode.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace assetgen {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
  // The memory destination's buffer lives here, outside the frame that
  // calls setjmp, so it is still valid after an error jump.
  unsigned char* buffer;
  unsigned long size;
};

void onError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, manager->message);
  std::longjmp(manager->escape, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings and traces stay quiet

// The libjpeg part, free of C++ objects so that the error jump skips no
// destructor. On success the file is in manager->buffer (malloc'd, the
// caller frees it).
bool compress(const std::uint8_t* rgb, int width, int height, int quality, ErrorManager* manager) {
  jpeg_compress_struct cinfo;
  cinfo.err = jpeg_std_error(&manager->base);
  manager->base.error_exit = onError;
  manager->base.emit_message = onMessage;
  if (setjmp(manager->escape)) {
    jpeg_destroy_compress(&cinfo);
    std::free(manager->buffer);
    manager->buffer = nullptr;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &manager->buffer, &manager->size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);  // force baseline quantisation tables
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = TRUE;
  for (int c = 0; c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

bool encodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, int quality,
                std::vector<std::uint8_t>& out, std::string& error) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    error = "JPEG encoder: pixel buffer does not match the image size";
    return false;
  }
  ErrorManager manager{};
  if (!compress(rgb.data(), width, height, quality, &manager)) {
    error = std::string("JPEG encoder: ") + manager.message;
    return false;
  }
  out.assign(manager.buffer, manager.buffer + manager.size);
  std::free(manager.buffer);
  return true;
}

}  // namespace assetgen
