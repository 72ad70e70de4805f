/*
 * Supplies tests with JPEG bytes, a second decoding to compare with, and files in throwaway
 * directories. Encoding and decoding both run libjpeg in memory and share one error path: a fatal
 * error jumps back to the setjmp in the calling function, which destroys the libjpeg object and
 * then throws when encoding or returns false when decoding. The libjpeg calls depend on their
 * order, since several of them overwrite settings made earlier.
 */
#include "jpeg_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace {

// libjpeg knows only the address of mgr. That member must stay first, because jumpOnError casts
// this address back to the whole struct to find jump.
struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process. The
// jump turns a bad picture into an ordinary failure of one call.
void jumpOnError(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1); }

}  // namespace

std::vector<uint8_t> encodeJpeg(int width, int height, const std::vector<uint8_t>& pixels,
                                const JpegOptions& options) {
  jpeg_compress_struct cinfo{};
  ErrorJump errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jumpOnError;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  // Returns 0 when first passed and 1 after a jump. It has to be set before the first libjpeg call
  // that can fail, or jump would be used unfilled.
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    throw std::runtime_error("libjpeg could not write the test picture");
  }
  jpeg_create_compress(&cinfo);
  // libjpeg allocates the output buffer and stores its address and size through these pointers;
  // freeing it is left to this function.
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.in_color_space = options.input;
  cinfo.input_components =
      options.input == JCS_GRAYSCALE ? 1 : options.input == JCS_CMYK ? 4 : 3;
  // Picks defaults from in_color_space and overwrites the other parameters, so the input format
  // must be set before it and every option after it.
  jpeg_set_defaults(&cinfo);
  // Rewrites the component table with its sampling factors, so it must come before the lumaH to
  // chromaV overrides and before the progressive script, which depends on the components.
  if (options.stored != JCS_UNKNOWN) jpeg_set_colorspace(&cinfo, options.stored);
  jpeg_set_quality(&cinfo, options.quality, options.forceBaseline ? TRUE : FALSE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  if (options.lumaH) cinfo.comp_info[0].h_samp_factor = options.lumaH;
  if (options.lumaV) cinfo.comp_info[0].v_samp_factor = options.lumaV;
  for (int c = 1; c < cinfo.num_components; ++c) {
    if (options.chromaH) cinfo.comp_info[c].h_samp_factor = options.chromaH;
    if (options.chromaV) cinfo.comp_info[c].v_samp_factor = options.chromaV;
  }
  jpeg_start_compress(&cinfo, TRUE);
  if (options.fillerMarkerBytes > 0) {
    std::vector<JOCTET> filler(static_cast<size_t>(options.fillerMarkerBytes), 0x5a);
    // A marker may be written only after jpeg_start_compress and before the first scanline. Its
    // length field has 16 bits and counts itself, which limits the filler to 65533 bytes.
    jpeg_write_marker(&cinfo, JPEG_APP0 + 15, filler.data(), options.fillerMarkerBytes);
  }
  // Rows are packed without padding: 37 RGB pixels take 111 bytes, so a 37 x 21 picture needs 2331
  // bytes in pixels.
  const size_t rowBytes = static_cast<size_t>(width) * cinfo.input_components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(pixels.data()) + cinfo.next_scanline * rowBytes;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The size and address are final only after jpeg_finish_compress, and the copy must be made
  // before out is freed.
  std::vector<uint8_t> bytes(out, out + outSize);
  jpeg_destroy_compress(&cinfo);
  std::free(out);
  return bytes;
}

// Red rises from left to right, green from top to bottom, and blue alternates between 20 and 220
// in 4 x 4 squares. At width 37, x = 18 gives red 18 * 255 / 36 = 127. A side of one pixel divides
// by 1 instead of 0.
std::vector<uint8_t> patternRgb(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = static_cast<uint8_t>(((x / 4 + y / 4) % 2) * 200 + 20);
    }
  }
  return rgb;
}

// On failure out may already hold the size and some rows, so callers must go by the result.
bool referenceDecode(const std::vector<uint8_t>& jpeg, DecodedJpeg& out) {
  jpeg_decompress_struct cinfo{};
  ErrorJump errors{};
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jumpOnError;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  // jpeg_read_header sets the decoding defaults and jpeg_start_decompress fixes them, so both
  // overrides belong between the two calls.
  cinfo.out_color_space = JCS_RGB;
  cinfo.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgb.assign(static_cast<size_t>(out.width) * out.height * 3, 0);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgb.data() + static_cast<size_t>(cinfo.output_scanline) * out.width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // One check covers a failed open as well, since the stream keeps its failed state through the
  // write.
  if (!file) throw std::runtime_error("cannot write " + path);
}

ScratchDir::ScratchDir() {
  // A new folder under the system's temporary folder; create_directory is
  // false when the name is taken, so parallel test processes never share one.
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path dir = base / ("zentrova-gfx-" + std::to_string(seed()));
    // A taken name leads to another random one, up to 100 times; other errors, such as a missing
    // parent folder, throw at once.
    if (std::filesystem::create_directory(dir)) {
      dir_ = dir.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch directory in " + base.string());
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  // The overload with an error code reports failures there instead of throwing, which a destructor
  // must not do. Whatever cannot be removed stays behind.
  std::filesystem::remove_all(dir_, ignored);
}
