// The browser has no system library to link stb_image_write from: its one implementation is
// compiled here from the same header.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
