#include "gfx/jpeg_decoder.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace {

constexpr int kChunkBytes = 16384;

// libjpeg reports errors by calling error_exit, which must not return. We
// jump back to the guarded decode below instead of letting it end the
// process, and turn warnings (libjpeg's word for corrupt data it could step
// over) into errors the same way. Nothing is ever printed.
struct ErrorManager {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX + 160];
};

// Feeds libjpeg from an InputStream in chunks.
struct SourceManager {
  jpeg_source_mgr mgr;
  InputStream* stream;
  bool anyBytes;
  JOCTET buffer[kChunkBytes];
};

// Everything one decode needs, kept outside the guarded function's frame so
// that nothing it holds is lost or skipped by the jump.
struct Decoder {
  jpeg_decompress_struct cinfo{};  // zeroed: destroying it is safe at any point
  ErrorManager errors{};
  SourceManager source{};

  ~Decoder() { jpeg_destroy_decompress(&cinfo); }
};

[[noreturn]] void failWith(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(errors->jump, 1);
}

void onError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  failWith(cinfo);
}

void onMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace output: ignored
  onError(cinfo);          // a warning: the data is corrupt
}

void printNothing(j_common_ptr) {}

// Ends the decode with our own message.
template <typename... Args>
[[noreturn]] void refuse(j_decompress_ptr cinfo, const char* format, Args... args) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(errors->message, sizeof errors->message, format, args...);
  failWith(reinterpret_cast<j_common_ptr>(cinfo));
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
  auto* source = reinterpret_cast<SourceManager*>(cinfo->src);
  bool endReached = false;
  errno = 0;
  const int got = source->stream->read(source->buffer, kChunkBytes, endReached);
  if (got < 0) {
    if (errno != 0) refuse(cinfo, "read error (%s)", std::strerror(errno));
    refuse(cinfo, "%s", "read error");
  }
  if (got == 0) {
    if (!source->anyBytes) refuse(cinfo, "%s", "the file is empty");
    refuse(cinfo, "%s", "the file ends before the image data is complete (truncated)");
  }
  source->anyBytes = true;
  source->mgr.next_input_byte = source->buffer;
  source->mgr.bytes_in_buffer = static_cast<size_t>(got);
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* mgr = cinfo->src;
  auto remaining = static_cast<unsigned long>(count);
  while (remaining > mgr->bytes_in_buffer) {
    remaining -= static_cast<unsigned long>(mgr->bytes_in_buffer);
    fillInputBuffer(cinfo);
  }
  mgr->next_input_byte += remaining;
  mgr->bytes_in_buffer -= remaining;
}

const char* colourSpaceName(J_COLOR_SPACE space) {
  switch (space) {
    case JCS_GRAYSCALE: return "greyscale";
    case JCS_RGB: return "RGB";
    case JCS_YCbCr: return "YCbCr";
    case JCS_CMYK: return "CMYK";
    case JCS_YCCK: return "YCCK";
    default: return "unknown";
  }
}

// Refuses a header that declares more pixels than the stream's bytes could
// encode, before libjpeg or the caller allocates anything for them. Every
// block of 8 x 8 samples of a component takes at least one bit of entropy-
// coded data in the first scan that covers it (a Huffman code is never
// shorter), and the first scan must cover some component whole, so the data
// holds at least as many bits as the component with the fewest blocks has
// blocks. A damaged or hostile header on a few bytes would otherwise have
// the decoder ask for hundreds of megabytes.
void checkDataJustifiesSize(j_decompress_ptr cinfo) {
  const auto* source = reinterpret_cast<const SourceManager*>(cinfo->src);
  const int64_t bytes = source->stream->byteCount();
  if (bytes < 0) return;  // unknown length: the side limit alone bounds the size
  uint64_t fewest = UINT64_MAX;
  for (int i = 0; i < cinfo->num_components; ++i) {
    const jpeg_component_info& c = cinfo->comp_info[i];
    const uint64_t blocks = static_cast<uint64_t>(c.width_in_blocks) * c.height_in_blocks;
    if (blocks < fewest) fewest = blocks;
  }
  if (fewest != UINT64_MAX && fewest > static_cast<uint64_t>(bytes) * 8) {
    refuse(cinfo,
           "the header declares %u x %u pixels, more than the file's %lld bytes can encode "
           "(at least %llu bytes of image data are needed)",
           cinfo->image_width, cinfo->image_height, static_cast<long long>(bytes),
           static_cast<unsigned long long>((fewest + 7) / 8));
  }
}

// Refuses what libjpeg would decode but the loader does not take.
void checkHeader(j_decompress_ptr cinfo) {
  if (cinfo->arith_code) {
    refuse(cinfo, "%s",
           "arithmetic-coded JPEG data is not supported "
           "(only Huffman-coded baseline, extended and progressive)");
  }
  if (cinfo->data_precision != 8) {
    refuse(cinfo, "%d-bit samples are not supported (only 8-bit)", cinfo->data_precision);
  }
  const JDIMENSION w = cinfo->image_width, h = cinfo->image_height;
  if (w < 1 || h < 1 || w > kMaxJpegSide || h > kMaxJpegSide) {
    refuse(cinfo, "the picture is %u x %u pixels; each side must be 1 to %d", w, h, kMaxJpegSide);
  }
  checkDataJustifiesSize(cinfo);
  const int n = cinfo->num_components;
  if (n == 1 && cinfo->jpeg_color_space == JCS_GRAYSCALE) return;
  if (n != 3 || cinfo->jpeg_color_space != JCS_YCbCr) {
    refuse(cinfo,
           "%d component(s) in %s colour space are not supported "
           "(only three YCbCr components or one greyscale component)",
           n, colourSpaceName(cinfo->jpeg_color_space));
  }
  const jpeg_component_info* c = cinfo->comp_info;
  const bool lumaOk = c[0].h_samp_factor >= 1 && c[0].h_samp_factor <= 2 &&
                      c[0].v_samp_factor >= 1 && c[0].v_samp_factor <= 2;
  const bool chromaOk = c[1].h_samp_factor == 1 && c[1].v_samp_factor == 1 &&
                        c[2].h_samp_factor == 1 && c[2].v_samp_factor == 1;
  if (!lumaOk || !chromaOk) {
    refuse(cinfo,
           "sampling factors %dx%d, %dx%d, %dx%d are not supported "
           "(luma 1x1, 2x1, 1x2 or 2x2 with chroma 1x1)",
           c[0].h_samp_factor, c[0].v_samp_factor, c[1].h_samp_factor, c[1].v_samp_factor,
           c[2].h_samp_factor, c[2].v_samp_factor);
  }
}

// The whole decode under the error jump. Holds no object with a destructor,
// so the jump back skips nothing that needed cleaning up; the Decoder and the
// image are the caller's and are released there.
bool decodeGuarded(Decoder& d, RgbImage& image) {
  if (setjmp(d.errors.jump)) return false;

  jpeg_create_decompress(&d.cinfo);
  d.cinfo.src = &d.source.mgr;
  jpeg_read_header(&d.cinfo, TRUE);
  checkHeader(&d.cinfo);

  d.cinfo.out_color_space = JCS_RGB;
  d.cinfo.do_fancy_upsampling = FALSE;  // chroma by replication
  jpeg_start_decompress(&d.cinfo);
  const JDIMENSION width = d.cinfo.output_width, height = d.cinfo.output_height;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(rowBytes * height, 0);

  // Decoded row k (0 at the top) lands in row height - 1 - k.
  while (d.cinfo.output_scanline < height) {
    JSAMPROW row = image.pixels.data() + (height - 1 - d.cinfo.output_scanline) * rowBytes;
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

}  // namespace

bool decodeJpeg(InputStream& stream, RgbImage& image, std::string& reason) {
  Decoder d;
  d.cinfo.err = jpeg_std_error(&d.errors.mgr);
  d.errors.mgr.error_exit = onError;
  d.errors.mgr.emit_message = onMessage;
  d.errors.mgr.output_message = printNothing;

  d.source.stream = &stream;
  d.source.mgr.init_source = initSource;
  d.source.mgr.fill_input_buffer = fillInputBuffer;
  d.source.mgr.skip_input_data = skipInputData;
  d.source.mgr.resync_to_restart = jpeg_resync_to_restart;
  d.source.mgr.term_source = termSource;

  stream.beginDecoding();
  const bool ok = decodeGuarded(d, image);
  stream.endDecoding();
  if (!ok) {
    reason = d.errors.message;
    image = RgbImage{};
  }
  return ok;
}

bool decodeJpegFile(const char* path, RgbImage& image, std::string& reason) {
  image = RgbImage{};
  FileInputStream stream;
  if (!stream.open(path)) {
    reason = std::string("cannot open the file (") + std::strerror(errno) + ")";
    return false;
  }
  return decodeJpeg(stream, image, reason);
}
