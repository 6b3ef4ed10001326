/* Writes a PNG picture as a baseline JPEG: png2jpg IN.png OUT.jpg [QUALITY] */
#include <cairo.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

#include <jpeglib.h>

/* Decodes the whole PNG into a cairo surface, then converts it and passes it to libjpeg row by
   row, so one RGB row is the only extra pixel buffer here. Transparent pixels are blended onto
   white, as JPEG has no alpha. Quality is 88 unless given. */
int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: png2jpg IN.png OUT.jpg [QUALITY]\n");
    return 2;
  }
  cairo_surface_t* s = cairo_image_surface_create_from_png(argv[1]);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    fprintf(stderr, "png2jpg: cannot read %s\n", argv[1]);
    return 1;
  }
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  unsigned char* px = cairo_image_surface_get_data(s);
  FILE* out = fopen(argv[2], "wb");
  if (!out) {
    fprintf(stderr, "png2jpg: cannot write %s\n", argv[2]);
    return 1;
  }
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  /* Picks defaults from in_color_space, so that must be set first; the quality call then adjusts
     them. */
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, argc > 3 ? atoi(argv[3]) : 88, TRUE);
  jpeg_start_compress(&c, TRUE);
  unsigned char* row = malloc((size_t)w * 3);
  while (c.next_scanline < (unsigned)h) {
    /* The stride counts bytes, so it is applied before the cast. jpeg_write_scanlines advances
       next_scanline, which also ends the loop. */
    const unsigned int* src = (const unsigned int*)(px + (size_t)c.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      /* Premultiplied ARGB over white. */
      unsigned int p = src[x], a = p >> 24;
      for (int k = 0; k < 3; ++k) {
        unsigned int v = (p >> (16 - 8 * k)) & 0xff;
        /* Colour is already scaled by alpha, so white only adds 255 - a. Half-transparent red with
           a = 128 gives red 128 + 127 = 255 and green 0 + 127 = 127. */
        row[x * 3 + k] = (unsigned char)(v + (255 - a));
      }
    }
    JSAMPROW r = row;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(out);
  free(row);
  cairo_surface_destroy(s);
  return 0;
}
